#pragma once

#include <QString>

#include <cstdio>

namespace brindle::console {

// One line of UTF-8 text on a standard stream, flushed at once so that the
// order of output and error lines is kept when both go to one place.
inline void printLine(FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace brindle::console
