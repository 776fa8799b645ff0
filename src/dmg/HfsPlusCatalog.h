#pragma once

#include "dmg/HfsPlusBTree.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The catalog of an HFS Plus volume (Apple's Technical Note TN1150 "HFS Plus
// Volume Format", "Catalog File"): a folder or file record for every item
// under the key (parent's ID, name), and a thread record under (own ID, no
// name) that leads back from an ID to the item.
namespace brindle::dmg::hfsPlusCatalog {

// Catalog node IDs the format reserves.
constexpr quint32 rootParentId = 1;
constexpr quint32 rootFolderId = 2;
constexpr quint32 firstUserId = 16;

// The catalog B-tree's layout: keys up to a 255-unit name.
constexpr quint16 maximumKeyLength = 516;

struct Item {
    enum class Kind { Folder, File };
    Kind kind = Kind::File;
    quint32 id = 0;
    quint32 parentId = 0;
    QString name;            // as stored: decomposed (hfsPlusNames::catalogName)
    QString shownName;       // what a person is told, such as the source path
    quint32 date = 0;        // HFS Plus date: seconds since 1904-01-01 GMT
    quint16 mode = 0;        // POSIX mode, file type bits included
    quint32 valence = 0;     // a folder's items
    quint16 finderFlags = 0; // Finder info flags (kHasCustomIcon, kIsInvisible)
    quint32 fileType = 0;
    quint32 creator = 0;
    quint64 dataSize = 0; // a file's data fork, in one extent
    quint32 startBlock = 0;
    quint32 blockCount = 0;
};

// Finder flags.
constexpr quint16 hasCustomIconFlag = 0x0400;
constexpr quint16 isInvisibleFlag = 0x4000;

// The owner and group every item carries: the IDs a Mac shows as "unknown"
// and maps to whoever mounts a volume whose ownership it ignores, as it does
// for disk images.
constexpr quint32 unknownOwner = 99;
constexpr quint32 unknownGroup = 99;

// Throws, naming both, when two items of one folder have names the volume
// takes as the same, or an item's name is longer than a key holds.
void requireDistinctNames(const std::vector<Item> &items);

// The catalog's records in key order: every item's record and its thread.
std::vector<hfsPlusBTree::Record> records(const std::vector<Item> &items);

} // namespace brindle::dmg::hfsPlusCatalog
