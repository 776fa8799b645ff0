#pragma once

#include <QString>

#include <optional>

// Archives of player bundles, for carrying a player to a Mac from a system
// whose file sharing would lose its executable bits and links: a zip, or a
// disk image (.dmg) as a Mac person expects to receive an application.
namespace brindle::playerArchive {

enum class Format {
    zip,
    diskImage, // a compressed UDIF image of an HFS+ volume
};

// The format an archive's name asks for by its extension (.zip or .dmg, in
// any case); none for any other name. The one rule of what names an archive.
std::optional<Format> formatNamed(const QString &archive);

// The extension of a format's archives, with its dot.
QString extensionOf(Format format);

// Writes an archive of the folder `bundle`, in the format its name asks for
// (formatNamed; another name fails), whose single top folder is named
// `topFolder` (for example Game.app).
//
// A zip: every entry carries its Unix mode with the Unix host, symbolic
// links are stored as links (their target as content), modification times
// are kept to the second, and names are UTF-8.
//
// A disk image: one HFS+ volume named after the player (`topFolder` without
// its extension), holding the player, a link "Applications" to
// /Applications for dragging it there, and the player's icon as the
// volume's icon when it has one.
//
// Either is written to a hidden file beside `archive` and moved into place
// without replacing anything, so it appears whole or not at all; it fails
// when something is already at `archive`.
void write(const QString &bundle, const QString &topFolder, const QString &archive);

} // namespace brindle::playerArchive
