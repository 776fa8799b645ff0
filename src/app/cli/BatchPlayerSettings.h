#pragma once

#include "app/cli/CommandLineOptions.h"
#include "disk/DiskCollection.h"
#include "model/PlayerSettings.h"

// The settings of one title's player in a batch: its disks in order with
// their title-and-side names, the startup slot of its first disk, and
// without --drives as many drives of the startup kind as it has disks of
// that kind (up to the kind's most), disk i of that kind in drive i.
namespace brindle::batchPlayerSettings {

// `shared` holds what the command line gave for every player (speed,
// memory, screen, icon), already applied to an empty settings value.
PlayerSettings forTitle(const diskCollection::Title &title, const PlayerSettings &shared,
                        const commandLine::Settings &given);

} // namespace brindle::batchPlayerSettings
