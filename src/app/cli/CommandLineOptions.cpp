#include "app/cli/CommandLineOptions.h"

#include "model/PlayerDefaults.h"
#include "model/PlayerManifest.h"
#include "text/Text.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace brindle::commandLine {

namespace {

enum ActionBit : unsigned {
    exportBit = 1u << 0,
    updateBit = 1u << 1,
    infoBit = 1u << 2,
    packBit = 1u << 3,
    blankDiskBit = 1u << 4,
    helpBit = 1u << 5,
    versionBit = 1u << 6,
    inspectBit = 1u << 7,
    batchBit = 1u << 8,
};
constexpr unsigned settingsForms = exportBit | updateBit;
// The settings that mean the same for every player of a batch.
constexpr unsigned sharedSettingsForms = settingsForms | batchBit;

struct OptionWord {
    const char *word;
    int values;     // arguments taken after the word
    unsigned forms; // the actions it belongs to
};

// Every option word. The action words come first, in the order conflicts are named.
constexpr OptionWord optionWords[] = {
    {"--export", 1, exportBit},
    {"--update", 1, updateBit},
    {"--info", 1, infoBit},
    {"--pack", 2, packBit},
    {"--blank-disk", 3, blankDiskBit},
    {"--inspect", 0, inspectBit},
    {"--batch", 1, batchBit},
    {"--help", 0, helpBit},
    {"-h", 0, helpBit},
    {"--version", 0, versionBit},
    {"--template", 1, exportBit | batchBit},
    {"--output", 1, exportBit},
    {"--output-dir", 1, batchBit},
    {"--jobs", 1, batchBit},
    {"--zip", 0, batchBit},
    {"--dry-run", 0, batchBit},
    {"--replace", 0, batchBit},
    {"--report", 1, batchBit},
    {"--disk", 1, settingsForms},
    {"--disk-name", 1, settingsForms},
    {"--drives", 1, sharedSettingsForms},
    {"--mount", 1, settingsForms},
    {"--speed", 1, sharedSettingsForms},
    {"--memory", 1, sharedSettingsForms},
    {"--full-screen", 0, sharedSettingsForms},
    {"--windowed", 0, sharedSettingsForms},
    {"--icon", 1, sharedSettingsForms},
    {"--name", 1, settingsForms},
    {"--boot-slot", 1, sharedSettingsForms},
    {"--snapshot", 1, settingsForms},
    {"--no-snapshot", 0, updateBit},
};

struct ActionEntry {
    Action action;
    const char *word;
    unsigned bit;
};
constexpr ActionEntry actionEntries[] = {
    {Action::exportPlayer, "--export", exportBit},
    {Action::update, "--update", updateBit},
    {Action::info, "--info", infoBit},
    {Action::pack, "--pack", packBit},
    {Action::blankDisk, "--blank-disk", blankDiskBit},
    {Action::inspect, "--inspect", inspectBit},
    {Action::batch, "--batch", batchBit},
    {Action::help, "--help", helpBit},
    {Action::help, "-h", helpBit},
    {Action::version, "--version", versionBit},
};

const OptionWord *optionWord(const QString &argument)
{
    for (const OptionWord &option : optionWords) {
        if (argument == QLatin1String(option.word))
            return &option;
    }
    return nullptr;
}

unsigned bitOf(Action action)
{
    for (const ActionEntry &entry : actionEntries) {
        if (entry.action == action)
            return entry.bit;
    }
    return 0;
}

bool isDigits(QStringView text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// Digits only, within [minimum, maximum].
std::optional<qint64> boundedNumber(QStringView text, qint64 minimum, qint64 maximum)
{
    if (!isDigits(text) || text.size() > 18)
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value < minimum || value > maximum)
        return std::nullopt;
    return value;
}

UsageError optionsConflict(const QString &first, const QString &second)
{
    //: Builder: Formatted message. first: runtime text; keep its placeholder; second: runtime text; keep its placeholder
    return UsageError(text::format(
        text::localized("Builder", "The options %1$@ and %2$@ cannot be used together.", "theOptionsAndCannotBeUsed"),
        {first, second}));
}

UsageError valueMissing(const QString &option)
{
    //: Builder: Formatted message. option: runtime text; keep its placeholder
    return UsageError(
        text::format(text::localized("Builder", "The option %1$@ needs a value.", "theOptionNeedsAValue"), {option}));
}

UsageError optionDoesNotApply(const QString &option, const QString &action)
{
    //: Builder: Formatted message. option: runtime text; keep its placeholder; action: runtime text; keep its placeholder
    return UsageError(
        text::format(text::localized("Builder", "The option %1$@ does not apply to %2$@.", "theOptionDoesNotApplyTo"),
                     {option, action}));
}

[[noreturn]] void malformed(const QString &option, const QString &value, const QString &expected)
{
    //: Builder: Formatted message. option: runtime text; keep its placeholder; expected: runtime text; keep its placeholder; value: runtime text; keep its placeholder
    throw UsageError(
        text::format(text::localized("Builder", "The option %1$@ needs %2$@, not \"%3$@\".", "theOptionNeeds"),
                     {option, expected, value}));
}

template <typename Parser>
auto parsedOption(const QStringList &arguments, const QString &option, Parser parse, const QString &expected)
    -> decltype(parse(QString()))
{
    const std::optional<QString> text = optionValue(arguments, option);
    if (!text)
        return std::nullopt;
    auto value = parse(*text);
    if (!value)
        malformed(option, *text, expected);
    return value;
}

// An expansion RAM size the window does not offer: the window's own message,
// then the sizes the option takes.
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
    QStringList sizes;
    for (qint64 choice : PlayerManifest::expansionMemoryChoices())
        sizes.append(QString::number(choice));
    const QString last = sizes.takeLast();
    //: Builder: Formatted message. option: runtime text; keep its placeholder; sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder
    throw UsageError(message + QLatin1Char('\n')
                     + text::format(text::localized("Builder", "The option %1$@ takes a size in KB: %2$@ or %3$@.",
                                                    "theOptionTakesASizeIn"),
                                    {QStringLiteral("--memory"), sizes.join(QStringLiteral(", ")), last}));
}

} // namespace

