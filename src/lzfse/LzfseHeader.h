#pragma once

#include <cstddef>
#include <cstdint>

namespace brindle::lzfse::detail {

inline constexpr int kLSymbols = 20;
inline constexpr int kMSymbols = 20;
inline constexpr int kDSymbols = 64;
inline constexpr int kLiteralSymbols = 256;
inline constexpr int kLStates = 64;
inline constexpr int kMStates = 64;
inline constexpr int kDStates = 256;
inline constexpr int kLiteralStates = 1024;
inline constexpr uint32_t kMaxLiterals = 40000; // what one block may carry
inline constexpr size_t kV1HeaderSize = 772;    // magic included
inline constexpr size_t kV2FixedSize = 32;      // magic, n_raw and the three packed words

// The fields of a bvx1 or bvx2 header, both read into one form.
struct LzfseBlockHeader {
    uint32_t rawSize = 0;
    uint32_t literalCount = 0;
    uint32_t literalPayloadSize = 0;
    uint32_t matchCount = 0;
    uint32_t lmdPayloadSize = 0;
    int literalBits = 0; // bits used in the last byte of each payload, minus 8
    int lmdBits = 0;
    uint32_t literalState[4] = {};
    uint32_t lState = 0;
    uint32_t mState = 0;
    uint32_t dState = 0;
    size_t headerSize = 0; // from the magic to the first payload byte
    uint16_t lFrequencies[kLSymbols] = {};
    uint16_t mFrequencies[kMSymbols] = {};
    uint16_t dFrequencies[kDSymbols] = {};
    uint16_t literalFrequencies[kLiteralSymbols] = {};
};

// Read the header from `body` (what follows the magic, up to the end of the
// input) and check its fields against each other and the format's limits.
void readV1Header(const uint8_t *body, size_t bodySize, LzfseBlockHeader &header);
void readV2Header(const uint8_t *body, size_t bodySize, LzfseBlockHeader &header);

} // namespace brindle::lzfse::detail
