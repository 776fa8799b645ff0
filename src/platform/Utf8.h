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

// `text` with every control and format character as a visible mark: C0
// controls and DEL in caret notation (^[, ^?), the others as <U+XXXX>. What
// a stranger's disk or file name holds can then neither move a terminal's
// cursor nor break a line or a table cell in two.
QString visibleControls(const QString &text);

} // namespace brindle
