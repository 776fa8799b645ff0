#pragma once

#include <QString>

// Paths inside a folder that came from someone else (a player, a template, a
// snapshot): a symbolic link there could lead to any file of the person
// running the program, so the way down from the chosen folder is never taken
// through one.
namespace brindle::containedPaths {

// Throws unless every component of `path` below `root` is there and is no
// symbolic link, all but the last being real folders. `path` is `root`
// followed by '/' and names; `root` itself was chosen by the person and may
// be a link.
void requireNoLinkBelow(const QString &root, const QString &path);

// The same for a path that may be missing: false when nothing is at it (a
// link on the way there still throws).
bool existsWithoutLinkBelow(const QString &root, const QString &path);

// True when the folder that holds `path`, with every link on the way
// resolved, is `folder` (also resolved) or lies below it: a path named
// through a link to a folder of the player still writes into the player.
bool parentResolvesInside(const QString &folder, const QString &path);

// Throws unless a bundle's Contents and, where present, its Contents/MacOS,
// Contents/Resources and Contents/Frameworks are real folders: exporting and
// signing write below them, and through a link those writes would land in
// whatever folder it names.
void requireRealBundleFolders(const QString &bundle);

} // namespace brindle::containedPaths
