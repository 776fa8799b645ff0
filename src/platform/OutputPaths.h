#pragma once

#include <QString>

// Where an output will really be written. A path given by a person may pass
// through links and "..": the kernel resolves each ".." from the folder it
// has reached, which through a link is not the folder the text names, so an
// output's place is found by opening its folder, never by cleaning the text.
namespace brindle::outputPaths {

// The absolute path, without links, of the folder `path` names as the
// kernel resolves it. Of a folder not there yet, the deepest part that is
// there is resolved so and the rest is taken as written: those folders will
// be made as real folders, so their ".." is their parent. A relative path is
// taken from the current folder.
QString resolvedFolder(const QString &path);

// The path at which `path` (a file or a bundle to be made) will lie: its
// folder resolved as above and its own last name, trailing slashes dropped
// ("Game.app/" names Game.app). A last name of "." or ".." names no new
// entry and is refused.
QString resolvedOutput(const QString &path);

// Makes the folder `path` names and those above it that are missing, as
// `mkdir -p` would; returns its resolved path.
QString makeFolders(const QString &path);

} // namespace brindle::outputPaths
