#pragma once

#include <QByteArray>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include <sys/types.h>

// The real programs, run as a person runs them: their own process, their own
// standard streams (caught in files; standard input is empty), and a wait
// status that tells an exit from a signal. The one way the tests run them.
//
// `environment` holds settings added to the caller's: "NAME=value" sets one
// (a later setting of a name replaces an earlier one), a bare "NAME" removes
// it. `workingDirectory`, when given, is where the program starts.
namespace programs {

// The programs under test: the build tree's, or the ones named by
// BRINDLE_EXECUTABLE and BRINDLE_CODESIGN_EXECUTABLE (an installed copy).
QString brindle();
QString codesign();

// The builder's own template, the stand-in player the build makes.
QString builtTemplate();

struct Outcome {
    int exitCode = -1; // -1 when ended by a signal
    int signal = 0;    // the signal that ended it, or 0
    QString out;
    QString err;
    qint64 milliseconds = 0;
};

// A started program; the destructor kills and reaps it if it still runs.
class Running {
public:
    Running(const QString &program, const QStringList &arguments, const QStringList &environment = {},
            const QString &workingDirectory = {});
    ~Running();
    // Arguments given byte for byte, for names that are not UTF-8.
    static Running withBytes(const QString &program, const QList<QByteArray> &arguments,
                             const QStringList &environment = {}, const QString &workingDirectory = {});
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
    Running(Running &&other) noexcept;

    pid_t pid() const { return m_pid; }
    void signal(int number) const;
    // Waits for the end.
    Outcome wait();
    // Waits at most `milliseconds`; empty when it still runs then. With
    // `serveEvents` this process's event loop runs meanwhile (for a program
    // that talks to this one).
    std::optional<Outcome> waitFor(int milliseconds, bool serveEvents = false);

private:
    Running() = default;
    void start(const QString &program, const QList<QByteArray> &arguments, const QStringList &environment,
               const QString &workingDirectory);
    Outcome ended(int status);

    pid_t m_pid = -1;
    QString m_outPath;
    QString m_errPath;
    qint64 m_started = 0;
};

// Runs to the end.
Outcome run(const QString &program, const QStringList &arguments, const QStringList &environment = {},
            const QString &workingDirectory = {});

// Runs to the end with the arguments byte for byte.
Outcome runWithBytes(const QString &program, const QList<QByteArray> &arguments, const QStringList &environment = {},
                     const QString &workingDirectory = {});

// Runs to the end as in a person's terminal: standard output is a
// pseudo-terminal `columns` wide (its line ends read back as "\n"),
// standard error is caught in a file, standard input is empty. Ended with
// SIGKILL after `timeoutMs`.
Outcome runOnTerminal(const QString &program, const QList<QByteArray> &arguments, const QStringList &environment = {},
                      const QString &workingDirectory = {}, int columns = 80, int timeoutMs = 120000);

// The UTF-8 bytes of each argument.
QList<QByteArray> utf8(const QStringList &arguments);

// The direct child process ids of `pid` (from /proc).
QList<pid_t> childrenOf(pid_t pid);

} // namespace programs

// Skip the current test with a reason when the builder, or the stand-in
// template player, is not built.
#define REQUIRE_BRINDLE()                                                                                              \
    do {                                                                                                               \
        if (!QFileInfo(programs::brindle()).isExecutable())                                                            \
            QSKIP("the brindle program is not built");                                                                 \
    } while (false)
#define REQUIRE_BUILT_TEMPLATE()                                                                                       \
    do {                                                                                                               \
        if (!QFileInfo(programs::builtTemplate() + "/Contents/Info.plist").isFile())                                   \
            QSKIP("the stand-in template player is not built");                                                        \
    } while (false)
