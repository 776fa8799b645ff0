#pragma once

#include <QByteArray>
#include <QString>
#include <QtEndian>

// Big-endian fields, as every HFS Plus structure stores its numbers.
namespace brindle::dmg::hfsPlusBytes {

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

// A name as HFSUniStr255: its length in UTF-16 units, then the units.
inline void appendName(QByteArray &bytes, const QString &name)
{
    append16(bytes, quint16(name.size()));
    for (const QChar unit : name)
        append16(bytes, unit.unicode());
}

// A four-character code such as a file type ('slnk').
constexpr quint32 code(const char (&text)[5])
{
    return (quint32(quint8(text[0])) << 24) | (quint32(quint8(text[1])) << 16) | (quint32(quint8(text[2])) << 8)
        | quint32(quint8(text[3]));
}

} // namespace brindle::dmg::hfsPlusBytes
