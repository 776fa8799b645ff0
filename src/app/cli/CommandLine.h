#pragma once

#include <QList>
#include <QStringList>

namespace brindle::commandLine {

// The program's arguments as texts. One whose bytes are not valid UTF-8 is
// kept in its escaped form (`escapedUtf8`: stray bytes as \xHH) and its
// index noted, since no file can be opened by that text: --inspect reports
// it as a disk it cannot read and goes on, every other form refuses it.
struct ProgramArguments {
    QStringList texts;
    QList<qsizetype> notUtf8; // indices into `texts`, in order
};
ProgramArguments decodeArguments(int argc, char **argv);

// The one line that refuses the first argument that is not UTF-8.
QString notUtf8Refusal(const ProgramArguments &arguments);

// True when the arguments ask for a headless run: they hold an action word
// (`--export`, `--update`, `--info`, `--pack`, `--blank-disk`, `--help` or
// `-h`, `--version`). Without one the program starts windowed.
bool isHeadless(const QStringList &arguments);

// Runs the headless form the arguments ask for and returns the exit status:
// 0 on success, 1 after printing one line on standard error (--inspect and
// --batch: 1 when any disk or player failed, each with its own report).
int runHeadless(const ProgramArguments &arguments);

// The text of --help and of --version.
QString helpText();
QString versionText();
// The one line of a windowed start where no display can be opened.
QString noDisplayText();

} // namespace brindle::commandLine
