#pragma once

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

// Copies of files and folder trees. Every failure throws brindle::Error
// naming the files and the operating system's reason.
namespace brindle {
class CopiedDigests;
class WorkProgress;
} // namespace brindle

namespace brindle::files {

// Copies a file or a whole folder tree. Symbolic links are copied as links,
// permission bits are kept, and nothing existing is ever replaced: the copy
// fails when the destination (or anything inside it) already exists.
// A progress hears of every piece of data copied and may stop the copy,
// which then leaves nothing of itself behind. With `digests` (a copy into a
// work folder, to be signed in this process), every file's bytes are hashed
// on their way (see CopiedDigests), read once for both: a small file's on
// the thread that copies it, a large file's on two helper threads reading
// the copy back from the page cache while the kernel makes it. Where the file
// system shares blocks between files, a copy shares the source's.
// A regular file of the tree whose copy would be at a path of `leftOut` is
// not copied (its caller writes that file itself).
void copy(const QString &from, const QString &to, WorkProgress *progress = nullptr, CopiedDigests *digests = nullptr,
          const QStringList &leftOut = {});

// copy() without a progress that also copies each file of `alongside`
// (source, destination) as copyFileContents() does, on the same threads once
// the tree's folders exist, so that a large file does not wait for the
// tree. A destination must lie directly in a folder the tree copy makes.
// Failures count in the tree's order, then in the order of `alongside`.
void copyAlong(const QString &from, const QString &to, const std::vector<std::pair<QString, QString>> &alongside,
               CopiedDigests *digests = nullptr, const QStringList &leftOut = {});

// Copies the bytes of one file (following a link to it) to a new file with
// the same permission bits; fails when the destination exists. Holes in the
// source stay holes in the copy (copy() keeps them too). `digests` as for copy().
void copyFileContents(const QString &from, const QString &to, WorkProgress *progress = nullptr,
                      CopiedDigests *digests = nullptr);

} // namespace brindle::files
