/*
 * Reads, writes, removes, measures, checks and renames files and folder trees through direct
 * system calls, turning failures into thrown errors that carry the path and errno. Paths become
 * bytes once, at the edge, and the recursive helpers stay on bytes, so names that are not valid
 * text survive the walk. Replacing writes share one route: check the destination, fill a temporary
 * file under a random name, fix its mode, then rename it over the destination. A temporary name is
 * registered with liveWork before the file exists and forgotten once it is renamed or removed. The
 * two test settings are process-wide and are consulted before the rename calls.
 */
#include "platform/Files.h"

#include "platform/ContainedPaths.h"
#include "platform/CopiedDigests.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderEntries.h"
#include "platform/HelperThreads.h"
#include "platform/Interrupted.h"
#include "platform/LiveWork.h"
#include "platform/PairDigest.h"
#include "platform/Utf8.h"
#include "platform/WorkProgress.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <exception>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace brindle::files {

namespace {

// The bytes a system call takes. Calling constData() on the result within the call is fine,
// because the temporary lives until the end of the full expression; a pointer kept longer would
// dangle.
QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// One injector for the process, built on first use and empty until set. Moves and swaps both ask
// it. Access takes no lock, so set it while no other thread moves files.
MoveFaultInjector &moveFaultInjector()
{
    static MoveFaultInjector injector;
    return injector;
}

// Returns 0 or the first errno met, and keeps going after a failure so that as much as possible is
// removed. lstat makes a link count as itself, so its target stays untouched. A path that does not
// exist gives ENOENT.
int removeTree(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) < 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.constData()) < 0 ? errno : 0;
    // A folder someone made unreadable or unwritable (a player from outside
    // can hold one) is opened up first: what is being removed keeps nothing.
    if ((info.st_mode & S_IRWXU) != S_IRWXU)
        ::chmod(path.constData(), (info.st_mode & 07777) | S_IRWXU);
    FolderEntries entries(path);
    if (entries.error()) {
        // A folder without read permission may still be empty and removable.
        return ::rmdir(path.constData()) < 0 ? errno : 0;
    }
    int firstError = 0;
    std::vector<QByteArray> names;
    // All names are collected before anything is unlinked: removing entries while a folder is
    // still being read may make the reading skip some.
    while (std::optional<QByteArray> name = entries.next())
        names.push_back(std::move(*name));
    if (entries.error())
        firstError = entries.error();
    for (const QByteArray &name : names) {
        const int err = removeTree(path + '/' + name);
        // The first error is the cause worth reporting. If a child fails with EACCES, the rmdir
        // below fails with ENOTEMPTY, and EACCES is still what the caller gets.
        if (err && !firstError)
            firstError = err;
    }
    if (::rmdir(path.constData()) < 0 && !firstError)
        firstError = errno;
    return firstError;
}

} // namespace

// False for any lstat failure, so a path below a folder that may not be searched also counts as
// absent.
bool exists(const QString &path)
{
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0;
}

