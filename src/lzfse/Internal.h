#pragma once

#include "lzfse/Lzfse.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Pieces shared by the block decoders. Not part of the public API.
namespace brindle::lzfse::detail {

[[noreturn]] void malformed(const char *what);
[[noreturn]] void capacityExceeded(const char *what);

inline uint16_t load16(const uint8_t *p)
{
    uint16_t v;
    std::memcpy(&v, p, sizeof v);
    return v; // the build targets little-endian machines only
}

inline uint32_t load32(const uint8_t *p)
{
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline uint64_t load64(const uint8_t *p)
{
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the decoder reads fields little-endian in place");

// The entropy decoders shift by amounts held in registers on every symbol.
// With BMI2 those shifts need neither the count register nor the flags, which
// makes literal decoding about a fifth faster; machines that have it get a
// build of the decoding loops for their instruction set, chosen at load time.
#if defined(__x86_64__) && defined(__ELF__) && !defined(BRINDLE_LZFSE_NO_CLONES)
#define BRINDLE_LZFSE_CLONES __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define BRINDLE_LZFSE_CLONES
#endif

// The caller's buffer and how far the output has got. Every block decoder
// writes at `cursor` and leaves it after its last byte; everything from
// `begin` up to `cursor` is match history, earlier blocks included.
struct Output {
    uint8_t *begin;
    uint8_t *cursor;
    uint8_t *end;

    size_t produced() const { return size_t(cursor - begin); }
    size_t room() const { return size_t(end - cursor); }
};

// Block bodies. `body` spans what follows the block's magic up to the end
// of the source; each returns how many bytes of it the block used.
size_t decodeLzvnBlock(const uint8_t *body, size_t bodySize, Output &out);

struct LzfseWorkspace;
LzfseWorkspace *newLzfseWorkspace();
void deleteLzfseWorkspace(LzfseWorkspace *);
size_t decodeLzfseBlock(bool compressedHeader, const uint8_t *body, size_t bodySize, Output &out,
                        LzfseWorkspace &workspace);

} // namespace brindle::lzfse::detail
