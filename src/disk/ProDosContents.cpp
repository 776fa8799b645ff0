#include "disk/FileSystems.h"
#include "text/Text.h"

#include <QHash>
#include <QSet>

#include <array>

namespace brindle::fileSystems {

namespace {

using Block = std::array<uint8_t, DiskVolume::blockSize>;

constexpr int volumeDirectoryBlock = 2;
constexpr int entryLength = 0x27;
constexpr int entriesPerBlock = 0x0D;
constexpr int firstEntry = 4;
// Bounds of the walk: ProDOS nests folders far less deep and a volume of
// 65,535 blocks holds at most a few thousand directory blocks.
constexpr int maximumDepth = 16;
constexpr int maximumDirectoryBlocks = 8192;
constexpr int maximumEntries = 65536;

enum StorageType : uint8_t {
    deleted = 0x0,
    subdirectory = 0xD,
    subdirectoryHeader = 0xE,
    volumeHeader = 0xF,
};

struct Entry {
    uint8_t storageType = 0;
    QString name;
    uint8_t fileType = 0;
    uint16_t keyBlock = 0;
};

// The name as GS/OS shows it. ProDOS 8 stores names in capitals; GS/OS
// keeps which letters are lower case in the entry's version word (at
// +$1C, low byte first): with bit 15 set, bit 14 is the first character,
// bit 13 the second, and so on. The volume header and folder headers carry
// the word at the same place.
QString nameOf(const uint8_t *entry)
{
    constexpr int caseWordAt = 0x1C;
    const int length = entry[0] & 0x0F;
    const uint16_t caseBits = uint16_t(entry[caseWordAt] | entry[caseWordAt + 1] << 8);
    const bool hasCase = caseBits & 0x8000;
    QString name;
    for (int i = 1; i <= length; ++i) {
        const QChar c = QLatin1Char(char(entry[i] & 0x7F));
        name.append(hasCase && (caseBits & (0x8000 >> i)) ? c.toLower() : c);
    }
    return name;
}

// A directory header: the right storage type and a name, with the entry
// length and count every ProDOS directory has.
bool isHeader(const Block &block, uint8_t storageType)
{
    const uint8_t *header = block.data() + firstEntry;
    return (header[0] >> 4) == storageType && (header[0] & 0x0F) != 0 && header[0x1F] == entryLength
        && header[0x20] == entriesPerBlock;
}

class DirectoryWalk {
public:
    explicit DirectoryWalk(const DiskVolume &volume)
        : m_volume(volume)
    { }

    // The entries of the folder whose key block is `key`, following its
    // chain of blocks; a block seen before anywhere in the walk ends it.
    QList<Entry> entries(int key, uint8_t headerType)
    {
        if (const auto cached = m_folders.constFind(key); cached != m_folders.cend())
            return *cached;
        QList<Entry> found = readEntries(key, headerType);
        m_folders.insert(key, found);
        return found;
    }

    // True when the path of names, folder by folder, leads to an entry.
    bool holds(const QList<Entry> &root, const QStringList &path, int depth = 0)
    {
        if (path.isEmpty() || depth >= maximumDepth)
            return false;
        for (const Entry &entry : root) {
            if (entry.name.compare(path.first(), Qt::CaseInsensitive) != 0)
                continue;
            if (path.size() == 1)
                return true;
            if (entry.storageType == subdirectory)
                return holds(entries(entry.keyBlock, subdirectoryHeader), path.mid(1), depth + 1);
        }
        return false;
    }

    // Counts the files below `folder`, each folder once, to the depth bound.
    int countFiles(const QList<Entry> &folder, int depth = 0)
    {
        int files = 0;
        for (const Entry &entry : folder) {
            if (entry.storageType != subdirectory)
                ++files;
            else if (depth + 1 < maximumDepth && !m_counted.contains(entry.keyBlock)) {
                m_counted.insert(entry.keyBlock);
                files += countFiles(entries(entry.keyBlock, subdirectoryHeader), depth + 1);
            }
        }
        return files;
    }

private:
    QList<Entry> readEntries(int key, uint8_t headerType)
    {
        QList<Entry> found;
        Block block;
        for (int number = key; number != 0;) {
            if (m_seen.contains(number) || m_seen.size() >= maximumDirectoryBlocks
                || !m_volume.readBlock(number, block.data()))
                break;
            m_seen.insert(number);
            if (number == key && !isHeader(block, headerType))
                break;
            for (int k = number == key ? 1 : 0; k < entriesPerBlock; ++k) {
                const uint8_t *entry = block.data() + firstEntry + k * entryLength;
                if ((entry[0] >> 4) == deleted || (entry[0] & 0x0F) == 0)
                    continue;
                if (++m_entries > maximumEntries)
                    return found;
                found.append(Entry{uint8_t(entry[0] >> 4), nameOf(entry), entry[0x10],
                                   uint16_t(entry[0x11] | entry[0x12] << 8)});
            }
            number = block[2] | block[3] << 8;
        }
        return found;
    }

