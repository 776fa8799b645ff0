#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace brindle::lzfse::detail {

// Chunked copies may write this many bytes past the end of what they copy.
// Callers use them only when that much room is left in the output buffer.
inline constexpr size_t kCopySlack = 16;

// Copies `length` bytes that do not overlap their destination, in 16-byte
// chunks; may read and write up to kCopySlack - 1 bytes beyond.
inline void copyChunked(uint8_t *dst, const uint8_t *src, size_t length)
{
    uint8_t *const end = dst + length;
    do {
        std::memcpy(dst, src, 16);
        dst += 16;
        src += 16;
    } while (dst < end);
}

// Copies a match of `length` bytes from `distance` bytes back (distance >= 1,
// source and destination may overlap), writing up to kCopySlack - 1 bytes
// beyond dst + length.
inline void copyMatchChunked(uint8_t *dst, size_t distance, size_t length)
{
    const uint8_t *src = dst - distance;
    uint8_t *const end = dst + length;
    if (distance >= 16) {
        do {
            std::memcpy(dst, src, 16);
            dst += 16;
            src += 16;
        } while (dst < end);
        return;
    }
    if (distance >= 8) {
        do {
            std::memcpy(dst, src, 8);
            dst += 8;
            src += 8;
        } while (dst < end);
        return;
    }
    // A short period repeats with any multiple of it: widen it to at least 8
    // so 8-byte chunks never read what they are writing. The bytes before
    // the first full widened period must be made one at a time.
    size_t period = distance;
    while (period < 8)
        period += distance;
    size_t head = period - distance;
    if (head > length)
        head = length;
    for (size_t i = 0; i < head; ++i)
        dst[i] = src[i];
    dst += head;
    src = dst - period;
    while (dst < end) {
        std::memcpy(dst, src, 8);
        dst += 8;
        src += 8;
    }
}

// Exact match copy for the last bytes of the buffer.
inline void copyMatchExact(uint8_t *dst, size_t distance, size_t length)
{
    const uint8_t *src = dst - distance;
    for (size_t i = 0; i < length; ++i)
        dst[i] = src[i];
}

} // namespace brindle::lzfse::detail
