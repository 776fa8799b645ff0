/*
 * Runs a program as a child process in an adjusted copy of the test's own environment, waits for
 * it, and returns its exit code and both outputs as text. The default program and the template
 * come from paths compiled in through macros, and an environment variable can replace the program.
 */
#include "support/BrindleProcess.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace fixtures {

QString brindleExecutable()
{
    const QString configured = qEnvironmentVariable("BRINDLE_EXECUTABLE");
    return configured.isEmpty() ? QStringLiteral(BRINDLE_BINARY_DIR "/bin/brindle") : configured;
}

ProgramRun runBrindle(const QStringList &arguments, const QString &workingDirectory,
                      const QMap<QString, QString> &environment, const QString &program)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (auto it = environment.cbegin(); it != environment.cend(); ++it) {
        if (it.value().isEmpty())
            env.remove(it.key());
        else
            env.insert(it.key(), it.value());
    }
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(workingDirectory);
    process.start(program, arguments);
    // After two minutes the wait gives up and the status becomes -1; QProcess's destructor then
    // kills the child as this function returns.
    const bool ended = process.waitForFinished(120000);
    ProgramRun run;
    run.status = ended && process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QString builtTemplate()
{
    return QStringLiteral(BRINDLE_TEMPLATE_BUNDLE);
}

} // namespace fixtures
