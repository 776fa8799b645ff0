#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// The parts of a UDIF disk image (Apple's universal disk image format, the
// ".dmg"), as the published descriptions of the format lay them out: the
// description in Jonathan Levin's "Demystifying the DMG File Format"
// (newosxbook.com/DMG.html) and the format summaries published beside
// independent readers. All numbers are big-endian.
//
// An image is its data fork (the disk's sectors, in chunks, each stored as
// it is, compressed, or as zeros), then an XML property list whose
// "resource-fork" holds a "blkx" array with one block table ("mish") per
// partition, then the 512-byte "koly" trailer that says where both are.
namespace brindle::dmg::udif {

constexpr quint64 sectorBytes = 512;

// The checksums of the block tables and the trailer: type 2 is CRC32, its
// size given in bits.
constexpr quint32 crc32ChecksumType = 2;
constexpr quint32 crc32ChecksumBits = 32;

// How a chunk of sectors is stored in the data fork.
enum class ChunkType : quint32 {
    zeroFill = 0x00000000, // sectors of zeros, nothing in the data fork
    raw = 0x00000001,      // the sectors as they are
    zlib = 0x80000005,     // one zlib stream
    end = 0xFFFFFFFF,      // closes a block table
};

// One run of a block table: `sectorCount` sectors from `firstSector` of the
// partition, stored in `dataLength` bytes at `dataOffset` of the data fork.
struct ChunkRun {
    ChunkType type = ChunkType::zeroFill;
    quint64 firstSector = 0;
    quint64 sectorCount = 0;
    quint64 dataOffset = 0;
    quint64 dataLength = 0;
};

// The one partition of an image made as a whole disk: `sectorCount` sectors,
// its runs in order, the CRC32 of its uncompressed sectors, and the largest
// run a reader must hold uncompressed, in sectors.
struct Partition {
    quint64 sectorCount = 0;
    std::vector<ChunkRun> runs;
    quint32 sectorsCrc = 0;
    quint32 buffersNeeded = 0;
};

// The block table ("mish") of a partition, closed by its end run.
QByteArray blockTable(const Partition &partition);

// The XML property list that holds `blockTable` as the partition named
// `name` (an Apple_HFS partition as the whole disk).
QByteArray propertyList(const QByteArray &blockTable, const QString &name);

// What the trailer records.
struct TrailerFields {
    quint64 dataForkLength = 0; // the data fork starts the file
    quint32 dataForkCrc = 0;
    quint64 propertyListOffset = 0;
    quint64 propertyListLength = 0;
    quint32 masterCrc = 0;
    quint64 sectorCount = 0;
    QByteArray segmentId; // 16 bytes
};

// The 512-byte "koly" trailer that ends the image.
QByteArray trailer(const TrailerFields &fields);

// CRC32 (the zlib polynomial) of `length` zero bytes, in logarithmic time.
quint32 crcOfZeros(quint64 length);

// The CRC32 of two stretches one after the other, from theirs.
quint32 combinedCrc(quint32 first, quint32 second, quint64 secondLength);

// The master checksum: CRC32 of the block tables' own checksums, each as
// the four big-endian bytes it is stored as, in partition order.
quint32 masterCrc(const std::vector<quint32> &partitionCrcs);

} // namespace brindle::dmg::udif
