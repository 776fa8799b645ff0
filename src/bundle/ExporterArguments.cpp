// The one place where the settings of a player become the exporter's arguments.
#include "bundle/PlayerExporter.h"

namespace brindle {

PlayerExporter::ExportArguments PlayerExporter::exportArguments(const PlayerSettings &settings,
                                                                const QString &templateBundle,
                                                                const QString &destination)
{
    return ExportArguments{
        .disks = settings.disks,
        .slot = settings.startupSlot,
        .templateBundle = templateBundle,
        .destination = destination,
        .icon = settings.icon,
        .displayName = settings.name,
        .mounts = settings.mounts,
        .diskNames = settings.diskNames,
        .availableDrives = settings.drives,
        .initialSpeed = settings.speed,
        .startInFullScreen = settings.startInFullScreen,
        .startupSnapshot = settings.startupSnapshot,
        .expansionMemoryKB = settings.expansionMemoryKB,
    };
}

PlayerExporter::UpdateArguments PlayerExporter::updateArguments(const PlayerSettings &settings, const QString &app)
{
    return UpdateArguments{
        .app = app,
        .disks = settings.disks,
        .slot = settings.startupSlot,
        .icon = settings.icon,
        .displayName = settings.name.value_or(QString()),
        .mounts = settings.mounts.value_or(QList<DiskMount>()),
        .diskNames = settings.diskNames.value_or(QStringList()),
        .availableDrives = settings.drives.value_or(QList<DriveAddress>()),
        .initialSpeed = settings.speed,
        .startInFullScreen = settings.startInFullScreen,
        .startupSnapshot = settings.startupSnapshot,
        .expansionMemoryKB = settings.expansionMemoryKB,
    };
}

PlayerSettings PlayerExporter::UpdateArguments::settings() const
{
    return PlayerSettings{
        .disks = disks,
        .diskNames = diskNames,
        .drives = availableDrives,
        .mounts = mounts,
        .startupSlot = slot,
        .speed = initialSpeed,
        .expansionMemoryKB = expansionMemoryKB,
        .startInFullScreen = startInFullScreen,
        .icon = icon,
        .startupSnapshot = startupSnapshot,
        .name = displayName,
    };
}

} // namespace brindle
