#pragma once

#include "disk/DiskBytes.h"

#include <array>
#include <cstdint>
#include <vector>

// The disk bytes both Apple GCR schemes write: a bit stream read as the
// drive's shift register reads it, and the 64 bytes that stand for six bits.
namespace brindle::gcrNibbles {

// The disk byte of each six-bit value.
extern const std::array<uint8_t, 64> sixBitToDiskByte;
// The six-bit value of a disk byte, 0xFF for a byte that stands for none.
const std::array<uint8_t, 256> &diskByteToSixBit();

// The disk bytes of a circular bit stream, read round it once and then on
// from its start far enough that a sector across the end is seen whole.
std::vector<uint8_t> fromBits(diskBytes::View bits, uint32_t bitCount);

// A circular run of disk bytes (a .nib track), doubled for the same reason.
std::vector<uint8_t> fromNibbles(diskBytes::View nibbles);

// The bit stream of WOZ flux timings: each byte is a span in 125 ns ticks
// (255 continues into the next byte); `bitCellTicks` is the bit cell width.
// The stream stops at `mostBits`, a revolution's worth.
struct BitStream {
    std::vector<uint8_t> bytes;
    uint32_t bitCount = 0;
};
BitStream bitsFromFlux(diskBytes::View flux, int bitCellTicks, uint32_t mostBits);

constexpr size_t notFound = size_t(-1);
// Index of the next occurrence of the three bytes a b c that starts at or
// after `from` and ends before `end`; notFound when there is none.
size_t find(const std::vector<uint8_t> &nibbles, size_t from, size_t end, uint8_t a, uint8_t b, uint8_t c);

} // namespace brindle::gcrNibbles
