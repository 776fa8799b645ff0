#include "bundle/RunningPlayer.h"

#include "platform/Error.h"
#include "text/Intl.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace brindle::runningPlayer {

bool isRunning(const QString &app, const QStringList &executables)
{
    // The system names a program by its real path, so the bundle's links are resolved too.
    const QFileInfo bundle(app);
    QString root = bundle.canonicalFilePath();
    if (root.isEmpty())
        root = QDir::cleanPath(bundle.absoluteFilePath());
    const QString inside = root + QLatin1Char('/');
    return std::any_of(executables.begin(), executables.end(), [&](const QString &executable) {
        const QString candidate = QDir::cleanPath(QFileInfo(executable).absoluteFilePath());
        return candidate == root || candidate.startsWith(inside);
    });
}

void requireNotRunning(const QString &app, const QStringList &executables)
{
    if (isRunning(app, executables))
        throw Error::failure(
            //: Builder: User-visible label, instruction, or error message.
            text::localized("Builder", "Quit this player before saving changes.", "quitPlayerBeforeSavingError"));
}

} // namespace brindle::runningPlayer
