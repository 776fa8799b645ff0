#include "app/cli/BlankDiskCommand.h"

#include "app/Console.h"
#include "app/cli/OptionTable.h"
#include "platform/Error.h"
#include "text/Text.h"

#include <QFileInfo>

#include <cstdio>

namespace brindle::blankDiskCommand {

namespace {

const QString blankDiskOption = commandLine::actionWord(commandLine::Action::blankDisk);

QString blankDiskUsage()
{
    return commandLine::optionTable::usageLine(commandLine::Action::blankDisk);
}

// Overload resolution picks the caseName for the element type, so one template lists both kinds
// and formats, in array order.
template <typename Case, size_t N>
QString namesOf(const std::array<Case, N> &cases)
{
    QStringList names;
    for (const Case c : cases)
        names.append(caseName(c));
    return names.join(QStringLiteral(", "));
}

// The file is written as the kind and format say, whatever it is named;
// a name that says otherwise would have it opened as the wrong kind of image.
void warnOfOtherExtension(BlankDiskImage image, BlankDiskFormat format, const QString &path)
{
    const QString extension = blankDiskImage::fileExtension(image, format);
    const QString named = QFileInfo(path).suffix().toLower();
    // ".dsk" says DOS order by custom, ".2img" is the long name of ".2mg".
    const bool sameKind = named == extension || (named == QLatin1String("dsk") && extension == QLatin1String("do"))
        || (named == QLatin1String("2img") && extension == QLatin1String("2mg"));
    if (sameKind)
        return;
    console::printLine(
        stderr,
        //: Builder: Formatted message. path: runtime text; keep its placeholder; extension: runtime text; keep its placeholder
        text::format(text::localized("Builder",
                                     "Warning: \"%1$@\" was written as a .%2$@ image, which its name does not say.",
                                     "warningWasWrittenAsImage"),
                     {path, extension}));
}

} // namespace

// These words are what users type, so changing one breaks existing scripts. A new enumerator needs
// its own case here: falling out of the switch is undefined behaviour.
QString caseName(BlankDiskImage image)
{
    switch (image) {
    case BlankDiskImage::floppy525: return QStringLiteral("floppy525");
    case BlankDiskImage::floppy35: return QStringLiteral("floppy35");
    case BlankDiskImage::smartportHardDisk5Mb: return QStringLiteral("smartportHardDisk5Mb");
    case BlankDiskImage::smartportHardDisk10Mb: return QStringLiteral("smartportHardDisk10Mb");
    case BlankDiskImage::smartportHardDisk20Mb: return QStringLiteral("smartportHardDisk20Mb");
    case BlankDiskImage::smartportHardDisk32Mb: return QStringLiteral("smartportHardDisk32Mb");
    }
    Q_UNREACHABLE();
}

QString caseName(BlankDiskFormat format)
{
    switch (format) {
    case BlankDiskFormat::proDOS: return QStringLiteral("proDOS");
    case BlankDiskFormat::dos33DataDisk: return QStringLiteral("dos33DataDisk");
    case BlankDiskFormat::unformatted: return QStringLiteral("unformatted");
    }
    Q_UNREACHABLE();
}

// Compares with the caseName of each listed kind, so a kind is accepted only if it is in allCases.
// The match is exact, including upper and lower case.
std::optional<BlankDiskImage> imageNamed(const QString &name)
{
    for (const BlankDiskImage image : blankDiskImage::allCases) {
        if (caseName(image) == name)
            return image;
    }
    return std::nullopt;
}

// Works as imageNamed does, over the formats.
std::optional<BlankDiskFormat> formatNamed(const QString &name)
{
    for (const BlankDiskFormat format : blankDiskFormat::allCases) {
        if (caseName(format) == name)
            return format;
    }
    return std::nullopt;
}

int run(const QStringList &arguments)
{
    // The three arguments after the first --blank-disk, whatever they are.
    const qsizetype at = arguments.indexOf(blankDiskOption, 1);
    if (at < 0 || at + 3 >= arguments.size()) {
        //: Builder: Formatted message. option: runtime text; keep its placeholder; usage: runtime text; keep its placeholder
        console::printLine(stderr,
                           text::format(text::localized("Builder", "The option %1$@ needs three values (usage: %2$@).",
                                                        "theOptionNeedsThreeValuesUsage"),
                                        {blankDiskOption, blankDiskUsage()}));
        return 1;
    }
    const std::optional<BlankDiskImage> image = imageNamed(arguments[at + 1]);
    if (!image) {
        console::printLine(
            stderr,
            //: Builder: Formatted message. option: runtime text; keep its placeholder; kinds: runtime text; keep its placeholder; value: runtime text; keep its placeholder
            text::format(text::localized("Builder", "The option %1$@ needs a disk kind (%2$@), not \"%3$@\".",
                                         "theOptionNeedsADiskKind"),
                         {blankDiskOption, namesOf(blankDiskImage::allCases), arguments[at + 1]}));
        return 1;
    }
    const std::optional<BlankDiskFormat> format = formatNamed(arguments[at + 2]);
    if (!format) {
        console::printLine(
            stderr,
            //: Builder: Formatted message. option: runtime text; keep its placeholder; formats: runtime text; keep its placeholder; value: runtime text; keep its placeholder
            text::format(text::localized("Builder", "The option %1$@ needs a format (%2$@), not \"%3$@\".",
                                         "theOptionNeedsAFormat"),
                         {blankDiskOption, namesOf(blankDiskFormat::allCases), arguments[at + 2]}));
        return 1;
    }
    const QString path = QFileInfo(arguments[at + 3]).absoluteFilePath();

    try {
        blankDiskImage::write(*image, path, *format);
    } catch (const Error &error) {
        console::printLine(stderr, error.description());
        return 1;
    }
    warnOfOtherExtension(*image, *format, path);
    console::printLine(stdout, path);
    return 0;
}

} // namespace brindle::blankDiskCommand
