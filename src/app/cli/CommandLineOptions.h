#pragma once

#include "model/DriveConfiguration.h"
#include "model/DriveTypes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <optional>

// Reading the command line: option words, their values and the settings of
// an export or update. Nothing here touches a file.
namespace brindle::commandLine {

// A command line that cannot be carried out as written; its message is one
// line that names the offending option.
class UsageError : public std::exception {
public:
    explicit UsageError(QString message)
        : message(std::move(message))
        , m_what(this->message.toUtf8())
    { }
    const char *what() const noexcept override { return m_what.constData(); }
    QString message;

private:
    QByteArray m_what;
};

// What the program is asked to do, by its action word.
enum class Action { window, exportPlayer, update, info, pack, blankDisk, inspect, batch, help, version };

// The action of the arguments. `--export` anywhere wins over every other
// action word; any other two together are a usage failure naming both.
Action requestedAction(const QStringList &arguments);

// An option is only ever a whole argument equal to its word. Index 0 of
// `arguments` is the program itself and is never an option.

// The value after the first occurrence of `option`, whatever it is; nullopt
// when the option is absent. Throws UsageError when it is the last argument.
std::optional<QString> optionValue(const QStringList &arguments, const QString &option);
// The values after every occurrence, in order.
QStringList optionValues(const QStringList &arguments, const QString &option);
// The `count` arguments after the first occurrence of `option`; empty when
// the option is absent, a UsageError when fewer follow.
QStringList optionValues(const QStringList &arguments, const QString &option, int count);
bool hasFlag(const QStringList &arguments, const QString &option);

// A signed decimal in the 64-bit range: optional sign, then digits only.
std::optional<qint64> parseSignedDecimal(const QString &text);

using driveConfiguration::DriveCounts;

// Option values in their command-line forms; nullopt when malformed.
std::optional<DriveCounts> parseDriveCounts(const QString &text); // "A,B,C": 0-2, 0-2, 0-16
std::optional<DiskMount> parseMount(const QString &text);         // "D:S:N", disk and drive from 1
std::optional<EmulationSpeed> parseSpeed(const QString &text);    // a speedWord
// How the command line spells a speed: the MHz ("1", "2.8", "8") or "unlimited".
QString speedWord(EmulationSpeed speed);
std::optional<qint64> parseMemory(const QString &text); // decimal KB

// The settings an export or an update takes, each present only when given.
struct Settings {
    QStringList addedDisks;                  // --disk, absolute, in order
    QStringList diskNames;                   // --disk-name, trimmed, in order
    std::optional<DriveCounts> driveCounts;  // --drives
    std::optional<QList<DiskMount>> mounts;  // --mount, in order
    std::optional<EmulationSpeed> speed;     // --speed
    std::optional<qint64> expansionMemoryKB; // --memory
    std::optional<bool> startInFullScreen;   // --full-screen or --windowed
    std::optional<QString> icon;             // --icon, absolute
    std::optional<QString> name;             // --name, as given
    std::optional<qint64> startupSlot;       // --boot-slot
    std::optional<QString> snapshot;         // --snapshot, absolute
    bool removeSnapshot = false;             // --no-snapshot
};

// Reads and checks every setting the arguments give; `requireOnlyOptionsOf`
// has refused those of other forms. Throws UsageError.
Settings readSettings(const QStringList &arguments);

// The one check of every form's words, made before any command reads a
// file: each argument that begins with "-" must be an option word of the
// form of `action` or the value of one (a value is the argument after its
// word, whatever it looks like), and a word joined to a value by "=" is
// refused too. An export passes over other action words with their values
// and over words that are no option; --inspect takes them as disks, and
// every argument after `endOfOptions()`; the other forms refuse them. The
// message names the first offending argument and, for a slip of a word of
// the form, that word. Throws UsageError.
void requireOnlyOptionsOf(const QStringList &arguments, Action action);

// The argument after which --inspect takes every argument as a disk: "--".
QString endOfOptions();

// A usage failure naming two options that cannot be used together.
UsageError optionsConflict(const QString &first, const QString &second);
// Throws the usage failure of a malformed value: `option` needs `expected`.
[[noreturn]] void refuseMalformed(const QString &option, const QString &value, const QString &expected);

// The action word of an action, for messages.
QString actionWord(Action action);

// The forms of the export and batch command lines, for the help and usage
// failures.
QString exportUsage();
QString batchUsage();

// The value of `option`; when it is absent, a usage failure that names it
// and shows `usage`.
QString requiredValue(const QStringList &arguments, const QString &option, const QString &usage);

// The absolute form of the path value of `option`; an empty one is a usage
// failure naming the option.
QString absolutePath(const QString &path, const QString &option);

// The value of an output's `option` (a player, an archive, a folder or a
// report to write) made absolute from the current folder but with its ".."
// kept: cleaning the text would move the output out of the folder a link
// leads to (outputPlace resolves it as the kernel does). Empty is a usage
// failure, as for absolutePath.
QString outputPath(const QString &path, const QString &option);

} // namespace brindle::commandLine
