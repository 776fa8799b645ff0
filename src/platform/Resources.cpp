#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

namespace brindle::resources {

namespace {
std::optional<QString> &overrideDir()
{
    static std::optional<QString> dir;
    return dir;
}
} // namespace

QString executableDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Without an application object: the link the kernel keeps for us.
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

QString builderResourceDir()
{
    if (overrideDir())
        return *overrideDir();
    const QDir bin(executableDir());
#ifdef Q_OS_MACOS
    // Inside an application bundle: Contents/MacOS/brindle -> Contents/Resources.
    if (bin.dirName() == QLatin1String("MacOS"))
        return QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../Resources")));
#endif
    return QDir::cleanPath(bin.absoluteFilePath(QStringLiteral("../share/brindle")));
}

void setBuilderResourceDirForTesting(const QString &path)
{
    overrideDir() = path;
}

} // namespace brindle::resources
