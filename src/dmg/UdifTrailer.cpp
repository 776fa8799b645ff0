#include "dmg/UdifLayout.h"

#include "dmg/BigEndian.h"

#include <QtEndian>

#include <cstring>

// The 512-byte "koly" trailer at the end of a UDIF image, with its fields
// where the published UDIF descriptions place them (see UdifLayout.h).
namespace brindle::dmg::udif {

namespace {

constexpr char trailerMagic[] = "koly";
constexpr quint32 trailerVersion = 4;
constexpr quint32 trailerBytes = 512;
// The image is one file holding both forks' data ("flattened").
constexpr quint32 flattenedFlag = 1;
// An image of a whole device, as opposed to one of a partition alone.
constexpr quint32 deviceImageVariant = 1;

using bigEndian::put32;
using bigEndian::put64;

} // namespace

QByteArray trailer(const TrailerFields &fields)
{
    QByteArray koly(trailerBytes, '\0');
    std::memcpy(koly.data(), trailerMagic, 4);
    put32(koly, 4, trailerVersion);
    put32(koly, 8, trailerBytes);
    put32(koly, 12, flattenedFlag);
    put64(koly, 16, 0); // running data fork offset
    put64(koly, 24, 0); // the data fork starts the file
    put64(koly, 32, fields.dataForkLength);
    put64(koly, 40, 0); // no resource fork: its contents are the property list
    put64(koly, 48, 0);
    put32(koly, 56, 1); // segment 1 of 1
    put32(koly, 60, 1);
    koly.replace(64, 16, fields.segmentId.leftJustified(16, '\0', true));
    put32(koly, 80, crc32ChecksumType);
    put32(koly, 84, crc32ChecksumBits);
    put32(koly, 88, fields.dataForkCrc);
    put64(koly, 216, fields.propertyListOffset);
    put64(koly, 224, fields.propertyListLength);
    put32(koly, 352, crc32ChecksumType);
    put32(koly, 356, crc32ChecksumBits);
    put32(koly, 360, fields.masterCrc);
    put32(koly, 488, deviceImageVariant);
    put64(koly, 492, fields.sectorCount);
    return koly;
}

} // namespace brindle::dmg::udif
