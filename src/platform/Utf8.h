#pragma once

#include <QByteArray>
#include <QString>
#include <QStringDecoder>

namespace brindle {

// True when the bytes are valid UTF-8 text. Names from the file system or
// the command line that are not would otherwise turn into U+FFFD and then
// name nothing that exists.
inline bool isValidUtf8(const QByteArray &bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Bytes that may not be valid UTF-8, as a text a person can read and tell
// apart: every valid character as it is, every byte that is not part of one
// as `\xHH`, and a backslash as `\\` (the shell's $'…' spelling of the same
// bytes). Linear in the bytes.
QString escapedUtf8(const QByteArray &bytes);

} // namespace brindle
