#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>
#include <sys/types.h>

// File operations of the whole program. Every failure throws brindle::Error
// naming the file(s) and the operating system's reason.
namespace brindle::files {

// True when anything is at the path, a dangling symbolic link included.
bool exists(const QString &path);
bool isDirectory(const QString &path);   // follows no link
bool isRegularFile(const QString &path); // follows a link, opens nothing

// The whole of a regular file (a link to one is followed); anything else,
// such as a pipe or a device, is refused, and so is a file larger than
// `limit` bytes when a limit is given ("File too large").
QByteArray readAll(const QString &path, qint64 limit = -1);

// Throws the read error unless the path (or the file a link leads to) is a
// regular file that can be opened for reading.
void requireReadableFile(const QString &path);

// Reads at most `limit` bytes from an open file (fewer at its end); `path`
// names the file in an error.
QByteArray readUpTo(int fd, const QString &path, qint64 limit);

// Whole-file write: the data goes to a temporary file in the same folder,
// is flushed to disk, and then replaces the destination in one rename, so a
// reader sees the old file or the new one, never a partial one. A link at
// the destination is itself replaced; what it led to is left alone; a
// folder, device, pipe or socket there is refused and left as it is. With a
// `size` beyond the data, the file is that long, the rest zeros left as a
// hole (no disk space, no time). With a `temporaryFolder` (on the same file
// system, such as a work folder beside the destination) the temporary file
// goes there instead.
void writeAtomically(const QString &path, const QByteArray &data, qint64 size = -1,
                     const QString &temporaryFolder = {});
// Throws the failure writeAtomically would throw for `path` now, when its
// folder takes no new file or the path holds what a write never replaces;
// writes nothing. For a file written at the end of long work.
void requireWritable(const QString &path);
// writeAtomically for a file in a private work folder that is moved into
// place as a whole later: no reader can see it before then, so it is not
// flushed on its own.
void writeInWorkFolder(const QString &path, const QByteArray &data);

// What is at a path that a write must never replace, as a person reads it
// ("a device", "a pipe", "a socket", "not a file"); nothing for a file or a
// link, which make way for a new file.
std::optional<QString> irreplaceableKind(mode_t mode);

// Removes a file, a link (not its target) or a whole tree.
void remove(const QString &path);
void removeIgnoringErrors(const QString &path) noexcept;

// The bytes of the regular files at or below a path (links not followed;
// what cannot be read counts as nothing): what a copy of it will move.
qint64 dataSize(const QString &path);

// Renames without ever replacing what is at `to` (an empty folder included).
void moveNoReplace(const QString &from, const QString &to);

// Swaps what is at two paths in one step (both must exist): a reader sees
// the one or the other at each path, never nothing, even if the program is
// killed at that moment.
void exchange(const QString &a, const QString &b);

// The first name below a folder (the folder's own included) that is not
// valid UTF-8, as the closest text; nothing when all are.
std::optional<QString> firstNameNotUtf8(const QString &folder);

// Throws, naming it, when an entry below `folder` would have a longer path
// than the system takes once `folder` is renamed to `renamedTo`, or lies
// more than 256 folders deep: there it could be neither read nor removed.
void requirePathsFitWhenMoved(const QString &folder, const QString &renamedTo);

// Throws, naming it, when a name below a folder is not valid UTF-8: a
// signature and an archive name every file as text.
void requireUtf8Names(const QString &folder);

// Test seam: with false, exchange fails with EINVAL, as on a file system
// that cannot swap two names.
void setExchangeSupported(bool supported);

// Test seam: when set, every moveNoReplace asks it first; returning an errno
// value other than 0 makes that move fail with it, untouched.
using MoveFaultInjector = std::function<int(const QString &from, const QString &to)>;
void setMoveFaultInjector(MoveFaultInjector injector);

} // namespace brindle::files
