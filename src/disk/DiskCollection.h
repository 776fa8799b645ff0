#pragma once

#include "disk/DiskImageDevice.h"
#include "disk/DiskTitles.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A folder of disk images seen as titles: which images belong together, in
// which order, under which name, and what is known of their start-up disk.
namespace brindle::diskCollection {

struct Disk {
    QString path;
    diskTitles::Marks marks;     // from META where it has a title, else from the file name
    diskTitles::Marks nameMarks; // from the file name alone
    bool hasMetaTitle = false;
    QString name;     // the disk's name, as "Use Disk Titles" makes it
    QString fileName; // its file's name inside the player: the image's own, cleaned, unique within its title
    DiskImageDevice kind = DiskImageDevice::fivePointTwoFiveInch;
    std::optional<bool> startable;
    QString startableReason;
};

struct Title {
    // Unique within the plan (a second "Game" is "Game (2)") and a name a
    // file can take: cleaned, without slash or colon, within
    // diskTitles::mostNameBytes.
    QString name;
    QString folder;    // the folder its disks are in
    QList<Disk> disks; // by disk number, then side, then file name
    QStringList warnings;
};

struct Skipped {
    QString path;
    QString reason;
    bool alternateDump = false; // a disk image left out for a better dump of the same disk
};

struct Options {
    // Every dump of a disk ("[a]", "[cr]"...) makes a player of its own,
    // named with its flags; else only the best dump of each disk is used.
    bool allDumps = false;
};

struct Plan {
    QList<Title> titles; // by name
    QList<Skipped> skipped;
};

// Finds the disk images under `folder` (links are never followed, neither
// to files nor to folders; the walk is bounded in depth and entries), reads
// each one's contents and groups them into titles within one folder: by
// file name without its markers where the names carry disk or side markers
// (a disk's META title then only names it, and the title when all its disks'
// META titles agree), else by WOZ META title where there is one, else by
// file name. Of the dumps of one disk (the same title and place, told apart
// by their dump flags) the best is used and the others are skipped, unless
// `options` asks for all of them.
// Throws brindle::Error when `folder` cannot be read.
Plan plan(const QString &folder, const Options &options = {});

// True for the name extensions of disk images.
bool hasDiskImageExtension(const QString &name);

} // namespace brindle::diskCollection
