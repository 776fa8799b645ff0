#pragma once

#include "platform/Error.h"

#include <QString>

namespace brindle::codesign {

// A signing failure about one file: "<path>: <reason>", printed as one line.
inline Error failure(const QString &path, const QString &reason)
{
    return Error(QStringLiteral("Codesign"), 1, path + QStringLiteral(": ") + reason);
}

} // namespace brindle::codesign
