#pragma once

#include "app/BatchPlayers.h"
#include "app/cli/CommandLineOptions.h"
#include "model/PlayerSettings.h"

// What --batch gives every title's player (batchPlayers::forTitle makes
// each title's settings from it).
namespace brindle::batchPlayerSettings {

// For new players: the given options; the icon is read and cropped here,
// once for the whole run. Without --speed each title's disks pick the speed.
batchPlayers::Shared forNewPlayers(const commandLine::Settings &given);

// For replacing a title's existing player: what that player has, with the
// given options over it; its speed stays unless one is given.
batchPlayers::Shared forUpdate(const PlayerSettings &opened, const commandLine::Settings &given);

} // namespace brindle::batchPlayerSettings
