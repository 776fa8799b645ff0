#pragma once

#include <QString>
#include <QStringList>

#include <sys/types.h>

// The real programs, run as a person runs them: their own process, their own
// standard streams (caught in files), and a wait status that tells an exit
// from a signal.
namespace programs {

// The programs under test: the build tree's, or the ones named by
// BRINDLE_EXECUTABLE and BRINDLE_CODESIGN_EXECUTABLE (an installed copy).
QString brindle();
QString codesign();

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
    Running(const QString &program, const QStringList &arguments, const QStringList &environment = {});
    ~Running();
    Running(const Running &) = delete;
    Running &operator=(const Running &) = delete;
    Running(Running &&other) noexcept;

    pid_t pid() const { return m_pid; }
    void signal(int number) const;
    Outcome wait();

private:
    pid_t m_pid = -1;
    QString m_outPath;
    QString m_errPath;
    qint64 m_started = 0;
};

// Runs to the end; `environment` holds NAME=value settings added to the caller's.
Outcome run(const QString &program, const QStringList &arguments, const QStringList &environment = {});

// The direct child process ids of `pid` (from /proc).
QList<pid_t> childrenOf(pid_t pid);

} // namespace programs
