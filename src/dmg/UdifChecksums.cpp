#include "dmg/UdifLayout.h"

#include <QtEndian>

#include <zlib.h>

#include <array>

// UDIF checksums are CRC32 (checksum type 2, 32 bits), zlib's polynomial and
// conditioning, kept in the first word of a 128-byte checksum field.
namespace brindle::dmg::udif {

quint32 combinedCrc(quint32 first, quint32 second, quint64 secondLength)
{
    return quint32(crc32_combine64(first, second, z_off64_t(secondLength)));
}

quint32 crcOfZeros(quint64 length)
{
    // A stretch of zeros is built by doubling, so a 2 GB hole costs a few
    // dozen combinations rather than reading 2 GB of zeros.
    static const std::array<unsigned char, 1> zero{0};
    quint32 crc = quint32(crc32(0L, Z_NULL, 0));
    quint32 power = quint32(crc32(0L, zero.data(), 1)); // the CRC of `powerLength` zeros
    quint64 powerLength = 1;
    while (length != 0) {
        if (length & 1)
            crc = combinedCrc(crc, power, powerLength);
        length >>= 1;
        if (length != 0) {
            power = combinedCrc(power, power, powerLength);
            powerLength *= 2;
        }
    }
    return crc;
}

quint32 masterCrc(const std::vector<quint32> &partitionCrcs)
{
    uLong crc = crc32(0L, Z_NULL, 0);
    for (const quint32 partitionCrc : partitionCrcs) {
        std::array<unsigned char, 4> stored{};
        qToBigEndian(partitionCrc, stored.data());
        crc = crc32(crc, stored.data(), uInt(stored.size()));
    }
    return quint32(crc);
}

} // namespace brindle::dmg::udif
