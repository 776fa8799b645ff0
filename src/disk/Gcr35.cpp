#include "disk/Gcr35.h"

#include "disk/GcrNibbles.h"

namespace brindle::gcr35 {

namespace {

constexpr size_t addressValues = 5; // track, sector, side, format, checksum
constexpr size_t dataNibbles = 699; // 175 groups: 174 of three bytes, one of two
constexpr size_t checksumNibbles = 4;
constexpr size_t dataSearchWindow = 64;

// Undoes the byte mixing of a data field and checks its three checksums.
//
// The writer keeps three running sums c1, c2, c3. Before each group c1 is
// rotated left; then each byte is XORed with one sum and added into the
// next, the carry out of one sum going into the next: byte 1 with c1 into
// c3, byte 2 with c3 into c2, byte 3 with c2 into c1. A group is written as
// one disk byte of the top two bits of its three bytes, then their low six.
bool decodeData(const uint8_t *values, std::array<uint8_t, sectorSize> &out)
{
    unsigned c1 = 0;
    unsigned c2 = 0;
    unsigned c3 = 0;
    size_t v = 0;
    size_t o = 0;
    for (;;) {
        c1 = (c1 & 0xFF) << 1;
        if (c1 & 0x100)
            ++c1;
        const uint8_t top = values[v++];
        unsigned b = (values[v++] | ((top << 2) & 0xC0)) ^ (c1 & 0xFF);
        c3 += b;
        if (c1 & 0x100) {
            ++c3;
            c1 &= 0xFF;
        }
        out[o++] = uint8_t(b);
        b = (values[v++] | ((top << 4) & 0xC0)) ^ (c3 & 0xFF);
        c2 += b;
        if (c3 > 0xFF) {
            ++c2;
            c3 &= 0xFF;
        }
        out[o++] = uint8_t(b);
        if (o == sectorSize)
            break;
        b = (values[v++] | ((top << 6) & 0xC0)) ^ (c2 & 0xFF);
        c1 += b;
        if (c2 > 0xFF) {
            ++c1;
            c2 &= 0xFF;
        }
        out[o++] = uint8_t(b);
    }
    // The sums follow as one more group, top bits first: c3, c2, c1.
    const uint8_t top = values[v];
    const unsigned s1 = values[v + 1] | ((top << 2) & 0xC0);
    const unsigned s2 = values[v + 2] | ((top << 4) & 0xC0);
    const unsigned s3 = values[v + 3] | ((top << 6) & 0xC0);
    return s1 == (c3 & 0xFF) && s2 == (c2 & 0xFF) && s3 == (c1 & 0xFF);
}

} // namespace

Track decode(const std::vector<uint8_t> &n, int wantedTrack, int wantedSide)
{
    Track track;
    track.states.fill(SectorState::missing);
    const auto &table = gcrNibbles::diskByteToSixBit();
    const int sectors = sectorsOnTrack(wantedTrack);
    const size_t end = n.size();
    for (size_t at = 0; at < end;) {
        const size_t prologue = gcrNibbles::find(n, at, end, 0xD5, 0xAA, 0x96);
        if (prologue == gcrNibbles::notFound || prologue + 3 + addressValues > end)
            break;
        at = prologue + 3;
        uint8_t address[addressValues];
        bool valid = true;
        for (size_t i = 0; i < addressValues; ++i) {
            address[i] = table[n[at + i]];
            valid = valid && address[i] != 0xFF;
        }
        at += addressValues;
        if (!valid)
            continue;
        // The seventh bit of the track number rides in the side byte's low bit; bit 5 is the side.
        const int trackNumber = address[0] | ((address[2] & 1) << 6);
        const int sector = address[1];
        const int side = (address[2] >> 5) & 1;
        if (trackNumber != wantedTrack || side != wantedSide || sector >= sectors)
            continue;
        SectorState &state = track.states[size_t(sector)];
        if (state == SectorState::good)
            continue;
        if ((address[0] ^ address[1] ^ address[2] ^ address[3]) != address[4]) {
            state = SectorState::bad;
            continue;
        }
        const size_t data = gcrNibbles::find(n, at, std::min(end, at + dataSearchWindow), 0xD5, 0xAA, 0xAD);
        const size_t fieldLength = 1 + dataNibbles + checksumNibbles;
        if (data == gcrNibbles::notFound || data + 3 + fieldLength > end)
            continue;
        at = data + 3;
        uint8_t values[fieldLength];
        valid = true;
        for (size_t i = 0; i < fieldLength; ++i) {
            values[i] = table[n[at + i]];
            valid = valid && values[i] != 0xFF;
        }
        at += fieldLength;
        // The data field repeats the sector number before the data.
        if (!valid || values[0] != sector) {
            state = SectorState::bad;
            continue;
        }
        state = decodeData(values + 1, track.sectors[size_t(sector)]) ? SectorState::good : SectorState::bad;
    }
    return track;
}

} // namespace brindle::gcr35
