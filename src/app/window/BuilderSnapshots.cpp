// The startup snapshot: choosing one, taking over its disks and machine
// settings, clearing it, and the working folder of its unpacked disks.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerManifest.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PrivateFolders.h"
#include "platform/WorkProgress.h"
#include "snapshot/PlayerSnapshot.h"
#include "snapshot/SnapshotLayout.h"
#include "text/Intl.h"

#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include <QFile>

#include <algorithm>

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
                              .filterName = text::localized("Builder", "Startup snapshots", "startupSnapshots")});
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
    const QString &snapshotDir = unpacked->snapshotDir;
    const qint64 memoryKB = unpacked->memoryKB;
    selectDisks(unpacked->disks);
    // From here on the folder is the Builder's; removeSnapshotWorkingDisks deletes it.
    snapshotDisksDirectory = std::exchange(unpacked->workFolder, QString());
    appName->setText(snapshot.gameName);

    const qsizetype memoryItem = PlayerManifest::expansionMemoryChoices().indexOf(memoryKB);
    if (memoryItem >= 0)
        memory->setCurrentIndex(int(memoryItem));

    QList<DriveAddress> mounted;
    for (const DiskMount &mount : snapshot.mounts)
        mounted.append(mount.address);
    selectDriveCounts(driveConfiguration::countsHolding(mounted));
    if (!snapshot.mounts.isEmpty()) {
        auto first = std::find_if(snapshot.mounts.begin(), snapshot.mounts.end(),
                                  [](const DiskMount &m) { return m.diskIndex == 0; });
        if (first == snapshot.mounts.end())
            first = snapshot.mounts.begin();
        selectStartupSlot(first->address.slot);
    }
    rebuildMounts();

    const QList<DriveAddress> configured = configuredDrives();
    for (int j = 0; j < mountChoices.size(); ++j) {
        std::optional<DriveAddress> drive;
        for (const DiskMount &mount : snapshot.mounts)
            if (mount.diskIndex == j) {
                drive = mount.address;
                break;
            }
        mountChoices[j]->setCurrentIndex(driveConfiguration::mountItem(drive, configured));
    }

    memory->setEnabled(false);
    setStartupSnapshot(snapshotDir);
    speed->setEnabled(false);
    //: Builder: User-visible label, instruction, or error message.
    speed->setToolTip(
        text::localized("Builder", "The startup snapshot restores its captured speed.", "snapshotSpeedHint"));
    snapshotLabel->setText(snapshot.title);
    snapshotLabel->setToolTip(snapshotDir);
}

void Builder::clearSnapshot()
{
    setStartupSnapshot(std::nullopt);
    speed->setEnabled(true);
    memory->setEnabled(true);
    speed->setToolTip(QString());
    //: Builder: User-visible label, instruction, or error message.
    snapshotLabel->setText(text::localized("Builder", "No snapshot — normal startup", "normalStartup"));
    snapshotLabel->setToolTip(QString());
}

void Builder::removeSnapshotWorkingDisks()
{
    if (snapshotDisksDirectory)
        files::removeIgnoringErrors(*snapshotDisksDirectory);
    snapshotDisksDirectory.reset();
}

} // namespace brindle
