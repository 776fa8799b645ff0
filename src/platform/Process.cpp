#include "platform/Process.h"

#include "platform/Error.h"
#include "platform/TerminationSignals.h"
#include "platform/WorkProgress.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cerrno>
#include <csignal>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

namespace brindle {

namespace {

// The bytes a running child has read so far, where the system tells it
// (Linux's per-process counters); -1 elsewhere.
qint64 bytesReadBy(qint64 pid)
{
#ifdef __linux__
    QFile io(QStringLiteral("/proc/%1/io").arg(pid));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray prefix = "rchar: ";
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).toLongLong();
#else
    Q_UNUSED(pid);
#endif
    return -1;
}

// Waits for the child, telling the progress what it has read meanwhile;
// a progress that stops the job ends the child first.
void waitReporting(QProcess &process, WorkProgress &progress)
{
    qint64 reported = 0;
    try {
        while (!process.waitForFinished(20)) {
            if (process.state() == QProcess::NotRunning)
                break;
            const qint64 read = bytesReadBy(process.processId());
            progress.advance(read > reported ? read - reported : 0);
            reported = std::max(reported, read);
        }
    } catch (...) {
        process.kill();
        process.waitForFinished(-1);
        throw;
    }
}

} // namespace

int runProcess(const QString &program, const QStringList &arguments, WorkProgress *progress)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProgram(program);
    process.setArguments(arguments);
    const pid_t parent = ::getpid();
    process.setChildProcessModifier([parent] {
    // The child ends with the program, so a killed job leaves no signer
    // writing into its abandoned work folder; and it takes Ctrl-C like
    // any program, not with the signals the builder blocks for itself.
#ifdef __linux__
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (::getppid() != parent)
            ::_exit(127); // the program already ended
        ::sigprocmask(SIG_UNBLOCK, &terminationSignals::handledSignals(), nullptr);
    });
    process.start();
    if (!process.waitForStarted(-1)) {
        const QFileInfo info(program);
        const int reason = !info.exists() ? ENOENT : !info.isExecutable() || info.isDir() ? EACCES : EIO;
        throw Error::fromErrno(QStringLiteral("Could not run"), program, reason);
    }
    if (progress)
        waitReporting(process, *progress);
    else
        process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace brindle
