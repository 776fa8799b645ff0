/*
 * Writes unsigned integers into a QByteArray with the highest byte first. The put functions
 * overwrite bytes that must already exist at the offset; the append functions first grow the array
 * by the field's width, then put into the new tail.
 */
#pragma once

#include <QByteArray>
#include <QtEndian>

// Big-endian fields, as both HFS Plus and UDIF store their numbers.
namespace brindle::dmg::bigEndian {

inline void put16(QByteArray &bytes, qsizetype at, quint16 value)
{
    qToBigEndian(value, bytes.data() + at);
}

inline void put32(QByteArray &bytes, qsizetype at, quint32 value)
{
    qToBigEndian(value, bytes.data() + at);
}

inline void put64(QByteArray &bytes, qsizetype at, quint64 value)
{
    qToBigEndian(value, bytes.data() + at);
}

inline void append16(QByteArray &bytes, quint16 value)
{
    bytes.resize(bytes.size() + 2);
    put16(bytes, bytes.size() - 2, value);
}

inline void append32(QByteArray &bytes, quint32 value)
{
    bytes.resize(bytes.size() + 4);
    put32(bytes, bytes.size() - 4, value);
}

} // namespace brindle::dmg::bigEndian
