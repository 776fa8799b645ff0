#include "app/cli/CommandLineOptions.h"

#include "app/cli/OptionTable.h"
#include "model/PlayerDefaults.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <limits>

namespace brindle::commandLine {

namespace {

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

// Edits (a letter added, dropped or changed) that turn one word into the other.
qsizetype editDistance(QStringView from, QStringView to)
{
    QList<qsizetype> row(to.size() + 1);
    for (qsizetype j = 0; j <= to.size(); ++j)
        row[j] = j;
    for (qsizetype i = 1; i <= from.size(); ++i) {
        qsizetype diagonal = row[0];
        row[0] = i;
        for (qsizetype j = 1; j <= to.size(); ++j) {
            const qsizetype above = row[j];
            row[j] = std::min({above + 1, row[j - 1] + 1, diagonal + (from[i - 1] == to[j - 1] ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[to.size()];
}

// The option word of `form` that `argument` is most likely a slip of; empty
// when none is close.
QString nearestWord(QStringView argument, unsigned form)
{
    // Two edits cover swapped letters; a word needs more letters than edits,
    // or any short argument would be a slip of -h.
    constexpr qsizetype mostEdits = 2;
    QString nearest;
    qsizetype nearestEdits = mostEdits + 1;
    for (const optionTable::Option &option : optionTable::options()) {
        if (!(option.forms & form))
            continue;
        const QLatin1String word(option.word);
        const qsizetype letters = word.size() - (word.startsWith(QLatin1String("--")) ? 2 : 1);
        const qsizetype edits = editDistance(argument, QString(word));
        if (edits < nearestEdits && edits < letters) {
            nearest = word;
            nearestEdits = edits;
        }
    }
    return nearest;
}

UsageError unknownOption(const QString &argument, unsigned form)
{
    const qsizetype equals = argument.indexOf(QLatin1Char('='));
    const QString beforeEquals = equals > 0 ? argument.left(equals) : argument;
    const optionTable::Option *joined = equals > 0 ? optionTable::find(beforeEquals) : nullptr;
    if (joined && joined->values > 0)
        //: Builder: Formatted message. option: runtime text, an option word; keep its placeholder; argument: runtime text, the option word joined to a value by "="; keep its placeholder
        return UsageError(text::format(text::localized("Builder",
                                                       "The option %1$@ takes its value as the next argument, not "
                                                       "after \"=\" as in %2$@.",
                                                       "theOptionTakesItsValueAsTheNext"),
                                       {beforeEquals, argument}));
    const QString nearest = nearestWord(beforeEquals, form);
    if (nearest.isEmpty())
        //: Builder: Formatted message. option: runtime text; keep its placeholder
        return UsageError(text::format(
            text::localized("Builder", "Unknown option %1$@ (see brindle --help).", "unknownOptionSeeBrindleHelp"),
            {argument}));
    //: Builder: Formatted message. option: runtime text, the unknown argument; keep its placeholder; nearest: runtime text, the option word it is closest to; keep its placeholder
    return UsageError(
        text::format(text::localized("Builder", "Unknown option %1$@. Did you mean %2$@?", "unknownOptionDidYouMean"),
                     {argument, nearest}));
}

} // namespace

UsageError optionsConflict(const QString &first, const QString &second)
{
    //: Builder: Formatted message. first: runtime text; keep its placeholder; second: runtime text; keep its placeholder
    return UsageError(text::format(
        text::localized("Builder", "The options %1$@ and %2$@ cannot be used together.", "theOptionsAndCannotBeUsed"),
        {first, second}));
}

void refuseMalformed(const QString &option, const QString &value, const QString &expected)
{
    //: Builder: Formatted message. option: runtime text; keep its placeholder; expected: runtime text; keep its placeholder; value: runtime text; keep its placeholder
    throw UsageError(
        text::format(text::localized("Builder", "The option %1$@ needs %2$@, not \"%3$@\".", "theOptionNeeds"),
                     {option, expected, value}));
}

QString endOfOptions()
{
    return QStringLiteral("--");
}

QString actionWord(Action action)
{
    for (const optionTable::Option &option : optionTable::options()) {
        if (option.action == action && action != Action::window)
            return QLatin1String(option.word);
    }
    return QString();
}

QString exportUsage()
{
    return optionTable::usageLine(Action::exportPlayer);
}

QString batchUsage()
{
    return optionTable::usageLine(Action::batch);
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

QString outputPath(const QString &path, const QString &option)
{
    absolutePath(path, option);
    return path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
}

Action requestedAction(const QStringList &arguments)
{
    const QStringList words = arguments.mid(1);
    if (words.contains(actionWord(Action::exportPlayer)))
        return Action::exportPlayer;
    const optionTable::Option *found = nullptr;
    for (const optionTable::Option &option : optionTable::options()) {
        if (option.action == Action::window || !words.contains(QLatin1String(option.word)))
            continue;
        if (found && found->action == option.action)
            continue; // -h beside --help
        if (found)
            throw optionsConflict(QLatin1String(found->word), QLatin1String(option.word));
        found = &option;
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

QString speedWord(EmulationSpeed speed)
{
    switch (speed) {
    case EmulationSpeed::oneMHz: return QStringLiteral("1");
    case EmulationSpeed::twoPointEightMHz: return QStringLiteral("2.8");
    case EmulationSpeed::eightMHz: return QStringLiteral("8");
    case EmulationSpeed::unlimited: return QStringLiteral("unlimited");
    }
    return QString();
}

std::optional<EmulationSpeed> parseSpeed(const QString &text)
{
    for (EmulationSpeed speed : emulationSpeed::allCases()) {
        if (text == speedWord(speed))
            return speed;
    }
    return std::nullopt;
}

std::optional<qint64> parseMemory(const QString &text)
{
    return boundedNumber(text, 0, std::numeric_limits<qint32>::max());
}

void requireOnlyOptionsOf(const QStringList &arguments, Action action)
{
    const unsigned form = optionTable::formOf(action);
    const QString ownWord = actionWord(action);
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (action == Action::inspect && argument == endOfOptions())
            return; // what follows are disks, whatever they look like
        const optionTable::Option *option = optionTable::find(argument);
        if (!option) {
            if (argument.startsWith(QLatin1Char('-')))
                throw unknownOption(argument, form);
            // An export passes over other words; --inspect takes them as its disks.
            if (action == Action::exportPlayer || action == Action::inspect)
                continue;
            //: Builder: Formatted message. argument: runtime text; keep its placeholder; action: runtime text; keep its placeholder
            throw UsageError(
                text::format(text::localized("Builder", "The argument \"%1$@\" is not the value of an option of %2$@.",
                                             "theArgumentIsNotTheValue"),
                             {argument, ownWord}));
        }
        // --export wins over every other action word and passes over it with its values.
        const bool passedOver = action == Action::exportPlayer && option->action != Action::window;
        if (!(option->forms & form) && !passedOver)
            throw optionDoesNotApply(argument, ownWord);
        // A value is the argument after the word, whatever it looks like.
        i += option->values;
    }
}

Settings readSettings(const QStringList &arguments)
{
    Settings settings;
    for (const optionTable::Option &option : optionTable::options()) {
        if (option.read)
            option.read(arguments, settings);
    }
    return settings;
}

} // namespace brindle::commandLine
