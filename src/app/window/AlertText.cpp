#include "app/window/AlertText.h"

#include <QGridLayout>
#include <QMessageBox>

namespace brindle::alertText {

void widen(QMessageBox &box)
{
    constexpr int textWidth = 420;
    // The box lays its texts out in a grid; a spacer below them holds the width.
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        grid->addItem(new QSpacerItem(textWidth, 0, QSizePolicy::Minimum, QSizePolicy::Minimum), grid->rowCount(), 1, 1,
                      grid->columnCount() - 1);
}

QString breakingPathsAtSlashes(const QString &text)
{
    constexpr QChar noBreakSpace(0x00A0);
    constexpr QChar noBreakHyphen(0x2011);
    constexpr QChar zeroWidthSpace(0x200B);
    QString out;
    out.reserve(text.size() + text.size() / 8);
    bool inPath = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('"') || c == QLatin1Char('\n')) {
            inPath = false;
            out += c;
            continue;
        }
        if (c == QLatin1Char('/')) {
            // A path starts at a slash that opens a quote or a line, as the
            // program's messages write them.
            const QChar before = i > 0 ? text.at(i - 1) : QLatin1Char('\n');
            if (!inPath && (before == QLatin1Char('"') || before == QLatin1Char('\n')))
                inPath = true;
            out += c;
            if (inPath)
                out += zeroWidthSpace;
            continue;
        }
        if (inPath && c == QLatin1Char(' '))
            out += noBreakSpace;
        else if (inPath && c == QLatin1Char('-'))
            out += noBreakHyphen;
        else
            out += c;
    }
    return out;
}

} // namespace brindle::alertText
