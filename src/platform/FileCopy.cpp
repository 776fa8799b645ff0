#include "platform/FileCopy.h"

#include "platform/ContainedPaths.h"
#include "platform/CopiedDigests.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/FolderEntries.h"
#include "platform/HelperThreads.h"
#include "platform/Interrupted.h"
#include "platform/LiveWork.h"
#include "platform/PairDigest.h"
#include "platform/TrailingDigest.h"
#include "platform/WorkProgress.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#ifdef __linux__
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brindle::files {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

[[noreturn]] void throwCopyError(const QByteArray &from, const QByteArray &to, int err)
{
    throw Error::fromErrno(QStringLiteral("Could not copy"), QFile::decodeName(from), QFile::decodeName(to), err);
}

// Devices, sockets and pipes are no part of a bundle. The copy goes into a
// work folder nobody chose, so only the file of the source is named.
[[noreturn]] void throwNotAFile(const QByteArray &from, mode_t mode)
{
    throw Error(Error::platformDomain, 0,
                QStringLiteral("Could not copy \"%1\": It is %2, not a file.")
                    .arg(QFile::decodeName(from), irreplaceableKind(mode).value_or(QStringLiteral("not a file"))));
}

// Copies `length` bytes at `offset` of `in` to the same offset of `out`;
// a trailing digest hears of each piece once it is written.
bool copyRange(int in, int out, off_t offset, off_t length, bool &kernelCopy, bool &shorter, WorkProgress *progress,
               TrailingDigest *trailing)
{
    off_t inAt = offset;
    off_t outAt = offset;
    const off_t end = offset + length;
    // Someone watching (or digests following) gets word every few
    // milliseconds; nobody watching, the kernel takes the largest pieces.
    const off_t piece = progress || trailing ? off_t(8) << 20 : off_t(1) << 30;
#ifdef __linux__
    // copy_file_range lets the kernel (or the file system) move the data.
    while (kernelCopy && inAt < end) {
        const ssize_t n = retryOnInterrupt(
            [&] { return ::copy_file_range(in, &inAt, out, &outAt, size_t(std::min<off_t>(end - inAt, piece)), 0); });
        if (n > 0) {
            if (trailing)
                trailing->writtenUpTo(outAt);
            workProgress::advance(progress, n);
            continue;
        }
        if (n == 0) {
            shorter = true; // the file became shorter
            return true;
        }
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        kernelCopy = false; // plain reads and writes from here on
    }
#else
    kernelCopy = false;
#endif
    std::vector<char> buffer(size_t(std::min<off_t>(end - inAt, 1 << 20)));
    while (inAt < end) {
        const ssize_t n = retryOnInterrupt([&] {
            return ::pread(in, buffer.data(), size_t(std::min<off_t>(end - inAt, off_t(buffer.size()))), inAt);
        });
        if (n == 0) {
            shorter = true;
            return true;
        }
        if (n < 0)
            return false;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w =
                retryOnInterrupt([&] { return ::pwrite(out, buffer.data() + done, size_t(n - done), outAt); });
            if (w < 0)
                return false;
            done += w;
            outAt += w;
        }
        inAt += n;
        if (trailing)
            trailing->writtenUpTo(outAt);
        workProgress::advance(progress, n);
    }
    return true;
}

// Writes all of data[0, size) at `at` of `out`.
bool writeAllAt(int out, const char *data, size_t size, off_t at)
{
    for (size_t done = 0; done < size;) {
        const ssize_t w = retryOnInterrupt([&] { return ::pwrite(out, data + done, size - done, at + off_t(done)); });
        if (w < 0)
            return false;
        done += size_t(w);
    }
    return true;
}

// Copies like copyRange, through this thread's memory, and hashes every byte
// on its way (a small file, whose bytes are still in the processor's cache).
// False with errno set on failure; `whole` turns false when the file ended early.
bool copyRangeHashing(int in, int out, off_t offset, off_t length, PairDigest &digest, bool &whole,
                      WorkProgress *progress)
{
    constexpr size_t partSize = size_t(1) << 20;
    thread_local std::unique_ptr<char[]> part;
    // Small files use the start of the buffer only, so only the pages they
    // touch are ever faulted in.
    const size_t piece = size_t(std::min<off_t>(length, off_t(partSize)));
    if (!part)
        part.reset(new char[partSize]);
    char *const buffer = part.get();
    for (off_t at = offset; at < offset + length;) {
        const ssize_t n = retryOnInterrupt(
            [&] { return ::pread(in, buffer, size_t(std::min<off_t>(offset + length - at, off_t(piece))), at); });
        if (n < 0)
            return false;
        if (n == 0) {
            whole = false; // the file became shorter
            return true;
        }
        digest.add(buffer, size_t(n));
        if (!writeAllAt(out, buffer, size_t(n), at))
            return false;
        at += n;
        workProgress::advance(progress, n);
    }
    return true;
}