bool isDirectory(const QString &path)
{
    struct stat info;
    return ::lstat(native(path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool isRegularFile(const QString &path)
{
    struct stat info;
    return ::stat(native(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
}

QByteArray readAll(const QString &path, qint64 limit)
{
    const QString action = QStringLiteral("Could not read");
    // Non-blocking, and regular files only: a pipe or a device put where a
    // player's file belongs must neither hang the program nor feed it forever.
    FileDescriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw Error::fromErrno(action, path, errno);
    struct stat info;
    if (::fstat(fd.get(), &info) < 0)
        throw Error::fromErrno(action, path, errno);
    if (S_ISDIR(info.st_mode))
        throw Error::fromErrno(action, path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw Error::fromErrno(action, path, EINVAL);
    // Refused before the buffer is allocated, so an oversized file costs no memory.
    if (limit >= 0 && info.st_size > limit)
        throw Error::fromErrno(action, path, EFBIG);
    // One byte past the limit tells a file that grew since fstat.
    const qint64 wanted = limit >= 0 ? limit + 1 : qint64(info.st_size);
    QByteArray data = readUpTo(fd.get(), path, wanted);
    if (limit >= 0 && data.size() > limit)
        throw Error::fromErrno(action, path, EFBIG);
    if (limit < 0) {
        // A file that grew since fstat: read the rest too.
        for (;;) {
            // Pieces of 64 KiB until an empty one marks the end. This also reads files that report
            // a size of 0 yet have content, as many under /proc do.
            const QByteArray more = readUpTo(fd.get(), path, 1 << 16);
            if (more.isEmpty())
                break;
            data.append(more);
        }
    }
    return data;
}

std::optional<QString> irreplaceableKind(mode_t mode)
{
    if (S_ISREG(mode) || S_ISLNK(mode))
        return std::nullopt;
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a file");
}

namespace {

// A link at the destination is replaced like any file, never written
// through: in a copied bundle it could lead anywhere.
// True when something is there to replace, described in `existing`.
bool requireReplaceable(const QString &path, const QString &action, struct stat &existing)
{
    const bool replacing = ::lstat(native(path).constData(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        throw Error::fromErrno(action, path, EISDIR);
    if (replacing) {
        if (const std::optional<QString> kind = irreplaceableKind(existing.st_mode))
            throw Error(
                Error::platformDomain, 0,
                QStringLiteral("%1 \"%2\": It is %3, not a file, and is left as it is.").arg(action, path, *kind));
    }
    return replacing;
}

// A `size` of -1, or one no larger than the data, leaves the file as long as the data. With 4
// bytes of data and a `size` of 10, ftruncate adds 6 zero bytes. `flush` decides whether the
// content is forced to disk before the rename.
void writeReplacing(const QString &path, const QByteArray &data, qint64 size, bool flush,
                    const QString &temporaryFolder = {})
{
    const QString action = QStringLiteral("Could not write");
    struct stat existing;
    const bool replacing = requireReplaceable(path, action, existing);

    // The temporary file sits beside the destination, so the final rename
    // stays within one file system and replaces it in one step. Created with
    // 0666, so the kernel applies the umask (reading the umask would mean
    // changing it for the whole process for a moment).
    const QFileInfo info(path);
    // For /a/b.txt the temporary file is /a/.b.txt. followed by 12 random hex digits. The rename
    // only works within one file system, so `temporaryFolder` must be on the destination's.
    const QString stem =
        (temporaryFolder.isEmpty() ? info.absolutePath() : temporaryFolder) + QStringLiteral("/.") + info.fileName();
    QString temporary;
    FileDescriptor fd;
    while (fd.get() < 0) {
        temporary = stem + QLatin1Char('.') + QUuid::createUuid().toString(QUuid::Id128).left(12);
        // Registered before the open, so there is no moment when the file exists unregistered. A
        // name already taken is forgotten and another drawn; any other error ends the loop by
        // throwing.
        liveWork::add(temporary);
        fd = FileDescriptor(::open(native(temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0) {
            const int err = errno;
            liveWork::forget(temporary);
            if (err != EEXIST)
                throw Error::fromErrno(action, path, err);
        }
    }
    // Takes the errno by value, since unlink and forget may change errno before the error is
    // built. It always throws, so no step after a failed one runs.
    auto fail = [&](int err) {
        ::unlink(native(temporary).constData());
        liveWork::forget(temporary);
        throw Error::fromErrno(action, path, err);
    };
    if (!writeAll(fd.get(), data.constData(), size_t(data.size())))
        fail(errno);
    // The rest is zeros: a hole, which costs neither time nor space.
    if (size > data.size() && ::ftruncate(fd.get(), off_t(size)) < 0)
        fail(errno);
    // An existing file keeps its permissions.
    if (replacing && S_ISREG(existing.st_mode) && ::fchmod(fd.get(), existing.st_mode & 07777) < 0)
        fail(errno);
    if (flush && ::fsync(fd.get()) < 0)
        fail(errno);
    // Closed by hand because close can report a late write error, which the destructor would
    // ignore. release() comes first so that the descriptor is not closed twice.
    if (::close(fd.release()) < 0)
        fail(errno);
    // Lives until the function returns, so it spans both the rename and the forget that follows.
    const liveWork::HoldOff commit;
    if (::rename(native(temporary).constData(), native(path).constData()) < 0)
        fail(errno);
    liveWork::forget(temporary);
}

} // namespace

void writeAtomically(const QString &path, const QByteArray &data, qint64 size, const QString &temporaryFolder)
{
    writeReplacing(path, data, size, true, temporaryFolder);
}

// Runs the same destination check as a real write, then tries to create a file in the folder. The
// probe's name is as long as a real temporary name, so a file name that leaves no room for the 14
// added characters fails here too.
void requireWritable(const QString &path)
{
    const QString action = QStringLiteral("Could not write");
    struct stat existing;
    requireReplaceable(path, action, existing);
    // The work file a write makes beside it, made and taken away again.
    const QFileInfo info(path);
    const QString probe = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
        + QUuid::createUuid().toString(QUuid::Id128).left(12);
    liveWork::add(probe);
    const int fd = ::open(native(probe).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Saved at once, because the calls below may overwrite errno. It means something only when the
    // open failed.
    const int err = errno;
    if (fd >= 0) {
        ::close(fd);
        ::unlink(native(probe).constData());
    }
    liveWork::forget(probe);
    if (fd < 0)
        throw Error::fromErrno(action, path, err);
}

void writeInWorkFolder(const QString &path, const QByteArray &data)
{
    writeReplacing(path, data, -1, false);
}

// The type is checked before the open, so that a pipe or device is named in the message instead of
// being opened. The open then tests the permission itself, and the descriptor closes on return.
void requireReadableFile(const QString &path)
{
    const QString action = QStringLiteral("Could not read");
    struct stat info;
    if (::stat(native(path).constData(), &info) < 0)
        throw Error::fromErrno(action, path, errno);
    if (S_ISDIR(info.st_mode))
        throw Error::fromErrno(action, path, EISDIR);
    if (!S_ISREG(info.st_mode)) {
        // The system's "Invalid argument" would not say what the path is.
        const char *what = S_ISFIFO(info.st_mode)            ? "it is a pipe, not a regular file"
            : S_ISSOCK(info.st_mode)                         ? "it is a socket, not a regular file"
            : S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode) ? "it is a device, not a regular file"
                                                             : "it is not a regular file";
        throw Error(Error::platformDomain, EINVAL,
                    QStringLiteral("%1 \"%2\": %3").arg(action, path, QLatin1String(what)));
    }
    const FileDescriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw Error::fromErrno(action, path, errno);
}

// Loops because one read may return less than asked, and stops at the end of the file. The whole
// `limit` is allocated up front, so it must not be negative and should be near the size expected.
QByteArray readUpTo(int fd, const QString &path, qint64 limit)
{
    QByteArray data(qsizetype(limit), Qt::Uninitialized);
    qsizetype length = 0;
    while (length < data.size()) {
        const ssize_t n =
            retryOnInterrupt([&] { return ::read(fd, data.data() + length, size_t(data.size() - length)); });
        if (n == 0)
            break;
        if (n < 0)
            throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
        length += n;
    }
    // Cuts off the part of the uninitialised buffer that no read filled.
    data.truncate(length);
    return data;
}

void remove(const QString &path)
{
    if (const int err = removeTree(native(path)))
        throw Error::fromErrno(QStringLiteral("Could not remove"), path, err);
}

void removeIgnoringErrors(const QString &path) noexcept
{
    removeTree(native(path));
}

namespace {

// Adds up file lengths, not disk blocks: a hole counts in full, and a file with two hard links in
// the tree counts twice.
qint64 treeDataSize(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) < 0)
        return 0;
    if (S_ISREG(info.st_mode))
        return qint64(info.st_size);
    if (!S_ISDIR(info.st_mode))
        return 0;
    qint64 total = 0;
    FolderEntries entries(path);
    while (std::optional<QByteArray> name = entries.next())
        total += treeDataSize(path + '/' + *name);
    return total;
}

} // namespace

qint64 dataSize(const QString &path)
{
    return treeDataSize(native(path));
}

// The kernel checks the destination and renames in one step. Testing with exists() first would
// leave a gap in which another process could create the destination.
void moveNoReplace(const QString &from, const QString &to)
{
    if (const MoveFaultInjector &inject = moveFaultInjector()) {
        if (const int err = inject(from, to))
            throw Error::fromErrno(QStringLiteral("Could not move"), from, to, err);
    }
#ifdef __linux__
    if (::renameat2(AT_FDCWD, native(from).constData(), AT_FDCWD, native(to).constData(), RENAME_NOREPLACE) < 0)
        throw Error::fromErrno(QStringLiteral("Could not move"), from, to, errno);
#else
    if (::renamex_np(native(from).constData(), native(to).constData(), RENAME_EXCL) < 0)
        throw Error::fromErrno(QStringLiteral("Could not move"), from, to, errno);
#endif
}

namespace {

bool &exchangeSupported()
{
    static bool supported = true;
    return supported;
}

} // namespace

void setExchangeSupported(bool supported)
{
    exchangeSupported() = supported;
}

// The support switch is tested before the injector, so with support off the injector is not asked.
void exchange(const QString &a, const QString &b)
{
    if (!exchangeSupported())
        throw Error::fromErrno(QStringLiteral("Could not swap"), a, b, EINVAL);
    if (const MoveFaultInjector &inject = moveFaultInjector()) {
        if (const int err = inject(a, b))
            throw Error::fromErrno(QStringLiteral("Could not swap"), a, b, err);
    }
#ifdef __linux__
    if (::renameat2(AT_FDCWD, native(a).constData(), AT_FDCWD, native(b).constData(), RENAME_EXCHANGE) < 0)
        throw Error::fromErrno(QStringLiteral("Could not swap"), a, b, errno);
#else
    if (::renamex_np(native(a).constData(), native(b).constData(), RENAME_SWAP) < 0)
        throw Error::fromErrno(QStringLiteral("Could not swap"), a, b, errno);
#endif
}

namespace {

// Returns the full path in bytes of the first bad entry, in the order the folder lists them. An
// entry's own name is tested before anything below it, and links are not entered.
std::optional<QByteArray> firstNameNotUtf8Below(const QByteArray &path, int depth)
{
    struct stat info;
    if (depth > 256 || ::lstat(path.constData(), &info) != 0 || !S_ISDIR(info.st_mode))
        return std::nullopt;
    FolderEntries entries(path);
    while (std::optional<QByteArray> name = entries.next()) {
        const QByteArray child = path + '/' + *name;
        if (!isValidUtf8(*name))
            return child;
        if (std::optional<QByteArray> found = firstNameNotUtf8Below(child, depth + 1))
            return found;
    }
    return std::nullopt;
}

} // namespace

std::optional<QString> firstNameNotUtf8(const QString &folder)
{
    // The path holds invalid bytes, so fromUtf8 puts replacement characters in their place. The
    // result is for showing to a person, not for opening the file.
    if (std::optional<QByteArray> found = firstNameNotUtf8Below(native(folder), 0))
        return QString::fromUtf8(*found);
    return std::nullopt;
}

namespace {

// `movedLength` is how many bytes each path grows by in the move. Unlike the UTF-8 search, this
// walk throws when an entry cannot be examined or a folder cannot be read to its end.
void requireFitBelow(const QByteArray &path, qsizetype movedLength, int depth)
{
    // PATH_MAX includes the closing NUL, hence >=. Where it is 4096, moving from a 20-byte folder
    // path to a 50-byte one adds 30: an entry path of 4065 bytes passes, one of 4066 is refused.
    if (path.size() + movedLength >= PATH_MAX || depth > 256)
        throw Error::fromErrno(QStringLiteral("Could not read"), QFile::decodeName(path), ENAMETOOLONG);
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), QFile::decodeName(path), errno);
    if (!S_ISDIR(info.st_mode))
        return;
    FolderEntries entries(path);
    while (std::optional<QByteArray> name = entries.next())
        requireFitBelow(path + '/' + *name, movedLength, depth + 1);
    if (entries.error())
        throw Error::fromErrno(QStringLiteral("Could not read"), QFile::decodeName(path), entries.error());
}

} // namespace

void requirePathsFitWhenMoved(const QString &folder, const QString &renamedTo)
{
    const QByteArray path = native(folder);
    // A shorter new name counts as no growth, not as a gain, because the paths must also fit where
    // they are now. The difference is only right when both paths are written the same way, such as
    // both absolute.
    requireFitBelow(path, std::max<qsizetype>(0, native(renamedTo).size() - path.size()), 0);
}

void requireUtf8Names(const QString &folder)
{
    if (const std::optional<QString> name = firstNameNotUtf8(folder))
        throw Error(Error::platformDomain, 0, QStringLiteral("The name \"%1\" is not valid UTF-8.").arg(*name));
}

// An empty function switches the injection off again.
void setMoveFaultInjector(MoveFaultInjector injector)
{
    moveFaultInjector() = std::move(injector);
}

} // namespace brindle::files
