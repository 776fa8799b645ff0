#include "platform/PrivateFolders.h"

#include "platform/Error.h"
#include "platform/Uuid.h"

#include <QDir>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

namespace brindle::privateFolders {

void make(const QString &path)
{
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0)
        throw Error::fromErrno(QStringLiteral("Could not create folder"), path, errno);
}

QString makeTemporary(const QString &prefix)
{
    // Qt names no temporary folder when TMPDIR names a missing one; the
    // folder is then not made at the root instead.
    const QString temporary = QDir::tempPath();
    if (temporary.isEmpty())
        throw Error::fromErrno(QStringLiteral("Could not create folder"), qEnvironmentVariable("TMPDIR"), ENOENT);
    const QString path = temporary + QLatin1Char('/') + prefix + newUuidString();
    make(path);
    return path;
}

bool isUsersOwn(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 && S_ISDIR(status.st_mode)
        && status.st_uid == ::geteuid() && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

std::optional<QString> usersOwn(const QString &path)
{
    // mkdir never follows a link and applies at most 0700; what was there
    // before is judged by the check.
    if (::mkdir(QFile::encodeName(path).constData(), S_IRWXU) != 0 && errno != EEXIST)
        return std::nullopt;
    if (!isUsersOwn(path))
        return std::nullopt;
    return path;
}

} // namespace brindle::privateFolders
