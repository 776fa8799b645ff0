#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

// Decoder of the published LZFSE stream format (blocks bvx-, bvxn, bvx1,
// bvx2, ending at bvx$). No Qt here: the library stands on its own.
namespace brindle::lzfse {

class DecodeError : public std::runtime_error {
public:
    enum class Kind {
        Malformed,        // the stream breaks the format
        CapacityExceeded, // the stream expands to more than the caller's buffer
    };
    DecodeError(Kind kind, const std::string &what)
        : std::runtime_error(what)
        , m_kind(kind)
    { }
    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

// Decodes the whole stream `source[0, sourceSize)` into `destination`,
// which holds `capacity` bytes, and returns the number of bytes produced.
// Never reads past the source, never writes past the capacity, and never
// allocates in proportion to sizes the stream claims. Throws DecodeError.
//
// The stream ends at its first bvx$ block; what follows is ignored. Bytes of
// `destination` past the returned size (up to `capacity`) may be changed:
// copies run in chunks while there is room. After a DecodeError the buffer
// holds partial output and must not be used.
size_t decode(const uint8_t *source, size_t sourceSize, uint8_t *destination, size_t capacity);

// decode, stopping after the block that brings the output to `wanted` bytes
// or more (or at the end of the stream, whichever comes first): a header at
// the start of a long stream costs only its first blocks. Returns the bytes
// produced, which may be fewer than `wanted` for a short stream.
size_t decodePrefix(const uint8_t *source, size_t sourceSize, uint8_t *destination, size_t capacity, size_t wanted);

} // namespace brindle::lzfse
