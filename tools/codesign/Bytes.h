#pragma once

#include <QByteArray>

#include <cstdint>
#include <cstring>

// Fixed-width integers in byte buffers. Signature blobs are big-endian;
// Mach-O headers are in the byte order of their magic (little-endian for
// every architecture this program signs).
namespace brindle::codesign::bytes {

inline uint32_t readBig32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[0]) << 24 | uint32_t(u[1]) << 16 | uint32_t(u[2]) << 8 | uint32_t(u[3]);
}

inline uint64_t readBig64(const char *p)
{
    return uint64_t(readBig32(p)) << 32 | readBig32(p + 4);
}

inline uint32_t readLittle32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return uint32_t(u[3]) << 24 | uint32_t(u[2]) << 16 | uint32_t(u[1]) << 8 | uint32_t(u[0]);
}

inline uint64_t readLittle64(const char *p)
{
    return uint64_t(readLittle32(p + 4)) << 32 | readLittle32(p);
}

inline void writeBig32(char *p, uint32_t v)
{
    p[0] = char(v >> 24);
    p[1] = char(v >> 16);
    p[2] = char(v >> 8);
    p[3] = char(v);
}

inline void writeBig64(char *p, uint64_t v)
{
    writeBig32(p, uint32_t(v >> 32));
    writeBig32(p + 4, uint32_t(v));
}

inline void writeLittle32(char *p, uint32_t v)
{
    p[0] = char(v);
    p[1] = char(v >> 8);
    p[2] = char(v >> 16);
    p[3] = char(v >> 24);
}

inline void writeLittle64(char *p, uint64_t v)
{
    writeLittle32(p, uint32_t(v));
    writeLittle32(p + 4, uint32_t(v >> 32));
}

inline void appendBig32(QByteArray &out, uint32_t v)
{
    char b[4];
    writeBig32(b, v);
    out.append(b, 4);
}

inline void appendBig64(QByteArray &out, uint64_t v)
{
    char b[8];
    writeBig64(b, v);
    out.append(b, 8);
}

inline uint64_t alignUp(uint64_t value, uint64_t alignment)
{
    return (value + alignment - 1) / alignment * alignment;
}

} // namespace brindle::codesign::bytes
