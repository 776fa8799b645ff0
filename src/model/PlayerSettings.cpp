/*
 * Resolves a player's settings into concrete values and builds the manifest from them. The default
 * mounts, the startup drive lookup, the slot check and the manifest all derive from the resolved
 * boot slot, not the raw chosen one. Nothing is cached, so each call reflects the current
 * settings.
 */
#include "model/PlayerSettings.h"

#include "model/DriveConfiguration.h"
#include "text/Intl.h"

#include <QFileInfo>

namespace brindle {

qint64 PlayerSettings::bootSlot() const
{
    return drives ? driveConfiguration::bootSlot(startupSlot, *drives) : startupSlot;
}

QList<DiskMount> PlayerSettings::initialMounts() const
{
    // A chosen list counts even when empty: then nothing is mounted.
    if (mounts)
        return *mounts;
    const qint64 slot = bootSlot();
    QList<DiskMount> filled;
    const qint64 drivesInSlot = driveConfiguration::maximumDrives(slot);
    // With three disks and a slot that takes two drives, disks 0 and 1 are mounted and disk 2 is
    // not.
    for (qint64 i = 0; i < disks.size() && i < drivesInSlot; ++i)
        filled.append(DiskMount{i, {slot, i}});
    return filled;
}

std::optional<qsizetype> PlayerSettings::diskInStartupDrive() const
{
    const DriveAddress startupDrive{bootSlot(), 0};
    for (const DiskMount &mount : initialMounts()) {
        // Chosen mounts may carry an index outside the disk list; the search passes over them.
        if (mount.address == startupDrive && mount.diskIndex >= 0 && mount.diskIndex < disks.size())
            return qsizetype(mount.diskIndex);
    }
    return std::nullopt;
}

qint64 checkedBootSlot(const PlayerSettings &settings)
{
    const qint64 slot = settings.bootSlot();
    if (!playerDefaults::isStartupSlot(slot) || settings.disks.isEmpty())
        throw Error::failure(
            //: PlayerManifest: User-visible label, instruction, or error message.
            text::localized("PlayerManifest", "Choose slot 5, 6 or 7 and at least one disk.", "chooseSlot56Or7"));
    return slot;
}

PlayerManifest manifestFor(const PlayerSettings &settings)
{
    PlayerManifest m;
    m.expansionMemoryKB = settings.expansionMemoryKB;
    m.startInFullScreen = settings.startInFullScreen;
    m.initialSpeed = settings.speed;
    m.availableDrives = settings.drives;
    m.diskNames = settings.diskNames;
    m.initialMounts = settings.initialMounts();
    m.version = 1;
    // Names match disks by position, so a list of another length is ignored whole; "/a/b.po" then
    // gives "b.po".
    if (settings.diskFiles && settings.diskFiles->size() == settings.disks.size()) {
        m.diskFiles = *settings.diskFiles;
    } else {
        for (const QString &disk : settings.disks)
            m.diskFiles.append(QFileInfo(disk).fileName());
    }
    m.bootSlot = settings.bootSlot();
    m.bram1 = PlayerManifest::batteryRAM(m.bootSlot, false);
    m.bram3 = PlayerManifest::batteryRAM(m.bootSlot, true);
    return m;
}

} // namespace brindle
