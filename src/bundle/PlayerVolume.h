#pragma once

#include "dmg/HfsPlusVolume.h"
#include "dmg/VolumeImage.h"

#include <QString>

// The volume of a player's disk image, as a Mac person opens it: the player
// beside a link to Applications to drag it onto.
namespace brindle::playerVolume {

// Plans the HFS+ volume of the player `bundle` shown as `topFolder` (for
// example Game.app): named after the player (`topFolder` without its
// extension), holding the player, a link "Applications" to /Applications,
// and the player's icon (Contents/Resources/Player.icns, reached without
// following a link) as the volume's icon when it has one. Reads the tree
// and measures its files; writes nothing.
dmg::VolumeImage plan(const QString &bundle, const QString &topFolder);

// What `plan` asks of the HFS+ volume writer: the one place that says what
// the volume of a player holds. An icon that is not a regular file (a link,
// a pipe) or is larger than any icon is left out; the player keeps it as it is.
dmg::HfsPlusInput inputFor(const QString &bundle, const QString &topFolder);

} // namespace brindle::playerVolume
