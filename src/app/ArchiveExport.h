#pragma once

#include "app/BatchPlayers.h"
#include "bundle/PlayerArchive.h"
#include "bundle/PlayerExporter.h"

#include <QString>

#include <optional>

// A player written as an archive alone (a zip or a disk image, as its name
// says), as the command line's --export NAME.zip|NAME.dmg, --batch --zip|--dmg
// and --pack and the window's Create Player, Share as Disk Image and New
// Players from Folder write it.
namespace brindle::archiveExport {

// Exports the player in a hidden bundle beside `archive` and writes only the
// archive; the bundle is removed on every way out.
void exportToArchive(PlayerExporter::ExportArguments request, const QString &archive);

// Writes an archive of the existing player `player`, its top folder named
// as the player is, with every check of --pack: the archive's place
// (outputPlace::checked, never inside a player), nothing at it, an
// interrupted update of the player put back, the player sound
// (playerReader::read). The player is read under a shared lock, so an
// update never mixes in. Returns where the archive was written.
QString packPlayer(const QString &player, const QString &archive);

// Makes every output of a run of players an archive in `format` (OUT/<title>.zip
// or .dmg), or an app when there is none: --batch --zip|--dmg and New Players
// from Folder alike.
void writeOutputsAs(batchPlayers::Making &making, std::optional<playerArchive::Format> format);

// "That archive already exists.", the save panels' refusal of a taken name.
QString existingArchiveText();

// Throws the archive's "already exists" message, naming it, when anything is at `archive`.
void requireNoArchiveAt(const QString &archive);

} // namespace brindle::archiveExport
