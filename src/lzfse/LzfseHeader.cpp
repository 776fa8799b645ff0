#include "lzfse/LzfseHeader.h"

#include "lzfse/Internal.h"

namespace brindle::lzfse::detail {

namespace {

uint16_t *frequencySlot(LzfseBlockHeader &h, int i)
{
    if (i < kLSymbols)
        return &h.lFrequencies[i];
    i -= kLSymbols;
    if (i < kMSymbols)
        return &h.mFrequencies[i];
    i -= kMSymbols;
    if (i < kDSymbols)
        return &h.dFrequencies[i];
    return &h.literalFrequencies[i - kDSymbols];
}

constexpr int kFrequencyCount = kLSymbols + kMSymbols + kDSymbols + kLiteralSymbols;

int frequencySum(const uint16_t *f, int n)
{
    int sum = 0;
    for (int i = 0; i < n; ++i)
        sum += f[i];
    return sum;
}

// A table no symbol is decoded with may be left empty; one that is used
// must fill every state, or some states would decode to nothing.
void checkFrequencies(const uint16_t *f, int symbols, int states, bool used, const char *what)
{
    const int sum = frequencySum(f, symbols);
    if (sum > states || (used && sum != states))
        malformed(what);
}

void checkFields(const LzfseBlockHeader &h)
{
    if (h.literalCount > kMaxLiterals)
        malformed("more literals in a block than the format allows");
    if (h.literalCount % 4 != 0)
        malformed("literal count not a multiple of 4");
    if (h.matchCount > 0xFFFFF)
        malformed("more matches in a block than the format allows");
    if (h.literalBits < -7 || h.literalBits > 0 || h.lmdBits < -7 || h.lmdBits > 0)
        malformed("payload bit count out of range");
    for (uint32_t s : h.literalState)
        if (s >= uint32_t(kLiteralStates))
            malformed("literal state out of range");
    if (h.lState >= uint32_t(kLStates) || h.mState >= uint32_t(kMStates) || h.dState >= uint32_t(kDStates))
        malformed("L, M or D state out of range");
    const bool matchesUsed = h.matchCount != 0;
    checkFrequencies(h.lFrequencies, kLSymbols, kLStates, matchesUsed, "bad L frequency table");
    checkFrequencies(h.mFrequencies, kMSymbols, kMStates, matchesUsed, "bad M frequency table");
    checkFrequencies(h.dFrequencies, kDSymbols, kDStates, matchesUsed, "bad D frequency table");
    checkFrequencies(h.literalFrequencies, kLiteralSymbols, kLiteralStates, h.literalCount != 0,
                     "bad literal frequency table");
}

// One frequency of the bvx2 header's variable-length code, read from the
// low bits of `bits`: 2, 3, 5, 8 or 14 bits long, told apart by its low bits.
int readCodedFrequency(uint32_t bits, unsigned &length)
{
    if ((bits & 1) == 0) {
        length = 2;
        return int((bits >> 1) & 1); // x0: 0 or 1
    }
    if ((bits & 2) == 0) {
        length = 3;
        return 2 + int((bits >> 2) & 1); // x01: 2 or 3
    }
    if ((bits & 4) == 0) {
        length = 5;
        return 4 + int((bits >> 3) & 3); // xx011: 4 to 7
    }
    if ((bits & 8) == 0) {
        length = 8;
        return 8 + int((bits >> 4) & 0xF); // xxxx0111: 8 to 23
    }
    length = 14;
    return 24 + int((bits >> 4) & 0x3FF); // 10 bits then 1111: 24 to 1047
}

} // namespace

void readV1Header(const uint8_t *body, size_t bodySize, LzfseBlockHeader &h)
{
    if (bodySize < kV1HeaderSize - 4)
        malformed("truncated bvx1 header");
    // Offsets below count from the magic.
    auto u32 = [body](size_t at) { return load32(body + at - 4); };
    auto u16 = [body](size_t at) { return uint32_t(load16(body + at - 4)); };
    h.rawSize = u32(4);
    const uint32_t payloadSize = u32(8);
    h.literalCount = u32(12);
    h.matchCount = u32(16);
    h.literalPayloadSize = u32(20);
    h.lmdPayloadSize = u32(24);
    h.literalBits = int32_t(u32(28));
    for (int i = 0; i < 4; ++i)
        h.literalState[i] = u16(32 + 2 * size_t(i));
    h.lmdBits = int32_t(u32(40));
    h.lState = u16(44);
    h.mState = u16(46);
    h.dState = u16(48);
    for (int i = 0; i < kFrequencyCount; ++i)
        *frequencySlot(h, i) = uint16_t(u16(50 + 2 * size_t(i)));
    h.headerSize = kV1HeaderSize;
    if (uint64_t(payloadSize) != uint64_t(h.literalPayloadSize) + h.lmdPayloadSize)
        malformed("bvx1 payload size differs from its parts");
    checkFields(h);
}

void readV2Header(const uint8_t *body, size_t bodySize, LzfseBlockHeader &h)
{
    if (bodySize < kV2FixedSize - 4)
        malformed("truncated bvx2 header");
    h.rawSize = load32(body);
    const uint64_t w0 = load64(body + 4);
    const uint64_t w1 = load64(body + 12);
    const uint64_t w2 = load64(body + 20);
    h.literalCount = uint32_t(w0 & 0xFFFFF);
    h.literalPayloadSize = uint32_t((w0 >> 20) & 0xFFFFF);
    h.matchCount = uint32_t((w0 >> 40) & 0xFFFFF);
    h.literalBits = int((w0 >> 60) & 7) - 7;
    for (int i = 0; i < 4; ++i)
        h.literalState[i] = uint32_t((w1 >> (10 * i)) & 0x3FF);
    h.lmdPayloadSize = uint32_t((w1 >> 40) & 0xFFFFF);
    h.lmdBits = int((w1 >> 60) & 7) - 7;
    h.headerSize = size_t(w2 & 0xFFFFFFFF);
    h.lState = uint32_t((w2 >> 32) & 0x3FF);
    h.mState = uint32_t((w2 >> 42) & 0x3FF);
    h.dState = uint32_t((w2 >> 52) & 0x3FF);
    if (h.headerSize < kV2FixedSize)
        malformed("bvx2 header size too small");
    if (h.headerSize - 4 > bodySize)
        malformed("bvx2 header runs past the end of the input");

    // The frequencies, least significant bit first, must end in the
    // header's last byte.
    const uint8_t *p = body + (kV2FixedSize - 4);
    const uint8_t *const end = body + (h.headerSize - 4);
    uint32_t accum = 0;
    unsigned count = 0;
    for (int i = 0; i < kFrequencyCount; ++i) {
        while (count <= 24 && p < end) {
            accum |= uint32_t(*p++) << count;
            count += 8;
        }
        unsigned length = 0;
        const int value = readCodedFrequency(accum, length);
        if (length > count)
            malformed("bvx2 frequency table runs past its header");
        *frequencySlot(h, i) = uint16_t(value);
        accum >>= length;
        count -= length;
    }
    if (p != end || count >= 8)
        malformed("bvx2 frequency table does not end with its header");
    checkFields(h);
}

} // namespace brindle::lzfse::detail