QString actionWord(Action action)
{
    for (const ActionEntry &entry : actionEntries) {
        if (entry.action == action)
            return QLatin1String(entry.word);
    }
    return QString();
}

QString exportUsage()
{
    //: Builder: User-visible label, instruction, or error message.
    return text::localized("Builder",
                           "brindle --export DISK --template TEMPLATE.app --output NAME.app|NAME.zip [SETTINGS]",
                           "usageExport");
}

QString batchUsage()
{
    //: Builder: User-visible label, instruction, or error message.
    return text::localized("Builder",
                           "brindle --batch FOLDER --template TEMPLATE.app --output-dir OUT [SETTINGS] [--jobs N] "
                           "[--zip] [--dry-run] [--replace] [--report FILE.json]",
                           "usageBatch");
}

QString requiredValue(const QStringList &arguments, const QString &option, const QString &usage)
{
    if (auto value = optionValue(arguments, option))
        return *value;
    //: Builder: Formatted message. option: runtime text; keep its placeholder; usage: runtime text; keep its placeholder
    throw UsageError(text::format(text::localized("Builder", "Missing option %1$@ (usage: %2$@; see brindle --help)",
                                                  "missingOptionUsageSeeBrindleHelp"),
                                  {option, usage}));
}

QString absolutePath(const QString &path, const QString &option)
{
    // An empty path would stand for the current folder, or put work at "/".
    if (path.isEmpty())
        //: Builder: Formatted message. option: runtime text; keep its placeholder
        throw UsageError(text::format(
            text::localized("Builder", "The option %1$@ needs a path, not an empty text.", "theOptionNeedsAPathNot"),
            {option}));
    return QFileInfo(path).absoluteFilePath();
}

Action requestedAction(const QStringList &arguments)
{
    const QStringList words = arguments.mid(1);
    if (words.contains(QLatin1String("--export")))
        return Action::exportPlayer;
    std::optional<ActionEntry> found;
    for (const ActionEntry &entry : actionEntries) {
        if (!words.contains(QLatin1String(entry.word)))
            continue;
        if (found && found->action == entry.action)
            continue; // -h beside --help
        if (found)
            throw optionsConflict(QLatin1String(found->word), QLatin1String(entry.word));
        found = entry;
    }
    return found ? found->action : Action::window;
}

