/*
 * Measures text in terminal columns and shortens it to fit. Each code point counts 0, 1 or 2
 * columns, and displayWidth adds these up. fittedToWidth uses that sum both to decide whether to
 * cut and to find where, for a width its caller chooses.
 */
#include "app/cli/TerminalText.h"

#include <QList>
#include <QTextBoundaryFinder>

#include <sys/ioctl.h>
#include <unistd.h>

namespace brindle::terminalText {

namespace {

constexpr int usualColumns = 80;

// The blocks of East Asian wide and full-width characters and of the emoji
// that terminals draw two columns wide.
bool isWide(char32_t c)
{
    struct Range {
        char32_t first;
        char32_t last;
    };
    // Must stay sorted and free of overlaps, since the search below stops at the first range that
    // begins past the character: U+2320 passes 0x231B and ends at 0x2329, not wide.
    static constexpr Range wide[] = {
        {0x1100, 0x115F},   {0x231A, 0x231B},   {0x2329, 0x232A},   {0x23E9, 0x23EC},   {0x23F0, 0x23F0},
        {0x23F3, 0x23F3},   {0x25FD, 0x25FE},   {0x2614, 0x2615},   {0x2648, 0x2653},   {0x26AA, 0x26AB},
        {0x26BD, 0x26BE},   {0x26C4, 0x26C5},   {0x26CE, 0x26CE},   {0x26D4, 0x26D4},   {0x26EA, 0x26EA},
        {0x26F2, 0x26F5},   {0x26FA, 0x26FD},   {0x2705, 0x2705},   {0x270A, 0x270B},   {0x2728, 0x2728},
        {0x274C, 0x274C},   {0x2753, 0x2755},   {0x2757, 0x2757},   {0x2795, 0x2797},   {0x27B0, 0x27B0},
        {0x27BF, 0x27BF},   {0x2B1B, 0x2B1C},   {0x2B50, 0x2B50},   {0x2B55, 0x2B55},   {0x2E80, 0x303E},
        {0x3041, 0x33FF},   {0x3400, 0x4DBF},   {0x4E00, 0x9FFF},   {0xA000, 0xA4CF},   {0xA960, 0xA97F},
        {0xAC00, 0xD7A3},   {0xF900, 0xFAFF},   {0xFE10, 0xFE19},   {0xFE30, 0xFE6F},   {0xFF00, 0xFF60},
        {0xFFE0, 0xFFE6},   {0x1F004, 0x1F004}, {0x1F0CF, 0x1F0CF}, {0x1F18E, 0x1F18E}, {0x1F191, 0x1F19A},
        {0x1F200, 0x1F251}, {0x1F300, 0x1F64F}, {0x1F680, 0x1F6FF}, {0x1F900, 0x1F9FF}, {0x1FA70, 0x1FAFF},
        {0x20000, 0x2FFFD}, {0x30000, 0x3FFFD},
    };
    for (const Range &range : wide) {
        if (c < range.first)
            return false;
        if (c <= range.last)
            return true;
    }
    return false;
}

int widthOf(char32_t c)
{
    // Settled before the wide table, so U+302A, a combining mark inside 0x2E80 to 0x303E, counts 0
    // and not 2.
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_Enclosing:
    case QChar::Other_Control:
    case QChar::Other_Format: return 0;
    default: break;
    }
    if (c >= 0x1160 && c <= 0x11FF) // Hangul vowels and finals join the syllable before them
        return 0;
    return isWide(c) ? 2 : 1;
}

} // namespace

int columns(int fd)
{
    winsize size{};
    // The call can succeed and still report 0 columns, which also gets the usual width.
    if (::ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return usualColumns;
}

int displayWidth(QStringView text)
{
    int width = 0;
    // Converting to UCS-4 joins surrogate pairs, so U+1F600 counts once, as 2.
    for (const char32_t c : text.toUcs4())
        width += widthOf(c);
    return width;
}

QString fittedToWidth(const QString &text, int width)
{
    if (displayWidth(text) <= width)
        return text;
    const QString ellipsis(QChar(0x2026));
    const int room = width - displayWidth(ellipsis);
    // The ellipsis takes one column, so only a width below 1 ends here; at width 1 the ellipsis
    // stands alone.
    if (room < 0)
        return QString();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype cut = 0;
    int used = 0;
    // cut trails at the last boundary that fits: "abcdef" at width 4 leaves room for 3, d would
    // make 4, and the result is "abc…".
    for (qsizetype at = graphemes.toNextBoundary(); at > 0; at = graphemes.toNextBoundary()) {
        used += displayWidth(QStringView(text).mid(cut, at - cut));
        if (used > room)
            break;
        cut = at;
    }
    // Trimming keeps a blank from standing before the ellipsis: "ab cdef" at width 4 gives "ab…".
    return QStringView(text).left(cut).trimmed().toString() + ellipsis;
}

} // namespace brindle::terminalText
