#include "platform/CopiedDigests.h"

#include <QFile>

#include <sys/stat.h>

namespace brindle {

namespace {

bool operator==(const timespec &a, const timespec &b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

void CopiedDigests::record(const QByteArray &path, int fd, FileDigests digests)
{
    struct stat info;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
        return; // unrecorded, the file is hashed again when it is signed
    const std::lock_guard<std::mutex> lock(m_lock);
    m_files.insert(path, {std::move(digests), info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim});
}

void CopiedDigests::leaveUnhashed(const QString &path)
{
    m_unhashed.insert(QFile::encodeName(path));
}

bool CopiedDigests::wanted(const QByteArray &path) const
{
    return !m_unhashed.contains(path);
}

std::optional<FileDigests> CopiedDigests::unchanged(const QString &path) const
{
    const QByteArray native = QFile::encodeName(path);
    Copied copied;
    {
        const std::lock_guard<std::mutex> lock(m_lock);
        const auto found = m_files.constFind(native);
        if (found == m_files.constEnd())
            return std::nullopt;
        copied = *found;
    }
    struct stat now;
    if (::lstat(native.constData(), &now) != 0 || !S_ISREG(now.st_mode))
        return std::nullopt;
    if (now.st_dev != copied.device || now.st_ino != copied.inode || now.st_size != copied.size
        || !(now.st_mtim == copied.modified) || !(now.st_ctim == copied.changed))
        return std::nullopt;
    return copied.digests;
}

} // namespace brindle