std::optional<QString> optionValue(const QStringList &arguments, const QString &option)
{
    const qsizetype at = arguments.indexOf(option, 1);
    if (at < 0)
        return std::nullopt;
    if (at + 1 >= arguments.size())
        throw valueMissing(option);
    return arguments[at + 1];
}

QStringList optionValues(const QStringList &arguments, const QString &option)
{
    QStringList values;
    for (qsizetype at = arguments.indexOf(option, 1); at >= 0; at = arguments.indexOf(option, at + 1)) {
        if (at + 1 >= arguments.size())
            throw valueMissing(option);
        values.append(arguments[at + 1]);
    }
    return values;
}

QStringList optionValues(const QStringList &arguments, const QString &option, int count)
{
    const qsizetype at = arguments.indexOf(option, 1);
    if (at < 0)
        return {};
    if (at + count >= arguments.size())
        //: Builder: Formatted message. option: runtime text; keep its placeholder; count: numeric value
        throw UsageError(
            text::format(text::localized("Builder", "The option %1$@ needs %2$ld values.", "theOptionNeedsValues"),
                         {option, qlonglong(count)}));
    return arguments.mid(at + 1, count);
}

bool hasFlag(const QStringList &arguments, const QString &option)
{
    return arguments.indexOf(option, 1) >= 0;
}

std::optional<qint64> parseSignedDecimal(const QString &text)
{
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    if (i >= text.size())
        return std::nullopt;
    // Accumulate negatively so that the minimum value fits.
    qint64 value = 0;
    constexpr qint64 minimum = std::numeric_limits<qint64>::min();
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < '0' || c > '9')
            return std::nullopt;
        const int digit = c - '0';
        if (value < (minimum + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        if (value == minimum)
            return std::nullopt;
        value = -value;
    }
    return value;
}

std::optional<DriveCounts> parseDriveCounts(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 3)
        return std::nullopt;
    // The most drives of each kind the window's pop-ups offer.
    DriveCounts counts{};
    for (int k = 0; k < 3; ++k) {
        const std::optional<qint64> count = boundedNumber(parts[k], 0, playerDefaults::mostDrives[size_t(k)]);
        if (!count)
            return std::nullopt;
        counts[size_t(k)] = int(*count);
    }
    return counts;
}

std::optional<DiskMount> parseMount(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 3)
        return std::nullopt;
    constexpr qint64 large = std::numeric_limits<qint32>::max();
    const std::optional<qint64> disk = boundedNumber(parts[0], 1, large);
    const std::optional<qint64> slot = boundedNumber(parts[1], 0, large);
    const std::optional<qint64> drive = boundedNumber(parts[2], 1, large);
    if (!disk || !slot || !drive)
        return std::nullopt;
    // People count disks and drives from 1; the manifest from 0.
    return DiskMount{*disk - 1, DriveAddress{*slot, *drive - 1}};
}

std::optional<EmulationSpeed> parseSpeed(const QString &text)
{
    if (text == QLatin1String("1"))
        return EmulationSpeed::oneMHz;
    if (text == QLatin1String("2.8"))
        return EmulationSpeed::twoPointEightMHz;
    if (text == QLatin1String("8"))
        return EmulationSpeed::eightMHz;
    if (text == QLatin1String("unlimited"))
        return EmulationSpeed::unlimited;
    return std::nullopt;
}

std::optional<qint64> parseMemory(const QString &text)
{
    return boundedNumber(text, 0, std::numeric_limits<qint32>::max());
}

void requireOnlyOptionsOf(const QStringList &arguments, Action action)
{
    const unsigned bit = bitOf(action);
    const QString ownWord = actionWord(action);
    if (action == Action::exportPlayer) {
        // An export keeps ignoring arguments it does not know; it refuses only
        // settings that contradict what it does.
        if (hasFlag(arguments, QStringLiteral("--no-snapshot")))
            throw optionDoesNotApply(QStringLiteral("--no-snapshot"), QStringLiteral("--export"));
        return;
    }
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        const OptionWord *option = optionWord(argument);
        if (!option) {
            if (argument.startsWith(QLatin1String("--")))
                //: Builder: Formatted message. option: runtime text; keep its placeholder
                throw UsageError(text::format(text::localized("Builder", "Unknown option %1$@ (see brindle --help).",
                                                              "unknownOptionSeeBrindleHelp"),
                                              {argument}));
            //: Builder: Formatted message. argument: runtime text; keep its placeholder; action: runtime text; keep its placeholder
            throw UsageError(
                text::format(text::localized("Builder", "The argument \"%1$@\" is not the value of an option of %2$@.",
                                             "theArgumentIsNotTheValue"),
                             {argument, ownWord}));
        }
        if (!(option->forms & bit))
            throw optionDoesNotApply(argument, ownWord);
        i += option->values;
    }
}

