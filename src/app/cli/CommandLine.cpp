#include "app/cli/CommandLine.h"

#include "app/Console.h"
#include "app/cli/BlankDiskCommand.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/HeadlessCommands.h"
#include "platform/Error.h"
#include "platform/LibraryOutput.h"
#include "platform/LiveWork.h"
#include "text/Text.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace brindle::commandLine {

bool isHeadless(const QStringList &arguments)
{
    try {
        return requestedAction(arguments) != Action::window;
    } catch (const UsageError &) {
        // Two action words: headless, so that the usage failure is reported.
        return true;
    }
}

// The usage lines and settings are table entries, so a translation may
// rename the placeholders (DISK, PATH) but keeps the option words.
QString helpText()
{
    QStringList lines;
    //: Builder: User-visible label, instruction, or error message.
    lines << text::localized("Builder", "Usage:", "usage");
    // Each form of the command, some with a remark; the remarks line up.
    const std::pair<QString, QString> forms[] = {
        {
            exportUsage(),
            QString(),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "brindle --update PLAYER.app [SETTINGS] [--no-snapshot]", "usageUpdate"),
            QString(),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "brindle --info PLAYER.app", "usageInfo"),
            QString(),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "brindle --pack PLAYER.app ARCHIVE.zip", "usagePack"),
            QString(),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "brindle --blank-disk KIND FORMAT PATH", "usageBlankDisk"),
            QString(),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "brindle --inspect DISK...", "usageInspect"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "(what is on each disk, as JSON)", "whatIsOnEachDiskAs"),
        },
        {
            batchUsage(),
            QString(),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "brindle --help | -h | --version", "usageHelp"),
            QString(),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "brindle [PLAYER.app]", "usageWindow"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "(the window)", "theWindow"),
        },
    };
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
    const std::pair<QString, QString> settings[] = {
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--disk PATH", "settingDisk"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "one more disk (repeatable, in order)", "oneMoreDiskRepeatableInOrder"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--disk-name TEXT", "settingDiskName"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "the name of the next disk in order (repeatable)", "theNameOfTheNextDisk"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--drives A,B,C", "settingDrives"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "drive counts of slot 6 (0-2), slot 5 (0-2), slot 7 (0-16)",
                            "driveCountsOfSlot602"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--mount D:S:N", "settingMount"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "disk D starts in slot S drive N, both counted from 1 (repeatable)",
                            "diskDStartsInSlotS"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--speed SPEED", "settingSpeed"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "1, 2.8, 8 or unlimited", "speedChoices"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--memory KB", "settingMemory"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "0, 256, 512, 1024, 2048, 3072, 4096, 6144, 8192, 10240, 12288 or 14336",
                            "memoryChoices"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--full-screen", "settingFullScreen"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "start in full screen", "startInFullScreenSetting"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--windowed", "settingWindowed"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "start in a window", "startInAWindow"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--icon IMAGE", "settingIcon"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "the player's icon, cropped square from the centre",
                            "thePlayersIconCroppedSquareFrom"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--name NAME", "settingName"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "the player's name", "thePlayersName"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--boot-slot N", "settingBootSlot"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "the startup slot: 5, 6 or 7", "theStartupSlot56Or"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--snapshot DIR", "settingSnapshot"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "a startup snapshot (.a2snapshot)", "aStartupSnapshotA2Snapshot"),
        },
        {
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "--no-snapshot", "settingNoSnapshot"),
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "remove the player's startup snapshot (--update only)",
                            "removeThePlayersStartupSnapshotUpdate"),
        },
    };
    // The settings and the batch options line up in one column, the settings' widest.
    qsizetype column = 0;
    for (const auto &[syntax, meaning] : settings)
        column = std::max(column, syntax.size());
    const auto appendOptions = [&lines, column](const auto &options) {
        for (const auto &[syntax, meaning] : options)
            lines << QStringLiteral("  ") + syntax.leftJustified(column + 5) + meaning;
    };
    appendOptions(settings);
    lines << QString();
    //: Builder: The heading of the --batch options; the option words stay as they are.
    lines << text::localized("Builder",
                             "Batch (--batch also takes --drives, --speed, --memory, --full-screen, --windowed, --icon "
                             "and --boot-slot):",
                             "batchOptions");
    const std::pair<QString, QString> batch[] = {
        {
            //: Builder: A --batch option and its value; the option word stays as it is.
            text::localized("Builder", "--output-dir OUT", "batchOutputDir"),
            //: Builder: What the --output-dir option of --batch means.
            text::localized("Builder", "the folder the players go to, one per title", "theFolderThePlayersGoTo"),
        },
        {
            //: Builder: A --batch option and its value; the option word stays as it is.
            text::localized("Builder", "--jobs N", "batchJobs"),
            //: Builder: What the --jobs option of --batch means.
            text::localized("Builder", "players made at once (default: the number of cores)", "playersMadeAtOnce"),
        },
        {
            //: Builder: A --batch option; the option word stays as it is.
            text::localized("Builder", "--zip", "batchZip"),
            //: Builder: What the --zip option of --batch means.
            text::localized("Builder", "zip archives instead of .app bundles", "zipArchivesInsteadOfApp"),
        },
        {
            //: Builder: A --batch option; the option word stays as it is.
            text::localized("Builder", "--dry-run", "batchDryRun"),
            //: Builder: What the --dry-run option of --batch means.
            text::localized("Builder", "print the plan and write nothing (but the report)", "printThePlanAndWrite"),
        },
        {
            //: Builder: A --batch option; the option word stays as it is.
            text::localized("Builder", "--replace", "batchReplace"),
            //: Builder: What the --replace option of --batch means.
            text::localized("Builder", "update existing players in place instead of skipping them",
                            "updateExistingPlayersInPlace"),
        },
        {
            //: Builder: A --batch option and its value; the option word stays as it is.
            text::localized("Builder", "--report FILE.json", "batchReport"),
            //: Builder: What the --report option of --batch means.
            text::localized("Builder", "the plan and every outcome as JSON", "thePlanAndEveryOutcome"),
        },
    };
    appendOptions(batch);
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

int runHeadless(const QStringList &arguments)
{
    // Work in place is reported as done, whatever signal comes after it; a
    // batch puts many players in place one by one and stops on a signal all
    // the same, keeping those it finished.
    if (!isBatch(arguments))
        liveWork::reportOutcomeOnceInPlace();
    libraryOutput::keepOffStandardStreams();
    try {
        switch (requestedAction(arguments)) {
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
        case Action::inspect: return headless::inspectDisks(arguments);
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
