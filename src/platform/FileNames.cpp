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

bool isBareFileName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char(':')))
        return false;
    return !hasControlOrFormatCharacter(name);
}

} // namespace brindle::fileNames
