#pragma once

#include "app/cli/CommandLineOptions.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <span>

// Every option word of the command line, declared once: the values it takes,
// the forms it belongs to, how --help shows it and how a setting is read.
// The parser's knowledge of option words, the usage lines and --help are
// made from this table; the manual and the shell completion are held to it
// by a test.
namespace brindle::commandLine::optionTable {

// The forms of the command line, one bit each; an option names the forms
// that take it.
enum Form : unsigned {
    exportForm = 1u << 0,
    updateForm = 1u << 1,
    infoForm = 1u << 2,
    packForm = 1u << 3,
    blankDiskForm = 1u << 4,
    helpForm = 1u << 5,
    versionForm = 1u << 6,
    inspectForm = 1u << 7,
    batchForm = 1u << 8,
};

// The name of each option, in table order, for code that reads one by name.
enum class Word {
    exportPlayer,
    update,
    info,
    pack,
    blankDisk,
    inspect,
    batch,
    help,
    helpShort,
    version,
    json,
    templateBundle,
    output,
    outputDir,
    jobs,
    zip,
    dmg,
    dryRun,
    allDumps,
    replace,
    report,
    disk,
    diskName,
    drives,
    mount,
    speed,
    memory,
    fullScreen,
    windowed,
    icon,
    name,
    bootSlot,
    snapshot,
    noSnapshot,
};

// A text of the Builder table, marked where it is declared and looked up
// when it is shown.
struct Text {
    const char *defaultText = nullptr;
    const char *key = nullptr;
};
// The text for the user's language; empty for no text.
QString shown(Text text);

// Where --help lists an option besides the usage lines.
enum class Section {
    usage,    // only in the usage lines: the action words and what they require
    settings, // under "Settings:", the settings of a player
    batch,    // under the batch heading
};

struct Option {
    Word id;
    const char *word;
    Action action = Action::window;   // the action the word asks for; window for other options
    std::array<Text, 3> valueNames{}; // the names of its values in --help, in order
    int values = 0;                   // arguments taken after the word
    unsigned forms = 0;               // the forms that take it
    unsigned requiredIn = 0;          // the forms that cannot do without it
    Section section = Section::usage;
    Text meaning{}; // what it does, in --help; for an action word, the remark after its usage line
    // The values that fill the meaning's placeholders, taken from the model;
    // null for a meaning without any.
    QStringList (*meaningArguments)() = nullptr;
    // Reads the option into the settings of a player; null for an option
    // that its own command reads. Throws UsageError.
    void (*read)(const QStringList &arguments, Settings &settings) = nullptr;
};

// Every option, the action words first, in the order their conflicts are named.
std::span<const Option> options();
const Option &option(Word id);
// The option of a whole argument; null when no option has that word.
const Option *find(const QString &argument);

QString word(Word id);
// The option word and its value names, as --help lists it: "--disk PATH".
QString syntax(const Option &option);
// What the option does, its placeholders filled.
QString meaning(const Option &option);

// The form bit of an action; 0 for the window.
unsigned formOf(Action action);

// The usage line of an action's form: the action word, the options it
// requires, "[SETTINGS]" for the settings an export and an update share and
// every other option of the form in brackets.
QString usageLine(Action action);

// The usage lines of --help in order, each with its remark (empty when
// none); the words without values share one line ("--help | -h | --version").
struct UsageLine {
    QString form;
    QString remark;
};
QList<UsageLine> usageLines();

// A list for a text of the form "%1$@ or %2$@": the items but the last
// joined by commas, then the last. At least one item.
QStringList commaListAndLast(const QStringList &items);

} // namespace brindle::commandLine::optionTable
