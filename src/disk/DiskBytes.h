#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

// Bounded reads of little-endian fields from bytes that came from a file:
// a field past the end reads as 0, so no caller indexes outside the data.
namespace brindle::diskBytes {

class View {
public:
    View() = default;
    View(const uint8_t *data, size_t size)
        : m_data(data)
        , m_size(size)
    { }
    explicit View(const QByteArray &bytes)
        : m_data(reinterpret_cast<const uint8_t *>(bytes.constData()))
        , m_size(size_t(bytes.size()))
    { }

    size_t size() const { return m_size; }
    const uint8_t *data() const { return m_data; }
    bool holds(uint64_t offset, uint64_t length) const { return offset <= m_size && length <= m_size - offset; }

    uint8_t u8(uint64_t offset) const { return offset < m_size ? m_data[offset] : 0; }
    uint16_t u16(uint64_t offset) const { return uint16_t(u8(offset) | u8(offset + 1) << 8); }
    uint32_t u32(uint64_t offset) const { return uint32_t(u16(offset)) | uint32_t(u16(offset + 2)) << 16; }
    uint32_t u24(uint64_t offset) const { return uint32_t(u16(offset)) | uint32_t(u8(offset + 2)) << 16; }
    uint16_t bigU16(uint64_t offset) const { return uint16_t(u8(offset) << 8 | u8(offset + 1)); }
    uint32_t bigU32(uint64_t offset) const { return uint32_t(bigU16(offset)) << 16 | bigU16(offset + 2); }

    // The part at offset; empty when it does not lie wholly inside.
    View part(uint64_t offset, uint64_t length) const
    {
        return holds(offset, length) ? View(m_data + offset, size_t(length)) : View();
    }
    bool allZero() const
    {
        for (size_t i = 0; i < m_size; ++i) {
            if (m_data[i] != 0)
                return false;
        }
        return true;
    }

private:
    const uint8_t *m_data = nullptr;
    size_t m_size = 0;
};

} // namespace brindle::diskBytes