// Where the file system shares blocks between files (btrfs, XFS), the copy
// is made to share all of the source's and takes no room of its own. A file
// system that cannot is not asked again for files from the same device.
bool cloneWhole(int in, int out, const struct stat &info)
{
#ifdef FICLONE
    static std::atomic<dev_t> refusing{dev_t(-1)};
    if (info.st_size == 0 || refusing.load(std::memory_order_relaxed) == info.st_dev)
        return false;
    if (::ioctl(out, FICLONE, in) == 0)
        return true;
    // Another device for the copy only says nothing of the next copy's.
    if (errno != EXDEV)
        refusing.store(info.st_dev, std::memory_order_relaxed);
#else
    (void)in;
    (void)out;
    (void)info;
#endif
    return false;
}

// Copies the data of a file and keeps its holes: only the ranges that hold
// data are copied, and the copy is then given the source's size, so a
// sparse disk image stays sparse. With a digest, every byte of the copy is
// hashed, the holes as the zeros they read as; `whole` turns false when the
// source changed under the copy, so that the digest is not the copy's.
// A trailing digest instead follows the copy the kernel makes.
bool copyBytes(int in, int out, WorkProgress *progress, PairDigest *digest, bool *whole, TrailingDigest *trailing)
{
    struct stat info;
    if (::fstat(in, &info) < 0)
        return false;
    const off_t size = info.st_size;
    bool kernelCopy = digest == nullptr;
    if (kernelCopy && cloneWhole(in, out, info)) {
        workProgress::advance(progress, size);
        if (::ftruncate(out, size) != 0)
            return false;
        if (trailing)
            trailing->writtenUpTo(size);
        return true;
    }
    // A file with as many blocks as bytes has no holes to look for.
    const bool dense = off_t(info.st_blocks) * 512 >= size;
    off_t hashed = 0;
    off_t written = 0;
    bool shorter = false;
    for (off_t at = 0; at < size;) {
        off_t data = dense ? at : ::lseek(in, at, SEEK_DATA);
        if (data < 0 && errno == ENXIO)
            break; // only a hole is left
        off_t hole = dense ? size : data < 0 ? -1 : ::lseek(in, data, SEEK_HOLE);
        if (data < 0 || hole < 0) {
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return false;
            // No way to find holes here: everything is data.
            data = at;
            hole = size;
        }
        const off_t length = std::min(hole, size) - data;
        if (digest) {
            digest->addZeros(data - hashed);
            if (!copyRangeHashing(in, out, data, length, *digest, *whole, progress))
                return false;
            hashed = data + length;
        } else if (!copyRange(in, out, data, length, kernelCopy, shorter, progress, trailing)) {
            return false;
        }
        written = data + length;
        at = hole;
    }
    if (digest)
        digest->addZeros(size - hashed);
    // A hole at the end, or a source that became shorter, is given its size.
    if (written != size || shorter || (digest && !*whole)) {
        if (::ftruncate(out, size) != 0)
            return false;
    }
    if (trailing)
        trailing->writtenUpTo(size);
    return true;
}

void copyFile(const QByteArray &from, const QByteArray &to, const struct stat &info, int extraOpenFlags,
              WorkProgress *progress, CopiedDigests *digests)
{
    FileDescriptor in(::open(from.constData(), O_RDONLY | O_CLOEXEC | extraOpenFlags));
    if (in.get() < 0)
        throwCopyError(from, to, errno);
    const mode_t mode = info.st_mode & 07777;
    const bool hashing = digests && digests->wanted(to);
    // A large file is copied by the kernel and hashed as it is read back.
    const bool trailed = hashing && qint64(info.st_size) >= PairDigest::splitSize;
    FileDescriptor out(
        ::open(to.constData(), (trailed ? O_RDWR : O_WRONLY) | O_CREAT | O_EXCL | O_CLOEXEC, mode | S_IWUSR));
    if (out.get() < 0)
        throwCopyError(from, to, errno);
    bool copied = false;
    bool whole = true;
    std::optional<PairDigest> digest;
    std::optional<TrailingDigest> trailing;
    try {
        if (trailed)
            trailing.emplace(out.get());
        else if (hashing)
            digest.emplace();
        copied = copyBytes(in.get(), out.get(), progress, digest ? &*digest : nullptr, &whole,
                           trailing ? &*trailing : nullptr);
    } catch (...) {
        ::unlink(to.constData()); // stopped: no partial file stays
        throw;
    }
    if (!copied) {
        const int err = errno;
        ::unlink(to.constData());
        throwCopyError(from, to, err);
    }
    // open() applied the umask; set the source's exact bits.
    if (::fchmod(out.get(), mode) < 0) {
        const int err = errno;
        ::unlink(to.constData());
        throwCopyError(from, to, err);
    }
    // Recorded after the last change made to the copy. A trailing digest
    // is of the copy's own bytes, whatever became of the source meanwhile.
    if (digest) {
        FileDigests made = digest->finish();
        if (whole)
            digests->record(to, out.get(), std::move(made));
    } else if (trailing) {
        if (std::optional<FileDigests> made = trailing->finish())
            digests->record(to, out.get(), *std::move(made));
    }
    if (::close(out.release()) < 0) {
        const int err = errno;
        ::unlink(to.constData());
        throwCopyError(from, to, err);
    }
}

