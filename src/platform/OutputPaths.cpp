#include "platform/OutputPaths.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>
#ifdef __APPLE__
#include <sys/param.h>
#endif
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::outputPaths {

namespace {

QString absoluteText(const QString &path)
{
    return path.startsWith(QLatin1Char('/')) ? path : QDir::currentPath() + QLatin1Char('/') + path;
}

// The real path of an open folder, as the kernel names it.
std::optional<QString> realPathOf(int fd)
{
#ifdef __APPLE__
    char target[MAXPATHLEN];
    if (::fcntl(fd, F_GETPATH, target) != 0 || target[0] != '/')
        return std::nullopt;
    return QFile::decodeName(QByteArray(target));
#else
    char target[PATH_MAX + 1];
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(link.constData(), target, PATH_MAX);
    if (n <= 0 || target[0] != '/')
        return std::nullopt;
    return QFile::decodeName(QByteArray(target, n));
#endif
}

// The folder at `text` opened as the kernel resolves it; none when there is
// none. Only found, not read: a folder the person may pass but not list counts.
std::optional<QString> openedFolder(const QString &text)
{
#ifdef O_PATH
    constexpr int flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
#else
    constexpr int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
#endif
    const QByteArray native = QFile::encodeName(text);
    const FileDescriptor fd(::open(native.constData(), flags));
    if (fd.get() < 0)
        return std::nullopt;
    if (std::optional<QString> path = realPathOf(fd.get()))
        return path;
    // Without /proc: the C library walks it the same way, each link before the ".." after it.
    char resolved[PATH_MAX];
    if (!::realpath(native.constData(), resolved))
        return std::nullopt;
    return QFile::decodeName(QByteArray(resolved));
}

QString joined(const QString &folder, const QStringList &names)
{
    QString path = folder == QLatin1String("/") ? QString() : folder;
    for (const QString &name : names)
        path += QLatin1Char('/') + name;
    return path.isEmpty() ? QStringLiteral("/") : path;
}

} // namespace

QString resolvedFolder(const QString &path)
{
    const QString text = absoluteText(path);
    QStringList names = text.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The deepest folder of the text that is there, resolved by the kernel.
    QStringList missing;
    std::optional<QString> found;
    for (;;) {
        found = openedFolder(QLatin1Char('/') + names.join(QLatin1Char('/')));
        if (found || names.isEmpty())
            break;
        missing.prepend(names.takeLast());
    }
    if (!found)
        throw Error::fromErrno(QStringLiteral("Could not read"), text, errno);
    // The folders still to be made are real folders: their ".." is their parent.
    QStringList below;
    QStringList base = found->split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString &name : missing) {
        if (name == QLatin1String("."))
            continue;
        if (name == QLatin1String("..")) {
            if (!below.isEmpty())
                below.removeLast();
            else if (!base.isEmpty())
                base.removeLast();
            continue;
        }
        below.append(name);
    }
    return joined(QLatin1Char('/') + base.join(QLatin1Char('/')), below);
}

QString resolvedOutput(const QString &path)
{
    QString text = absoluteText(path);
    while (text.size() > 1 && text.endsWith(QLatin1Char('/')))
        text.chop(1);
    const qsizetype slash = text.lastIndexOf(QLatin1Char('/'));
    const QString name = text.mid(slash + 1);
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        throw Error::fromErrno(QStringLiteral("Could not write"), path, EINVAL);
    return joined(resolvedFolder(slash == 0 ? QStringLiteral("/") : text.left(slash)), {name});
}

QString makeFolders(const QString &path)
{
    const QString folder = resolvedFolder(path);
    // Made along the resolved path, whose folders are all real ones.
    const QStringList names = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at;
    for (const QString &name : names) {
        at += QLatin1Char('/') + name;
        if (::mkdir(QFile::encodeName(at).constData(), 0777) == 0 || errno == EEXIST)
            continue;
        throw Error::fromErrno(QStringLiteral("Could not create"), at, errno);
    }
    struct stat info;
    if (::stat(QFile::encodeName(folder).constData(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not create"), folder, errno);
    if (!S_ISDIR(info.st_mode))
        throw Error::fromErrno(QStringLiteral("Could not create"), folder, ENOTDIR);
    return folder;
}

} // namespace brindle::outputPaths
