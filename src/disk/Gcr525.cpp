#include "disk/Gcr525.h"

#include "disk/GcrNibbles.h"

namespace brindle::gcr525 {

namespace {

constexpr size_t addressBytes = 8; // volume, track, sector, checksum: two bytes each
constexpr size_t dataNibbles = 342;
constexpr size_t auxiliaryNibbles = 86;
// The data field follows its address field closely; a prologue farther
// away belongs to some other sector.
constexpr size_t dataSearchWindow = 64;

uint8_t fourAndFour(const std::vector<uint8_t> &n, size_t at)
{
    return uint8_t(((n[at] << 1) | 1) & n[at + 1]);
}

// Undoes the XOR chain and the 6-and-2 split; false when the checksum fails.
bool decodeData(const std::vector<uint8_t> &n, size_t at, std::array<uint8_t, sectorSize> &out)
{
    const auto &table = gcrNibbles::diskByteToSixBit();
    std::array<uint8_t, dataNibbles> values{};
    uint8_t previous = 0;
    for (size_t i = 0; i < dataNibbles; ++i) {
        const uint8_t six = table[n[at + i]];
        if (six == 0xFF)
            return false;
        previous ^= six;
        values[i] = previous;
    }
    const uint8_t checksum = table[n[at + dataNibbles]];
    if (checksum == 0xFF || checksum != previous)
        return false;
    for (size_t j = 0; j < sectorSize; ++j) {
        // The two low bits of each byte sit, swapped, in the auxiliary bytes.
        const uint8_t pair = uint8_t(values[j % auxiliaryNibbles] >> (2 * (j / auxiliaryNibbles)));
        out[j] = uint8_t((values[auxiliaryNibbles + j] << 2) | ((pair & 1) << 1) | ((pair >> 1) & 1));
    }
    return true;
}

} // namespace

Track decode(const std::vector<uint8_t> &n)
{
    Track track;
    track.states.fill(SectorState::missing);
    const size_t end = n.size();
    for (size_t at = 0; at < end;) {
        const size_t prologue = gcrNibbles::find(n, at, end, 0xD5, 0xAA, 0x96);
        const size_t older =
            gcrNibbles::find(n, at, prologue == gcrNibbles::notFound ? end : prologue, 0xD5, 0xAA, 0xB5);
        if (older != gcrNibbles::notFound)
            track.thirteenSector = true;
        if (prologue == gcrNibbles::notFound || prologue + 3 + addressBytes > end)
            break;
        at = prologue + 3;
        const uint8_t volume = fourAndFour(n, at);
        const uint8_t trackNumber = fourAndFour(n, at + 2);
        const uint8_t sector = fourAndFour(n, at + 4);
        const uint8_t checksum = fourAndFour(n, at + 6);
        at += addressBytes;
        if (sector >= sectorsPerTrack)
            continue;
        SectorState &state = track.states[sector];
        if (state == SectorState::good)
            continue;
        if ((volume ^ trackNumber ^ sector) != checksum) {
            state = SectorState::bad;
            continue;
        }
        const size_t data = gcrNibbles::find(n, at, std::min(end, at + dataSearchWindow), 0xD5, 0xAA, 0xAD);
        if (data == gcrNibbles::notFound || data + 3 + dataNibbles + 1 > end) {
            // The field runs past what was read; round the circle it may read whole.
            continue;
        }
        at = data + 3;
        state = decodeData(n, at, track.sectors[sector]) ? SectorState::good : SectorState::bad;
        at += dataNibbles + 1;
    }
    return track;
}

} // namespace brindle::gcr525
