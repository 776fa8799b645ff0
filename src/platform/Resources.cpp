#include "platform/Resources.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <optional>

#include <dlfcn.h>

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

QString moduleDir()
{
    // The loader knows which file this function was loaded from: a library
    // found through a run path has an absolute name, the executable itself
    // may not.
    Dl_info info{};
    if (::dladdr(reinterpret_cast<const void *>(&moduleDir), &info) == 0 || !info.dli_fname)
        return executableDir();
    const QFileInfo loaded(QFile::decodeName(info.dli_fname));
    return loaded.isAbsolute() ? loaded.canonicalPath() : executableDir();
}

QString helperTool(const QString &systemTool, const QString &ownTool)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(ownTool);
    return systemTool;
#else
    Q_UNUSED(systemTool);
    return QDir(executableDir()).absoluteFilePath(ownTool);
#endif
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
