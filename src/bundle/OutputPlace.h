#pragma once

#include <QString>

// Where the program's outputs may go: never inside an application bundle.
// A player, an archive or a report written into another player's folders
// becomes content its signature does not seal, and the host player no
// longer opens on a Mac. Every output (an export or update, an archive, a
// batch's folder, a report) is placed through here before anything is
// written.
namespace brindle::outputPlace {

// The path the output `path` will be written at, resolved as the kernel
// resolves it (outputPaths::resolvedOutput). Throws, naming the bundle,
// when a folder on that resolved path is a bundle (named *.app in any case).
QString checked(const QString &path);

// The same for a folder that outputs go into: refused when it is a bundle
// itself or lies inside one.
QString checkedFolder(const QString &folder);

} // namespace brindle::outputPlace
