#pragma once

#include "platform/PairDigest.h"

#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

#include <ctime>
#include <mutex>
#include <optional>
#include <sys/types.h>

namespace brindle {

// Digests of files made from their bytes while they were copied into a
// private work folder, for a signer in the same process, which then need not
// read those files again. A digest is handed back only for the very file it
// was made of, unchanged since: the same path, device, inode, size,
// modification and change times as when its copy was finished. The stat
// taken then marks those times as seen, so where the kernel gives a change
// after a seen time a finer time, any later write shows; where it does not,
// a write of the same size within the same clock tick would not, which is
// one reason the folder must be private to the job.
class CopiedDigests {
public:
    // The digests of the file at `path`, whose last write or change of
    // permissions was just made through `fd`.
    void record(const QByteArray &path, int fd, FileDigests digests);

    // The digests of the file at `path` when it is still the file they were
    // made of, unchanged; nothing otherwise (then the caller hashes it).
    std::optional<FileDigests> unchanged(const QString &path) const;

    // A file the signer never seals (a bundle's main executable, signed by
    // its own page hashes): a copy to `path` is not hashed at all.
    void leaveUnhashed(const QString &path);
    bool wanted(const QByteArray &path) const;

private:
    struct Copied {
        FileDigests digests;
        dev_t device;
        ino_t inode;
        off_t size;
        timespec modified;
        timespec changed;
    };
    mutable std::mutex m_lock;
    QHash<QByteArray, Copied> m_files;
    QSet<QByteArray> m_unhashed; // set before the copy starts
};

} // namespace brindle
