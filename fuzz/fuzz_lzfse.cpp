// LZFSE streams from an untrusted snapshot. Decodes into a bounded buffer,
// then again into a buffer of exactly the size produced (allocated to that
// size, so a write past it is caught) and one byte smaller, which must be
// refused as too small.
#include "lzfse/Lzfse.h"

#include <cstdint>
#include <cstring>
#include <memory>

using brindle::lzfse::DecodeError;

namespace {

constexpr size_t kBound = size_t(1) << 20;

bool decodes(const uint8_t *data, size_t size, uint8_t *out, size_t capacity, size_t &produced, DecodeError::Kind &kind)
{
    try {
        produced = brindle::lzfse::decode(data, size, out, capacity);
        return true;
    } catch (const DecodeError &e) {
        kind = e.kind();
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const std::unique_ptr<uint8_t[]> bounded(new uint8_t[kBound]);
    size_t produced = 0;
    DecodeError::Kind kind{};
    if (!decodes(data, size, bounded.get(), kBound, produced, kind))
        return 0;
    if (produced > kBound)
        __builtin_trap();

    const std::unique_ptr<uint8_t[]> exact(new uint8_t[produced == 0 ? 1 : produced]);
    size_t again = 0;
    if (!decodes(data, size, exact.get(), produced, again, kind) || again != produced
        || std::memcmp(exact.get(), bounded.get(), produced) != 0)
        __builtin_trap(); // the result must not depend on spare room
    if (produced > 0) {
        if (decodes(data, size, exact.get(), produced - 1, again, kind) || kind != DecodeError::Kind::CapacityExceeded)
            __builtin_trap();
    }
    return 0;
}
