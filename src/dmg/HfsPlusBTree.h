#pragma once

#include <QByteArray>

#include <vector>

// The B-tree files of an HFS Plus volume (Apple's Technical Note TN1150 "HFS
// Plus Volume Format", "B-Trees"): a header node, then leaf nodes holding the
// records in key order, then index nodes above them up to a single root.
namespace brindle::dmg::hfsPlusBTree {

// One record: its key, length field included, and what follows the key.
struct Record {
    QByteArray key;
    QByteArray value;
};

// Header record attributes.
constexpr quint32 bigKeysAttribute = 0x00000002;           // key lengths are 16 bits
constexpr quint32 variableIndexKeysAttribute = 0x00000004; // index keys as long as they are

struct Shape {
    quint16 nodeSize = 4096;
    quint16 maximumKeyLength = 0;
    quint32 attributes = bigKeysAttribute;
    quint32 spareNodes = 0; // free nodes left after the used ones
};

// The whole B-tree file for `records`, which are in key order: a multiple of
// the node size. Throws when the tree needs more nodes than its header's
// map can track (map nodes are never written).
QByteArray build(const std::vector<Record> &records, const Shape &shape);

} // namespace brindle::dmg::hfsPlusBTree
