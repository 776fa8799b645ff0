#pragma once

#include "bundle/PlayerExporter.h"

#include <QString>

// A player written as a zip archive alone, as the command line's --export
// NAME.zip and --batch --zip and the window's New Players from Folder write it.
namespace brindle::archiveExport {

// Exports the player in a hidden bundle beside `archive` and writes only the
// archive; the bundle is removed on every way out.
void exportToArchive(PlayerExporter::ExportArguments request, const QString &archive);

// Throws the archive's "already exists" message, naming it, when anything is at `archive`.
void requireNoArchiveAt(const QString &archive);

} // namespace brindle::archiveExport
