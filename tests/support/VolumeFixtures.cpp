/*
 * Builds disk images by writing fields at fixed offsets into zero-filled arrays, so whatever is
 * not written stays zero. For ProDOS, a Writer recurses through the folders and counts them, and
 * the free-block bitmap can be filled in only once that count is known. The DOS 3.3 image is
 * written field by field, while the HFS one first joins keys and records into a list, then copies
 * them into a single leaf node and notes their offsets. Files get directory entries but no
 * contents. Multi-byte ProDOS fields are little-endian, the HFS ones big-endian.
 */
#include "VolumeFixtures.h"

#include <cstring>

namespace fixtures::volumes {

namespace {

constexpr int blockSize = 512;
constexpr int entryLength = 0x27;
constexpr int firstFolderBlock = 7;

void put16(QByteArray &b, qsizetype at, int v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}

// The first byte packs the storage type into its high four bits and the name length into its low
// four, which is why a name is cut to 15 characters. NOTES with type 1 gives 0x15.
void writeName(QByteArray &image, qsizetype at, int storageType, const QString &name, int caseBits)
{
    const QByteArray bytes = name.toLatin1().left(15);
    image[at] = char((storageType << 4) | bytes.size());
    std::memcpy(image.data() + at + 1, bytes.constData(), size_t(bytes.size()));
    put16(image, at + 0x1C, caseBits);
}

class Writer {
public:
    explicit Writer(QByteArray &image)
        : m_image(image)
    { }

