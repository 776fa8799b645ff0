#include "platform/WorkFolder.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderEntries.h"
#include "platform/Interrupted.h"
#include "platform/LiveWork.h"

#include <QFile>
#include <QFileInfo>

#include <climits>
#include <optional>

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
        // What could not be removed now keeps its lock file, so a later job
        // tries again instead of it staying for good.
        if (!files::exists(m_path))
            ::unlink(QFile::encodeName(m_lockPath).constData());
        ::close(m_lock);
        liveWork::forget(m_lockPath);
    }
}

BackupAside::BackupAside(QString path, const QString &original)
    : m_path(std::move(path))
    , m_lockPath(m_path + QString::fromLatin1(lockSuffix))
{
    m_lock = takeLock(QFile::encodeName(m_lockPath));
    const QByteArray name = QFile::encodeName(QFileInfo(original).fileName());
    if (m_lock < 0 || !writeAll(m_lock, name.constData(), size_t(name.size())) || ::fsync(m_lock) < 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), m_lockPath, errno);
}

BackupAside::~BackupAside()
{
    // Still there: the lock file stays for the next job, which puts it back.
    if (!files::exists(m_path))
        ::unlink(QFile::encodeName(m_lockPath).constData());
    ::close(m_lock);
}

void BackupAside::discard() noexcept
{
    files::removeIgnoringErrors(m_path);
}

namespace {

// The original a backup's lock file names, when it is a bare name in `base`.
std::optional<QByteArray> backupOriginal(int lock, const QByteArray &base)
{
    char name[NAME_MAX + 1];
    const ssize_t n = ::pread(lock, name, sizeof name, 0);
    if (n <= 0 || size_t(n) > NAME_MAX)
        return std::nullopt;
    const QByteArray original(name, n);
    if (original.contains('/') || original.contains('\0') || original == "." || original == "..")
        return std::nullopt;
    return base + original;
}

} // namespace

namespace {

// With the lock of a job that is gone held on `fd`: a backup goes back where
// it came from when nothing took its place, then what the job left goes, the
// lock file last. Throws the move's error, leaving everything for a later
// job, when the backup cannot be moved back.
void settleStaleWork(int fd, const QByteArray &lockPath, const QByteArray &base)
{
    const QByteArray work = lockPath.chopped(lockSuffix.size());
    const std::optional<QByteArray> original = backupOriginal(fd, base);
    struct stat there;
    if (original && ::lstat(original->constData(), &there) != 0 && errno == ENOENT
        && ::lstat(work.constData(), &there) == 0)
        files::moveNoReplace(QFile::decodeName(work), QFile::decodeName(*original));
    files::removeIgnoringErrors(QFile::decodeName(work));
    files::removeIgnoringErrors(QFile::decodeName(work + removingSuffix));
    ::unlink(lockPath.constData());
}

bool isWorkLock(const QByteArray &name)
{
    return name.startsWith(".a2-") && name.endsWith(lockSuffix);
}

} // namespace

void removeStaleWork(const QString &folder) noexcept
{
    const QByteArray base = QFile::encodeName(folder) + '/';
    FolderEntries entries(QFile::encodeName(folder));
    while (std::optional<QByteArray> name = entries.next()) {
        if (!isWorkLock(*name))
            continue;
        const QByteArray lockPath = base + *name;
        // This process's own jobs (a batch's others) are running.
        if (liveWork::isLive(QFile::decodeName(lockPath)))
            continue;
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW);
        if (fd < 0)
            continue;
        // Its job is gone when its lock is free.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && stillLinked(fd, lockPath)) {
            try {
                settleStaleWork(fd, lockPath, base);
            } catch (const Error &) {
                // tried again by a later job
            }
        }
        ::close(fd);
    }
}

std::optional<StuckBackup> restoreInterruptedUpdate(const QString &original)
{
    const QByteArray path = QFile::encodeName(original);
    struct stat there;
    if (::lstat(path.constData(), &there) == 0 || errno != ENOENT)
        return std::nullopt;
    const QFileInfo info(original);
    const QByteArray base = QFile::encodeName(info.absolutePath()) + '/';
    const QByteArray wanted = base + QFile::encodeName(info.fileName());
    FolderEntries entries(QFile::encodeName(info.absolutePath()));
    while (std::optional<QByteArray> name = entries.next()) {
        if (!isWorkLock(*name))
            continue;
        const QByteArray lockPath = base + *name;
        const FileDescriptor fd(::open(lockPath.constData(), O_RDWR | O_CLOEXEC | O_NOFOLLOW));
        if (fd.get() < 0)
            continue;
        // Only a backup's lock file names a player; the work of other jobs is left alone.
        if (backupOriginal(fd.get(), base) != wanted)
            continue;
        // A running update holds it until its new player is in place: wait for that.
        int locked;
        do {
            locked = ::flock(fd.get(), LOCK_EX);
        } while (locked < 0 && errno == EINTR);
        if (locked != 0 || !stillLinked(fd.get(), lockPath))
            continue;
        try {
            settleStaleWork(fd.get(), lockPath, base);
        } catch (const Error &error) {
            return StuckBackup{QFile::decodeName(lockPath.chopped(lockSuffix.size())), error.description()};
        }
        return std::nullopt;
    }
    return std::nullopt;
}

} // namespace brindle
