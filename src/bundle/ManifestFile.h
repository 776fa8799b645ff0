#pragma once

#include "model/PlayerManifest.h"

#include <QString>

namespace brindle::manifestFile {

// Far above any real manifest (a few kilobytes; a player of a thousand
// disks stays well below this); keeps a hostile player from making the
// builder read and decode without end.
constexpr qint64 sizeLimit = 1024 * 1024;

// Reads and decodes the Player.json of a bundle. The file (or the file a link
// leads to) must be an ordinary file of at most `sizeLimit` bytes: a pipe or
// a device would block or never end. Throws the read error, or a decoding
// error when the file is not a manifest.
PlayerManifest read(const QString &path);

} // namespace brindle::manifestFile
