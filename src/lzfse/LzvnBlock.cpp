// bvxn blocks: a byte-oriented LZ77 code. Each opcode carries a literal
// count L (the literal bytes follow it), a match length M and a distance D,
// or reuses the previous distance; a few codes carry only literals or only
// a match.
#include "lzfse/Internal.h"
#include "lzfse/MatchCopy.h"

#include <array>

namespace brindle::lzfse::detail {

namespace {

enum class Op : uint8_t {
    SmallDistance,    // LLMMMDDD DDDDDDDD
    MediumDistance,   // 101LLMMM DDDDDDMM DDDDDDDD
    LargeDistance,    // LLMMM111 DDDDDDDD DDDDDDDD
    PreviousDistance, // LLMMM110
    SmallLiteral,     // 1110LLLL
    LargeLiteral,     // 11100000 LLLLLLLL
    SmallMatch,       // 1111MMMM
    LargeMatch,       // 11110000 MMMMMMMM
    EndOfStream,      // 00000110, then 7 more bytes
    Nop,              // opcode bytes 00001110 and 00010110
    Undefined,
};

constexpr std::array<Op, 256> makeOpTable()
{
    std::array<Op, 256> t{};
    for (int c = 0; c < 256; ++c) {
        Op op;
        if (c >= 0xF0)
            op = c == 0xF0 ? Op::LargeMatch : Op::SmallMatch;
        else if (c >= 0xE0)
            op = c == 0xE0 ? Op::LargeLiteral : Op::SmallLiteral;
        else if (c >= 0xA0 && c < 0xC0)
            op = Op::MediumDistance;
        else if (c >= 0x70 && c < 0x80)
            op = Op::Undefined;
        else if ((c & 7) == 7)
            op = Op::LargeDistance;
        else if ((c & 7) != 6)
            op = Op::SmallDistance;
        else if (c == 0x06)
            op = Op::EndOfStream;
        else if (c == 0x0E || c == 0x16)
            op = Op::Nop;
        else if (c < 0x40)
            op = Op::Undefined;
        else
            op = Op::PreviousDistance;
        t[size_t(c)] = op;
    }
    return t;
}

constexpr std::array<Op, 256> kOps = makeOpTable();
constexpr size_t kEndOfStreamSize = 8;

} // namespace

size_t decodeLzvnBlock(const uint8_t *body, size_t bodySize, Output &out)
{
    if (bodySize < 8)
        malformed("truncated bvxn header");
    const uint32_t rawSize = load32(body);
    const uint32_t payloadSize = load32(body + 4);
    if (payloadSize > bodySize - 8)
        malformed("bvxn payload runs past the end of the input");
    if (rawSize > out.room())
        capacityExceeded("LZVN block");

    const uint8_t *src = body + 8;
    const uint8_t *const srcEnd = src + payloadSize;
    uint8_t *dst = out.cursor;
    uint8_t *const blockEnd = dst + rawSize;
    uint8_t *const bufferEnd = out.end;
    const uint8_t *const history = out.begin;
    size_t distance = 0; // none yet in this block

    for (;;) {
        if (src == srcEnd)
            malformed("LZVN payload ends without its end-of-stream opcode");
        const size_t available = size_t(srcEnd - src);
        const unsigned c = src[0];
        size_t opLength, l = 0, m = 0;
        switch (kOps[c]) {
        case Op::SmallDistance:
            if (available < 2)
                malformed("truncated LZVN opcode");
            opLength = 2;
            l = c >> 6;
            m = ((c >> 3) & 7) + 3;
            distance = size_t(c & 7) << 8 | src[1];
            break;
        case Op::MediumDistance: {
            if (available < 3)
                malformed("truncated LZVN opcode");
            opLength = 3;
            const unsigned tail = load16(src + 1);
            l = (c >> 3) & 3;
            m = ((size_t(c & 7) << 2) | (tail & 3)) + 3;
            distance = tail >> 2;
            break;
        }
        case Op::LargeDistance:
            if (available < 3)
                malformed("truncated LZVN opcode");
            opLength = 3;
            l = c >> 6;
            m = ((c >> 3) & 7) + 3;
            distance = load16(src + 1);
            break;
        case Op::PreviousDistance:
            opLength = 1;
            l = c >> 6;
            m = ((c >> 3) & 7) + 3;
            break;
        case Op::SmallLiteral:
            opLength = 1;
            l = c & 0xF;
            break;
        case Op::LargeLiteral:
            if (available < 2)
                malformed("truncated LZVN opcode");
            opLength = 2;
            l = size_t(src[1]) + 16;
            break;
        case Op::SmallMatch:
            opLength = 1;
            m = c & 0xF;
            break;
        case Op::LargeMatch:
            if (available < 2)
                malformed("truncated LZVN opcode");
            opLength = 2;
            m = size_t(src[1]) + 16;
            break;
        case Op::Nop: ++src; continue;
        case Op::EndOfStream:
            if (available != kEndOfStreamSize)
                malformed("LZVN end-of-stream opcode not at the end of its payload");
            if (dst != blockEnd)
                malformed("LZVN block produces fewer bytes than it announces");
            out.cursor = dst;
            return 8 + size_t(payloadSize);
        case Op::Undefined:
        default: malformed("undefined LZVN opcode");
        }

        if (l > available - opLength)
            malformed("LZVN literals run past the end of the payload");
        if (l + m > size_t(blockEnd - dst))
            malformed("LZVN block produces more bytes than it announces");
        if (m != 0) {
            if (distance == 0)
                malformed("LZVN match without a distance");
            if (distance > size_t(dst - history) + l)
                malformed("LZVN match distance reaches before the start of the output");
        }
        src += opLength;
        if (size_t(bufferEnd - dst) >= l + m + 2 * kCopySlack && size_t(srcEnd - src) >= l + kCopySlack) {
            if (l != 0)
                copyChunked(dst, src, l);
            dst += l;
            src += l;
            if (m != 0)
                copyMatchChunked(dst, distance, m);
            dst += m;
        } else {
            if (l != 0)
                std::memcpy(dst, src, l);
            dst += l;
            src += l;
            copyMatchExact(dst, distance, m);
            dst += m;
        }
    }
}

} // namespace brindle::lzfse::detail
