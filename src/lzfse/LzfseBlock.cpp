// bvx1 and bvx2 blocks: a literal stream (four interleaved FSE states over
// one backward bit stream) and an L/M/D stream (three FSE states), both
// decoded with tables built for the block.
#include "lzfse/FseTable.h"
#include "lzfse/Internal.h"
#include "lzfse/LzfseHeader.h"
#include "lzfse/MatchCopy.h"

namespace brindle::lzfse::detail {

namespace {

constexpr uint8_t kLExtraBits[kLSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
constexpr int32_t kLBase[kLSymbols] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
constexpr uint8_t kMExtraBits[kMSymbols] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 5, 8, 11};
constexpr int32_t kMBase[kMSymbols] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 24, 56, 312};

// D symbols come in sixteen groups of four; group g has g extra bits, and
// each symbol's base follows on from the range of the one before.
struct DistanceCodes {
    uint8_t extraBits[kDSymbols];
    int32_t base[kDSymbols];
};

constexpr DistanceCodes makeDistanceCodes()
{
    DistanceCodes c{};
    int32_t base = 0;
    for (int s = 0; s < kDSymbols; ++s) {
        const int bits = s / 4;
        c.extraBits[s] = uint8_t(bits);
        c.base[s] = base;
        base += int32_t(1) << bits;
    }
    return c;
}

constexpr DistanceCodes kD = makeDistanceCodes();
static_assert(kD.base[63] == 229372 && kD.extraBits[63] == 15 && kD.base[5] == 6);

// How much of the output buffer beyond a match's end lets both copies run
// in chunks.
constexpr size_t kFastRoom = 2 * kCopySlack;

} // namespace

struct LzfseWorkspace {
    uint8_t literals[kMaxLiterals + 64]; // chunked literal copies read up to 15 bytes beyond
    LiteralEntry literalTable[kLiteralStates];
    ValueEntry lTable[kLStates];
    ValueEntry mTable[kMStates];
    ValueEntry dTable[kDStates];
    LzfseBlockHeader header;
};

LzfseWorkspace *newLzfseWorkspace()
{
    return new LzfseWorkspace();
}

void deleteLzfseWorkspace(LzfseWorkspace *w)
{
    delete w;
}

