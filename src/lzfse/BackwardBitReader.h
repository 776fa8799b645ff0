#pragma once

#include "lzfse/Internal.h"

namespace brindle::lzfse::detail {

// Reads an FSE bit stream from its last byte towards its first. The last
// byte's top `-finalBits` bits are padding and must be zero; the stream then
// holds 8 * size + finalBits bits, consumed most significant first.
//
// Refills load eight bytes at a time. Once the real bytes run out, zero bytes
// are shifted in and counted instead, so the decoding loops need no checks of
// their own: finish() tells whether exactly all real bits were used.
class BackwardBitReader {
public:
    BackwardBitReader(const uint8_t *begin, size_t size, int finalBits) : m_begin(begin), m_pos(begin + size)
    {
        if (finalBits > 0 || finalBits < -7)
            malformed("bit count of the last payload byte out of range");
        if (size == 0) {
            if (finalBits != 0)
                malformed("empty payload claims padding bits");
        } else {
            const unsigned last = *--m_pos;
            const int valid = 8 + finalBits;
            if ((last >> valid) != 0)
                malformed("nonzero padding bits in the last payload byte");
            m_accum = last;
            m_count = unsigned(valid);
        }
        refill();
    }

    // Afterwards at least 56 bits are held (some maybe zero padding).
    inline void refill()
    {
        if (m_pos - m_begin >= 8) [[likely]] {
            const unsigned take = (63 - m_count) & ~7u; // whole bytes, 0..56 bits
            const uint64_t incoming = load64(m_pos - 8);
            m_accum = (m_accum << take) | ((incoming >> 1) >> (63 - take));
            m_count += take;
            m_pos -= take >> 3;
        } else {
            refillNearStart();
        }
    }

    // Takes the next `n` bits (n <= 56, and no more than refill() left).
    inline uint64_t pull(unsigned n)
    {
        m_count -= n;
        return (m_accum >> m_count) & ((uint64_t(1) << n) - 1);
    }

    // Real bits not consumed yet; negative when the decoder went on into
    // invented ones.
    int64_t bitsLeft() const { return int64_t(m_count) - 8 * int64_t(m_invented) + 8 * (m_pos - m_begin); }

    // Whether every bit not consumed yet is zero.
    bool restIsZero() const
    {
        if ((m_accum & ((uint64_t(1) << m_count) - 1)) != 0)
            return false;
        for (const uint8_t *p = m_begin; p < m_pos; ++p)
            if (*p != 0)
                return false;
        return true;
    }

private:
    void refillNearStart()
    {
        while (m_count <= 55) {
            m_accum <<= 8;
            if (m_pos > m_begin)
                m_accum |= *--m_pos;
            else
                ++m_invented;
            m_count += 8;
        }
    }

    const uint8_t *m_begin;
    const uint8_t *m_pos; // bytes [m_begin, m_pos) are still to be loaded
    uint64_t m_accum = 0; // the low m_count bits are the next ones; above them is junk
    unsigned m_count = 0;
    size_t m_invented = 0; // zero bytes shifted in past the start
};

} // namespace brindle::lzfse::detail
