#include "dmg/HfsPlusVolume.h"

#include "dmg/HfsPlusBTree.h"
#include "dmg/HfsPlusBytes.h"
#include "dmg/HfsPlusCatalog.h"
#include "dmg/HfsPlusNames.h"
#include "dmg/HfsPlusTree.h"

#include "platform/Error.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>

#include <sys/stat.h>

// The layout follows Apple's Technical Note TN1150 "HFS Plus Volume Format":
// "Volume Header", "Allocation File", "Extents Overflow File" and "Catalog
// File". The volume is laid out in this order, every structure in one
// extent: block 0 (boot blocks, zeros as on a volume that does not start a
// Mac, and the volume header at 1024), the
// allocation bitmap, the extents overflow B-tree (its header node alone: no
// file has more than one extent), the catalog B-tree, the files' data, some
// free space, and the last block, whose last 1024 bytes hold the alternate
// volume header.
namespace brindle::dmg {

namespace {

using namespace hfsPlusBytes;
using hfsPlusCatalog::Item;
using hfsPlusTree::Content;

constexpr quint64 blockSize = 4096;
constexpr quint64 volumeHeaderOffset = 1024;
constexpr qsizetype volumeHeaderSize = 512;
constexpr quint16 signature = 0x482B; // 'H+'
constexpr quint16 version = 4;
// Volume attributes: cleanly unmounted (never journaled, never locked).
constexpr quint32 unmountedAttribute = 0x00000100;
// Last mounted by: a Mac OS X system without a journal.
constexpr quint32 lastMountedVersion = code("10.0");
// The text encodings names were given in: MacRoman's bit.
constexpr quint64 macRomanEncodingBit = 1;
constexpr quint32 clumpSize = 64 * 1024;
// The extents overflow B-tree's keys: length, fork, pad, file ID, start block.
constexpr quint16 extentsMaximumKeyLength = 10;
// Free space left on the volume, as a Mac's own images keep a little.
constexpr quint64 freeBlocks = 256;

constexpr mode_t folderMode = S_IFDIR | 0755;
constexpr mode_t linkMode = S_IFLNK | 0755;
constexpr mode_t iconMode = S_IFREG | 0644;

const QString applicationsName = QStringLiteral("Applications");
const QByteArray applicationsTarget = QByteArrayLiteral("/Applications");
const QString volumeIconName = QStringLiteral(".VolumeIcon.icns");

quint64 blocksFor(quint64 bytes)
{
    return (bytes + blockSize - 1) / blockSize;
}

struct Extent {
    quint64 start = 0;
    quint64 count = 0;
};

struct Layout {
    quint64 totalBlocks = 0;
    Extent allocation;
    Extent extents;
    Extent catalog;
    quint64 usedEnd = 0; // the first block after the files' data
};

// The items of the volume: its root folder, the bundle, the link to
// Applications and the icon.
hfsPlusTree::Tree plannedTree(const HfsPlusInput &input, quint32 madeDate)
{
    hfsPlusTree::Tree tree;
    Item root;
    root.kind = Item::Kind::Folder;
    root.parentId = hfsPlusCatalog::rootParentId;
    // A volume without a name would show as nothing at all: it takes the
    // bundle's name without its extension.
    const QString volumeName =
        !input.volumeName.isEmpty() ? input.volumeName : QFileInfo(input.topName).completeBaseName();
    root.name = hfsPlusNames::catalogName(volumeName);
    root.shownName = volumeName;
    root.date = madeDate;
    root.mode = folderMode;
    if (!input.volumeIcon.isEmpty())
        root.finderFlags = hfsPlusCatalog::hasCustomIconFlag;
    tree.items.push_back(root);
    tree.items.back().id = hfsPlusCatalog::rootFolderId;
    tree.contents.emplace_back();

    hfsPlusTree::addFolder(tree, input.bundle, input.topName, hfsPlusCatalog::rootFolderId);
    const auto addRootFile = [&](const QString &name, const QByteArray &data, Item item) {
        item.parentId = hfsPlusCatalog::rootFolderId;
        item.name = hfsPlusNames::catalogName(name);
        item.shownName = name;
        item.date = madeDate;
        item.dataSize = quint64(data.size());
        Content content;
        content.kind = Content::Kind::Bytes;
        content.bytes = data;
        tree.add(item, content);
    };
    if (input.applicationsLink) {
        Item link;
        link.mode = linkMode;
        link.fileType = code("slnk");
        link.creator = code("rhap");
        addRootFile(applicationsName, applicationsTarget, link);
    }
    if (!input.volumeIcon.isEmpty()) {
        Item icon;
        icon.mode = iconMode;
        icon.finderFlags = hfsPlusCatalog::isInvisibleFlag;
        addRootFile(volumeIconName, input.volumeIcon, icon);
    }
    quint32 rootItems = 0;
    for (const Item &item : tree.items)
        rootItems += item.parentId == hfsPlusCatalog::rootFolderId ? 1 : 0;
    tree.items.front().valence = rootItems;
    return tree;
}

hfsPlusBTree::Shape catalogShape()
{
    hfsPlusBTree::Shape shape;
    shape.nodeSize = quint16(blockSize);
    shape.maximumKeyLength = hfsPlusCatalog::maximumKeyLength;
    shape.attributes = hfsPlusBTree::bigKeysAttribute | hfsPlusBTree::variableIndexKeysAttribute;
    return shape;
}

hfsPlusBTree::Shape extentsShape()
{
    hfsPlusBTree::Shape shape;
    shape.nodeSize = quint16(blockSize);
    shape.maximumKeyLength = extentsMaximumKeyLength;
    shape.attributes = hfsPlusBTree::bigKeysAttribute;
    return shape;
}

// Places the structures and gives every file its extent. The bitmap's own
// size depends on the volume's, so it is grown until it covers it.
Layout laidOut(std::vector<Item> &items, quint64 catalogBlocks, quint64 extentsBlocks)
{
    quint64 dataBlocks = 0;
    for (const Item &item : items)
        dataBlocks += item.kind == Item::Kind::File ? blocksFor(item.dataSize) : 0;
    const quint64 fixedBlocks = 1 + extentsBlocks + catalogBlocks + dataBlocks + freeBlocks + 1;
    quint64 bitmapBlocks = 1;
    for (;;) {
        const quint64 needed = blocksFor((fixedBlocks + bitmapBlocks + 7) / 8);
        if (needed <= bitmapBlocks)
            break;
        bitmapBlocks = needed;
    }
    Layout layout;
    layout.totalBlocks = fixedBlocks + bitmapBlocks;
    if (layout.totalBlocks > 0xFFFFFFFFu)
        throw Error(Error::platformDomain, 1,
                    QStringLiteral("Could not lay out a disk image: %1 bytes are more than a volume holds")
                        .arg(layout.totalBlocks * blockSize));
    layout.allocation = {1, bitmapBlocks};
    layout.extents = {layout.allocation.start + bitmapBlocks, extentsBlocks};
    layout.catalog = {layout.extents.start + extentsBlocks, catalogBlocks};
    quint64 next = layout.catalog.start + catalogBlocks;
    for (Item &item : items) {
        if (item.kind != Item::Kind::File || item.dataSize == 0)
            continue;
        item.startBlock = quint32(next);
        item.blockCount = quint32(blocksFor(item.dataSize));
        next += item.blockCount;
    }
    layout.usedEnd = next;
    return layout;
}

// Blocks [0, usedEnd) and the last block are in use, most significant bit
// first.
QByteArray allocationBitmap(const Layout &layout)
{
    QByteArray bitmap(qsizetype(layout.allocation.count * blockSize), '\0');
    const auto mark = [&](quint64 block) {
        bitmap[qsizetype(block / 8)] = char(quint8(bitmap[qsizetype(block / 8)]) | (0x80 >> (block % 8)));
    };
    for (quint64 block = 0; block < layout.usedEnd; ++block)
        mark(block);
    mark(layout.totalBlocks - 1);
    return bitmap;
}

// HFSPlusForkData of a special file in one extent.
void putSpecialFork(QByteArray &header, qsizetype at, const Extent &extent)
{
    put64(header, at, extent.count * blockSize);
    put32(header, at + 8, quint32(extent.count * blockSize));
    put32(header, at + 12, quint32(extent.count));
    put32(header, at + 16, quint32(extent.start));
    put32(header, at + 20, quint32(extent.count));
}

struct Counts {
    quint32 files = 0;
    quint32 folders = 0; // the root folder not counted
};

Counts countsOf(const std::vector<Item> &items)
{
    Counts counts;
    for (const Item &item : items) {
        if (item.kind == Item::Kind::File)
            ++counts.files;
        else if (item.id != hfsPlusCatalog::rootFolderId)
            ++counts.folders;
    }
    return counts;
}

QByteArray volumeHeader(const Layout &layout, const Counts &counts, quint32 nextCatalogId, qint64 madeAt)
{
    QByteArray header(volumeHeaderSize, '\0');
    put16(header, 0, signature);
    put16(header, 2, version);
    put32(header, 4, unmountedAttribute);
    put32(header, 8, lastMountedVersion);
    // The creation date alone is local time; every other date is GMT.
    const qint64 localOffset = QDateTime::fromSecsSinceEpoch(madeAt).offsetFromUtc();
    put32(header, 16, hfsPlusTree::hfsDate(madeAt + localOffset));
    put32(header, 20, hfsPlusTree::hfsDate(madeAt));
    put32(header, 28, hfsPlusTree::hfsDate(madeAt)); // last checked
    put32(header, 32, counts.files);
    put32(header, 36, counts.folders);
    put32(header, 40, quint32(blockSize));
    put32(header, 44, quint32(layout.totalBlocks));
    put32(header, 48, quint32(layout.totalBlocks - layout.usedEnd - 1));
    put32(header, 52, quint32(layout.usedEnd)); // where the next allocation starts looking
    put32(header, 56, clumpSize);
    put32(header, 60, clumpSize);
    put32(header, 64, nextCatalogId);
    put64(header, 72, macRomanEncodingBit);
    // Finder info: nothing blessed; its last two words are the volume's
    // 64-bit identifier.
    put64(header, 80 + 24, QRandomGenerator::system()->generate64() | 1);
    putSpecialFork(header, 112, layout.allocation);
    putSpecialFork(header, 192, layout.extents);
    putSpecialFork(header, 272, layout.catalog);
    return header;
}

VolumePiece bytesPiece(quint64 offset, QByteArray bytes)
{
    VolumePiece piece;
    piece.kind = VolumePiece::Kind::Bytes;
    piece.offset = offset;
    piece.length = quint64(bytes.size());
    piece.bytes = std::move(bytes);
    return piece;
}

} // namespace

VolumeImage hfsPlusVolume(const HfsPlusInput &input)
{
    const qint64 madeAt = input.madeAt.value_or(QDateTime::currentSecsSinceEpoch());
    hfsPlusTree::Tree tree = plannedTree(input, hfsPlusTree::hfsDate(madeAt));
    hfsPlusCatalog::requireDistinctNames(tree.items);

    // The catalog's size does not depend on where the files go: it is
    // measured first, then made again with their extents.
    const QByteArray extentsFile = hfsPlusBTree::build({}, extentsShape());
    const quint64 catalogBlocks =
        blocksFor(quint64(hfsPlusBTree::build(hfsPlusCatalog::records(tree.items), catalogShape()).size()));
    const Layout layout = laidOut(tree.items, catalogBlocks, blocksFor(quint64(extentsFile.size())));
    QByteArray catalogFile = hfsPlusBTree::build(hfsPlusCatalog::records(tree.items), catalogShape());

    VolumeImage image;
    image.size = layout.totalBlocks * blockSize;
    const QByteArray header = volumeHeader(layout, countsOf(tree.items), tree.nextId, madeAt);
    image.pieces.push_back(bytesPiece(volumeHeaderOffset, header));
    image.pieces.push_back(bytesPiece(layout.allocation.start * blockSize, allocationBitmap(layout)));
    image.pieces.push_back(bytesPiece(layout.extents.start * blockSize, extentsFile));
    image.pieces.push_back(bytesPiece(layout.catalog.start * blockSize, std::move(catalogFile)));
    for (std::size_t i = 0; i < tree.items.size(); ++i) {
        const Item &item = tree.items[i];
        if (item.blockCount == 0)
            continue;
        const quint64 offset = quint64(item.startBlock) * blockSize;
        Content &content = tree.contents[i];
        if (content.kind == Content::Kind::Bytes) {
            image.pieces.push_back(bytesPiece(offset, std::move(content.bytes)));
            continue;
        }
        VolumePiece piece;
        piece.kind = VolumePiece::Kind::FileRange;
        piece.offset = offset;
        piece.length = item.dataSize;
        piece.path = content.path;
        piece.fileSize = item.dataSize;
        piece.device = content.device;
        piece.inode = content.inode;
        image.pieces.push_back(std::move(piece));
    }
    image.pieces.push_back(bytesPiece(image.size - volumeHeaderOffset, header));
    return image;
}

} // namespace brindle::dmg
