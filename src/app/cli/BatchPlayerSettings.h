#pragma once

#include "app/cli/CommandLineOptions.h"
#include "disk/DiskCollection.h"
#include "model/PlayerSettings.h"

// The settings of one title's player in --batch: those every batch gives a
// title (batchPlayers::forTitle, from --boot-slot when given), with the
// drives and mounts of --drives when it is given.
namespace brindle::batchPlayerSettings {

// `shared` holds what the command line gave for every player (speed,
// memory, screen, icon), already applied to an empty settings value.
PlayerSettings forTitle(const diskCollection::Title &title, const PlayerSettings &shared,
                        const commandLine::Settings &given);

} // namespace brindle::batchPlayerSettings
