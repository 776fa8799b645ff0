#include "platform/Files.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"

#include <QDir>
#include <QFileInfo>
#include <QUuid>

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifdef __linux__
#include <sys/syscall.h>
#endif

namespace brindle::files {

namespace {

QByteArray native(const QString &path) { return QFile::encodeName(path); }

MoveFaultInjector &moveFaultInjector()
{
    static MoveFaultInjector injector;
    return injector;
}

[[noreturn]] void throwCopyError(const QString &from, const QString &to, int err)
{
    throw Error::fromErrno(QStringLiteral("Could not copy"), from, to, err);
}

bool copyBytes(int in, int out)
{
#ifdef __linux__
    // copy_file_range lets the kernel (or the file system) move the data.
    for (;;) {
        ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
        if (n > 0)
            continue;
        if (n == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP)
            break; // fall back to plain reads and writes
        return false;
    }
    if (::lseek(in, 0, SEEK_SET) < 0 || ::lseek(out, 0, SEEK_SET) < 0 || ::ftruncate(out, 0) < 0)
        return false;
#endif
    std::vector<char> buffer(1 << 20);
    for (;;) {
        ssize_t n = ::read(in, buffer.data(), buffer.size());
        if (n == 0)
            return true;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buffer.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                return false;
            }
            done += w;
        }
    }
}

void copyFile(const QString &from, const QString &to, const struct stat &info, int extraOpenFlags)
{
    FileDescriptor in(::open(native(from).constData(), O_RDONLY | O_CLOEXEC | extraOpenFlags));
    if (in.get() < 0)
        throwCopyError(from, to, errno);
    const mode_t mode = info.st_mode & 07777;
    FileDescriptor out(::open(native(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode | S_IWUSR));
    if (out.get() < 0)
        throwCopyError(from, to, errno);
    if (!copyBytes(in.get(), out.get())) {
        const int err = errno;
        ::unlink(native(to).constData());
        throwCopyError(from, to, err);
    }
    // open() applied the umask; set the source's exact bits.
    if (::fchmod(out.get(), mode) < 0 || ::close(out.release()) < 0) {
        const int err = errno;
        ::unlink(native(to).constData());
        throwCopyError(from, to, err);
    }
}

void copyLink(const QString &from, const QString &to, const struct stat &info)
{
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 255) + 1);
    for (;;) {
        ssize_t n = ::readlink(native(from).constData(), target.data(), target.size());
        if (n < 0)
            throwCopyError(from, to, errno);
        if (size_t(n) < target.size()) {
            target[size_t(n)] = '\0';
            break;
        }
        target.resize(target.size() * 2);
    }
    if (::symlink(target.data(), native(to).constData()) < 0)
        throwCopyError(from, to, errno);
}

void copyTree(const QString &from, const QString &to)
{
    struct stat info;
    if (::lstat(native(from).constData(), &info) < 0)
        throwCopyError(from, to, errno);
    if (S_ISLNK(info.st_mode)) {
        copyLink(from, to, info);
    } else if (S_ISREG(info.st_mode)) {
        copyFile(from, to, info, O_NOFOLLOW);
    } else if (S_ISDIR(info.st_mode)) {
        // Created writable for the copy; the source's bits are applied at the end.
        if (::mkdir(native(to).constData(), S_IRWXU) < 0)
            throwCopyError(from, to, errno);
        DIR *dir = ::opendir(native(from).constData());
        if (!dir)
            throwCopyError(from, to, errno);
        std::vector<QString> names;
        errno = 0;
        while (struct dirent *entry = ::readdir(dir)) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            names.push_back(QFile::decodeName(entry->d_name));
        }
        const int readError = errno;
        ::closedir(dir);
        if (readError)
            throwCopyError(from, to, readError);
        for (const QString &name : names)
            copyTree(from + QLatin1Char('/') + name, to + QLatin1Char('/') + name);
        if (::chmod(native(to).constData(), info.st_mode & 07777) < 0)
            throwCopyError(from, to, errno);
    } else {
        throwCopyError(from, to, EINVAL); // devices, sockets, pipes: not part of a bundle
    }
}

int removeTree(const QByteArray &path)
{
    struct stat info;
    if (::lstat(path.constData(), &info) < 0)
        return errno;
    if (!S_ISDIR(info.st_mode))
        return ::unlink(path.constData()) < 0 ? errno : 0;
    DIR *dir = ::opendir(path.constData());
    if (!dir) {
        // A folder without read permission may still be empty and removable.
        return ::rmdir(path.constData()) < 0 ? errno : 0;
    }
    std::vector<QByteArray> names;
    while (struct dirent *entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
            continue;
        names.emplace_back(entry->d_name);
    }
    ::closedir(dir);
    int firstError = 0;
    for (const QByteArray &name : names) {
        const int err = removeTree(path + '/' + name);
        if (err && !firstError)
            firstError = err;
    }
    if (::rmdir(path.constData()) < 0 && !firstError)
        firstError = errno;
    return firstError;
}

} // namespace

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
            const QByteArray more = readUpTo(fd.get(), path, 1 << 16);
            if (more.isEmpty())
                break;
            data.append(more);
        }
    }
    return data;
}

