#pragma once

#include <QByteArray>
#include <QString>

// The Mac's own script for Western languages, in which HFS stores names and
// many Mac-made tools wrote their comments. Bytes below 0x80 are ASCII.
namespace brindle::macRoman {

// Every byte becomes one character, so nothing is ever lost or replaced.
QString decode(const char *bytes, qsizetype length);
inline QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

// UTF-8 when the bytes are valid UTF-8, else Mac OS Roman.
QString decodeUtf8OrMacRoman(const QByteArray &bytes);

} // namespace brindle::macRoman
