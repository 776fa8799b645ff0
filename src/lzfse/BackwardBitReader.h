#pragma once

#include "lzfse/Internal.h"

namespace brindle::lzfse::detail {

// Reads an FSE bit stream from its last byte towards its first. The last
// byte's top `-finalBits` bits are padding and must be zero; the stream then
// holds 8 * size + finalBits bits, consumed most significant first.
//
// The reader looks at the stream through an eight-byte window that a refill
// moves back by the whole bytes consumed and loads afresh, so a refill never
// waits on the bits before it. Once the window reaches past the first byte,
// zero bytes stand in for the missing ones, so the decoding loops need no
// checks of their own: bitsLeft() tells whether exactly all real bits were
// used.
class BackwardBitReader {
public:
    BackwardBitReader(const uint8_t *begin, size_t size, int finalBits)
        : m_base(begin)
        , m_window(ptrdiff_t(size) - 8)
    {
        if (finalBits > 0 || finalBits < -7)
            malformed("bit count of the last payload byte out of range");
        if (size == 0) {
            if (finalBits != 0)
                malformed("empty payload claims padding bits");
        } else if ((begin[size - 1] >> (8 + finalBits)) != 0) {
            malformed("nonzero padding bits in the last payload byte");
        }
        // The first eight bytes (zeros beyond a shorter stream) stand in for
        // the window once it reaches before the first byte.
        if (size >= 8) {
            m_head = load64(begin);
        } else {
            for (size_t i = 0; i < size; ++i)
                m_head |= uint64_t(begin[i]) << (8 * i);
        }
        m_consumed = unsigned(-finalBits);
        load();
    }

    // Afterwards at least 57 bits are held (some maybe zero padding).
    inline void refill()
    {
        m_window -= ptrdiff_t(m_consumed >> 3);
        m_consumed &= 7;
        load();
    }

    // Takes the next `n` bits (n <= 56, and no more than refill() left).
    // Shifting in two steps keeps n == 0 defined.
    inline uint64_t pull(unsigned n)
    {
        const uint64_t value = (m_next >> 1) >> (63 - n);
        m_next <<= n;
        m_consumed += n;
        return value;
    }

    // Real bits not consumed yet; negative when the decoder went on into
    // invented ones.
    int64_t bitsLeft() const { return 8 * (int64_t(m_window) + 8) - int64_t(m_consumed); }

    // Whether every bit not consumed yet is zero.
    bool restIsZero() const
    {
        if (m_next != 0)
            return false;
        for (ptrdiff_t i = 0; i < m_window; ++i)
            if (m_base[i] != 0)
                return false;
        return true;
    }

private:
    // The window's eight bytes, the last (most significant) read first.
    inline void load()
    {
        const uint64_t bits = m_window >= 0 ? load64(m_base + m_window) : paddedWindow();
        m_next = bits << m_consumed;
    }

    // The window once it starts before the first byte: the bytes that are
    // there, then zeros.
    uint64_t paddedWindow() const
    {
        const ptrdiff_t missing = -m_window;
        return missing >= 8 ? 0 : m_head << (8 * missing);
    }

    const uint8_t *m_base;
    ptrdiff_t m_window;  // the window is bytes [m_window, m_window + 8) of the stream
    uint64_t m_next = 0; // the window's bits not used yet, from the top; zeros below
    unsigned m_consumed; // bits of the window used, from the top
    uint64_t m_head = 0; // the stream's first eight bytes, little-endian
};

} // namespace brindle::lzfse::detail
