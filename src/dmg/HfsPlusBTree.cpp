#include "dmg/HfsPlusBTree.h"

#include "dmg/HfsPlusBytes.h"

#include "platform/Error.h"

#include <QString>

namespace brindle::dmg::hfsPlusBTree {

namespace {

using namespace hfsPlusBytes;

// Node kinds of a node descriptor.
constexpr qint8 leafKind = -1;
constexpr qint8 indexKind = 0;
constexpr qint8 headerKind = 1;

constexpr qsizetype descriptorSize = 14;
constexpr qsizetype headerRecordSize = 106;
constexpr qsizetype userDataRecordSize = 128;

// A node being filled: its records one after the other, where each starts.
struct Node {
    QByteArray records;
    std::vector<quint16> offsets;
    QByteArray firstKey;
};

// Records packed into nodes in order, as many to a node as fit beside the
// descriptor and the offsets at the node's end (one per record and one for
// the free space).
std::vector<Node> packed(const std::vector<Record> &records, qsizetype nodeSize)
{
    std::vector<Node> nodes;
    for (const Record &record : records) {
        const qsizetype size = record.key.size() + record.value.size();
        const auto fits = [&](const Node &node) {
            const qsizetype offsets = 2 * qsizetype(node.offsets.size() + 2);
            return descriptorSize + node.records.size() + size + offsets <= nodeSize;
        };
        if (nodes.empty() || !fits(nodes.back())) {
            nodes.emplace_back();
            nodes.back().firstKey = record.key;
        }
        Node &node = nodes.back();
        node.offsets.push_back(quint16(descriptorSize + node.records.size()));
        node.records += record.key;
        node.records += record.value;
    }
    return nodes;
}

void putDescriptor(QByteArray &node, quint32 forward, quint32 backward, qint8 kind, quint8 height, quint16 recordCount)
{
    put32(node, 0, forward);
    put32(node, 4, backward);
    node[8] = char(kind);
    node[9] = char(height);
    put16(node, 10, recordCount);
}

// Writes the nodes of one level at node numbers `first`...: linked to their
// neighbours, records and their offsets (the last offset marks free space).
void writeLevel(QByteArray &file, const std::vector<Node> &level, quint32 first, qint8 kind, quint8 height,
                qsizetype nodeSize)
{
    for (std::size_t i = 0; i < level.size(); ++i) {
        const Node &source = level[i];
        const quint32 number = first + quint32(i);
        QByteArray node(nodeSize, '\0');
        putDescriptor(node, i + 1 < level.size() ? number + 1 : 0, i > 0 ? number - 1 : 0, kind, height,
                      quint16(source.offsets.size()));
        node.replace(descriptorSize, source.records.size(), source.records);
        for (std::size_t r = 0; r < source.offsets.size(); ++r)
            put16(node, nodeSize - 2 * qsizetype(r + 1), source.offsets[r]);
        put16(node, nodeSize - 2 * qsizetype(source.offsets.size() + 1),
              quint16(descriptorSize + source.records.size()));
        file.replace(qsizetype(number) * nodeSize, nodeSize, node);
    }
}

struct HeaderFields {
    quint16 depth = 0;
    quint32 root = 0;
    quint32 leafRecords = 0;
    quint32 firstLeaf = 0;
    quint32 lastLeaf = 0;
    quint32 totalNodes = 0;
    quint32 freeNodes = 0;
    quint32 usedNodes = 0;
};

// The header node: the header record, the user data record (zeros), and
// the map record whose bits mark the nodes in use.
QByteArray headerNode(const HeaderFields &fields, const Shape &shape)
{
    const qsizetype nodeSize = shape.nodeSize;
    QByteArray node(nodeSize, '\0');
    putDescriptor(node, 0, 0, headerKind, 0, 3);
    const qsizetype header = descriptorSize;
    put16(node, header + 0, fields.depth);
    put32(node, header + 2, fields.root);
    put32(node, header + 6, fields.leafRecords);
    put32(node, header + 10, fields.firstLeaf);
    put32(node, header + 14, fields.lastLeaf);
    put16(node, header + 18, shape.nodeSize);
    put16(node, header + 20, shape.maximumKeyLength);
    put32(node, header + 22, fields.totalNodes);
    put32(node, header + 26, fields.freeNodes);
    put32(node, header + 32, fields.totalNodes * shape.nodeSize); // clump size
    // btreeType 0 (a file system tree) and keyCompareType 0, which only
    // case-sensitive volumes set, stay zero.
    put32(node, header + 38, shape.attributes);
    const qsizetype map = header + headerRecordSize + userDataRecordSize;
    for (quint32 used = 0; used < fields.usedNodes; ++used)
        node[map + used / 8] = char(quint8(node[map + used / 8]) | (0x80 >> (used % 8)));
    const qsizetype freeSpace = nodeSize - 8;
    put16(node, nodeSize - 2, quint16(header));
    put16(node, nodeSize - 4, quint16(header + headerRecordSize));
    put16(node, nodeSize - 6, quint16(map));
    put16(node, nodeSize - 8, quint16(freeSpace));
    return node;
}

} // namespace

QByteArray build(const std::vector<Record> &records, const Shape &shape)
{
    const qsizetype nodeSize = shape.nodeSize;
    std::vector<std::vector<Node>> levels;
    if (!records.empty())
        levels.push_back(packed(records, nodeSize));
    // Each index level holds, for every node below, its first key and number.
    quint32 nextNumber = 1;
    std::vector<quint32> firstNumbers;
    while (!levels.empty()) {
        const std::vector<Node> &below = levels.back();
        firstNumbers.push_back(nextNumber);
        nextNumber += quint32(below.size());
        if (below.size() == 1)
            break;
        std::vector<Record> index;
        index.reserve(below.size());
        for (std::size_t i = 0; i < below.size(); ++i) {
            QByteArray pointer;
            append32(pointer, firstNumbers.back() + quint32(i));
            index.push_back({below[i].firstKey, pointer});
        }
        levels.push_back(packed(index, nodeSize));
    }

    HeaderFields fields;
    fields.usedNodes = nextNumber;
    fields.totalNodes = fields.usedNodes + shape.spareNodes;
    fields.freeNodes = shape.spareNodes;
    const qsizetype mapBits = (nodeSize - descriptorSize - headerRecordSize - userDataRecordSize - 8) * 8;
    if (qsizetype(fields.totalNodes) > mapBits)
        throw Error(Error::platformDomain, 1,
                    QStringLiteral("Could not lay out a disk image: its catalog needs %1 nodes, more than %2")
                        .arg(fields.totalNodes)
                        .arg(mapBits));
    if (!levels.empty()) {
        fields.depth = quint16(levels.size());
        fields.root = firstNumbers.back();
        fields.leafRecords = quint32(records.size());
        fields.firstLeaf = firstNumbers.front();
        fields.lastLeaf = firstNumbers.front() + quint32(levels.front().size()) - 1;
    }

    QByteArray file(qsizetype(fields.totalNodes) * nodeSize, '\0');
    file.replace(0, nodeSize, headerNode(fields, shape));
    for (std::size_t level = 0; level < levels.size(); ++level)
        writeLevel(file, levels[level], firstNumbers[level], level == 0 ? leafKind : indexKind, quint8(level + 1),
                   nodeSize);
    return file;
}

} // namespace brindle::dmg::hfsPlusBTree
