// Reading a snapshot directory: layout, metadata and the hash of every
// entry, in that order. Reading writes nothing.
//
// Every name is looked up relative to an open descriptor of the folder that
// was checked, without following links, so a link swapped in after a check
// is refused instead of followed.
#include "snapshot/PlayerSnapshot.h"
#include "snapshot/SnapshotLayout.h"

#include "platform/CopiedDigests.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "platform/HelperThreads.h"
#include "platform/Sha256.h"
#include "text/Text.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>
#include <vector>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle {

namespace {

using namespace snapshotLayout;

#ifdef O_PATH
constexpr int folderOpenFlags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#else
constexpr int folderOpenFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
#endif
// Non-blocking, so a pipe put in an entry's place cannot hang the reader.
constexpr int fileOpenFlags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

QString joined(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

[[noreturn]] void readError(const QString &path, int err)
{
    throw Error::fromErrno(QStringLiteral("Could not read"), path, err);
}

// lstat of `name` inside the folder `at`; false when nothing is there.
bool statNoFollow(int at, const QString &name, const QString &path, struct stat &info, bool missingIsError)
{
    if (::fstatat(at, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0)
        return true;
    if (errno == ENOENT && !missingIsError)
        return false;
    readError(path, errno);
}

// Opens a checked real folder; a link or non-folder there now fails as `notAFolder`.
int openFolder(int at, const QString &name, const QString &path)
{
    const int fd = ::openat(at, QFile::encodeName(name).constData(), folderOpenFlags);
    if (fd >= 0)
        return fd;
    if (errno == ELOOP || errno == ENOTDIR)
        //: PlayerSnapshot: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerSnapshot",
                                             "Snapshots must contain their own disk directory, without symbolic links.",
                                             "snapshotsMustContainTheirOwnDisk"));
    readError(path, errno);
}

Error notOwnFolders()
{
    //: PlayerSnapshot: User-visible label, instruction, or error message.
    return Error::failure(text::localized("PlayerSnapshot",
                                          "Snapshots must contain their own disk directory, without symbolic links.",
                                          "snapshotsMustContainTheirOwnDisk"));
}

Error metadataTooLarge()
{
    //: PlayerSnapshot: User-visible label, instruction, or error message.
    return Error::failure(
        text::localized("PlayerSnapshot", "The snapshot metadata is too large.", "theSnapshotMetadataIsTooLarge"));
}

// Reads Snapshot.json, never more than the size limit.
QByteArray readMetadata(int folder, const QString &path)
{
    const FileDescriptor fd(::openat(folder, QFile::encodeName(metadataName).constData(), fileOpenFlags));
    if (fd.get() < 0) {
        if (errno == ELOOP)
            //: PlayerSnapshot: User-visible label, instruction, or error message.
            throw Error::failure(text::localized("PlayerSnapshot", "The snapshot metadata must be an ordinary file.",
                                                 "theSnapshotMetadataMustBeAn"));
        readError(path, errno);
    }
    struct stat info;
    if (::fstat(fd.get(), &info) < 0)
        readError(path, errno);
    if (!S_ISREG(info.st_mode))
        //: PlayerSnapshot: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerSnapshot", "The snapshot metadata must be an ordinary file.",
                                             "theSnapshotMetadataMustBeAn"));
    const QByteArray data = files::readUpTo(fd.get(), path, metadataSizeLimit);
    // A file that grew past the limit after its size was checked.
    if (data.size() >= metadataSizeLimit)
        throw metadataTooLarge();
    return data;
}

// An entry is a regular file, not a link, with the recorded hash.
void verifyEntry(const PlayerSnapshot &snapshot, int folder, const QString &folderPath, const QString &name)
{
    const QString path = joined(folderPath, name);
    struct stat info;
    if (!statNoFollow(folder, name, path, info, false) || !S_ISREG(info.st_mode))
        throw incompleteOrDamaged(name);
    const FileDescriptor fd(::openat(folder, QFile::encodeName(name).constData(), fileOpenFlags));
    if (fd.get() < 0) {
        if (errno == ELOOP || errno == ENOENT)
            throw incompleteOrDamaged(name); // replaced or removed since the check
        readError(path, errno);
    }
    if (::fstat(fd.get(), &info) < 0)
        readError(path, errno);
    if (!S_ISREG(info.st_mode))
        throw incompleteOrDamaged(name);
        // The descriptor was opened non-blocking; regular files ignore that.
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    const QString digest = Sha256::ofDescriptor(fd.get(), path);
    const auto recorded = snapshot.hashes.find(name);
    if (recorded == snapshot.hashes.end() || recorded->second != digest)
        throw incompleteOrDamaged(name);
}

// Hashing is most of reading a snapshot: a few threads verify entries at
// once, each with one read buffer, so memory stays bounded whatever the
// number of disks.
constexpr unsigned maximumVerifyingThreads = 8;

