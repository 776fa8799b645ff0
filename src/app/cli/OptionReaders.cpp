#include "app/cli/OptionReaders.h"

#include "app/cli/OptionTable.h"
#include "model/PlayerDefaults.h"
#include "model/PlayerManifest.h"
#include "text/Text.h"

#include <algorithm>
#include <limits>

namespace brindle::commandLine::optionReaders {

using optionTable::commaListAndLast;
using optionTable::word;
using optionTable::Word;

namespace {

template <typename Parser>
auto parsedOption(const QStringList &arguments, Word id, Parser parse, const QString &expected)
    -> decltype(parse(QString()))
{
    const std::optional<QString> text = optionValue(arguments, word(id));
    if (!text)
        return std::nullopt;
    auto value = parse(*text);
    if (!value)
        refuseMalformed(word(id), *text, expected);
    return value;
}

[[noreturn]] void unsupportedMemory(qint64 kilobytes)
{
    PlayerManifest trial;
    trial.expansionMemoryKB = kilobytes;
    QString message;
    try {
        trial.validate(); // its first rule is the supported size
    } catch (const Error &error) {
        message = error.description();
    }
    const QStringList sizes = memoryChoices();
    //: Builder: Formatted message. option: runtime text; keep its placeholder; sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder
    throw UsageError(message + QLatin1Char('\n')
                     + text::format(text::localized("Builder", "The option %1$@ takes a size in KB: %2$@ or %3$@.",
                                                    "theOptionTakesASizeIn"),
                                    {word(Word::memory), sizes[0], sizes[1]}));
}

} // namespace

QStringList memoryChoices()
{
    QStringList sizes;
    for (qint64 choice : PlayerManifest::expansionMemoryChoices())
        sizes.append(QString::number(choice));
    return commaListAndLast(sizes);
}

QStringList speedChoices()
{
    QStringList words;
    for (EmulationSpeed speed : emulationSpeed::allCases())
        words.append(speedWord(speed));
    return commaListAndLast(words);
}

// The most drives of each kind, in slot order.
QStringList driveMaxima()
{
    QStringList most;
    for (int count : playerDefaults::mostDrives)
        most.append(QString::number(count));
    return most;
}

QStringList startupSlots()
{
    QStringList numbers;
    for (qint64 slot = 0; slot <= 7; ++slot) {
        if (playerDefaults::isStartupSlot(slot))
            numbers.append(QString::number(slot));
    }
    return commaListAndLast(numbers);
}

// An expansion RAM size the window does not offer: the window's own message,
// then the sizes the option takes.
void readDisks(const QStringList &arguments, Settings &settings)
{
    for (const QString &path : optionValues(arguments, word(Word::disk)))
        settings.addedDisks.append(absolutePath(path, word(Word::disk)));
}

void readDiskNames(const QStringList &arguments, Settings &settings)
{
    // Names are trimmed as the window trims its name fields.
    for (const QString &name : optionValues(arguments, word(Word::diskName)))
        settings.diskNames.append(name.trimmed());
}

void readDrives(const QStringList &arguments, Settings &settings)
{
    settings.driveCounts =
        parsedOption(arguments, Word::drives, parseDriveCounts,
                     //: Builder: Formatted message. Each placeholder is the most drives of slot 6, 5 and 7; keep them
                     text::format(text::localized("Builder", "three drive counts A,B,C (0-%1$@, 0-%2$@, 0-%3$@)",
                                                  "threeDriveCountsABC02"),
                                  {driveMaxima()[0], driveMaxima()[1], driveMaxima()[2]}));
}

void readMounts(const QStringList &arguments, Settings &settings)
{
    const QStringList texts = optionValues(arguments, word(Word::mount));
    if (texts.isEmpty())
        return;
    QList<DiskMount> mounts;
    for (const QString &text : texts) {
        const std::optional<DiskMount> mount = parseMount(text);
        if (!mount)
            refuseMalformed(
                word(Word::mount), text,
                //: Builder: User-visible label, instruction, or error message.
                text::localized("Builder", "DISK:SLOT:DRIVE, disk and drive from 1", "diskSlotDriveDiskAndDrive"));
        mounts.append(*mount);
    }
    // Mounts are listed in disk order, as the window collects them.
    std::stable_sort(mounts.begin(), mounts.end(),
                     [](const DiskMount &a, const DiskMount &b) { return a.diskIndex < b.diskIndex; });
    settings.mounts = mounts;
}

void readSpeed(const QStringList &arguments, Settings &settings)
{
    const QStringList speeds = speedChoices();
    settings.speed = parsedOption(
        arguments, Word::speed, parseSpeed,
        //: Builder: Formatted message. sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder
        text::format(text::localized("Builder", "%1$@ or %2$@", "memoryChoices"), {speeds[0], speeds[1]}));
}

void readMemory(const QStringList &arguments, Settings &settings)
{
    settings.expansionMemoryKB = parsedOption(arguments, Word::memory, parseMemory,
                                              //: Builder: User-visible label, instruction, or error message.
                                              text::localized("Builder", "a size in KB", "aSizeInKb"));
    if (settings.expansionMemoryKB && !PlayerManifest::expansionMemoryChoices().contains(*settings.expansionMemoryKB))
        unsupportedMemory(*settings.expansionMemoryKB);
}

void readFullScreen(const QStringList &arguments, Settings &settings)
{
    if (hasFlag(arguments, word(Word::fullScreen)))
        settings.startInFullScreen = true;
}

// Read after --full-screen, which alone sets the choice before it.
void readWindowed(const QStringList &arguments, Settings &settings)
{
    if (!hasFlag(arguments, word(Word::windowed)))
        return;
    if (settings.startInFullScreen)
        throw optionsConflict(word(Word::fullScreen), word(Word::windowed));
    settings.startInFullScreen = false;
}

void readIcon(const QStringList &arguments, Settings &settings)
{
    if (const std::optional<QString> icon = optionValue(arguments, word(Word::icon)))
        settings.icon = absolutePath(*icon, word(Word::icon));
}

void readName(const QStringList &arguments, Settings &settings)
{
    settings.name = optionValue(arguments, word(Word::name));
}

void readBootSlot(const QStringList &arguments, Settings &settings)
{
    settings.startupSlot = parsedOption(arguments, Word::bootSlot, parseSignedDecimal,
                                        //: Builder: User-visible label, instruction, or error message.
                                        text::localized("Builder", "a decimal slot number", "aDecimalSlotNumber"));
}

void readSnapshot(const QStringList &arguments, Settings &settings)
{
    if (const std::optional<QString> snapshot = optionValue(arguments, word(Word::snapshot)))
        settings.snapshot = absolutePath(*snapshot, word(Word::snapshot));
}

// Read after --snapshot.
void readNoSnapshot(const QStringList &arguments, Settings &settings)
{
    settings.removeSnapshot = hasFlag(arguments, word(Word::noSnapshot));
    if (settings.snapshot && settings.removeSnapshot)
        throw optionsConflict(word(Word::snapshot), word(Word::noSnapshot));
}

} // namespace brindle::commandLine::optionReaders
