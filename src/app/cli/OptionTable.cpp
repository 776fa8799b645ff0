#include "app/cli/OptionTable.h"
#include "app/cli/OptionReaders.h"

#include "model/PlayerDefaults.h"
#include "model/PlayerManifest.h"
#include "text/Text.h"

#include <algorithm>
#include <limits>

namespace brindle::commandLine::optionTable {

using namespace optionReaders;

namespace {

constexpr unsigned settingsForms = exportForm | updateForm;
// The settings that mean the same for every player of a batch.
constexpr unsigned sharedSettingsForms = settingsForms | batchForm;

// The names of values; a translation may rename them, never the option words.
namespace value {
//: Builder: The name of a value in the usage lines of --help.
constexpr Text disk = QT_TRANSLATE_NOOP3("Builder", "DISK", "valueDisk");
//: Builder: The name of a value in the usage lines of --help.
constexpr Text disks = QT_TRANSLATE_NOOP3("Builder", "DISK...", "valueDisks");
//: Builder: The name of a value in the usage lines of --help.
constexpr Text templateBundle = QT_TRANSLATE_NOOP3("Builder", "TEMPLATE.app", "valueTemplate");
//: Builder: The name of a value in the usage lines of --help.
constexpr Text output = QT_TRANSLATE_NOOP3("Builder", "NAME.app|NAME.zip|NAME.dmg", "valueOutputWithDiskImage");
//: Builder: The name of a value in the usage lines of --help.
constexpr Text player = QT_TRANSLATE_NOOP3("Builder", "PLAYER.app", "valuePlayer");
//: Builder: The name of a value in the usage lines of --help.
constexpr Text archive = QT_TRANSLATE_NOOP3("Builder", "ARCHIVE.zip|ARCHIVE.dmg", "valueArchiveOrDiskImage");
//: Builder: The name of a value in the usage lines of --help: the kind of a blank disk.
constexpr Text kind = QT_TRANSLATE_NOOP3("Builder", "KIND", "valueKind");
//: Builder: The name of a value in the usage lines of --help: the format of a blank disk.
constexpr Text format = QT_TRANSLATE_NOOP3("Builder", "FORMAT", "valueFormat");
//: Builder: The name of a value in the usage lines of --help.
constexpr Text path = QT_TRANSLATE_NOOP3("Builder", "PATH", "valuePath");
//: Builder: The name of a value in the usage lines of --help: the folder of a collection.
constexpr Text folder = QT_TRANSLATE_NOOP3("Builder", "FOLDER", "valueFolder");
//: Builder: The name of a value in the usage lines of --help: the folder the players go to.
constexpr Text outputFolder = QT_TRANSLATE_NOOP3("Builder", "OUT", "valueOutputFolder");
//: Builder: The name of a value in the usage lines of --help: a number.
constexpr Text number = QT_TRANSLATE_NOOP3("Builder", "N", "valueNumber");
//: Builder: The name of a value in the usage lines of --help.
constexpr Text reportFile = QT_TRANSLATE_NOOP3("Builder", "FILE.json", "valueReportFile");
//: Builder: The name of a value in --help.
constexpr Text anyText = QT_TRANSLATE_NOOP3("Builder", "TEXT", "valueText");
//: Builder: The name of a value in --help: three drive counts.
constexpr Text driveCounts = QT_TRANSLATE_NOOP3("Builder", "A,B,C", "valueDriveCounts");
//: Builder: The name of a value in --help: disk, slot and drive.
constexpr Text mount = QT_TRANSLATE_NOOP3("Builder", "D:S:N", "valueMount");
//: Builder: The name of a value in --help.
constexpr Text speed = QT_TRANSLATE_NOOP3("Builder", "SPEED", "valueSpeed");
//: Builder: The name of a value in --help: kilobytes.
constexpr Text kilobytes = QT_TRANSLATE_NOOP3("Builder", "KB", "valueKilobytes");
//: Builder: The name of a value in --help: a picture file.
constexpr Text image = QT_TRANSLATE_NOOP3("Builder", "IMAGE", "valueImage");
//: Builder: The name of a value in --help: the player's name.
constexpr Text playerName = QT_TRANSLATE_NOOP3("Builder", "NAME", "valueName");
//: Builder: The name of a value in --help: a snapshot folder.
constexpr Text snapshotFolder = QT_TRANSLATE_NOOP3("Builder", "DIR", "valueSnapshotFolder");
//: Builder: Stands for the settings in the usage lines of --help.
constexpr Text settingsName = QT_TRANSLATE_NOOP3("Builder", "SETTINGS", "valueSettings");
} // namespace value

// Settings are read in table order, so a command line with several faults
// names the first of them.
constexpr Option table[] = {
    {
        .id = Word::exportPlayer,
        .word = "--export",
        .action = Action::exportPlayer,
        .valueNames = {value::disk},
        .values = 1,
        .forms = exportForm,
    },
    {
        .id = Word::update,
        .word = "--update",
        .action = Action::update,
        .valueNames = {value::player},
        .values = 1,
        .forms = updateForm,
    },
    {
        .id = Word::info,
        .word = "--info",
        .action = Action::info,
        .valueNames = {value::player},
        .values = 1,
        .forms = infoForm,
    },
    {
        .id = Word::pack,
        .word = "--pack",
        .action = Action::pack,
        .valueNames = {value::player, value::archive},
        .values = 2,
        .forms = packForm,
    },
    {
        .id = Word::blankDisk,
        .word = "--blank-disk",
        .action = Action::blankDisk,
        .valueNames = {value::kind, value::format, value::path},
        .values = 3,
        .forms = blankDiskForm,
    },
    {
        // Its disks are every other argument; the command reads them itself.
        .id = Word::inspect,
        .word = "--inspect",
        .action = Action::inspect,
        .valueNames = {value::disks},
        .values = 0,
        .forms = inspectForm,
        //: Builder: The remark after the usage line of --inspect in --help.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "(what is on each disk; JSON lines when piped or with --json)",
                                      "whatIsOnEachDiskJsonLines"),
    },
    {
        .id = Word::batch,
        .word = "--batch",
        .action = Action::batch,
        .valueNames = {value::folder},
        .values = 1,
        .forms = batchForm,
    },
    {.id = Word::help, .word = "--help", .action = Action::help, .forms = helpForm},
    {.id = Word::helpShort, .word = "-h", .action = Action::help, .forms = helpForm},
    {.id = Word::version, .word = "--version", .action = Action::version, .forms = versionForm},
    {
        // Only in the usage line of --inspect; the command reads it itself.
        .id = Word::json,
        .word = "--json",
        .forms = inspectForm,
    },
    {
        .id = Word::templateBundle,
        .word = "--template",
        .valueNames = {value::templateBundle},
        .values = 1,
        .forms = exportForm | batchForm,
        .requiredIn = exportForm | batchForm,
    },
    {
        .id = Word::output,
        .word = "--output",
        .valueNames = {value::output},
        .values = 1,
        .forms = exportForm,
        .requiredIn = exportForm,
    },
    {
        .id = Word::outputDir,
        .word = "--output-dir",
        .valueNames = {value::outputFolder},
        .values = 1,
        .forms = batchForm,
        .requiredIn = batchForm,
        .section = Section::batch,
        //: Builder: What the --output-dir option of --batch means.
        .meaning =
            QT_TRANSLATE_NOOP3("Builder", "the folder the players go to, one per title", "theFolderThePlayersGoTo"),
    },
    {
        .id = Word::jobs,
        .word = "--jobs",
        .valueNames = {value::number},
        .values = 1,
        .forms = batchForm,
        .section = Section::batch,
        //: Builder: What the --jobs option of --batch means.
        .meaning =
            QT_TRANSLATE_NOOP3("Builder", "players made at once (default: the number of cores)", "playersMadeAtOnce"),
    },
    {
        .id = Word::zip,
        .word = "--zip",
        .forms = batchForm,
        .section = Section::batch,
        //: Builder: What the --zip option of --batch means.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "zip archives instead of .app bundles", "zipArchivesInsteadOfApp"),
    },
    {
        .id = Word::dmg,
        .word = "--dmg",
        .forms = batchForm,
        .section = Section::batch,
        //: Builder: What the --dmg option of --batch means.
        .meaning =
            QT_TRANSLATE_NOOP3("Builder", "disk images (.dmg) instead of .app bundles", "diskImagesInsteadOfApp"),
    },
    {
        .id = Word::dryRun,
        .word = "--dry-run",
        .forms = batchForm,
        .section = Section::batch,
        //: Builder: What the --dry-run option of --batch means.
        .meaning =
            QT_TRANSLATE_NOOP3("Builder", "print the plan and write nothing (but the report)", "printThePlanAndWrite"),
    },
    {
        .id = Word::allDumps,
        .word = "--all-dumps",
        .forms = batchForm,
        .section = Section::batch,
        //: Builder: What the --all-dumps option of --batch means.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "a player of every dump ([a], [cr]...), not only the best one",
                                      "aPlayerOfEveryDump"),
    },
    {
        .id = Word::replace,
        .word = "--replace",
        .forms = batchForm,
        .section = Section::batch,
        //: Builder: What the --replace option of --batch means.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "update existing players in place instead of skipping them",
                                      "updateExistingPlayersInPlace"),
    },
    {
        .id = Word::report,
        .word = "--report",
        .valueNames = {value::reportFile},
        .values = 1,
        .forms = batchForm,
        .section = Section::batch,
        //: Builder: What the --report option of --batch means.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "the plan and every outcome as JSON", "thePlanAndEveryOutcome"),
    },
    {
        .id = Word::disk,
        .word = "--disk",
        .valueNames = {value::path},
        .values = 1,
        .forms = settingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning =
            QT_TRANSLATE_NOOP3("Builder", "one more disk (repeatable, in order)", "oneMoreDiskRepeatableInOrder"),
        .read = readDisks,
    },
    {
        .id = Word::diskName,
        .word = "--disk-name",
        .valueNames = {value::anyText},
        .values = 1,
        .forms = settingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning =
            QT_TRANSLATE_NOOP3("Builder", "the name of the next disk in order (repeatable)", "theNameOfTheNextDisk"),
        .read = readDiskNames,
    },
    {
        .id = Word::drives,
        .word = "--drives",
        .valueNames = {value::driveCounts},
        .values = 1,
        .forms = sharedSettingsForms,
        .section = Section::settings,
        //: Builder: Formatted message. Each placeholder is the most drives of slot 6, 5 and 7; keep them
        .meaning = QT_TRANSLATE_NOOP3("Builder", "drive counts of slot 6 (0-%1$@), slot 5 (0-%2$@), slot 7 (0-%3$@)",
                                      "driveCountsOfSlot602"),
        .meaningArguments = driveMaxima,
        .read = readDrives,
    },
    {
        .id = Word::mount,
        .word = "--mount",
        .valueNames = {value::mount},
        .values = 1,
        .forms = settingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "disk D starts in slot S drive N, both counted from 1 (repeatable)",
                                      "diskDStartsInSlotS"),
        .read = readMounts,
    },
    {
        .id = Word::speed,
        .word = "--speed",
        .valueNames = {value::speed},
        .values = 1,
        .forms = sharedSettingsForms,
        .section = Section::settings,
        //: Builder: Formatted message. sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder
        .meaning = QT_TRANSLATE_NOOP3("Builder", "%1$@ or %2$@", "memoryChoices"),
        .meaningArguments = speedChoices,
        .read = readSpeed,
    },
    {
        .id = Word::memory,
        .word = "--memory",
        .valueNames = {value::kilobytes},
        .values = 1,
        .forms = sharedSettingsForms,
        .section = Section::settings,
        //: Builder: Formatted message. sizes: runtime text; keep its placeholder; last: runtime text; keep its placeholder
        .meaning = QT_TRANSLATE_NOOP3("Builder", "%1$@ or %2$@", "memoryChoices"),
        .meaningArguments = memoryChoices,
        .read = readMemory,
    },
    {
        .id = Word::fullScreen,
        .word = "--full-screen",
        .forms = sharedSettingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "start in full screen", "startInFullScreenSetting"),
        .read = readFullScreen,
    },
    {
        .id = Word::windowed,
        .word = "--windowed",
        .forms = sharedSettingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "start in a window", "startInAWindow"),
        .read = readWindowed,
    },
    {
        .id = Word::icon,
        .word = "--icon",
        .valueNames = {value::image},
        .values = 1,
        .forms = sharedSettingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "the player's icon, cropped square from the centre",
                                      "thePlayersIconCroppedSquareFrom"),
        .read = readIcon,
    },
    {
        .id = Word::name,
        .word = "--name",
        .valueNames = {value::playerName},
        .values = 1,
        .forms = settingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "the player's name", "thePlayersName"),
        .read = readName,
    },
    {
        .id = Word::bootSlot,
        .word = "--boot-slot",
        .valueNames = {value::number},
        .values = 1,
        .forms = sharedSettingsForms,
        .section = Section::settings,
        //: Builder: Formatted message. slots: runtime text; keep its placeholder; last: runtime text; keep its placeholder
        .meaning = QT_TRANSLATE_NOOP3("Builder", "the startup slot: %1$@ or %2$@", "theStartupSlot56Or"),
        .meaningArguments = startupSlots,
        .read = readBootSlot,
    },
    {
        .id = Word::snapshot,
        .word = "--snapshot",
        .valueNames = {value::snapshotFolder},
        .values = 1,
        .forms = settingsForms,
        .section = Section::settings,
        //: Builder: User-visible label, instruction, or error message.
        .meaning = QT_TRANSLATE_NOOP3("Builder", "a startup snapshot (.a2snapshot)", "aStartupSnapshotA2Snapshot"),
        .read = readSnapshot,
    },
    {
        .id = Word::noSnapshot,
        .word = "--no-snapshot",
        .forms = updateForm,
        .section = Section::settings,
        //: Builder: Formatted message. option: runtime text; keep its placeholder
        .meaning = QT_TRANSLATE_NOOP3("Builder", "remove the player's startup snapshot (%1$@ only)",
                                      "removeThePlayersStartupSnapshotUpdate"),
        .meaningArguments = [] { return QStringList{word(Word::update)}; },
        .read = readNoSnapshot,
    },
};

