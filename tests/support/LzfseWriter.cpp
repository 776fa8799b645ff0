#include "support/LzfseWriter.h"

#include <QtEndian>

namespace fixtures {

namespace {

// Appends `v` little-endian, in as many bytes as its type holds.
template <typename T>
void appendLittleEndian(QByteArray &out, T v)
{
    char bytes[sizeof(T)];
    qToLittleEndian(v, bytes);
    out.append(bytes, qsizetype(sizeof(T)));
}

void append16(QByteArray &out, uint16_t v)
{
    appendLittleEndian(out, v);
}

void append32(QByteArray &out, uint32_t v)
{
    appendLittleEndian(out, v);
}

void append64(QByteArray &out, uint64_t v)
{
    appendLittleEndian(out, v);
}

// In header order: L, M, D, then literal frequencies.
void forEachFrequency(const LzfseBlockFields &f, auto visit)
{
    for (uint16_t v : f.lFrequencies)
        visit(v);
    for (uint16_t v : f.mFrequencies)
        visit(v);
    for (uint16_t v : f.dFrequencies)
        visit(v);
    for (uint16_t v : f.literalFrequencies)
        visit(v);
}

// Writes bits least significant first.
class BitWriter {
public:
    void put(uint32_t bits, int count)
    {
        m_accum |= uint64_t(bits) << m_count;
        m_count += count;
        while (m_count >= 8) {
            m_out.append(char(m_accum & 0xFF));
            m_accum >>= 8;
            m_count -= 8;
        }
    }
    QByteArray finish()
    {
        if (m_count > 0)
            m_out.append(char(m_accum & 0xFF));
        return m_out;
    }

private:
    QByteArray m_out;
    uint64_t m_accum = 0;
    int m_count = 0;
};

// The header's frequency code: 0-1 in 2 bits, 2-3 in 3, 4-7 in 5, 8-23 in
// 8 and 24-1047 in 14, each with its tag in the low bits.
void putFrequency(BitWriter &w, uint32_t v)
{
    if (v < 2)
        w.put(v << 1, 2);
    else if (v < 4)
        w.put((v - 2) << 2 | 1, 3);
    else if (v < 8)
        w.put((v - 4) << 3 | 3, 5);
    else if (v < 24)
        w.put((v - 8) << 4 | 7, 8);
    else
        w.put((v - 24) << 4 | 15, 14);
}

} // namespace

QByteArray lzfseUncompressedStream(const QByteArray &raw, qsizetype blockSize)
{
    Q_ASSERT(blockSize > 0);
    QByteArray out;
    qsizetype at = 0;
    do {
        const qsizetype n = qMin(blockSize, raw.size() - at);
        out += "bvx-";
        append32(out, uint32_t(n));
        out += raw.mid(at, n);
        at += n;
    } while (at < raw.size());
    return out + lzfseEndOfStream();
}

QByteArray lzfseEndOfStream()
{
    return QByteArrayLiteral("bvx$");
}

QByteArray lzvnBlock(uint32_t rawSize, const QByteArray &payload)
{
    QByteArray out("bvxn");
    append32(out, rawSize);
    append32(out, uint32_t(payload.size()));
    return out + payload;
}

QByteArray lzvnEndOfStream()
{
    return QByteArray("\x06\0\0\0\0\0\0\0", 8);
}

QByteArray lzfseV1Block(const LzfseBlockFields &f)
{
    QByteArray out("bvx1");
    append32(out, f.rawSize);
    append32(out, uint32_t(f.literalPayload.size() + f.lmdPayload.size()));
    append32(out, f.literalCount);
    append32(out, f.matchCount);
    append32(out, uint32_t(f.literalPayload.size()));
    append32(out, uint32_t(f.lmdPayload.size()));
    append32(out, uint32_t(int32_t(f.literalBits)));
    for (uint16_t s : f.literalState)
        append16(out, s);
    append32(out, uint32_t(int32_t(f.lmdBits)));
    append16(out, f.lState);
    append16(out, f.mState);
    append16(out, f.dState);
    forEachFrequency(f, [&out](uint16_t v) { append16(out, v); });
    append16(out, 0); // the header is padded to a multiple of 4
    Q_ASSERT(out.size() == 772);
    return out + f.literalPayload + f.lmdPayload;
}

QByteArray lzfseV2Block(const LzfseBlockFields &f)
{
    BitWriter w;
    forEachFrequency(f, [&w](uint16_t v) { putFrequency(w, v); });
    const QByteArray table = w.finish();
    const uint64_t headerSize = 32 + uint64_t(table.size());

    auto field = [](uint64_t v, int bits, int at) { return (v & ((uint64_t(1) << bits) - 1)) << at; };
    const uint64_t w0 = field(f.literalCount, 20, 0) | field(uint64_t(f.literalPayload.size()), 20, 20)
        | field(f.matchCount, 20, 40) | field(uint64_t(f.literalBits + 7), 3, 60);
    const uint64_t w1 = field(f.literalState[0], 10, 0) | field(f.literalState[1], 10, 10)
        | field(f.literalState[2], 10, 20) | field(f.literalState[3], 10, 30)
        | field(uint64_t(f.lmdPayload.size()), 20, 40) | field(uint64_t(f.lmdBits + 7), 3, 60);
    const uint64_t w2 =
        field(headerSize, 32, 0) | field(f.lState, 10, 32) | field(f.mState, 10, 42) | field(f.dState, 10, 52);
    QByteArray out("bvx2");
    append32(out, f.rawSize);
    append64(out, w0);
    append64(out, w1);
    append64(out, w2);
    return out + table + f.literalPayload + f.lmdPayload;
}

} // namespace fixtures
