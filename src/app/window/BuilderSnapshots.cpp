// The startup snapshot: choosing one, taking over its disks and machine
// settings, clearing it, and the working folder of its unpacked disks.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PrivateFolders.h"
#include "platform/WorkProgress.h"
#include "snapshot/PlayerSnapshot.h"
#include "snapshot/SnapshotLayout.h"
#include "text/Intl.h"

#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>

#include <QFile>

namespace brindle {

// A snapshot read and checked, with its disks unpacked into a fresh working
// folder, which this value owns until the Builder takes it.
struct Builder::UnpackedSnapshot {
    QString snapshotDir;
    PlayerSnapshot snapshot;
    qint64 memoryKB = 0;
    QString workFolder;
    QStringList disks;

    UnpackedSnapshot() = default;
    UnpackedSnapshot(const UnpackedSnapshot &) = delete;
    UnpackedSnapshot &operator=(const UnpackedSnapshot &) = delete;
    ~UnpackedSnapshot()
    {
        if (!workFolder.isEmpty())
            files::removeIgnoringErrors(workFolder);
    }
};

namespace {

// The bytes the disks of a snapshot expand to, as far as it says.
qint64 expandedDiskBytes(const PlayerSnapshot &snapshot, const QString &snapshotDir)
{
    qint64 total = 0;
    for (const QString &name : snapshot.diskFiles) {
        if (snapshot.compressedPayloads && snapshot.compressedPayloads->count(name))
            total += snapshot.compressedPayloads->at(name).size;
        else
            total += QFileInfo(snapshotLayout::location(snapshot, snapshotDir, name)).size();
    }
    return total;
}

} // namespace

std::unique_ptr<Builder::UnpackedSnapshot> Builder::unpackSnapshot(const QString &snapshotDir, WorkProgress *progress)
{
    // Everything that can fail comes first, so a failure changes nothing.
    workProgress::begin(progress, WorkProgress::Step::checking);
    auto unpacked = std::make_unique<UnpackedSnapshot>();
    unpacked->snapshotDir = snapshotDir;
    unpacked->snapshot = PlayerSnapshot::read(snapshotDir);
    const PlayerSnapshot &snapshot = unpacked->snapshot;
    unpacked->memoryKB = snapshot.capturedExpansionMemoryKB(snapshotDir);

    const QString workFolder = privateFolders::makeTemporary(QString());
    unpacked->workFolder = workFolder; // removed with the value on every way out
    if (progress)
        progress->begin(WorkProgress::Step::unpackingSnapshot, expandedDiskBytes(snapshot, snapshotDir));
    for (const QString &name : snapshot.diskFiles) {
        const QString destination = workFolder + QLatin1Char('/') + name;
        snapshot.extract(name, snapshotDir, destination);
        unpacked->disks.append(destination);
        if (progress)
            progress->advance(QFileInfo(destination).size());
    }
    return unpacked;
}

void Builder::selectSnapshotInBackground(const QString &snapshotDir, WorkFinished finished)
{
    // The job's result waits here for the window's thread; whatever is not
    // taken goes with it, working folder included.
    auto result = std::make_shared<std::unique_ptr<UnpackedSnapshot>>();
    runLongWork([snapshotDir, result](WorkProgress &progress) { *result = unpackSnapshot(snapshotDir, &progress); },
                [this, result, finished = std::move(finished)](const std::optional<Error> &failure) {
                    if (!failure)
                        takeUnpackedSnapshot(std::move(*result));
                    if (finished)
                        finished(failure);
                });
}

void Builder::chooseSnapshot()
{
    const QStringList chosen =
        desktop.runOpenPanel(window,
                             {.kind = Desktop::OpenPanel::Kind::bundles,
                              //: Builder: User-visible label, instruction, or error message.
                              .title = text::localized("Builder", "Startup Snapshot…", "startupSnapshot"),
                              .extensions = {QStringLiteral("a2snapshot")},
                              //: Builder: User-visible label, instruction, or error message.
                              .filterName = text::localized("Builder", "Startup snapshots", "startupSnapshots"),
                              .place = Desktop::Place::snapshots});
    if (chosen.isEmpty() || isWorking())
        return;
    selectSnapshotInBackground(chosen.first(), [this](const std::optional<Error> &failure) {
        if (failure)
            showFailure(*failure);
    });
}

void Builder::selectSnapshot(const QString &snapshotDir)
{
    takeUnpackedSnapshot(unpackSnapshot(snapshotDir, nullptr));
}

void Builder::takeUnpackedSnapshot(std::unique_ptr<UnpackedSnapshot> unpacked)
{
    const PlayerSnapshot &snapshot = unpacked->snapshot;
    // The earlier snapshot's unpacked disks go with it.
    removeSnapshotWorkingDisks();
    form.takeSnapshot({.path = unpacked->snapshotDir,
                       .disks = unpacked->disks,
                       .gameName = snapshot.gameName,
                       .expansionMemoryKB = unpacked->memoryKB,
                       .mounts = snapshot.mounts});
    // From here on the folder is the Builder's; removeSnapshotWorkingDisks deletes it.
    snapshotDisksDirectory = std::exchange(unpacked->workFolder, QString());
    summary->setText(builderIntl().diskImagesSelected(disks().size()));
    snapshotLabel->setText(snapshot.title);
    snapshotLabel->setToolTip(unpacked->snapshotDir);
}

void Builder::clearSnapshot()
{
    form.clearSnapshot();
}

void Builder::removeSnapshotWorkingDisks()
{
    if (snapshotDisksDirectory)
        files::removeIgnoringErrors(*snapshotDisksDirectory);
    snapshotDisksDirectory.reset();
}

} // namespace brindle
