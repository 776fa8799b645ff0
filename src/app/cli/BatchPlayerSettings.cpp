#include "app/cli/BatchPlayerSettings.h"

#include "app/cli/CommandLineSettings.h"
#include "model/DriveConfiguration.h"

namespace brindle::batchPlayerSettings {

namespace {

DiskImageDevice kindOfSlot(qint64 slot)
{
    switch (slot) {
    case 5: return DiskImageDevice::threePointFiveInch;
    case 7: return DiskImageDevice::smartPortHardDisk;
    default: return DiskImageDevice::fivePointTwoFiveInch;
    }
}

} // namespace

PlayerSettings forTitle(const diskCollection::Title &title, const PlayerSettings &shared,
                        const commandLine::Settings &given)
{
    PlayerSettings settings = shared;
    settings.disks.clear();
    QStringList names;
    for (const diskCollection::Disk &disk : title.disks) {
        settings.disks.append(disk.path);
        names.append(disk.name);
    }
    settings.diskNames = names;
    settings.name = title.name;
    settings.startupSlot = given.bootSlot ? *given.bootSlot : diskImageDevice::startupSlot(title.disks.first().kind);

    if (given.driveCounts) {
        const commandLine::DriveChoice choice =
            commandLine::drivesFor(*given.driveCounts, settings.startupSlot, settings.disks.size());
        settings.startupSlot = choice.startupSlot;
        settings.drives = choice.drives;
        settings.mounts = choice.mounts;
        return settings;
    }
    const qint64 slot = settings.startupSlot;
    const int most = driveConfiguration::maximumDrives(slot);
    QList<DriveAddress> drives;
    QList<DiskMount> mounts;
    for (qsizetype i = 0; i < title.disks.size(); ++i) {
        if (title.disks[i].kind != kindOfSlot(slot) || drives.size() >= most)
            continue;
        const DriveAddress drive{slot, qint64(drives.size())};
        drives.append(drive);
        mounts.append(DiskMount{i, drive});
    }
    // A title whose first disk is of another kind than --boot-slot asks still gets one drive.
    if (drives.isEmpty() && most > 0) {
        drives.append(DriveAddress{slot, 0});
        mounts.append(DiskMount{0, drives.first()});
    }
    settings.drives = drives;
    settings.mounts = mounts;
    return settings;
}

} // namespace brindle::batchPlayerSettings
