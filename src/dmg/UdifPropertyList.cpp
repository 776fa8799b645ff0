#include "dmg/UdifLayout.h"

#include "dmg/BigEndian.h"

#include <QtEndian>

#include <algorithm>
#include <cstring>

// The block table ("mish") and the XML property list that carries it, as
// laid out in the published UDIF descriptions (see UdifLayout.h).
namespace brindle::dmg::udif {

namespace {

constexpr char blockTableMagic[] = "mish";
constexpr quint32 blockTableVersion = 1;
constexpr int blockTableHeaderBytes = 204;
constexpr int runBytes = 40;
// Base64 lines as long as the property-list writer of the format's home
// system makes them.
constexpr qsizetype base64LineLength = 52;

using bigEndian::put32;
using bigEndian::put64;

QByteArray escapedXml(const QString &text)
{
    return text.toHtmlEscaped().toUtf8();
}

QByteArray wrappedBase64(const QByteArray &data, const QByteArray &indent)
{
    const QByteArray encoded = data.toBase64();
    QByteArray lines;
    for (qsizetype at = 0; at < encoded.size(); at += base64LineLength)
        lines += indent + encoded.mid(at, base64LineLength) + '\n';
    return lines;
}

QByteArray partitionEntry(const QByteArray &data, const QString &name, const QByteArray &id)
{
    // Attributes 0x0050 is what the format's own tool writes for a partition's entries.
    QByteArray entry = "\t\t\t<dict>\n"
                       "\t\t\t\t<key>Attributes</key>\n"
                       "\t\t\t\t<string>0x0050</string>\n"
                       "\t\t\t\t<key>CFName</key>\n"
                       "\t\t\t\t<string>"
        + escapedXml(name)
        + "</string>\n"
          "\t\t\t\t<key>Data</key>\n"
          "\t\t\t\t<data>\n"
        + wrappedBase64(data, "\t\t\t\t")
        + "\t\t\t\t</data>\n"
          "\t\t\t\t<key>ID</key>\n"
          "\t\t\t\t<string>"
        + id
        + "</string>\n"
          "\t\t\t\t<key>Name</key>\n"
          "\t\t\t\t<string>"
        + escapedXml(name)
        + "</string>\n"
          "\t\t\t</dict>\n";
    return entry;
}

} // namespace

QByteArray blockTable(const Partition &partition)
{
    const qsizetype runs = qsizetype(partition.runs.size()) + 1;
    QByteArray table(blockTableHeaderBytes + runs * runBytes, '\0');
    std::memcpy(table.data(), blockTableMagic, 4);
    put32(table, 4, blockTableVersion);
    put64(table, 8, 0); // the partition's first sector on the disk
    put64(table, 16, partition.sectorCount);
    put64(table, 24, 0); // its runs' offsets count from the data fork's start
    put32(table, 32, partition.buffersNeeded);
    put32(table, 36, 0); // the partition's number
    put32(table, 64, crc32ChecksumType);
    put32(table, 68, crc32ChecksumBits);
    put32(table, 72, partition.sectorsCrc);
    put32(table, 200, quint32(runs));
    qsizetype at = blockTableHeaderBytes;
    quint64 dataEnd = 0;
    for (const ChunkRun &run : partition.runs) {
        put32(table, at, quint32(run.type));
        put64(table, at + 8, run.firstSector);
        put64(table, at + 16, run.sectorCount);
        put64(table, at + 24, run.dataOffset);
        put64(table, at + 32, run.dataLength);
        dataEnd = std::max(dataEnd, run.dataOffset + run.dataLength);
        at += runBytes;
    }
    // The end run sits after the last sector and the last data.
    put32(table, at, quint32(ChunkType::end));
    put64(table, at + 8, partition.sectorCount);
    put64(table, at + 24, dataEnd);
    return table;
}

QByteArray propertyList(const QByteArray &table, const QString &name)
{
    // The partition map entry ("plst") that the format's own tool writes
    // beside the block tables: 0x32C bytes of zeros for a disk without a
    // partition map.
    static const QByteArray emptyPartitionMap(0x32C, '\0');
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n"
           "<dict>\n"
           "\t<key>resource-fork</key>\n"
           "\t<dict>\n"
           "\t\t<key>blkx</key>\n"
           "\t\t<array>\n"
        + partitionEntry(table, name, "0")
        + "\t\t</array>\n"
          "\t\t<key>plst</key>\n"
          "\t\t<array>\n"
        + partitionEntry(emptyPartitionMap, QString(), "0")
        + "\t\t</array>\n"
          "\t</dict>\n"
          "</dict>\n"
          "</plist>\n";
}

} // namespace brindle::dmg::udif