constexpr bool inNameOrder()
{
    for (size_t i = 0; i < std::size(table); ++i) {
        if (size_t(table[i].id) != i)
            return false;
    }
    return true;
}
static_assert(inNameOrder(), "the table is indexed by Word");

// The settings an export and an update share, which "[SETTINGS]" stands for.
bool isSharedSetting(const Option &option)
{
    return option.section == Section::settings && (option.forms & settingsForms) == settingsForms;
}

QString valuesText(const Option &option)
{
    QStringList names;
    for (const Text &name : option.valueNames) {
        if (name.defaultText)
            names.append(shown(name));
    }
    return names.join(QLatin1Char(' '));
}

} // namespace

QString shown(Text text)
{
    return text.defaultText ? text::localized("Builder", text.defaultText, text.key) : QString();
}

std::span<const Option> options()
{
    return table;
}

const Option &option(Word id)
{
    return table[size_t(id)];
}

const Option *find(const QString &argument)
{
    for (const Option &option : table) {
        if (argument == QLatin1String(option.word))
            return &option;
    }
    return nullptr;
}

QString word(Word id)
{
    return QLatin1String(option(id).word);
}

QString syntax(const Option &option)
{
    const QString values = valuesText(option);
    return values.isEmpty() ? QLatin1String(option.word) : QLatin1String(option.word) + QLatin1Char(' ') + values;
}

