#include "platform/Process.h"

#include "platform/Error.h"
#include "platform/TerminationSignals.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#ifdef __linux__
#include <sys/prctl.h>
#endif
#include <unistd.h>

namespace brindle {

int runProcess(const QString &program, const QStringList &arguments)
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
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

} // namespace brindle
