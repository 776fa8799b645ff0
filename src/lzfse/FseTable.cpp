#include "lzfse/FseTable.h"

namespace brindle::lzfse::detail {

namespace {

int floorLog2(uint32_t v)
{
    return 31 - __builtin_clz(v);
}

// Each symbol owns `f` consecutive states. A state is read with `k` or
// `k - 1` bits, chosen so that the next states it can lead to cover
// [0, states) exactly once over the symbol's states.
template <typename Emit>
void forEachState(const uint16_t *frequencies, int symbols, int states, Emit emit)
{
    const int stateLog = floorLog2(uint32_t(states));
    int index = 0;
    for (int symbol = 0; symbol < symbols; ++symbol) {
        const int f = frequencies[symbol];
        if (f == 0)
            continue;
        const int k = stateLog - floorLog2(uint32_t(f)); // states <= (f << k) < 2 * states
        const int firstShort = ((2 * states) >> k) - f;  // states from here on use k - 1 bits
        for (int j = 0; j < f; ++j, ++index) {
            if (j < firstShort)
                emit(index, symbol, k, ((f + j) << k) - states);
            else
                emit(index, symbol, k - 1, (j - firstShort) << (k - 1));
        }
    }
}

} // namespace

void buildLiteralTable(const uint16_t *frequencies, int symbols, int states, LiteralEntry *table)
{
    forEachState(frequencies, symbols, states, [table](int index, int symbol, int bits, int delta) {
        table[index] = LiteralEntry{uint8_t(bits), uint8_t(symbol), int16_t(delta)};
    });
}

void buildValueTable(const uint16_t *frequencies, int symbols, int states, const uint8_t *extraBits,
                     const int32_t *baseValues, ValueEntry *table)
{
    forEachState(frequencies, symbols, states, [=](int index, int symbol, int bits, int delta) {
        table[index] =
            ValueEntry{uint8_t(bits + extraBits[symbol]), extraBits[symbol], int16_t(delta), baseValues[symbol]};
    });
}

} // namespace brindle::lzfse::detail
