#include "app/window/TemporaryPlayerLauncher.h"

#include "platform/Error.h"

#include <QProcess>

#include <cerrno>

namespace brindle::temporaryPlayer {

void launch(const QString &executable, const QStringList &arguments, const QString &folder)
{
    // $1 is the folder, the rest is the command line of the player.
    static const QString script = QStringLiteral("folder=$1; shift; \"$@\"; rm -rf -- \"$folder\"");
    QStringList shellArguments{QStringLiteral("-c"), script, QStringLiteral("brindle-temporary-player"), folder,
                               executable};
    shellArguments += arguments;
    QProcess process;
    process.setProgram(QStringLiteral("/bin/sh"));
    process.setArguments(shellArguments);
    process.setStandardInputFile(QProcess::nullDevice());
    if (!process.startDetached())
        throw Error::fromErrno(QStringLiteral("Could not start"), executable, ENOENT);
}

} // namespace brindle::temporaryPlayer
