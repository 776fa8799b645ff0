#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

// Runs the real brindle executable as a child process, as people and scripts do.
namespace fixtures {

struct ProgramRun {
    int status = -1; // -1 when it crashed or did not end
    QString out;
    QString err;
};

// The executable under test: BRINDLE_EXECUTABLE, else the one in the build tree.
QString brindleExecutable();

// Runs `program` (brindle by default) in `workingDirectory`. Each entry of
// `environment` sets a variable; an empty value removes it.
ProgramRun runBrindle(const QStringList &arguments, const QString &workingDirectory,
                      const QMap<QString, QString> &environment = {}, const QString &program = brindleExecutable());

// The builder's own template, the stand-in player the build makes.
QString builtTemplate();

} // namespace fixtures
