// The player's settings as one value: read from the controls that hold them,
// and shown on them again.
#include "app/window/Builder.h"

#include "model/DriveConfiguration.h"
#include "model/PlayerManifest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace brindle {

// Rows and disks are matched by index, and the index i goes into each mount, so unmounted disks
// can be left out: if only the third of three disks has a drive, the one mount carries disk index
// 2.
PlayerSettings Builder::chosenSettings() const
{
    QList<DiskMount> mounts;
    QStringList diskNames;
    for (int i = 0; i < disks.size(); ++i) {
        // A disk that has no row yet counts as item 0.
        const int item = i < mountChoices.size() ? mountChoices[i]->currentIndex() : 0;
        if (const std::optional<DriveAddress> drive = driveConfiguration::driveOfMountItem(item, listedDrives))
            mounts.append(DiskMount{i, *drive});
        // Appended even when empty, so that name i stays with disk i.
        diskNames.append(i < diskNameFields.size() ? diskNameFields[i]->text().trimmed() : QString());
    }
    // QList::value falls back to its second argument when a combo box has no selection and reports
    // index -1.
    return PlayerSettings{
        .disks = disks,
        .diskNames = diskNames,
        .drives = configuredDrives(),
        .mounts = mounts,
        .startupSlot = selectedStartupSlot().value_or(0),
        .speed = emulationSpeed::allCases().value(speed->currentIndex(), EmulationSpeed::oneMHz),
        .expansionMemoryKB =
            PlayerManifest::expansionMemoryChoices().value(memory->currentIndex(), playerDefaults::expansionMemoryKB),
        .startInFullScreen = fullScreen->isChecked(),
        .icon = iconData,
        .startupSnapshot = startupSnapshot(),
        .name = appName->text(),
    };
}

void Builder::showSettings(const PlayerSettings &settings)
{
    disks = settings.disks;
    // The rows are made afresh, remembering nothing from before.
    diskNameFields.clear();
    mountChoices.clear();
    appName->setText(settings.name.value_or(QString()));
    selectDriveCounts(driveConfiguration::countsHolding(settings.drives.value_or(QList<DriveAddress>())));
    selectStartupSlot(settings.startupSlot);
    // A speed outside the list gives index -1, which clears the selection; chosenSettings then
    // reads it back as oneMHz.
    speed->setCurrentIndex(int(emulationSpeed::allCases().indexOf(settings.speed)));
    memory->setCurrentIndex(int(PlayerManifest::expansionMemoryChoices().indexOf(settings.expansionMemoryKB)));
    fullScreen->setChecked(settings.startInFullScreen);
    setStartupSnapshot(settings.startupSnapshot);
    iconData = settings.icon;

    // Comes after the disks and drive counts are set, and before the loop that fills the rows.
    rebuildMounts();
    const QList<DriveAddress> configured = configuredDrives();
    const QList<DiskMount> mounts = settings.mounts.value_or(QList<DiskMount>());
    for (int j = 0; j < diskNameFields.size(); ++j) {
        // Without stored names the rows keep the text they have; a list that is too short gives
        // empty names.
        if (settings.diskNames)
            diskNameFields[j]->setText(settings.diskNames->value(j));
        // setText leaves the cursor at the end, which would scroll a long name to its tail.
        diskNameFields[j]->setCursorPosition(0);
        std::optional<DriveAddress> drive;
        // The first mount naming disk j wins; with none, drive stays empty.
        for (const DiskMount &mount : mounts) {
            if (mount.diskIndex == j) {
                drive = mount.address;
                break;
            }
        }
        mountChoices[j]->setCurrentIndex(driveConfiguration::mountItem(drive, configured));
    }
}

} // namespace brindle
