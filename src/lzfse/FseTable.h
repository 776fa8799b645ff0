#pragma once

#include "lzfse/BackwardBitReader.h"

#include <cstdint>

namespace brindle::lzfse::detail {

// Decoding tables for the finite-state entropy coder: one entry per state,
// telling the symbol it stands for and how to reach the next state.

struct LiteralEntry {
    uint8_t bits;   // state bits to pull
    uint8_t symbol; // the literal byte
    int16_t delta;  // next state = delta + pulled bits
};

// L, M and D values: the state bits and the value's extra bits are pulled
// together, the extra bits being the low ones.
struct ValueEntry {
    uint8_t totalBits;
    uint8_t valueBits;
    int16_t delta;
    int32_t base;
};

// `frequencies` must add up to exactly `states` (a power of two); every
// state then gets an entry.
void buildLiteralTable(const uint16_t *frequencies, int symbols, int states, LiteralEntry *table);
void buildValueTable(const uint16_t *frequencies, int symbols, int states, const uint8_t *extraBits,
                     const int32_t *baseValues, ValueEntry *table);

inline uint8_t decodeLiteral(uint32_t &state, const LiteralEntry *table, BackwardBitReader &bits)
{
    const LiteralEntry e = table[state];
    state = uint32_t(e.delta + int32_t(bits.pull(e.bits)));
    return e.symbol;
}

inline uint32_t decodeValue(uint32_t &state, const ValueEntry *table, BackwardBitReader &bits)
{
    const ValueEntry e = table[state];
    const uint64_t pulled = bits.pull(e.totalBits);
    state = uint32_t(e.delta + int32_t(pulled >> e.valueBits));
    return uint32_t(e.base) + uint32_t(pulled & ((uint64_t(1) << e.valueBits) - 1));
}

} // namespace brindle::lzfse::detail
