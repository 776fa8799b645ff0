#include "platform/FileNames.h"

#include <QList>

namespace brindle::fileNames {

bool hasControlOrFormatCharacter(const QString &text)
{
    for (const char32_t codePoint : text.toUcs4()) {
        const QChar::Category category = QChar::category(codePoint);
        if (category == QChar::Other_Control || category == QChar::Other_Format)
            return true;
    }
    return false;
}

bool isSinglePathComponent(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c == QLatin1Char('/') || c == QChar(0) || c == QChar(10) || c == QChar(13))
            return false;
    }
    return true;
}

bool isBareFileName(const QString &name)
{
    return isSinglePathComponent(name) && !name.contains(QLatin1Char(':')) && !hasControlOrFormatCharacter(name);
}

} // namespace brindle::fileNames
