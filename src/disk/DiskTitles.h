#pragma once

#include <QString>
#include <QStringList>

// Titles, disk numbers and sides from the names collections give disk
// images ("Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).2mg",
// "Game - Disk 2, Side B.woz") or from a WOZ image's META title and side,
// and the disk name made of them. The one home of these rules: the
// window's "Use Disk Titles" and --batch both use them.
namespace brindle::diskTitles {

struct Marks {
    QString title;         // without disk and side markers and without bracketed tags
    int disk = 0;          // 0 when the name gives none
    int side = 0;          // 1 for side A (or 1), 2 for B...; 0 when none
    QString sideText;      // the side as written in META, when it came from there
    QStringList dumpFlags; // "[a]", "[cr]", "[!]"...: which dump of the disk this is, as written
};

// Text from a META title or a file name as a person would type it: control
// and invisible format characters removed (NUL, ESC, zero-width space, byte
// order mark, direction marks, embeddings and isolates), every run of white
// space (line breaks too) one space, trimmed. Every title, disk name and
// file name of a collection goes through this once, as it is read.
QString cleaned(const QString &text);

// The most UTF-8 bytes of a player's name without its extension, so that the
// name fits a file system's 255-byte names as "<name>.app" or "<name>.zip"
// and also as the zip library's temporary "<name>.zip.XXXXXX" beside it.
constexpr qsizetype mostNameBytes = 255 - 4 - 7;

// `name` as it is when it takes at most `mostBytes` bytes of UTF-8; else cut
// at a character (grapheme) boundary, with an ellipsis, within them.
QString fitted(const QString &name, qsizetype mostBytes = mostNameBytes);

// "Bard's Tale II, The" is "The Bard's Tale II"; also ", A" and ", An".
QString withLeadingArticle(const QString &title);

// The one order of the dumps of a disk, best first: verified ([!]), then
// untagged, then fixed ([f]), then the other variants (alternate [a],
// hack [h], cracked [cr], trained [t]), and bad ([b]) and overdumps ([o])
// last. A dump with several flags ranks by its worst one.
int dumpRank(const QStringList &dumpFlags);

// From a file's base name (its name without the extension).
Marks fromFileName(const QString &baseName);

// From META: `title`, and `side` as written ("Disk 2", "Side B", "Disk 1, Side A").
Marks fromMeta(const QString &title, const QString &side);

// A disk's marks: from META when it carries a title (a META side, or else
// the file name, gives its place), else from its file name. The dump flags
// are always the file name's.
Marks fromDisk(const QString &baseName, const QString &metaTitle, const QString &metaSide);

// "Title — Disk 2", "Title — Disk 1, Side B", "Title — Side A", or the
// title alone when there is neither; META's own side text when it has one.
// A title too long for a player's name is shortened as that name is.
QString diskName(const Marks &marks);

} // namespace brindle::diskTitles