void copyLink(const QByteArray &from, const QByteArray &to, const struct stat &info)
{
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 255) + 1);
    for (;;) {
        ssize_t n = ::readlink(from.constData(), target.data(), target.size());
        if (n < 0)
            throwCopyError(from, to, errno);
        if (size_t(n) < target.size()) {
            target[size_t(n)] = '\0';
            break;
        }
        target.resize(target.size() * 2);
    }
    if (::symlink(target.data(), to.constData()) < 0)
        throwCopyError(from, to, errno);
}

// What a tree copy does once its folders exist: the files' contents, which
// are independent of each other, and then the folders' own permission bits.
struct TreeCopy {
    struct File {
        QByteArray from, to;
        struct stat info;
        int openFlags = O_NOFOLLOW; // 0 for a file named by the caller, followed through a link
    };
    struct Folder {
        QByteArray from, to;
        mode_t mode;
    };
    std::vector<File> files;
    std::vector<Folder> folders; // each after everything inside it
    QSet<QByteArray> leftOut;    // files the caller writes itself
};

// The top folder of a copy is often a job's registered work folder, made
// after it was registered: a termination's clean-up between the two would
// pass it by and leave it behind for good.
int makeCopyFolder(const QByteArray &to, bool top)
{
    const int made = ::mkdir(to.constData(), S_IRWXU);
    if (made == 0 && top)
        liveWork::madeOutsideHoldOff(QFile::decodeName(to));
    return made;
}

// Works on the file system's own bytes, so names that are not valid UTF-8
// (common in old disk collections) are copied as they are. Makes folders and
// links at once; the files and the folders' bits are left to `plan`.
void copyTreeShape(const QByteArray &from, const QByteArray &to, TreeCopy &plan, bool top = false)
{
    struct stat info;
    if (::lstat(from.constData(), &info) < 0)
        throwCopyError(from, to, errno);
    if (S_ISLNK(info.st_mode)) {
        copyLink(from, to, info);
    } else if (S_ISREG(info.st_mode)) {
        if (!plan.leftOut.contains(to))
            plan.files.push_back({from, to, info});
    } else if (S_ISDIR(info.st_mode)) {
        // Created writable for the copy; the source's bits are applied at the end.
        if (makeCopyFolder(to, top) < 0)
            throwCopyError(from, to, errno);
        FolderEntries entries(from);
        const std::optional<std::vector<QByteArray>> names = entries.all();
        if (!names)
            throwCopyError(from, to, entries.error());
        for (const QByteArray &name : *names)
            copyTreeShape(from + '/' + name, to + '/' + name, plan);
        plan.folders.push_back({from, to, mode_t(info.st_mode & 07777)});
    } else {
        throwNotAFile(from, info.st_mode);
    }
}

// The order the threads take the files in. The largest come first, so no
// large file is copied alone at the end; the others go round the folders,
// one file of each in turn, so that threads creating files seldom wait for
// one another on the same folder.
std::vector<size_t> copyOrder(const std::vector<TreeCopy::File> &files)
{
    constexpr off_t large = off_t(1) << 20;
    QHash<QByteArray, size_t> filesSeen;
    std::vector<size_t> rank(files.size());
    for (size_t i = 0; i < files.size(); ++i)
        rank[i] = filesSeen[files[i].to.left(files[i].to.lastIndexOf('/'))]++;
    std::vector<size_t> order(files.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const off_t sizeA = files[a].info.st_size >= large ? files[a].info.st_size : 0;
        const off_t sizeB = files[b].info.st_size >= large ? files[b].info.st_size : 0;
        return sizeA != sizeB ? sizeA > sizeB : rank[a] < rank[b];
    });
    return order;
}

