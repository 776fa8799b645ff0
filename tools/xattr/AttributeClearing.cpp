#include "AttributeClearing.h"

#include "platform/Error.h"
#include "platform/FolderEntries.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <vector>

namespace brindle::xattr {

namespace {

// The kernel's own metadata (security labels, access control lists) is
// stored in these namespaces; it is not an attribute that travels with a file.
bool isSystemMetadata(const char *name)
{
    return std::strncmp(name, "security.", 9) == 0 || std::strncmp(name, "system.", 7) == 0;
}

void clearFile(const QByteArray &native, const QString &path)
{
    std::vector<char> names;
    for (;;) {
        const ssize_t size = ::llistxattr(native.constData(), nullptr, 0);
        if (size < 0) {
            if (errno == ENOTSUP)
                return; // the file system keeps no attributes
            throw Error::fromErrno(QStringLiteral("Could not list the extended attributes of"), path, errno);
        }
        if (size == 0)
            return;
        names.resize(size_t(size));
        const ssize_t got = ::llistxattr(native.constData(), names.data(), names.size());
        if (got < 0 && errno == ERANGE)
            continue; // attributes added meanwhile
        if (got < 0)
            throw Error::fromErrno(QStringLiteral("Could not list the extended attributes of"), path, errno);
        names.resize(size_t(got));
        break;
    }
    for (size_t at = 0; at < names.size();) {
        const char *name = names.data() + at;
        at += std::strlen(name) + 1;
        if (*name == '\0' || isSystemMetadata(name))
            continue;
        if (::lremovexattr(native.constData(), name) != 0 && errno != ENODATA)
            throw Error::fromErrno(
                QStringLiteral("Could not remove the extended attribute %1 of").arg(QString::fromUtf8(name)), path,
                errno);
    }
}

// On the file system's own bytes, so a name that is not valid UTF-8 is
// reached as it is.
void clear(const QByteArray &native)
{
    const QString path = QFile::decodeName(native);
    struct stat info;
    if (::lstat(native.constData(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    clearFile(native, path);
    if (!S_ISDIR(info.st_mode))
        return;
    FolderEntries entries(native);
    const std::optional<std::vector<QByteArray>> names = entries.all();
    if (!names)
        throw Error::fromErrno(QStringLiteral("Could not read the folder"), path, entries.error());
    for (const QByteArray &name : *names)
        clear(native + '/' + name);
}

} // namespace

void clearTree(const QString &path)
{
    clear(QFile::encodeName(path));
}

} // namespace brindle::xattr
