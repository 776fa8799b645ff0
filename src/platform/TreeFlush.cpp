#include "platform/TreeFlush.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/FolderEntries.h"
#include "platform/HelperThreads.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <exception>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace brindle::files {

namespace {

struct Entry {
    QByteArray path;
    bool folder;
};

[[noreturn]] void throwFlushError(const QByteArray &path, int err)
{
    throw Error::fromErrno(QStringLiteral("Could not write"), QFile::decodeName(path), err);
}

// Folders after what they hold, so that a folder's entries are flushed once
// the files they name are.
void collect(const QByteArray &path, int depth, std::vector<Entry> &entries)
{
    struct stat info;
    if (::lstat(path.constData(), &info) != 0)
        throwFlushError(path, errno);
    if (S_ISREG(info.st_mode)) {
        entries.push_back({path, false});
        return;
    }
    if (!S_ISDIR(info.st_mode))
        return; // a link is its folder's entry
    if (depth > 256)
        throwFlushError(path, ELOOP);
    FolderEntries names(path);
    const std::optional<std::vector<QByteArray>> all = names.all();
    if (!all)
        throwFlushError(path, names.error());
    for (const QByteArray &name : *all)
        collect(path + '/' + name, depth + 1, entries);
    entries.push_back({path, true});
}

void flush(const Entry &entry)
{
    const FileDescriptor fd(::open(entry.path.constData(),
                                   O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | (entry.folder ? O_DIRECTORY : 0)));
    if (fd.get() < 0)
        throwFlushError(entry.path, errno);
    // A file's data and size; a folder's entries.
    if ((entry.folder ? ::fsync(fd.get()) : ::fdatasync(fd.get())) != 0)
        throwFlushError(entry.path, errno);
}

} // namespace

void flushTree(const QString &path)
{
    std::vector<Entry> entries;
    collect(QFile::encodeName(path), 0, entries);
    // Files first, on several threads, for the disk to take their writes
    // together; the folders then (their order no longer matters).
    const size_t files =
        size_t(std::stable_partition(entries.begin(), entries.end(), [](const Entry &e) { return !e.folder; })
               - entries.begin());
    std::atomic<size_t> next{0};
    std::exception_ptr firstError;
    std::mutex errorLock;
    const auto work = [&](size_t end) {
        for (size_t i = next.fetch_add(1); i < end; i = next.fetch_add(1)) {
            try {
                flush(entries[i]);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(errorLock);
                if (!firstError)
                    firstError = std::current_exception();
                next = entries.size();
            }
        }
    };
    runOnHelperThreads(std::min<size_t>(files / 8 + 1, 8), [&] { work(files); });
    if (!firstError) {
        next = files;
        work(entries.size());
    }
    if (firstError)
        std::rethrow_exception(firstError);
}

} // namespace brindle::files
