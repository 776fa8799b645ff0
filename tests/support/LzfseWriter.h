#pragma once

#include <QByteArray>

#include <array>
#include <cstdint>

// Test-only writers of LZFSE streams and blocks.
namespace fixtures {

// A whole stream of uncompressed blocks: for each block of at most
// `blockSize` bytes "bvx-", its length (32-bit little-endian) and the bytes,
// then "bvx$". An empty input gives one empty block.
QByteArray lzfseUncompressedStream(const QByteArray &raw, qsizetype blockSize = 65536);

// "bvx$", to end a stream of hand-made blocks.
QByteArray lzfseEndOfStream();

// A "bvxn" block around an LZVN payload as given (its end opcode included).
QByteArray lzvnBlock(uint32_t rawSize, const QByteArray &payload);

// The eight bytes that end an LZVN payload.
QByteArray lzvnEndOfStream();

// Every field of a bvx1 or bvx2 block, payloads included. The frequencies
// default to all zero; the payloads are written after the header as given.
struct LzfseBlockFields {
    uint32_t rawSize = 0;
    uint32_t literalCount = 0;
    uint32_t matchCount = 0;
    int literalBits = 0;
    int lmdBits = 0;
    std::array<uint16_t, 4> literalState{};
    uint16_t lState = 0, mState = 0, dState = 0;
    std::array<uint16_t, 20> lFrequencies{};
    std::array<uint16_t, 20> mFrequencies{};
    std::array<uint16_t, 64> dFrequencies{};
    std::array<uint16_t, 256> literalFrequencies{};
    QByteArray literalPayload;
    QByteArray lmdPayload;
};

// The 772-byte uncompressed header form.
QByteArray lzfseV1Block(const LzfseBlockFields &fields);
// The packed header form, its frequencies in the variable-length code.
QByteArray lzfseV2Block(const LzfseBlockFields &fields);

} // namespace fixtures