// A bundle's many small files cost more in system calls than in bytes: they
// are copied on several threads. The failure reported is the first in tree order.
void copyFiles(const std::vector<TreeCopy::File> &files, WorkProgress *progress, CopiedDigests *digests)
{
    // A progress is told everything from the job's own thread.
    if (progress) {
        for (const TreeCopy::File &file : files)
            copyFile(file.from, file.to, file.info, file.openFlags, progress, digests);
        return;
    }
    // Hashing makes the copy bound by the processor rather than by system
    // calls, so large files are worth a thread each 32 MB. Small files share
    // a few threads: more would only queue in the kernel for their folder's
    // lock, spinning. The threads are the process's helpers, shared by every job.
    constexpr size_t filesPerThread = 16;
    constexpr size_t mostForSmallFiles = 6;
    constexpr off_t bytesPerThread = off_t(32) << 20;
    off_t largeBytes = 0;
    for (const TreeCopy::File &file : files) {
        if (qint64(file.info.st_size) >= PairDigest::splitSize)
            largeBytes += file.info.st_size;
    }
    const size_t threads = std::min<size_t>(
        {std::min(files.size() / filesPerThread + 1, mostForSmallFiles) + size_t(largeBytes / bytesPerThread),
         files.size(), digests ? 12u : 8u, helperThreadCount() + 1});
    const std::vector<size_t> order = copyOrder(files);
    std::vector<std::exception_ptr> failures(files.size());
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    const auto work = [&] {
        for (size_t turn = next.fetch_add(1); turn < files.size() && !failed; turn = next.fetch_add(1)) {
            const size_t i = order[turn];
            try {
                copyFile(files[i].from, files[i].to, files[i].info, files[i].openFlags, nullptr, digests);
            } catch (...) {
                failures[i] = std::current_exception();
                failed = true;
            }
        }
    };
    runOnHelperThreads(threads, work);
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

// A file to copy as copyFileContents does: its source followed through a
// link, and a regular file.
TreeCopy::File namedFile(const QByteArray &from, const QByteArray &to)
{
    TreeCopy::File file{from, to, {}, 0};
    if (::stat(from.constData(), &file.info) < 0)
        throwCopyError(from, to, errno);
    if (S_ISDIR(file.info.st_mode))
        throwCopyError(from, to, EISDIR);
    if (!S_ISREG(file.info.st_mode))
        throwCopyError(from, to, EINVAL);
    return file;
}

void copyTree(const QByteArray &from, const QByteArray &to, const std::vector<std::pair<QString, QString>> &alongside,
              WorkProgress *progress, CopiedDigests *digests, const QStringList &leftOut)
{
    TreeCopy plan;
    for (const QString &path : leftOut)
        plan.leftOut.insert(QFile::encodeName(path));
    copyTreeShape(from, to, plan, true);
    // A file alongside goes only into a folder this copy has just made: a
    // link copied from the source in a folder's place leads elsewhere.
    QSet<QByteArray> madeFolders;
    for (const TreeCopy::Folder &folder : plan.folders)
        madeFolders.insert(folder.to);
    for (const auto &[source, destination] : alongside) {
        const QByteArray target = QFile::encodeName(destination);
        if (!madeFolders.contains(target.left(target.lastIndexOf('/'))))
            throwCopyError(QFile::encodeName(source), target, EINVAL);
        plan.files.push_back(namedFile(QFile::encodeName(source), target));
    }
    copyFiles(plan.files, progress, digests);
    for (const TreeCopy::Folder &folder : plan.folders) {
        if (::chmod(folder.to.constData(), folder.mode) < 0)
            throwCopyError(folder.from, folder.to, errno);
    }
}

} // namespace

namespace {

void copyCheckedTree(const QString &from, const QString &to, const std::vector<std::pair<QString, QString>> &alongside,
                     WorkProgress *progress, CopiedDigests *digests, const QStringList &leftOut)
{
    if (exists(to))
        throwCopyError(native(from), native(to), EEXIST);
    // A folder copied into itself would copy itself until the path grew too long.
    if (isDirectory(from) && containedPaths::parentResolvesInside(from, to))
        throwCopyError(native(from), native(to), EINVAL);
    try {
        copyTree(native(from), native(to), alongside, progress, digests, leftOut);
    } catch (...) {
        // A failed copy leaves nothing of itself behind.
        removeIgnoringErrors(to);
        throw;
    }
}

} // namespace

void copy(const QString &from, const QString &to, WorkProgress *progress, CopiedDigests *digests,
          const QStringList &leftOut)
{
    copyCheckedTree(from, to, {}, progress, digests, leftOut);
}

void copyAlong(const QString &from, const QString &to, const std::vector<std::pair<QString, QString>> &alongside,
               CopiedDigests *digests, const QStringList &leftOut)
{
    copyCheckedTree(from, to, alongside, nullptr, digests, leftOut);
}

void copyFileContents(const QString &from, const QString &to, WorkProgress *progress, CopiedDigests *digests)
{
    const TreeCopy::File file = namedFile(native(from), native(to));
    copyFile(file.from, file.to, file.info, file.openFlags, progress, digests);
}

} // namespace brindle::files
