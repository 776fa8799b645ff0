#include "platform/ContainedPaths.h"

#include "platform/Error.h"

#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>

namespace brindle::containedPaths {

namespace {

[[noreturn]] void failLink(const QString &link)
{
    throw Error(Error::platformDomain, ELOOP,
                QStringLiteral("Could not read \"%1\": It is a symbolic link, and links in players and templates "
                               "are never followed.")
                    .arg(link));
}

// Walks `path` down from `root` with lstat; false when a component is missing.
bool walkWithoutLinks(const QString &root, const QString &path)
{
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    if (!path.startsWith(prefix))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, EINVAL);
    const QStringList names = path.mid(prefix.size()).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString at = prefix.chopped(1);
    for (qsizetype i = 0; i < names.size(); ++i) {
        // ".." would climb out of the folder without passing a link.
        if (names[i] == QLatin1String(".."))
            throw Error::fromErrno(QStringLiteral("Could not read"), path, EINVAL);
        at += QLatin1Char('/') + names[i];
        struct stat info;
        if (::lstat(QFile::encodeName(at).constData(), &info) != 0) {
            if (errno == ENOENT)
                return false;
            throw Error::fromErrno(QStringLiteral("Could not read"), at, errno);
        }
        if (S_ISLNK(info.st_mode))
            failLink(at);
        if (i + 1 < names.size() && !S_ISDIR(info.st_mode))
            throw Error::fromErrno(QStringLiteral("Could not read"), at, ENOTDIR);
    }
    return true;
}

} // namespace

void requireNoLinkBelow(const QString &root, const QString &path)
{
    if (!walkWithoutLinks(root, path))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, ENOENT);
}

bool existsWithoutLinkBelow(const QString &root, const QString &path)
{
    return walkWithoutLinks(root, path);
}

void requireRealBundleFolders(const QString &bundle)
{
    static const char *const layoutFolders[] = {"Contents", "Contents/MacOS", "Contents/Resources",
                                                "Contents/Frameworks"};
    for (const char *relative : layoutFolders) {
        const QString path = bundle + QLatin1Char('/') + QLatin1String(relative);
        struct stat info;
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0) {
            if (errno == ENOENT && qstrcmp(relative, "Contents") != 0)
                continue;
            throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
        }
        if (S_ISLNK(info.st_mode))
            throw Error(Error::platformDomain, ELOOP,
                        QStringLiteral("The bundle folder \"%1\" is a symbolic link; a bundle's Contents, "
                                       "MacOS, Resources and Frameworks must be real folders.")
                            .arg(path));
        if (!S_ISDIR(info.st_mode))
            throw Error::fromErrno(QStringLiteral("Could not read"), path, ENOTDIR);
    }
}

bool parentResolvesInside(const QString &folder, const QString &path)
{
    const QString resolvedFolder = QFileInfo(folder).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(path).absolutePath()).canonicalFilePath();
    if (resolvedFolder.isEmpty() || parent.isEmpty())
        return false;
    return parent == resolvedFolder || parent.startsWith(resolvedFolder + QLatin1Char('/'));
}

} // namespace brindle::containedPaths
