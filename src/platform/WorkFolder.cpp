#include "platform/WorkFolder.h"

#include "platform/FolderEntries.h"
#include "platform/LiveWork.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

const QByteArray lockSuffix = QByteArrayLiteral(".lock");
const QByteArray removingSuffix = QByteArrayLiteral(".removing"); // see liveWork::removeAllForExit

// True when `fd` is still the file at `path`: a lock taken on a file that
// another job removed meanwhile locks nothing anyone else can see.
bool stillLinked(int fd, const QByteArray &path)
{
    struct stat open { };
    struct stat named { };
    return ::fstat(fd, &open) == 0 && ::stat(path.constData(), &named) == 0 && open.st_dev == named.st_dev
        && open.st_ino == named.st_ino;
}

// An exclusive lock on the lock file, taken before the work path exists.
int takeLock(const QByteArray &lockPath)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return -1;
        int locked;
        do {
            locked = ::flock(fd, LOCK_EX);
        } while (locked < 0 && errno == EINTR);
        if (locked == 0 && stillLinked(fd, lockPath))
            return fd;
        ::close(fd); // a clean-up removed it between open and lock: make it again
    }
    return -1;
}

} // namespace

RemoveOnExit::RemoveOnExit(QString path)
    : m_path(std::move(path))
    , m_lockPath(m_path + QString::fromLatin1(lockSuffix))
{
    // Registered first, so a termination signal removes the lock file last;
    // registering and making it are one step for that signal, or a signal
    // between the two would leave the file made after the removal.
    const liveWork::HoldOff oneStep;
    liveWork::add(m_lockPath);
    m_lock = takeLock(QFile::encodeName(m_lockPath));
    if (m_lock < 0)
        liveWork::forget(m_lockPath);
    liveWork::add(m_path);
}

RemoveOnExit::~RemoveOnExit()
{
    files::removeIgnoringErrors(m_path);
    liveWork::forget(m_path);
    if (m_lock >= 0) {
        ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lock);
        liveWork::forget(m_lockPath);
    }
}

void removeStaleWork(const QString &folder) noexcept
{
    const QByteArray base = QFile::encodeName(folder) + '/';
    FolderEntries entries(QFile::encodeName(folder));
    while (std::optional<QByteArray> name = entries.next()) {
        if (!name->startsWith(".a2-") || !name->endsWith(lockSuffix))
            continue;
        const QByteArray lockPath = base + *name;
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillLinked(fd, lockPath)) {
            // Its job is gone: what it left goes, the lock file last.
            const QByteArray work = lockPath.chopped(lockSuffix.size());
            files::removeIgnoringErrors(QFile::decodeName(work));
            files::removeIgnoringErrors(QFile::decodeName(work + removingSuffix));
            ::unlink(lockPath.constData());
        }
        ::close(fd);
    }
}

} // namespace brindle