Settings readSettings(const QStringList &arguments, Action action)
{
    requireOnlyOptionsOf(arguments, action);
    Settings settings;
    for (const QString &disk : optionValues(arguments, QStringLiteral("--disk")))
        settings.addedDisks.append(absolutePath(disk, QStringLiteral("--disk")));
    // Names are trimmed as the window trims its name fields.
    for (const QString &name : optionValues(arguments, QStringLiteral("--disk-name")))
        settings.diskNames.append(name.trimmed());
    settings.driveCounts =
        parsedOption(arguments, QStringLiteral("--drives"), parseDriveCounts,
                     //: Builder: User-visible label, instruction, or error message.
                     text::localized("Builder", "three drive counts A,B,C (0-2, 0-2, 0-16)", "threeDriveCountsABC02"));
    const QStringList mountTexts = optionValues(arguments, QStringLiteral("--mount"));
    if (!mountTexts.isEmpty()) {
        QList<DiskMount> mounts;
        for (const QString &text : mountTexts) {
            const std::optional<DiskMount> mount = parseMount(text);
            if (!mount)
                malformed(
                    QStringLiteral("--mount"), text,
                    //: Builder: User-visible label, instruction, or error message.
                    text::localized("Builder", "DISK:SLOT:DRIVE, disk and drive from 1", "diskSlotDriveDiskAndDrive"));
            mounts.append(*mount);
        }
        // Mounts are listed in disk order, as the window collects them.
        std::stable_sort(mounts.begin(), mounts.end(),
                         [](const DiskMount &a, const DiskMount &b) { return a.diskIndex < b.diskIndex; });
        settings.mounts = mounts;
    }
    settings.speed = parsedOption(arguments, QStringLiteral("--speed"), parseSpeed,
                                  //: Builder: User-visible label, instruction, or error message.
                                  text::localized("Builder", "1, 2.8, 8 or unlimited", "speedChoices"));
    settings.expansionMemoryKB = parsedOption(arguments, QStringLiteral("--memory"), parseMemory,
                                              //: Builder: User-visible label, instruction, or error message.
                                              text::localized("Builder", "a size in KB", "aSizeInKb"));
    if (settings.expansionMemoryKB && !PlayerManifest::expansionMemoryChoices().contains(*settings.expansionMemoryKB))
        unsupportedMemory(*settings.expansionMemoryKB);

    const bool fullScreen = hasFlag(arguments, QStringLiteral("--full-screen"));
    const bool windowed = hasFlag(arguments, QStringLiteral("--windowed"));
    if (fullScreen && windowed)
        throw optionsConflict(QStringLiteral("--full-screen"), QStringLiteral("--windowed"));
    if (fullScreen || windowed)
        settings.startInFullScreen = fullScreen;

    if (const std::optional<QString> icon = optionValue(arguments, QStringLiteral("--icon")))
        settings.icon = absolutePath(*icon, QStringLiteral("--icon"));
    settings.name = optionValue(arguments, QStringLiteral("--name"));
    settings.bootSlot = parsedOption(arguments, QStringLiteral("--boot-slot"), parseSignedDecimal,
                                     //: Builder: User-visible label, instruction, or error message.
                                     text::localized("Builder", "a decimal slot number", "aDecimalSlotNumber"));
    if (const std::optional<QString> snapshot = optionValue(arguments, QStringLiteral("--snapshot")))
        settings.snapshot = absolutePath(*snapshot, QStringLiteral("--snapshot"));
    settings.removeSnapshot = hasFlag(arguments, QStringLiteral("--no-snapshot"));
    if (settings.snapshot && settings.removeSnapshot)
        throw optionsConflict(QStringLiteral("--snapshot"), QStringLiteral("--no-snapshot"));
    return settings;
}

} // namespace brindle::commandLine