// Verifies every entry; the failure reported is that of the first failing
// entry in entry order, as if they had been verified one after the other.
void verifyEntries(const PlayerSnapshot &snapshot, int folder, const QString &folderPath, int disks,
                   const QString &disksPath)
{
    const QStringList names = entries(snapshot);
    const size_t count = size_t(names.size());
    std::vector<std::exception_ptr> failures(count);
    std::atomic<size_t> next{0};
    std::atomic<size_t> firstFailure{count};
    const auto verifyInTurn = [&] {
        for (;;) {
            // Entries are handed out in order: past a failure, none can matter.
            const size_t i = next.fetch_add(1);
            if (i >= count || i > firstFailure.load())
                return;
            const QString &name = names[qsizetype(i)];
            try {
                if (isTopLevelEntry(name))
                    verifyEntry(snapshot, folder, folderPath, name);
                else
                    verifyEntry(snapshot, disks, disksPath, name);
            } catch (...) {
                failures[i] = std::current_exception();
                size_t first = firstFailure.load();
                while (i < first && !firstFailure.compare_exchange_weak(first, i)) {
                }
            }
        }
    };

    const unsigned wanted =
        std::min<size_t>({count, maximumVerifyingThreads, std::max(1u, std::thread::hardware_concurrency())});
    runOnHelperThreads(wanted, verifyInTurn);
    for (const std::exception_ptr &failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

// Opens `name` inside `at` after checking it is a real folder, not a link to one.
FileDescriptor openOwnFolder(int at, const QString &name, const QString &path)
{
    struct stat info;
    statNoFollow(at, name, path, info, true);
    if (!S_ISDIR(info.st_mode))
        throw notOwnFolders();
    return FileDescriptor(openFolder(at, name, path));
}

// Refuses anything but an ordinary metadata file below the size limit before reading it.
void requireMetadataFile(int folder, const QString &path)
{
    struct stat info;
    statNoFollow(folder, metadataName, path, info, true);
    if (!S_ISREG(info.st_mode))
        //: PlayerSnapshot: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerSnapshot", "The snapshot metadata must be an ordinary file.",
                                             "theSnapshotMetadataMustBeAn"));
    if (info.st_size >= metadataSizeLimit)
        throw metadataTooLarge();
}

} // namespace

namespace {

// A trailing slash would make the system follow a link in the last component.
QString withoutTrailingSlash(const QString &snapshotPath)
{
    QString snapshotDir = snapshotPath;
    while (snapshotDir.size() > 1 && snapshotDir.endsWith(QLatin1Char('/')))
        snapshotDir.chop(1);
    return snapshotDir;
}

// The snapshot's own folder and its disk folder, open, as checked.
struct OpenSnapshot {
    QString dir;
    QString disksPath;
    FileDescriptor folder;
    FileDescriptor disks;
};

OpenSnapshot openSnapshot(const QString &snapshotPath)
{
    OpenSnapshot open;
    open.dir = withoutTrailingSlash(snapshotPath);
    open.folder = openOwnFolder(AT_FDCWD, open.dir, open.dir);
    open.disksPath = joined(open.dir, disksName);
    open.disks = openOwnFolder(open.folder.get(), disksName, open.disksPath);
    return open;
}

PlayerSnapshot readMetadataOf(const OpenSnapshot &open)
{
    const QString metadataPath = joined(open.dir, metadataName);
    requireMetadataFile(open.folder.get(), metadataPath);
    PlayerSnapshot snapshot = PlayerSnapshot::decode(readMetadata(open.folder.get(), metadataPath), metadataPath);
    checkMetadata(snapshot);
    return snapshot;
}

} // namespace

PlayerSnapshot PlayerSnapshot::read(const QString &snapshotPath)
{
    const OpenSnapshot open = openSnapshot(snapshotPath);
    PlayerSnapshot snapshot = readMetadataOf(open);
    verifyEntries(snapshot, open.folder.get(), open.dir, open.disks.get(), open.disksPath);
    return snapshot;
}

PlayerSnapshot PlayerSnapshot::readLeavingEntries(const QString &snapshotPath)
{
    return readMetadataOf(openSnapshot(snapshotPath));
}

void PlayerSnapshot::verifyCopiedEntries(const QString &snapshotDir, const QString &copyDir,
                                         const CopiedDigests &copied) const
{
    std::optional<OpenSnapshot> source; // opened for the first entry whose copy has no digests
    for (const QString &name : entries(*this)) {
        if (const std::optional<FileDigests> made = copied.unchanged(location(*this, copyDir, name))) {
            const auto recorded = hashes.find(name);
            if (recorded == hashes.end() || recorded->second != QString::fromLatin1(made->sha256.toHex()))
                throw incompleteOrDamaged(name);
            continue;
        }
        if (!source)
            source.emplace(openSnapshot(snapshotDir));
        if (isTopLevelEntry(name))
            verifyEntry(*this, source->folder.get(), source->dir, name);
        else
            verifyEntry(*this, source->disks.get(), source->disksPath, name);
    }
}

QString PlayerSnapshot::digest(const QString &file)
{
    return Sha256::ofFile(file);
}

} // namespace brindle
