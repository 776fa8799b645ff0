/*
 * Merges the given command-line options with a fallback, the defaults for a new player or the
 * existing player's settings for an update, into the one value each title's settings are made
 * from.
 */
#include "app/cli/BatchPlayerSettings.h"

#include "app/cli/CommandLineSettings.h"

namespace brindle::batchPlayerSettings {

// An absent speed stays absent here, while memory and full screen take their defaults at once.
batchPlayers::Shared forNewPlayers(const commandLine::Settings &given)
{
    return batchPlayers::Shared{
        .startupSlot = given.startupSlot,
        .driveCounts = given.driveCounts,
        .speed = given.speed,
        .expansionMemoryKB = given.expansionMemoryKB.value_or(playerDefaults::expansionMemoryKB),
        .startInFullScreen = given.startInFullScreen.value_or(false),
        .icon = given.icon ? std::optional<QByteArray>(commandLine::iconFrom(*given.icon)) : std::nullopt,
    };
}

// The slot and drive counts come from the options alone, not from `opened`; the snapshot is taken
// from `opened` as it stands, so the caller settles beforehand which one to keep.
batchPlayers::Shared forUpdate(const PlayerSettings &opened, const commandLine::Settings &given)
{
    // Presence decides, not the value: full screen given as false overrides a player's true.
    return batchPlayers::Shared{
        .startupSlot = given.startupSlot,
        .driveCounts = given.driveCounts,
        .speed = given.speed.value_or(opened.speed),
        .expansionMemoryKB = given.expansionMemoryKB.value_or(opened.expansionMemoryKB),
        .startInFullScreen = given.startInFullScreen.value_or(opened.startInFullScreen),
        .icon = given.icon ? std::optional<QByteArray>(commandLine::iconFrom(*given.icon)) : opened.icon,
        .startupSnapshot = opened.startupSnapshot,
    };
}

} // namespace brindle::batchPlayerSettings
