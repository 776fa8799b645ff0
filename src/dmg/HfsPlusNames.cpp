#include "dmg/HfsPlusNames.h"

#include <QChar>

#include <array>

namespace brindle::dmg::hfsPlusNames {

namespace {

// The blocks (high bytes) in which TN1150's lower-case table maps or ignores
// anything; every other unit compares as itself.
bool hasFoldingBlock(char16_t unit)
{
    switch (unit >> 8) {
    case 0x00:
    case 0x01:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x10:
    case 0x20:
    case 0x21:
    case 0xFE:
    case 0xFF: return true;
    default: return false;
    }
}

// The formatting hints the comparison skips: joiners, direction marks and
// overrides, the deprecated format characters, the byte order mark.
bool isIgnorable(char16_t unit)
{
    return (unit >= 0x200C && unit <= 0x200F) || (unit >= 0x202A && unit <= 0x202E)
        || (unit >= 0x206A && unit <= 0x206F) || unit == 0xFEFF;
}

bool isInUnicode21(char32_t codePoint)
{
    const QChar::UnicodeVersion version = QChar::unicodeVersion(codePoint);
    return version != QChar::Unicode_Unassigned && version <= QChar::Unicode_2_1_2;
}

// The table is the simple lower-case mapping of the Unicode of its time
// (2.1), for characters that have no canonical decomposition: a decomposed
// name never holds the others, so they compare as themselves.
char16_t foldedForTable(char16_t unit)
{
    if (unit == 0)
        return 0xFFFF;
    if (!hasFoldingBlock(unit))
        return unit;
    if (isIgnorable(unit))
        return 0;
    // Georgian capitals had the lower-case letters of U+10D0 then; later
    // Unicode moved that pairing, the volume's order did not move.
    if (unit >= 0x10A0 && unit <= 0x10C5)
        return char16_t(unit + 0x30);
    // Two gaps the published table has where Unicode had pairs: Latin
    // letter YR, and the Cyrillic letters from U+04D0 on.
    if (unit == 0x01A6 || (unit >= 0x04D0 && unit <= 0x04FF))
        return unit;
    if (!isInUnicode21(unit) || QChar::decompositionTag(char32_t(unit)) == QChar::Canonical)
        return unit;
    const char32_t lower = QChar::toLower(char32_t(unit));
    if (lower > 0xFFFF || !isInUnicode21(lower))
        return unit;
    return char16_t(lower);
}

using FoldingTable = std::array<char16_t, 0x10000>;

const FoldingTable &foldingTable()
{
    static const FoldingTable table = [] {
        FoldingTable made{};
        for (std::size_t unit = 0; unit < made.size(); ++unit)
            made[unit] = foldedForTable(char16_t(unit));
        return made;
    }();
    return table;
}

// What HFS Plus leaves composed: the ranges TN1150 excludes from
// decomposition, and characters newer than the decomposition Mac OS X uses
// (Unicode 3.2), which it cannot know.
bool staysComposed(char32_t codePoint)
{
    if ((codePoint >= 0x2000 && codePoint <= 0x2FFF) || (codePoint >= 0xF900 && codePoint <= 0xFAFF)
        || (codePoint >= 0x2F800 && codePoint <= 0x2FAFF))
        return true;
    const QChar::UnicodeVersion version = QChar::unicodeVersion(codePoint);
    return version == QChar::Unicode_Unassigned || version > QChar::Unicode_3_2;
}

} // namespace

char16_t folded(char16_t unit)
{
    return foldingTable()[unit];
}

QString catalogName(const QString &posixName)
{
    QString result;
    result.reserve(posixName.size() + posixName.size() / 2);
    QString run;
    const auto flushRun = [&] {
        if (!run.isEmpty())
            result += run.normalized(QString::NormalizationForm_D, QChar::Unicode_3_2);
        run.clear();
    };
    for (qsizetype at = 0; at < posixName.size();) {
        char32_t codePoint = posixName.at(at).unicode();
        qsizetype units = 1;
        if (QChar::isHighSurrogate(codePoint) && at + 1 < posixName.size() && posixName.at(at + 1).isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(posixName.at(at), posixName.at(at + 1));
            units = 2;
        }
        const QStringView piece = QStringView(posixName).mid(at, units);
        if (codePoint == U':') {
            run += QLatin1Char('/');
        } else if (staysComposed(codePoint)) {
            flushRun();
            result += piece;
        } else {
            run += piece;
        }
        at += units;
    }
    flushRun();
    return result;
}

int compare(const QString &a, const QString &b)
{
    const FoldingTable &table = foldingTable();
    qsizetype i = 0;
    qsizetype j = 0;
    for (;;) {
        char16_t left = 0;
        while (i < a.size() && left == 0)
            left = table[a.at(i++).unicode()];
        char16_t right = 0;
        while (j < b.size() && right == 0)
            right = table[b.at(j++).unicode()];
        if (left != right)
            return left < right ? -1 : 1; // an ended name (0) sorts first
        if (left == 0)
            return 0;
    }
}

} // namespace brindle::dmg::hfsPlusNames
