#include "disk/FileSystems.h"
#include "text/Text.h"

#include "platform/MacRoman.h"

#include <QSet>

#include <array>

namespace brindle::fileSystems {

namespace {

using Block = std::array<uint8_t, DiskVolume::blockSize>;

// The master directory block's fields (big-endian, as everything in HFS).
constexpr int masterDirectoryBlock = 2;
constexpr uint16_t hfsSignature = 0x4244; // "BD"
constexpr int allocationBlockSizeAt = 0x14;
constexpr int allocationStartAt = 0x1C; // in 512-byte blocks
constexpr int nameAt = 0x24;
constexpr int longestName = 27;
constexpr int catalogExtentsAt = 0x96; // three extents of (first allocation block, count)
constexpr int extentsInRecord = 3;

// The catalog is a B-tree of 512-byte nodes; its leaves, chained in key
// order, hold a record for every folder and file.
constexpr int nodeSize = DiskVolume::blockSize;
constexpr int nodeDescriptorSize = 14;
constexpr uint8_t headerNode = 1;
constexpr uint8_t leafNode = 0xFF;
constexpr int firstLeafAt = nodeDescriptorSize + 10;
constexpr int nodeSizeAt = nodeDescriptorSize + 18;
constexpr uint8_t folderRecord = 1;
constexpr uint8_t fileRecord = 2;
constexpr uint32_t rootFolderId = 2;
constexpr int longestCatalogName = 31;
// Bounds of the walk: a catalog node is read at most once, and an 800 KB
// disk has a few hundred of them; the root listing stops as ProDOS's does.
constexpr int maximumNodes = 131072;
constexpr int maximumRootEntries = 65536;

struct Extent {
    qint64 firstBlock = 0; // in 512-byte blocks of the volume
    qint64 blocks = 0;
};

// Where the catalog file lies, from its extents in the master directory block.
class CatalogFile {
public:
    CatalogFile(const DiskVolume &volume, diskBytes::View mdb)
        : m_volume(volume)
    {
        const uint32_t allocationBlockSize = mdb.bigU32(allocationBlockSizeAt);
        if (allocationBlockSize == 0 || allocationBlockSize % DiskVolume::blockSize != 0)
            return;
        const qint64 blocksPerAllocation = allocationBlockSize / DiskVolume::blockSize;
        const qint64 start = mdb.bigU16(allocationStartAt);
        for (int i = 0; i < extentsInRecord; ++i) {
            const uint16_t first = mdb.bigU16(uint64_t(catalogExtentsAt + 4 * i));
            const uint16_t count = mdb.bigU16(uint64_t(catalogExtentsAt + 4 * i + 2));
            if (count != 0)
                m_extents[size_t(i)] = {start + first * blocksPerAllocation, count * blocksPerAllocation};
        }
    }

    // Node `number` of the catalog; false when it lies outside the file's
    // first three extents (the rest would be in the extents file) or the volume.
    bool readNode(uint32_t number, uint8_t *out) const
    {
        qint64 rest = number;
        for (const Extent &extent : m_extents) {
            if (rest < extent.blocks)
                return m_volume.readBlock(extent.firstBlock + rest, out);
            rest -= extent.blocks;
        }
        return false;
    }

private:
    const DiskVolume &m_volume;
    std::array<Extent, extentsInRecord> m_extents{};
};

struct Listing {
    QStringList names;
    QStringList types;
    int files = 0; // in every folder
};

QString macText(const uint8_t *bytes, int length)
{
    return macRoman::decode(reinterpret_cast<const char *>(bytes), length);
}

// One leaf record: its key (parent folder and name) and the record that follows.
void readRecord(const Block &node, int offset, Listing &listing)
{
    const diskBytes::View view(node.data(), node.size());
    const int keyLength = view.u8(uint64_t(offset));
    const int nameLength = view.u8(uint64_t(offset + 6));
    // The record starts on an even offset after the key.
    const int recordAt = (offset + 1 + keyLength + 1) & ~1;
    if (keyLength < 6 || nameLength > longestCatalogName || nameLength > keyLength - 6 || recordAt + 8 > nodeSize)
        return;
    const uint8_t type = view.u8(uint64_t(recordAt));
    if (type == fileRecord)
        ++listing.files;
    if (view.bigU32(uint64_t(offset + 2)) != rootFolderId || (type != folderRecord && type != fileRecord)
        || listing.names.size() >= maximumRootEntries)
        return;
    listing.names.append(macText(node.data() + offset + 7, nameLength));
    // A file's Finder type is four characters of the same script.
    listing.types.append(type == folderRecord ? QStringLiteral("DIR") : macText(node.data() + recordAt + 4, 4));
}

// The names in the root folder, in the catalog's order, walking the chain
// of leaves once; a node seen before ends the walk.
std::optional<Listing> rootListing(const CatalogFile &catalog)
{
    Block node;
    if (!catalog.readNode(0, node.data()) || node[8] != headerNode)
        return std::nullopt;
    const diskBytes::View header(node.data(), node.size());
    if (header.bigU16(nodeSizeAt) != nodeSize)
        return std::nullopt;
    Listing listing;
    QSet<uint32_t> seen;
    for (uint32_t number = header.bigU32(firstLeafAt); number != 0;) {
        if (seen.contains(number) || seen.size() >= maximumNodes || !catalog.readNode(number, node.data()))
            break;
        seen.insert(number);
        const diskBytes::View view(node.data(), node.size());
        if (node[8] != leafNode)
            break;
        // Record offsets are at the node's end, the first record's last.
        const int records = std::min<int>(view.bigU16(10), (nodeSize - nodeDescriptorSize) / 2);
        for (int i = 0; i < records; ++i) {
            const int offset = view.bigU16(uint64_t(nodeSize - 2 * (i + 1)));
            if (offset >= nodeDescriptorSize && offset < nodeSize - 2 * records)
                readRecord(node, offset, listing);
        }
        number = view.bigU32(0);
    }
    return listing;
}

} // namespace

bool readHfs(const DiskVolume &volume, DiskContents &contents)
{
    Block block;
    if (!volume.readBlock(masterDirectoryBlock, block.data()))
        return false;
    const diskBytes::View mdb(block.data(), block.size());
    const int length = mdb.u8(nameAt);
    if (mdb.bigU16(0) != hfsSignature || length == 0 || length > longestName)
        return false;
    contents.fileSystem = QStringLiteral("HFS");
    contents.volumeName = macText(block.data() + nameAt + 1, length);
    if (const std::optional<Listing> listing = rootListing(CatalogFile(volume, mdb))) {
        contents.files = listing->names;
        contents.fileTypes = listing->types;
        contents.fileCount = listing->files;
    }
    //: Builder: User-visible label, instruction, or error message.
    contents.startableReason =
        text::localized("Builder", "Whether an HFS volume starts is not judged.", "whetherAnHfsVolumeStarts");
    return true;
}

} // namespace brindle::fileSystems