void writeAtomically(const QString &path, const QByteArray &data)
{
    const QString action = QStringLiteral("Could not write");
    // A link at the destination is replaced like any file, never written
    // through: in a copied bundle it could lead anywhere.
    struct stat existing;
    const bool replacing = ::lstat(native(path).constData(), &existing) == 0;
    if (replacing && S_ISDIR(existing.st_mode))
        throw Error::fromErrno(action, path, EISDIR);

    // The temporary file sits beside the destination, so the final rename
    // stays within one file system and replaces it in one step. Created with
    // 0666, so the kernel applies the umask (reading the umask would mean
    // changing it for the whole process for a moment).
    const QFileInfo info(path);
    const QByteArray stem = native(info.absolutePath() + QStringLiteral("/.") + info.fileName());
    QByteArray temporary;
    FileDescriptor fd;
    while (fd.get() < 0) {
        temporary = stem + '.' + QUuid::createUuid().toByteArray(QUuid::Id128).left(12);
        fd = FileDescriptor(::open(temporary.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666));
        if (fd.get() < 0 && errno != EEXIST)
            throw Error::fromErrno(action, path, errno);
    }
    auto fail = [&](int err) {
        ::unlink(temporary.constData());
        throw Error::fromErrno(action, path, err);
    };
    for (qsizetype done = 0; done < data.size();) {
        const ssize_t n = ::write(fd.get(), data.constData() + done, size_t(data.size() - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail(errno);
        }
        done += n;
    }
    // An existing file keeps its permissions.
    if (replacing && S_ISREG(existing.st_mode) && ::fchmod(fd.get(), existing.st_mode & 07777) < 0)
        fail(errno);
    if (::fsync(fd.get()) < 0)
        fail(errno);
    if (::close(fd.release()) < 0)
        fail(errno);
    if (::rename(temporary.constData(), native(path).constData()) < 0)
        fail(errno);
}

// True when `to` would lie inside the folder `from`: such a copy would
// copy itself until the path grew too long.
bool isInside(const QString &from, const QString &to)
{
    const QString source = QFileInfo(from).canonicalFilePath();
    const QString parent = QFileInfo(QFileInfo(to).absolutePath()).canonicalFilePath();
    if (source.isEmpty() || parent.isEmpty())
        return false;
    return parent == source || parent.startsWith(source + QLatin1Char('/'));
}

void copy(const QString &from, const QString &to)
{
    if (exists(to))
        throwCopyError(from, to, EEXIST);
    if (isDirectory(from) && isInside(from, to))
        throwCopyError(from, to, EINVAL);
    try {
        copyTree(from, to);
    } catch (...) {
        // A failed copy leaves nothing of itself behind.
        removeTree(native(to));
        throw;
    }
}

void copyFileContents(const QString &from, const QString &to)
{
    struct stat info;
    if (::stat(native(from).constData(), &info) < 0)
        throwCopyError(from, to, errno);
    if (S_ISDIR(info.st_mode))
        throwCopyError(from, to, EISDIR);
    if (!S_ISREG(info.st_mode))
        throwCopyError(from, to, EINVAL);
    copyFile(from, to, info, 0);
}

void requireReadableFile(const QString &path)
{
    const QString action = QStringLiteral("Could not read");
    struct stat info;
    if (::stat(native(path).constData(), &info) < 0)
        throw Error::fromErrno(action, path, errno);
    if (S_ISDIR(info.st_mode))
        throw Error::fromErrno(action, path, EISDIR);
    if (!S_ISREG(info.st_mode))
        throw Error::fromErrno(action, path, EINVAL);
    const FileDescriptor fd(::open(native(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.get() < 0)
        throw Error::fromErrno(action, path, errno);
}

QByteArray readUpTo(int fd, const QString &path, qint64 limit)
{
    QByteArray data(qsizetype(limit), Qt::Uninitialized);
    qsizetype length = 0;
    while (length < data.size()) {
        const ssize_t n = ::read(fd, data.data() + length, size_t(data.size() - length));
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
        }
        length += n;
    }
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

void setMoveFaultInjector(MoveFaultInjector injector)
{
    moveFaultInjector() = std::move(injector);
}

} // namespace brindle::files