QString meaning(const Option &option)
{
    const QString text = shown(option.meaning);
    if (!option.meaningArguments)
        return text;
    std::vector<text::Argument> arguments;
    for (const QString &argument : option.meaningArguments())
        arguments.emplace_back(argument);
    return text::format(text, arguments);
}

unsigned formOf(Action action)
{
    for (const Option &option : table) {
        if (option.action == action && action != Action::window)
            return option.forms;
    }
    return 0;
}

QString usageLine(Action action)
{
    const unsigned form = formOf(action);
    QStringList parts{QStringLiteral("brindle")};
    for (const Option &option : table) {
        if (option.action == action) {
            parts.append(syntax(option));
            break;
        }
    }
    for (const Option &option : table) {
        if (option.requiredIn & form)
            parts.append(syntax(option));
    }
    const bool takesSettings = std::any_of(table, std::end(table), [form](const Option &option) {
        return isSharedSetting(option) && (option.forms & form);
    });
    if (takesSettings)
        parts.append(QLatin1Char('[') + shown(value::settingsName) + QLatin1Char(']'));
    for (const Option &option : table) {
        if (option.action == Action::window && (option.forms & form) && !(option.requiredIn & form)
            && !isSharedSetting(option))
            parts.append(QLatin1Char('[') + syntax(option) + QLatin1Char(']'));
    }
    return parts.join(QLatin1Char(' '));
}

QList<UsageLine> usageLines()
{
    QList<UsageLine> lines;
    QStringList bareWords;
    qsizetype bareLine = -1;
    QList<Action> done;
    for (const Option &option : table) {
        if (option.action == Action::window)
            continue;
        if (option.values == 0 && !option.valueNames[0].defaultText) {
            // The words that take nothing share one line, where the first stands.
            if (bareLine < 0) {
                bareLine = lines.size();
                lines.append(UsageLine{});
            }
            bareWords.append(QLatin1String(option.word));
            continue;
        }
        if (done.contains(option.action))
            continue;
        done.append(option.action);
        lines.append({usageLine(option.action), meaning(option)});
    }
    if (bareLine >= 0)
        lines[bareLine].form = QStringLiteral("brindle ") + bareWords.join(QStringLiteral(" | "));
    return lines;
}

QStringList commaListAndLast(const QStringList &items)
{
    QStringList rest = items;
    const QString last = rest.takeLast();
    return {rest.join(QStringLiteral(", ")), last};
}

} // namespace brindle::commandLine::optionTable