    // Writes a directory's key block at `block` (one block: up to 12 entries after the header).
    void directory(int block, int headerType, const QString &name, int caseBits, const QList<ProDosFile> &files,
                   int totalBlocks)
    {
        // The four bytes before the header link to the previous and next directory block and stay
        // zero, as each directory has one block. For block 2 the header starts at byte 1028 and
        // the first entry at 1067. Thirteen slots of 39 bytes end at byte 511 of the block, so a
        // list of more than 12 files would run into the next one.
        const qsizetype at = qsizetype(block) * blockSize;
        const qsizetype header = at + 4;
        writeName(m_image, header, headerType, name, caseBits);
        m_image[header + 0x1F] = char(entryLength);
        m_image[header + 0x20] = char(0x0D);
        put16(m_image, header + 0x21, int(files.size()));
        // Only the volume header gets the bitmap's block number and the volume size.
        if (headerType == 0xF) {
            put16(m_image, header + 0x23, 6);
            put16(m_image, header + 0x25, totalBlocks);
        }
        for (qsizetype i = 0; i < files.size(); ++i) {
            const ProDosFile &file = files[i];
            const qsizetype entry = header + (i + 1) * entryLength;
            const bool isFolder = file.folder || !file.children.isEmpty();
            writeName(m_image, entry, isFolder ? 0xD : 0x1, file.name, file.caseBits);
            m_image[entry + 0x10] = char(isFolder ? 0x0F : file.fileType);
            if (isFolder) {
                // The number is taken before the recursion, so a parent comes before its children:
                // A holding B, followed by C, get blocks 7, 8 and 9.
                const int child = firstFolderBlock + m_folders++;
                put16(m_image, entry + 0x11, child);
                directory(child, 0xE, file.name, file.caseBits, file.children, totalBlocks);
            }
        }
    }
    int folders() const { return m_folders; }

private:
    QByteArray &m_image;
    int m_folders = 0;
};

} // namespace

int proDosCaseBits(const QList<int> &lowerCase)
{
    // 0x8000 says that the word holds case flags; the first character is 0x4000, the second
    // 0x2000. The list {1, 2} gives 0xB000. Positions run from 0 to 14.
    int bits = 0x8000;
    for (const int i : lowerCase)
        bits |= 0x4000 >> i;
    return bits;
}

int proDosFolderBlock(int n)
{
    return firstFolderBlock + n;
}

QByteArray proDos(const ProDosVolume &volume)
{
    QByteArray image(qsizetype(volume.totalBlocks) * blockSize, '\0');
    if (volume.bootBlock) {
        image[0] = char(0x01);
        image[1] = char(0x38);
        image[2] = char(0xB0);
    }
    Writer writer(image);
    writer.directory(2, 0xF, volume.name, volume.caseBits, volume.root, volume.totalBlocks);
    // Every block past the folders is free.
    const int used = firstFolderBlock + writer.folders();
    // A set bit means free, the highest bit first: without folders, block 7 is the first free one
    // and sets 0x01 in the bitmap's first byte. The bitmap has one block here, so totalBlocks must
    // not exceed 4096.
    for (int b = used; b < volume.totalBlocks; ++b)
        image[6 * blockSize + b / 8] = char(uchar(image[6 * blockSize + b / 8]) | (0x80 >> (b % 8)));
    return image;
}

ProDosVolume startableProDos(const QString &name)
{
    ProDosVolume volume;
    volume.name = name;
    volume.root = {{QStringLiteral("PRODOS"), 0xFF}}; // SYS
    return volume;
}

ProDosVolume dataProDos(const QString &name)
{
    ProDosVolume volume;
    volume.name = name;
    volume.root = {{QStringLiteral("NOTES"), 0x04}}; // TXT
    return volume;
}

QByteArray dos33(const QStringList &files, bool withDos)
{
    QByteArray image(143360, '\0');
    // Sectors lie in track order, 16 of 256 bytes to a track: track 17, sector 0 is at byte 69632.
    const auto sector = [](int track, int s) { return qsizetype(track * 16 + s) * 256; };
    const qsizetype vtoc = sector(17, 0);
    image[vtoc + 1] = 17;
    image[vtoc + 2] = 15;
    image[vtoc + 3] = 3;
    image[vtoc + 6] = char(254);
    image[vtoc + 0x27] = 122;
    image[vtoc + 0x34] = 35;
    image[vtoc + 0x35] = 16;
    image[vtoc + 0x37] = 1;
    // Each track has four bytes in the VTOC, the first two covering its 16 sectors; a set bit is a
    // free sector.
    for (int track = 0; track < 35; ++track) {
        const bool used = track == 17 || (withDos && track <= 2);
        image[vtoc + 0x38 + 4 * track] = char(used ? 0 : 0xFF);
        image[vtoc + 0x39 + 4 * track] = char(used ? 0 : 0xFF);
    }
    // The catalog is a chain from sector 15, where the VTOC says it starts, down to sector 1,
    // whose link to track 0 ends it.
    for (int s = 15; s >= 1; --s) {
        image[sector(17, s) + 1] = char(s > 1 ? 17 : 0);
        image[sector(17, s) + 2] = char(s > 1 ? s - 1 : 0);
    }
    // Seven entries of 35 bytes after the first 11 bytes fill the sector exactly (11 + 245 = 256);
    // further names are left out.
    for (qsizetype i = 0; i < files.size() && i < 7; ++i) {
        const qsizetype entry = sector(17, 15) + 0x0B + i * 35;
        image[entry] = 18; // track/sector list at track 18
        image[entry + 1] = char(i);
        image[entry + 2] = 0x02; // Applesoft
        // Names are padded with spaces to 30 characters and stored with the high bit set, so a
        // padding space becomes 0xA0.
        const QByteArray name = files[i].toLatin1().leftJustified(30, ' ', true);
        for (int c = 0; c < 30; ++c)
            image[entry + 3 + c] = char(uchar(name[c]) | 0x80);
    }
    if (withDos) {
        image[sector(0, 0)] = 0x01;
        for (int track = 0; track <= 2; ++track) {
            for (int s = 0; s < 16; ++s)
                image[sector(track, s) + 1] = char(0xA9);
        }
    }
    return image;
}

namespace {

void putBig16(QByteArray &b, qsizetype at, unsigned v)
{
    b[at] = char((v >> 8) & 0xFF);
    b[at + 1] = char(v & 0xFF);
}

void putBig32(QByteArray &b, qsizetype at, uint32_t v)
{
    putBig16(b, at, v >> 16);
    putBig16(b, at + 2, v & 0xFFFF);
}

// A catalog key: length, reserved byte, parent folder, name; the record
// follows on an even offset.
QByteArray catalogKey(uint32_t parent, const QByteArray &name)
{
    QByteArray key(7, '\0');
    // The length counts neither itself nor the padding: the name Game gives 10, and the key's 11
    // bytes are padded to 12.
    key[0] = char(6 + name.size());
    putBig32(key, 2, parent);
    key[6] = char(name.size());
    key += name;
    if (key.size() % 2)
        key += '\0';
    return key;
}

QByteArray folderRecord(uint32_t id)
{
    QByteArray record(70, '\0');
    record[0] = 1;
    putBig32(record, 6, id);
    return record;
}

QByteArray fileRecord(const QByteArray &type, uint32_t id)
{
    QByteArray record(102, '\0');
    record[0] = 2;
    std::memcpy(record.data() + 4, type.leftJustified(4, ' ', true).constData(), 4);
    std::memcpy(record.data() + 8, "BRND", 4);
    putBig32(record, 20, id);
    return record;
}

QByteArray threadRecord(uint32_t parent, const QByteArray &name)
{
    QByteArray record(46, '\0');
    record[0] = 3;
    putBig32(record, 10, parent);
    record[14] = char(name.size());
    // The name has 31 bytes of room up to the end of the record, so a longer one must not be
    // passed.
    std::memcpy(record.data() + 15, name.constData(), size_t(name.size()));
    return record;
}

} // namespace

QByteArray hfs(const QByteArray &volumeName, const QList<HfsEntry> &root)
{
    constexpr int blocks = 1600;
    constexpr int allocationStart = 16; // allocation block 0 is volume block 16
    constexpr int catalogFirst = 4;     // the catalog's first allocation block
    constexpr int catalogNodes = 4;
    QByteArray image(qsizetype(blocks) * blockSize, '\0');
    const qsizetype mdb = 2 * blockSize;
    putBig16(image, mdb, 0x4244);
    putBig16(image, mdb + 0x12, blocks - allocationStart);
    putBig32(image, mdb + 0x14, blockSize);
    putBig16(image, mdb + 0x1C, allocationStart);
    image[mdb + 0x24] = char(volumeName.size());
    std::memcpy(image.data() + mdb + 0x25, volumeName.constData(), size_t(volumeName.size()));
    putBig32(image, mdb + 0x92, catalogNodes * blockSize);
    putBig16(image, mdb + 0x96, catalogFirst);
    putBig16(image, mdb + 0x98, catalogNodes);

    // Allocation block 4 is volume block 20, so the catalog starts at byte 10240 and its node 1,
    // the leaf, one block later.
    const qsizetype catalog = qsizetype(allocationStart + catalogFirst) * blockSize;
    // The header node: a header record naming node 1 as the first and last leaf.
    image[catalog + 8] = 1;
    putBig16(image, catalog + 10, 3);
    putBig16(image, catalog + 14, 1);   // depth
    putBig32(image, catalog + 16, 1);   // root node
    putBig32(image, catalog + 24, 1);   // first leaf
    putBig32(image, catalog + 28, 1);   // last leaf
    putBig16(image, catalog + 32, 512); // node size
    putBig16(image, catalog + 34, 37);  // longest key
    putBig32(image, catalog + 36, catalogNodes);

    QList<QByteArray> records{catalogKey(1, volumeName) + folderRecord(2),
                              catalogKey(2, {}) + threadRecord(1, volumeName)};
    // Files and folders draw from one counter; HFS keeps the numbers below 16 for itself, such as
    // 2 for the root folder.
    uint32_t id = 16;
    for (const HfsEntry &entry : root)
        records.append(catalogKey(2, entry.name) + (entry.folder ? folderRecord(id++) : fileRecord(entry.type, id++)));
    const qsizetype leaf = catalog + blockSize;
    image[leaf + 8] = char(0xFF);
    image[leaf + 9] = 1;
    putBig16(image, leaf + 10, unsigned(records.size()));
    // Records grow up from byte 14, after the node's descriptor, while their 16-bit offsets grow
    // down from the node's end. With the volume name Game, the first two records take 82 and 54
    // bytes, so the first entry starts at 150. Records and offsets share 512 bytes, which limits
    // the root to a few entries.
    qsizetype at = 14;
    for (qsizetype i = 0; i < records.size(); ++i) {
        std::memcpy(image.data() + leaf + at, records[i].constData(), size_t(records[i].size()));
        putBig16(image, leaf + blockSize - 2 * (i + 1), unsigned(at));
        at += records[i].size();
    }
    return image;
}

} // namespace fixtures::volumes
