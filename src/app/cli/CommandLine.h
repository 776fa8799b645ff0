#pragma once

#include <QStringList>

namespace brindle::commandLine {

// True when the arguments ask for a headless run: they hold an action word
// (`--export`, `--update`, `--info`, `--pack`, `--blank-disk`, `--help` or
// `-h`, `--version`). Without one the program starts windowed.
bool isHeadless(const QStringList &arguments);

// Runs the headless form the arguments ask for and returns the exit status:
// 0 on success, 1 after printing one line on standard error.
int runHeadless(const QStringList &arguments);

// The text of --help and of --version.
QString helpText();
QString versionText();
// The one line of a windowed start where no display can be opened.
QString noDisplayText();

} // namespace brindle::commandLine
