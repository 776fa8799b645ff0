#pragma once

#include "bundle/PlayerExporter.h"

#include <QStringList>

// The headless forms of the program, one function each. Every one reads and
// checks the whole command line before it reads or writes a file, throws
// commandLine::UsageError for a command line it cannot carry out and
// brindle::Error for a failure of the work itself.
namespace brindle::headless {

// --export DISK --template T.app --output NAME.app|NAME.zip [settings]
void exportPlayer(const QStringList &arguments);
// --update PLAYER.app [settings]
void updatePlayer(const QStringList &arguments);
// --info PLAYER.app: prints the player's configuration as one JSON object.
void printInfo(const QStringList &arguments);
// --pack PLAYER.app ARCHIVE.zip
void packPlayer(const QStringList &arguments);
// --inspect DISK...: prints one JSON object a disk, in order; returns 1
// when any could not be read.
int inspectDisks(const QStringList &arguments);
// --batch FOLDER --template T.app --output-dir OUT [settings] [--jobs N]
// [--zip | --dmg] [--dry-run] [--replace] [--all-dumps] [--report FILE.json]: a player for every
// title of a collection; returns 1 when any failed.
int batchPlayers(const QStringList &arguments);

// True for a path that names an archive (.zip or .dmg) rather than a bundle.
bool namesArchive(const QString &path);
// True for a path that names a player bundle (*.app).
bool namesPlayer(const QString &path);

} // namespace brindle::headless
