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
// --inspect DISK... [--json]: prints one JSON object a disk, in order, or on
// a terminal without --json a block a person reads; returns 1 when any could
// not be read. The arguments at `notUtf8` were not UTF-8: each is reported
// as a disk that cannot be read, by its escaped name.
int inspectDisks(const QStringList &arguments, const QList<qsizetype> &notUtf8);
// --batch FOLDER --template T.app --output-dir OUT [settings] [--jobs N]
// [--zip | --dmg] [--dry-run] [--replace] [--all-dumps] [--report FILE.json]: a player for every
// title of a collection; returns 1 when any failed.
int batchPlayers(const QStringList &arguments);

// True for a path that names an archive (.zip or .dmg) rather than a bundle.
bool namesArchive(const QString &path);
// True for a path that names a player bundle (*.app).
bool namesPlayer(const QString &path);

} // namespace brindle::headless
