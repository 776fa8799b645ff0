#pragma once

#include "dmg/HfsPlusCatalog.h"

#include <QByteArray>
#include <QString>

#include <vector>

// The items of a volume being planned, with where each one's data comes from.
namespace brindle::dmg::hfsPlusTree {

// Where a file's data fork comes from.
struct Content {
    enum class Kind { None, Bytes, File };
    Kind kind = Kind::None;
    QByteArray bytes; // a link's target, an added file
    QString path;     // a regular file, as planned
    quint64 device = 0;
    quint64 inode = 0;
};

struct Tree {
    std::vector<hfsPlusCatalog::Item> items; // contents[i] goes with items[i]
    std::vector<Content> contents;
    quint32 nextId = hfsPlusCatalog::firstUserId;

    // Adds an item with its content and gives it the next ID; returns its index.
    std::size_t add(hfsPlusCatalog::Item item, Content content);
};

// An HFS Plus date: seconds since 1904-01-01, held to the 32 bits it has.
quint32 hfsDate(qint64 secondsSince1970);

// Adds the folder at `path` under `parentId`, named `name` there, and
// everything below it, without following links (see hfsPlusVolume).
void addFolder(Tree &tree, const QString &path, const QString &name, quint32 parentId);

} // namespace brindle::dmg::hfsPlusTree
