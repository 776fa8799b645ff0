#pragma once

#include <QString>

// Zip archives of player bundles, for carrying a player to a Mac from a
// system whose file sharing would lose its executable bits and links.
namespace brindle::playerArchive {

// Writes a zip archive of the folder `bundle`, whose single top folder is
// named `topFolder` (for example Game.app). Every entry carries its Unix
// mode with the Unix host, symbolic links are stored as links (their target
// as content), modification times are kept to the second, and names are
// UTF-8. The archive is written to a hidden file beside `archive` and moved
// into place without replacing anything, so it appears whole or not at all;
// it fails when something is already at `archive`.
void write(const QString &bundle, const QString &topFolder, const QString &archive);

} // namespace brindle::playerArchive
