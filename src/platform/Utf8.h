#pragma once

#include <QByteArray>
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

} // namespace brindle