    const DiskVolume &m_volume;
    QSet<int> m_seen;
    QHash<int, QList<Entry>> m_folders;
    QSet<int> m_counted;
    int m_entries = 0;
};

std::optional<qint64> freeBlocks(const DiskVolume &volume, int bitmapStart, qint64 totalBlocks)
{
    // One bit per block, set when free, 4,096 to a bitmap block.
    Block block;
    qint64 free = 0;
    for (qint64 first = 0; first < totalBlocks; first += 4096) {
        if (!volume.readBlock(bitmapStart + first / 4096, block.data()))
            return std::nullopt;
        for (qint64 b = first; b < std::min(totalBlocks, first + 4096); ++b) {
            const qint64 bit = b - first;
            if (block[size_t(bit / 8)] & (0x80 >> (bit % 8)))
                ++free;
        }
    }
    return free;
}

QString typeName(const Entry &entry)
{
    if (entry.storageType == subdirectory)
        return QStringLiteral("DIR");
    return QStringLiteral("$%1").arg(entry.fileType, 2, 16, QLatin1Char('0')).toUpper();
}

// Whether the volume starts, as the boot ROM and the boot block see it:
// the ROM loads block 0 and runs it, so an empty block 0 starts nothing;
// the boot code then looks for PRODOS in the root folder, and on GS/OS
// disks it loads SYSTEM/START.GS.OS.
void judgeStart(const DiskVolume &volume, DirectoryWalk &walk, const QList<Entry> &root, DiskContents &contents)
{
    Block boot;
    if (!volume.readBlock(0, boot.data())) {
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason = text::localized("Builder", "Block 0 could not be read.", "block0CouldNotBeRead");
        return;
    }
    if (diskBytes::View(boot.data(), boot.size()).allZero()) {
        contents.startable = false;
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason = text::localized("Builder", "Block 0 holds no boot code.", "block0HoldsNoBootCode");
        return;
    }
    if (walk.holds(root, {QStringLiteral("SYSTEM"), QStringLiteral("START.GS.OS")})) {
        contents.startable = true;
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason =
            text::localized("Builder", "GS/OS: boot code in block 0 and SYSTEM/START.GS.OS.", "gsosBootCodeInBlock0");
    } else if (walk.holds(root, {QStringLiteral("PRODOS")})) {
        contents.startable = true;
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason = text::localized(
            "Builder", "ProDOS: boot code in block 0 and PRODOS in the root folder.", "prodosBootCodeInBlock0");
    } else {
        contents.startable = false;
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason = text::localized(
            "Builder", "No PRODOS file in the root folder and no SYSTEM/START.GS.OS.", "noProdosFileInTheRoot");
    }
}

} // namespace

bool readProDos(const DiskVolume &volume, DiskContents &contents)
{
    Block key;
    if (!volume.readBlock(volumeDirectoryBlock, key.data()) || !isHeader(key, volumeHeader)
        || (key[0] | key[1] << 8) != 0)
        return false;
    const uint8_t *header = key.data() + firstEntry;
    contents.fileSystem = QStringLiteral("ProDOS");
    contents.volumeName = nameOf(header);
    const int bitmapStart = header[0x23] | header[0x24] << 8;
    const qint64 totalBlocks = header[0x25] | header[0x26] << 8;
    contents.totalBlocks = totalBlocks;
    // A volume that claims more blocks than the image holds has no count to trust.
    if (totalBlocks <= volume.blockCount())
        contents.freeBlocks = freeBlocks(volume, bitmapStart, totalBlocks);

    DirectoryWalk walk(volume);
    const QList<Entry> root = walk.entries(volumeDirectoryBlock, volumeHeader);
    for (const Entry &entry : root) {
        contents.files.append(entry.name);
        contents.fileTypes.append(typeName(entry));
    }
    judgeStart(volume, walk, root, contents);
    contents.fileCount = walk.countFiles(root);
    return true;
}

} // namespace brindle::fileSystems
