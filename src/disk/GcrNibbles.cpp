#include "disk/GcrNibbles.h"

#include <algorithm>

namespace brindle::gcrNibbles {

namespace {

constexpr uint32_t wrapBits = 16384;

} // namespace

// clang-format off
const std::array<uint8_t, 64> sixBitToDiskByte = {
    0x96, 0x97, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F, 0xA6, 0xA7, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB2, 0xB3,
    0xB4, 0xB5, 0xB6, 0xB7, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xCB, 0xCD, 0xCE, 0xCF, 0xD3,
    0xD6, 0xD7, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE5, 0xE6, 0xE7, 0xE9, 0xEA, 0xEB, 0xEC,
    0xED, 0xEE, 0xEF, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};
// clang-format on

const std::array<uint8_t, 256> &diskByteToSixBit()
{
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        t.fill(0xFF);
        for (size_t i = 0; i < sixBitToDiskByte.size(); ++i)
            t[sixBitToDiskByte[i]] = uint8_t(i);
        return t;
    }();
    return table;
}

std::vector<uint8_t> fromBits(diskBytes::View bits, uint32_t bitCount)
{
    std::vector<uint8_t> nibbles;
    const uint64_t available = uint64_t(bits.size()) * 8;
    if (bitCount == 0 || bitCount > available)
        return nibbles;
    nibbles.reserve(size_t(bitCount) / 7);
    // The shift register takes bits until its top bit is set; leading
    // zeros shift out of an empty register, as the controller drops them.
    unsigned shift = 0;
    const uint8_t *data = bits.data();
    const auto takeBit = [&](unsigned bit) {
        if (shift == 0 && bit == 0)
            return;
        shift = (shift << 1) | bit;
        if (shift & 0x80) {
            nibbles.push_back(uint8_t(shift));
            shift = 0;
        }
    };
    // Whole bytes at a time where they lie wholly inside the stream.
    const auto take = [&](uint32_t from, uint32_t to) {
        uint32_t at = from;
        for (; at < to && (at & 7) != 0; ++at)
            takeBit((data[at >> 3] >> (7 - (at & 7))) & 1);
        for (; at + 8 <= to; at += 8) {
            const unsigned byte = data[at >> 3];
            for (int b = 7; b >= 0; --b)
                takeBit((byte >> b) & 1);
        }
        for (; at < to; ++at)
            takeBit((data[at >> 3] >> (7 - (at & 7))) & 1);
    };
    take(0, bitCount);
    // Past the end the stream goes on from its start, far enough for the
    // longest field (a 3.5-inch data field is some 5,700 bits).
    take(0, std::min<uint32_t>(bitCount, wrapBits));
    return nibbles;
}

std::vector<uint8_t> fromNibbles(diskBytes::View track)
{
    std::vector<uint8_t> nibbles(track.data(), track.data() + track.size());
    nibbles.insert(nibbles.end(), track.data(), track.data() + track.size());
    return nibbles;
}

BitStream bitsFromFlux(diskBytes::View flux, int bitCellTicks, uint32_t mostBits)
{
    BitStream stream;
    if (bitCellTicks <= 0 || mostBits == 0)
        return stream;
    stream.bytes.assign((size_t(mostBits) + 7) / 8, 0);
    uint32_t &count = stream.bitCount;
    uint64_t span = 0;
    // A span is rounded to whole bit cells: n cells are n - 1 zeros and the one of the transition.
    const auto addSpan = [&](uint64_t ticks) {
        const uint64_t cells = (ticks + uint64_t(bitCellTicks) / 2) / uint64_t(bitCellTicks);
        if (cells == 0)
            return;
        // A long quiet span reads as zeros the drive would not hold; a few are enough.
        const uint64_t zeros = std::min<uint64_t>(cells - 1, 16);
        count = uint32_t(std::min<uint64_t>(count + zeros, mostBits));
        if (count < mostBits) {
            stream.bytes[count >> 3] |= uint8_t(0x80 >> (count & 7));
            ++count;
        }
    };
    for (size_t i = 0; i < flux.size() && count < mostBits; ++i) {
        span += flux.data()[i];
        if (flux.data()[i] != 255) {
            addSpan(span);
            span = 0;
        }
    }
    stream.bytes.resize((size_t(count) + 7) / 8);
    return stream;
}

size_t find(const std::vector<uint8_t> &nibbles, size_t from, size_t end, uint8_t a, uint8_t b, uint8_t c)
{
    end = std::min(end, nibbles.size());
    for (size_t i = from; i + 2 < end; ++i) {
        if (nibbles[i] == a && nibbles[i + 1] == b && nibbles[i + 2] == c)
            return i;
    }
    return notFound;
}

} // namespace brindle::gcrNibbles
