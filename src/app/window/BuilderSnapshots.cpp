// The startup snapshot: choosing one, taking over its disks and machine
// settings, clearing it, and the working folder of its unpacked disks.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerManifest.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PrivateFolders.h"
#include "snapshot/PlayerSnapshot.h"
#include "text/Intl.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include <QFile>

#include <algorithm>

namespace brindle {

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
    if (chosen.isEmpty())
        return;
    try {
        selectSnapshot(chosen.first());
    } catch (const Error &error) {
        showError(error.description());
    }
}

void Builder::selectSnapshot(const QString &snapshotDir)
{
    // Everything that can fail comes first, so a failure changes nothing.
    const PlayerSnapshot snapshot = PlayerSnapshot::read(snapshotDir);
    const qint64 memoryKB = snapshot.capturedExpansionMemoryKB(snapshotDir);

    const QString workFolder = privateFolders::makeTemporary(QString());
    QStringList unpacked;
    try {
        for (const QString &name : snapshot.diskFiles) {
            const QString destination = workFolder + QLatin1Char('/') + name;
            snapshot.extract(name, snapshotDir, destination);
            unpacked.append(destination);
        }
    } catch (...) {
        files::removeIgnoringErrors(workFolder);
        throw;
    }
    // From here on the folder is the Builder's; removeSnapshotWorkingDisks deletes it.

    selectDisks(unpacked);
    snapshotDisksDirectory = workFolder;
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