namespace {

// The encoder starts the L/M/D stream with 8 zero bytes, so that is what a
// stream may have left once its symbols are decoded: up to 64 zero bits.
// More, any nonzero, or bits used that the stream lacks mean the counts in
// the header do not belong to these bits.
void checkStreamEnd(const BackwardBitReader &bits, const char *what)
{
    const int64_t left = bits.bitsLeft();
    if (left < 0 || left > 64 || !bits.restIsZero())
        malformed(what);
}

BRINDLE_LZFSE_CLONES void decodeLiterals(const LzfseBlockHeader &h, const uint8_t *payload, LzfseWorkspace &w)
{
    if (h.literalCount != 0)
        buildLiteralTable(h.literalFrequencies, kLiteralSymbols, kLiteralStates, w.literalTable);
    BackwardBitReader bits(payload, h.literalPayloadSize, h.literalBits);
    uint32_t s0 = h.literalState[0], s1 = h.literalState[1], s2 = h.literalState[2], s3 = h.literalState[3];
    const LiteralEntry *table = w.literalTable;
    // The count is a multiple of four (the header checked it); locals, since
    // the byte stores below could alias the header.
    uint8_t *out = w.literals;
    uint8_t *const end = out + h.literalCount;
    for (; out != end; out += 4) {
        bits.refill(); // four literals take at most 40 bits
        out[0] = decodeLiteral(s0, table, bits);
        out[1] = decodeLiteral(s1, table, bits);
        out[2] = decodeLiteral(s2, table, bits);
        out[3] = decodeLiteral(s3, table, bits);
    }
    if ((s0 | s1 | s2 | s3) != 0)
        malformed("literal stream ends in a nonzero state");
    checkStreamEnd(bits, "literal stream length does not match its bits");
}

BRINDLE_LZFSE_CLONES void decodeMatches(const LzfseBlockHeader &h, const uint8_t *payload, LzfseWorkspace &w,
                                        Output &out)
{
    if (h.matchCount != 0) {
        buildValueTable(h.lFrequencies, kLSymbols, kLStates, kLExtraBits, kLBase, w.lTable);
        buildValueTable(h.mFrequencies, kMSymbols, kMStates, kMExtraBits, kMBase, w.mTable);
        buildValueTable(h.dFrequencies, kDSymbols, kDStates, kD.extraBits, kD.base, w.dTable);
    }
    BackwardBitReader bits(payload, h.lmdPayloadSize, h.lmdBits);
    uint32_t lState = h.lState, mState = h.mState, dState = h.dState;
    const uint8_t *literal = w.literals;
    const uint8_t *const literalEnd = w.literals + h.literalCount;
    uint8_t *dst = out.cursor;
    uint8_t *const blockEnd = out.cursor + h.rawSize; // the caller checked it fits
    uint8_t *const bufferEnd = out.end;
    const uint8_t *const history = out.begin;
    size_t distance = 0; // none yet in this block

    const ValueEntry *const lTable = w.lTable, *const mTable = w.mTable, *const dTable = w.dTable;
    const uint32_t count = h.matchCount; // locals: the byte stores below could alias them
    for (uint32_t i = 0; i < count; ++i) {
        bits.refill(); // one L, M and D take at most 14 + 17 + 23 bits
        const size_t l = decodeValue(lState, lTable, bits);
        const size_t m = decodeValue(mState, mTable, bits);
        const size_t d = decodeValue(dState, dTable, bits);
        if (d != 0)
            distance = d;
        if (l > size_t(literalEnd - literal)) [[unlikely]]
            malformed("block uses more literals than it announces");
        if (l + m > size_t(blockEnd - dst)) [[unlikely]]
            malformed("block produces more bytes than it announces");
        if (distance == 0) [[unlikely]]
            malformed("block repeats a distance before giving one");
        if (distance > size_t(dst - history) + l) [[unlikely]]
            malformed("match distance reaches before the start of the output");

        if (size_t(bufferEnd - dst) >= l + m + kFastRoom) [[likely]] {
            copyChunked(dst, literal, l);
            dst += l;
            literal += l;
            copyMatchChunked(dst, distance, m);
            dst += m;
        } else {
            std::memcpy(dst, literal, l);
            dst += l;
            literal += l;
            copyMatchExact(dst, distance, m);
            dst += m;
        }
    }
    if ((lState | mState | dState) != 0)
        malformed("L/M/D stream ends in a nonzero state");
    checkStreamEnd(bits, "L/M/D stream length does not match its bits");
    if (dst != blockEnd)
        malformed("block produces fewer bytes than it announces");
    out.cursor = dst;
}

} // namespace

size_t decodeLzfseBlock(bool compressedHeader, const uint8_t *body, size_t bodySize, Output &out, LzfseWorkspace &w)
{
    LzfseBlockHeader &h = w.header;
    if (compressedHeader)
        readV2Header(body, bodySize, h);
    else
        readV1Header(body, bodySize, h);
    const size_t headerInBody = h.headerSize - 4;
    const uint64_t blockInBody = uint64_t(headerInBody) + h.literalPayloadSize + h.lmdPayloadSize;
    if (blockInBody > bodySize)
        malformed("block payload runs past the end of the input");
    if (h.rawSize > out.room())
        capacityExceeded("compressed block");

    const uint8_t *literalPayload = body + headerInBody;
    decodeLiterals(h, literalPayload, w);
    decodeMatches(h, literalPayload + h.literalPayloadSize, w, out);
    return size_t(blockInBody);
}

} // namespace brindle::lzfse::detail
