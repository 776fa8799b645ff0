#include "app/cli/CommandLine.h"

#include "app/Console.h"
#include "app/cli/BlankDiskCommand.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/HeadlessCommands.h"
#include "app/cli/OptionTable.h"
#include "platform/Error.h"
#include "platform/LibraryOutput.h"
#include "platform/LiveWork.h"
#include "platform/Utf8.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace brindle::commandLine {

ProgramArguments decodeArguments(int argc, char **argv)
{
    ProgramArguments decoded;
    for (int i = 0; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (isValidUtf8(bytes)) {
            decoded.texts.append(QString::fromUtf8(bytes));
        } else {
            decoded.notUtf8.append(decoded.texts.size());
            decoded.texts.append(escapedUtf8(bytes));
        }
    }
    return decoded;
}

QString notUtf8Refusal(const ProgramArguments &arguments)
{
    const QString first = arguments.notUtf8.isEmpty() ? QString() : arguments.texts.value(arguments.notUtf8.first());
    //: Builder: Formatted message. argument: runtime text; keep its placeholder
    return text::format(
        text::localized("Builder", "The argument \"%1$@\" is not valid UTF-8.", "theArgumentIsNotValidUtf8"), {first});
}

bool isHeadless(const QStringList &arguments)
{
    try {
        return requestedAction(arguments) != Action::window;
    } catch (const UsageError &) {
        // Two action words: headless, so that the usage failure is reported.
        return true;
    }
}

// The usage lines and options come from the option table; a translation may
// rename the value names (DISK, PATH) but keeps the option words.
QString helpText()
{
    using optionTable::Section;
    QStringList lines;
    //: Builder: User-visible label, instruction, or error message.
    lines << text::localized("Builder", "Usage:", "usage");
    // Each form of the command, some with a remark; the remarks line up.
    QList<optionTable::UsageLine> forms = optionTable::usageLines();
    forms.append({
        //: Builder: User-visible label, instruction, or error message.
        text::localized("Builder", "brindle [PLAYER.app]", "usageWindow"),
        //: Builder: User-visible label, instruction, or error message.
        text::localized("Builder", "(the window)", "theWindow"),
    });
    qsizetype remarkColumn = 32;
    for (const auto &[form, remark] : forms) {
        if (!remark.isEmpty())
            remarkColumn = std::max(remarkColumn, form.size() + 2);
    }
    for (const auto &[form, remark] : forms)
        lines << QStringLiteral("  ") + (remark.isEmpty() ? form : form.leftJustified(remarkColumn) + remark);
    lines << QString();
    //: Builder: User-visible label, instruction, or error message.
    lines << text::localized("Builder", "Settings:", "settings");
    // The settings and the batch options line up in one column, the settings' widest.
    qsizetype column = 0;
    QStringList batchSettings;
    for (const optionTable::Option &option : optionTable::options()) {
        if (option.section != Section::settings)
            continue;
        column = std::max(column, optionTable::syntax(option).size());
        if (option.forms & optionTable::batchForm)
            batchSettings.append(QLatin1String(option.word));
    }
    const auto appendOptions = [&lines, column](Section section) {
        for (const optionTable::Option &option : optionTable::options()) {
            if (option.section == section)
                lines << QStringLiteral("  ") + optionTable::syntax(option).leftJustified(column + 5)
                        + optionTable::meaning(option);
        }
    };
    appendOptions(Section::settings);
    lines << QString();
    const QStringList shared = optionTable::commaListAndLast(batchSettings);
    //: Builder: The heading of the --batch options. batch: the option word; settings: option words; last: an option word; keep the placeholders
    lines << text::format(text::localized("Builder", "Batch (%1$@ also takes %2$@ and %3$@):", "batchOptions"),
                          {actionWord(Action::batch), shared[0], shared[1]});
    appendOptions(Section::batch);
    lines << QString();
    //: Builder: User-visible label, instruction, or error message.
    lines << text::localized("Builder", "See brindle(1) for the details.", "seeBrindle1ForTheDetails");
    return lines.join(QLatin1Char('\n'));
}

QString versionText()
{
    return QStringLiteral("brindle " BRINDLE_VERSION);
}

QString noDisplayText()
{
    //: Builder: User-visible label, instruction, or error message.
    return text::localized("Builder",
                           "brindle: no display to open the window on; see brindle --help for the command line.",
                           "noDisplayToOpenTheWindow");
}

namespace {

bool isBatch(const QStringList &arguments)
{
    try {
        return requestedAction(arguments) == Action::batch;
    } catch (const UsageError &) {
        return false;
    }
}

} // namespace

int runHeadless(const ProgramArguments &program)
{
    const QStringList &arguments = program.texts;
    // Work in place is reported as done, whatever signal comes after it; a
    // batch puts many players in place one by one and stops on a signal all
    // the same, keeping those it finished.
    if (!isBatch(arguments))
        liveWork::reportOutcomeOnceInPlace();
    libraryOutput::keepOffStandardStreams();
    try {
        const Action action = requestedAction(arguments);
        // Only --inspect takes a name that is not UTF-8 as one of its results.
        if (action != Action::inspect && !program.notUtf8.isEmpty())
            throw UsageError(notUtf8Refusal(program));
        // Before any command reads or writes: what a person asked for is
        // either done or refused, never dropped.
        requireOnlyOptionsOf(arguments, action);
        switch (action) {
        case Action::window: break;
        case Action::exportPlayer:
            headless::exportPlayer(arguments);
            //: Builder: User-visible label, instruction, or error message.
            console::printLine(stdout, text::localized("Builder", "Player exported.", "playerExported"));
            return 0;
        case Action::update:
            headless::updatePlayer(arguments);
            //: Builder: User-visible label, instruction, or error message.
            console::printLine(stdout, text::localized("Builder", "Player updated.", "playerUpdated"));
            return 0;
        case Action::info: headless::printInfo(arguments); return 0;
        case Action::pack: headless::packPlayer(arguments); return 0;
        case Action::blankDisk: return blankDiskCommand::run(arguments);
        case Action::inspect: return headless::inspectDisks(arguments, program.notUtf8);
        case Action::batch: return headless::batchPlayers(arguments);
        case Action::help: console::printLine(stdout, helpText()); return 0;
        case Action::version: console::printLine(stdout, versionText()); return 0;
        }
    } catch (const UsageError &usage) {
        console::printLine(stderr, usage.message);
        return 1;
    } catch (const Error &error) {
        console::printLine(stderr, error.description());
        return 1;
    }
    return 0;
}

} // namespace brindle::commandLine
