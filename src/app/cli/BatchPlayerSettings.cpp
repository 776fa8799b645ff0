/*
 * Builds one title's player settings in two steps: the batch defaults for the title come first,
 * then the drive layout when drive counts were given.
 */
#include "app/cli/BatchPlayerSettings.h"

#include "app/BatchPlayers.h"
#include "app/cli/CommandLineSettings.h"

namespace brindle::batchPlayerSettings {

PlayerSettings forTitle(const diskCollection::Title &title, const PlayerSettings &shared,
                        const commandLine::Settings &given)
{
    PlayerSettings settings = batchPlayers::forTitle(title, shared, given.bootSlot);
    if (given.driveCounts) {
        // Reads the slot and disk count just settled above, so it must follow that call.
        const commandLine::DriveChoice choice =
            commandLine::drivesFor(*given.driveCounts, settings.startupSlot, settings.disks.size());
        settings.startupSlot = choice.startupSlot;
        settings.drives = choice.drives;
        settings.mounts = choice.mounts;
    }
    return settings;
}

} // namespace brindle::batchPlayerSettings
