#include "platform/FolderLock.h"

#include "platform/Error.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

bool sameFile(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

} // namespace

FolderLock::FolderLock(const QString &folder, Mode mode)
{
    const QByteArray path = QFile::encodeName(folder);
    for (;;) {
        const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            throw Error::fromErrno(QStringLiteral("Could not read"), folder, errno);
        int locked;
        do {
            locked = ::flock(fd, mode == Mode::exclusive ? LOCK_EX : LOCK_SH);
        } while (locked < 0 && errno == EINTR);
        struct stat held { };
        struct stat named { };
        if (locked == 0 && ::fstat(fd, &held) == 0 && ::stat(path.constData(), &named) == 0 && sameFile(held, named)) {
            m_fd = fd;
            return;
        }
        const int err = locked < 0 ? errno : 0;
        ::close(fd);
        // Replaced while waiting: the folder now at the path is the one to lock.
        if (err != 0)
            throw Error::fromErrno(QStringLiteral("Could not lock"), folder, err);
    }
}

FolderLock::~FolderLock()
{
    ::close(m_fd);
}

} // namespace brindle
