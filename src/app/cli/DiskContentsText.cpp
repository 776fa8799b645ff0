#include "app/cli/DiskContentsText.h"

#include "app/cli/TerminalText.h"

#include "platform/Utf8.h"
#include "text/Text.h"

#include <QLocale>

#include <algorithm>

namespace brindle::diskContentsText {

namespace {

// A bound on what one line shows of a root folder, whatever the terminal's width.
constexpr qsizetype mostListedNames = 64;

struct Line {
    QString label;
    QString value;
};

// The labels of the view, declared once: each block shows some of them, and
// the values of every block start after the widest.
struct Label {
    const char *defaultText;
    const char *key;
};
namespace label {
//: Builder: A label of the --inspect view.
constexpr Label error = QT_TRANSLATE_NOOP3("Builder", "Error:", "inspectError");
//: Builder: A label of the --inspect view: the title of the disk's software.
constexpr Label title = QT_TRANSLATE_NOOP3("Builder", "Title:", "inspectTitle");
//: Builder: A label of the --inspect view: which disk or side of a set this one is.
constexpr Label side = QT_TRANSLATE_NOOP3("Builder", "Side:", "inspectSide");
//: Builder: A label of the --inspect view: the kind of disk and the slot it starts from.
constexpr Label kind = QT_TRANSLATE_NOOP3("Builder", "Kind:", "inspectKind");
//: Builder: A label of the --inspect view: the disk image's container format.
constexpr Label image = QT_TRANSLATE_NOOP3("Builder", "Image:", "inspectImage");
//: Builder: A label of the --inspect view: the comment of a 2IMG image.
constexpr Label comment = QT_TRANSLATE_NOOP3("Builder", "Comment:", "inspectComment");
//: Builder: A label of the --inspect view.
constexpr Label fileSystem = QT_TRANSLATE_NOOP3("Builder", "File system:", "inspectFileSystem");
//: Builder: A label of the --inspect view: the name of the disk's volume.
constexpr Label volume = QT_TRANSLATE_NOOP3("Builder", "Volume:", "inspectVolume");
//: Builder: A label of the --inspect view: the files in every folder of the disk.
constexpr Label files = QT_TRANSLATE_NOOP3("Builder", "Files:", "inspectFiles");
//: Builder: A label of the --inspect view: the names in the disk's top folder (a DOS 3.3 catalog too).
constexpr Label topFolder = QT_TRANSLATE_NOOP3("Builder", "Top folder:", "inspectTopFolder");
//: Builder: A label of the --inspect view.
constexpr Label freeSpace = QT_TRANSLATE_NOOP3("Builder", "Free space:", "inspectFreeSpace");
//: Builder: A label of the --inspect view: whether the disk starts the machine.
constexpr Label starts = QT_TRANSLATE_NOOP3("Builder", "Starts:", "inspectStarts");
//: Builder: A label of the --inspect view: why a disk does not start, or why that cannot be told.
constexpr Label whyNot = QT_TRANSLATE_NOOP3("Builder", "Why not:", "inspectWhyNot");
//: Builder: A label of the --inspect view: sectors that failed their checksum or were never found.
constexpr Label damagedSectors = QT_TRANSLATE_NOOP3("Builder", "Damaged sectors:", "inspectDamagedSectors");
//: Builder: A label of the --inspect view: why the contents were not read.
constexpr Label note = QT_TRANSLATE_NOOP3("Builder", "Note:", "inspectNote");
constexpr Label all[] = {error, title,     side,      kind,   image,  comment,        fileSystem, volume,
                         files, topFolder, freeSpace, starts, whyNot, damagedSectors, note};
} // namespace label

QString shown(Label label)
{
    return text::localized("Builder", label.defaultText, label.key);
}

// The width a text takes on a terminal, counted in code points: the labels
// are the program's own and the values of an Apple II disk are narrow.
qsizetype widthOf(const QString &text)
{
    qsizetype width = 0;
    for (const char32_t codePoint : text.toUcs4()) {
        const QChar::Category category = QChar::category(codePoint);
        if (category != QChar::Mark_NonSpacing && category != QChar::Mark_Enclosing)
            ++width;
    }
    return width;
}

QString kindText(DiskImageDevice kind)
{
    switch (kind) {
    case DiskImageDevice::fivePointTwoFiveInch:
        //: Builder: The kind of a disk in the --inspect view.
        return text::localized("Builder", "5.25-inch floppy", "inspectKindFloppy525");
    case DiskImageDevice::threePointFiveInch:
        //: Builder: The kind of a disk in the --inspect view.
        return text::localized("Builder", "3.5-inch floppy", "inspectKindFloppy35");
    case DiskImageDevice::smartPortHardDisk:
        //: Builder: The kind of a disk in the --inspect view.
        return text::localized("Builder", "hard disk", "inspectKindHardDisk");
    }
    return QString();
}

QString containerText(const DiskContents &contents)
{
    if (const auto &woz = contents.woz)
        return QStringLiteral("WOZ ")
            + (woz->infoVersion >= 3      ? QStringLiteral("2.1")
                   : woz->wozVersion == 2 ? QStringLiteral("2")
                                          : QStringLiteral("1"));
    if (contents.container == QLatin1String("2img"))
        return QStringLiteral("2IMG");
    if (contents.container == QLatin1String("nib"))
        return QStringLiteral("NIB");
    //: Builder: The container of a disk image in the --inspect view: sectors one after another, no header.
    return text::localized("Builder", "raw sectors", "inspectRawSectors");
}

QString fileSystemText(const DiskContents &contents)
{
    if (contents.fileSystem == QLatin1String("unknown"))
        //: Builder: The file system of a disk in the --inspect view, when none is recognised.
        return text::localized("Builder", "unknown", "inspectUnknownFileSystem");
    return contents.fileSystem;
}

QString metaText(const DiskContents &contents, const QStringList &keys)
{
    QStringList parts;
    for (const QString &key : keys) {
        const QString value = contents.metaValue(key).trimmed();
        if (!value.isEmpty())
            parts.append(value);
    }
    return parts.join(QStringLiteral(" — "));
}

QString freeSpaceText(const DiskContents &contents)
{
    if (contents.freeBlocks) {
        const QString free = sizeText(*contents.freeBlocks * 512);
        if (!contents.totalBlocks)
            return free;
        //: Builder: Free space in the --inspect view. free: a size; total: a size; keep the placeholders
        return text::format(text::localized("Builder", "%1$@ of %2$@", "inspectFreeOfTotal"),
                            {free, sizeText(*contents.totalBlocks * 512)});
    }
    if (contents.freeSectors)
        return sizeText(*contents.freeSectors * 256);
    return QString();
}

QString startsText(const DiskContents &contents)
{
    if (!contents.startable)
        //: Builder: Whether a disk starts, in the --inspect view, when it cannot be told.
        return text::localized("Builder", "not known", "inspectStartsNotKnown");
    if (*contents.startable)
        //: Builder: Whether a disk starts, in the --inspect view.
        return text::localized("Builder", "yes", "inspectStartsYes");
    //: Builder: Whether a disk starts, in the --inspect view.
    return text::localized("Builder", "no", "inspectStartsNo");
}

QString damageText(const DiskContents &contents)
{
    QStringList parts;
    if (contents.badSectors > 0)
        //: Builder: Damaged sectors in the --inspect view. count: numeric value
        parts.append(text::localized("Builder", "%n with a failed checksum", "inspectBadSectors", contents.badSectors));
    if (contents.missingSectors > 0)
        //: Builder: Damaged sectors in the --inspect view. count: numeric value
        parts.append(text::localized("Builder", "%n never found", "inspectMissingSectors", contents.missingSectors));
    return parts.join(QStringLiteral(", "));
}

QString andMore(qsizetype count)
{
    //: Builder: After the names the --inspect view lists of a folder. count: numeric value
    return text::localized("Builder", "… and %n more", "inspectAndMore", int(count));
}

// As many names of the root folder as fit `width`, in directory order, then
// how many more there are; the first is shown even where it does not fit.
QString namesText(const QStringList &names, qsizetype width)
{
    const QString separator = QStringLiteral(", ");
    QString shown;
    qsizetype used = 0;
    qsizetype count = 0;
    for (const QString &name : names) {
        const QString item = visibleControls(name);
        const qsizetype rest = names.size() - count - 1;
        // Room is kept for the words that say how many are left out.
        const qsizetype reserve = rest > 0 ? widthOf(andMore(rest)) + 1 : 0;
        const qsizetype needed = (count > 0 ? separator.size() : 0) + widthOf(item);
        if (count > 0 && (used + needed + reserve > width || count == mostListedNames))
            break;
        if (count > 0)
            shown += separator;
        shown += item;
        used += needed;
        ++count;
    }
    const qsizetype left = names.size() - count;
    if (left > 0)
        shown += QLatin1Char(' ') + andMore(left);
    return shown;
}

QString kindInSlotText(DiskImageDevice kind)
{
    //: Builder: The kind of a disk and the slot it starts from, in the --inspect view. kind: runtime text; slot: numeric value; keep the placeholders
    return text::format(text::localized("Builder", "%1$@ (slot %2$ld)", "inspectKindInSlot"),
                        {kindText(kind), qlonglong(diskImageDevice::startupSlot(kind))});
}

// The files in every folder the walk reached, as a number after its label.
QString fileCountText(const DiskContents &contents)
{
    return QLocale().toString(contents.fileCount ? qlonglong(*contents.fileCount) : qlonglong(contents.files.size()));
}

QList<Line> linesOf(const InspectedDisk &disk, qsizetype valueWidth)
{
    QList<Line> lines;
    const auto add = [&lines](Label label, const QString &value) {
        if (!value.isEmpty())
            lines.append({shown(label), value});
    };
    if (disk.failed()) {
        add(label::error, visibleControls(disk.error));
        return lines;
    }
    if (!disk.contents)
        return lines;
    const DiskContents &contents = *disk.contents;
    add(label::title, visibleControls(metaText(contents, {QStringLiteral("title")})));
    add(label::side, visibleControls(metaText(contents, {QStringLiteral("side"), QStringLiteral("side_name")})));
    if (disk.kind)
        add(label::kind, kindInSlotText(*disk.kind));
    add(label::image, containerText(contents));
    if (contents.twoImg)
        add(label::comment, visibleControls(contents.twoImg->comment.trimmed()));
    add(label::fileSystem, fileSystemText(contents));
    add(label::volume, visibleControls(contents.volumeName));
    if (contents.fileSystem != QLatin1String("unknown")) {
        add(label::files, fileCountText(contents));
        add(label::topFolder, namesText(contents.files, valueWidth));
    }
    add(label::freeSpace, freeSpaceText(contents));
    add(label::starts, startsText(contents));
    if (contents.startable != true)
        add(label::whyNot, visibleControls(contents.startableReason));
    add(label::damagedSectors, damageText(contents));
    if (contents.contentsNote != contents.startableReason)
        add(label::note, visibleControls(contents.contentsNote));
    return lines;
}

// The column the values start in: after the widest label any disk shows.
qsizetype valueColumn()
{
    qsizetype widest = 0;
    for (const Label &label : label::all)
        widest = std::max(widest, widthOf(shown(label)));
    return 2 + widest + 2;
}

} // namespace

QString sizeText(qint64 bytes)
{
    constexpr qint64 kilobyte = 1024;
    constexpr qint64 megabyte = 1024 * kilobyte;
    const bool inMegabytes = bytes >= megabyte;
    const qint64 unit = inMegabytes ? megabyte : kilobyte;
    // Rounded to a tenth of the unit, shown whole when the tenth is 0.
    const qint64 tenths = (bytes * 10 + unit / 2) / unit;
    const QLocale locale;
    const QString number =
        tenths % 10 == 0 ? locale.toString(tenths / 10) : locale.toString(double(tenths) / 10.0, 'f', 1);
    if (inMegabytes)
        //: Builder: A size in the --inspect view. size: a number; keep the placeholder
        return text::format(text::localized("Builder", "%1$@ MB", "inspectMegabytes"), {number});
    //: Builder: A size in the --inspect view. size: a number; keep the placeholder
    return text::format(text::localized("Builder", "%1$@ KB", "inspectKilobytes"), {number});
}

QStringList blocks(const QList<InspectedDisk> &disks, int columns)
{
    const qsizetype column = valueColumn();
    const qsizetype valueWidth = std::max<qsizetype>(columns - column, 0);
    QStringList out;
    for (const InspectedDisk &disk : disks) {
        if (!out.isEmpty())
            out.append(QString());
        out.append(visibleControls(disk.path));
        for (const Line &line : linesOf(disk, valueWidth)) {
            const QString label = QStringLiteral("  ") + line.label;
            out.append(label + QString(column - widthOf(label), QLatin1Char(' ')) + line.value);
        }
    }
    return out;
}

} // namespace brindle::diskContentsText
