#include "disk/DiskTitles.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace brindle::diskTitles {

namespace {

constexpr auto caseless = QRegularExpression::CaseInsensitiveOption;

const QRegularExpression &diskMarker()
{
    static const QRegularExpression re(QStringLiteral("\\bdisk\\s*(\\d{1,3})(?:\\s*of\\s*\\d{1,3})?\\b"), caseless);
    return re;
}

const QRegularExpression &sideMarker()
{
    static const QRegularExpression re(QStringLiteral("\\bside\\s*([a-z]|\\d{1,2})\\b"), caseless);
    return re;
}

int sideNumber(const QString &text)
{
    if (text.isEmpty())
        return 0;
    const QChar c = text.at(0).toUpper();
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
        return c.unicode() - 'A' + 1;
    return text.toInt();
}

void readMarkers(const QString &text, Marks &marks)
{
    if (const QRegularExpressionMatch disk = diskMarker().match(text); disk.hasMatch())
        marks.disk = disk.captured(1).toInt();
    if (const QRegularExpressionMatch side = sideMarker().match(text); side.hasMatch())
        marks.side = sideNumber(side.captured(1));
}

QString tidied(QString text)
{
    // Compiled once: compiling takes a lock the planning's threads share.
    static const QRegularExpression spaces(QStringLiteral("\\s+"));
    text.replace(spaces, QStringLiteral(" "));
    // Separators left at either end by a removed marker.
    static const QRegularExpression ends(QStringLiteral("^[\\s,;:_\\-–—]+|[\\s,;:_\\-–—]+$"));
    return text.remove(ends).trimmed();
}

// "[a2]", "[cr Team]", "[t +2]": the flag, then what the collection adds to it.
const QRegularExpression &dumpFlag()
{
    static const QRegularExpression re(
        QStringLiteral("\\[(!|a\\d*|b\\d*|o\\d*|h\\d*|cr\\d*|t\\d*|f\\d*)(?:\\s[^\\]]*)?\\]"), caseless);
    return re;
}

} // namespace

QString cleaned(const QString &text)
{
    QString clean;
    clean.reserve(text.size());
    bool space = false;
    for (const char32_t c : text.toUcs4()) {
        // Tabs and line breaks are controls too, but they part words.
        if (QChar::isSpace(c)) {
            space = true;
            continue;
        }
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Other_Format || category == QChar::Other_Surrogate
            || QChar::isNonCharacter(c))
            continue;
        if (space && !clean.isEmpty())
            clean += QLatin1Char(' ');
        space = false;
        clean += QChar::fromUcs4(c);
    }
    return clean;
}

QString fitted(const QString &name, qsizetype mostBytes)
{
    if (name.toUtf8().size() <= mostBytes)
        return name;
    const QString ellipsis(QChar(0x2026));
    const qsizetype room = mostBytes - ellipsis.toUtf8().size();
    // Cut between graphemes, so that no accent or half of an emoji is left alone.
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    qsizetype cut = 0;
    qsizetype bytes = 0;
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        bytes += QStringView(name).mid(cut, at - cut).toUtf8().size();
        if (bytes > room)
            break;
        cut = at;
    }
    return QStringView(name).left(cut).trimmed().toString() + ellipsis;
}

QString withLeadingArticle(const QString &title)
{
    static const QRegularExpression trailing(QStringLiteral("^(.+?),\\s*(the|an|a)$"), caseless);
    const QRegularExpressionMatch match = trailing.match(title);
    if (!match.hasMatch())
        return title;
    return match.captured(2) + QLatin1Char(' ') + match.captured(1).trimmed();
}

int dumpRank(const QStringList &dumpFlags)
{
    if (dumpFlags.isEmpty())
        return 1;
    int rank = 0;
    for (const QString &flag : dumpFlags) {
        const QString code = dumpFlag().match(flag).captured(1).toLower();
        int own = 3;
        if (code == QLatin1String("!"))
            own = 0;
        else if (code.startsWith(QLatin1Char('f')))
            own = 2;
        else if (code.startsWith(QLatin1Char('b')) || code.startsWith(QLatin1Char('o')))
            own = 4;
        rank = std::max(rank, own);
    }
    return rank;
}

Marks fromFileName(const QString &baseName)
{
    Marks marks;
    QString text = cleaned(baseName);
    // Underscores stand for spaces in many collections.
    text.replace(QLatin1Char('_'), QLatin1Char(' '));
    readMarkers(text, marks);
    // A bracketed tag that holds a marker goes whole: "(Disk 1 of 2)", "[Side A]".
    static const QRegularExpression bracketedMarker(
        QStringLiteral("[\\(\\[][^\\)\\]]*\\b(?:disk\\s*\\d{1,3}|side\\s*(?:[a-z]|\\d{1,2}))\\b[^\\)\\]]*[\\)\\]]"),
        caseless);
    text.remove(bracketedMarker);
    // A bare marker goes with the separator before it: " - Disk 3", ", Side B".
    static const QRegularExpression bareMarker(
        QStringLiteral("[\\s,;\\-–—]*\\b(?:disk\\s*\\d{1,3}(?:\\s*of\\s*\\d{1,3})?|side\\s*(?:[a-z]|\\d{1,2}))\\b"),
        caseless);
    text.remove(bareMarker);
    for (QRegularExpressionMatchIterator it = dumpFlag().globalMatch(text); it.hasNext();)
        marks.dumpFlags.append(it.next().captured(0));
    // The title is the name without its bracketed tags: year, maker, version.
    static const QRegularExpression tags(QStringLiteral("\\([^\\)]*\\)|\\[[^\\]]*\\]"));
    text.remove(tags);
    marks.title = withLeadingArticle(tidied(text));
    if (marks.title.isEmpty())
        marks.title = tidied(cleaned(baseName));
    return marks;
}

Marks fromMeta(const QString &title, const QString &side)
{
    Marks marks;
    marks.title = withLeadingArticle(tidied(cleaned(title)));
    marks.sideText = cleaned(side);
    readMarkers(marks.sideText, marks);
    return marks;
}

Marks fromDisk(const QString &baseName, const QString &metaTitle, const QString &metaSide)
{
    const Marks fromName = fromFileName(baseName);
    if (cleaned(metaTitle).isEmpty())
        return fromName;
    Marks marks = fromMeta(metaTitle, metaSide);
    if (marks.disk == 0 && marks.side == 0) {
        marks.disk = fromName.disk;
        marks.side = fromName.side;
    }
    marks.dumpFlags = fromName.dumpFlags;
    return marks;
}

QString diskName(const Marks &marks)
{
    QString suffix = marks.sideText;
    if (suffix.isEmpty()) {
        if (marks.disk > 0)
            suffix = QStringLiteral("Disk %1").arg(marks.disk);
        if (marks.side > 0) {
            const QString side =
                marks.side <= 26 ? QString(QChar(char16_t('A' + marks.side - 1))) : QString::number(marks.side);
            suffix += (suffix.isEmpty() ? QString() : QStringLiteral(", ")) + QStringLiteral("Side ") + side;
        }
    }
    const QString title = fitted(marks.title);
    if (suffix.isEmpty())
        return title;
    return title + QStringLiteral(" \u2014 ") + suffix;
}

} // namespace brindle::diskTitles
