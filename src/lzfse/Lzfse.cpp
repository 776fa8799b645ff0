#include "lzfse/Lzfse.h"

#include "lzfse/Internal.h"

#include <cstdint>
#include <memory>

namespace brindle::lzfse {

namespace detail {

void malformed(const char *what)
{
    throw DecodeError(DecodeError::Kind::Malformed, std::string("malformed LZFSE stream: ") + what);
}

void capacityExceeded(const char *what)
{
    throw DecodeError(DecodeError::Kind::CapacityExceeded,
                      std::string("LZFSE stream expands to more than the buffer holds: ") + what);
}

} // namespace detail

namespace {

using namespace detail;

constexpr uint32_t magic(char a, char b, char c, char d)
{
    return uint32_t(uint8_t(a)) | uint32_t(uint8_t(b)) << 8 | uint32_t(uint8_t(c)) << 16 | uint32_t(uint8_t(d)) << 24;
}

constexpr uint32_t kEndOfStream = magic('b', 'v', 'x', '$');
constexpr uint32_t kUncompressed = magic('b', 'v', 'x', '-');
constexpr uint32_t kLzvn = magic('b', 'v', 'x', 'n');
constexpr uint32_t kLzfseV1 = magic('b', 'v', 'x', '1');
constexpr uint32_t kLzfseV2 = magic('b', 'v', 'x', '2');

struct WorkspaceDeleter {
    void operator()(LzfseWorkspace *w) const { deleteLzfseWorkspace(w); }
};

size_t copyUncompressedBlock(const uint8_t *body, size_t bodySize, Output &out)
{
    if (bodySize < 4)
        malformed("truncated uncompressed block header");
    const uint32_t rawSize = load32(body);
    if (rawSize > bodySize - 4)
        malformed("uncompressed block runs past the end of the input");
    if (rawSize > out.room())
        capacityExceeded("uncompressed block");
    if (rawSize != 0)
        std::memcpy(out.cursor, body + 4, rawSize);
    out.cursor += rawSize;
    return 4 + size_t(rawSize);
}

} // namespace

size_t decode(const uint8_t *source, size_t sourceSize, uint8_t *destination, size_t capacity)
{
    return decodePrefix(source, sourceSize, destination, capacity, SIZE_MAX);
}

size_t decodePrefix(const uint8_t *source, size_t sourceSize, uint8_t *destination, size_t capacity, size_t wanted)
{
    if (source == nullptr && sourceSize != 0)
        malformed("no input");
    if (destination == nullptr && capacity != 0)
        capacityExceeded("no output buffer");
    Output out{destination, destination, destination + capacity};
    std::unique_ptr<LzfseWorkspace, WorkspaceDeleter> workspace; // made at the first block that needs it

    size_t offset = 0;
    for (;;) {
        if (sourceSize - offset < 4)
            malformed("missing end-of-stream block (bvx$)");
        const uint32_t blockMagic = load32(source + offset);
        offset += 4;
        if (blockMagic == kEndOfStream)
            return out.produced(); // whatever follows the end marker is not ours
        const uint8_t *body = source + offset;
        const size_t bodySize = sourceSize - offset;
        switch (blockMagic) {
        case kUncompressed: offset += copyUncompressedBlock(body, bodySize, out); break;
        case kLzvn: offset += decodeLzvnBlock(body, bodySize, out); break;
        case kLzfseV1:
        case kLzfseV2:
            if (!workspace)
                workspace.reset(newLzfseWorkspace());
            offset += decodeLzfseBlock(blockMagic == kLzfseV2, body, bodySize, out, *workspace);
            break;
        default: malformed("unknown block magic");
        }
        if (out.produced() >= wanted)
            return out.produced();
    }
}

} // namespace brindle::lzfse
