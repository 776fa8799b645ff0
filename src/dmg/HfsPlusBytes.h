#pragma once

#include "dmg/BigEndian.h"
#include <QByteArray>
#include <QString>

#include <QtEndian>

// Big-endian fields, as every HFS Plus structure stores its numbers.
namespace brindle::dmg::hfsPlusBytes {

using bigEndian::append16;
using bigEndian::append32;
using bigEndian::put16;
using bigEndian::put32;
using bigEndian::put64;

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
