#include "platform/Process.h"

#include "platform/Error.h"

#include <QFileInfo>
#include <QProcess>

#include <cerrno>

namespace brindle {

int runProcess(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.setProgram(program);
    process.setArguments(arguments);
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
