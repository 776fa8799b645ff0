#include "StagedFiles.h"

#include "platform/Error.h"
#include "platform/Interrupted.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::codesign {

namespace {

void writeAll(int fd, const QByteArray &data, const QString &path)
{
    if (!brindle::writeAll(fd, data.constData(), size_t(data.size())))
        throw Error::fromErrno(QStringLiteral("Could not write"), path, errno);
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// A free name beside `destination` for `kind`.
QString temporaryName(const QString &destination, const char *kind, int &fd)
{
    const QFileInfo info(destination);
    QByteArray pattern = native(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QLatin1Char('.')
                                + QLatin1String(kind) + QStringLiteral("-XXXXXX"));
    fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
    return QFile::decodeName(pattern);
}

// The kind of entry at a path (0 when there is none).
mode_t kindAt(const QString &path)
{
    struct stat info;
    if (::lstat(native(path).constData(), &info) != 0) {
        if (errno == ENOENT)
            return 0;
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    }
    return info.st_mode & S_IFMT;
}

} // namespace

StagedFiles::~StagedFiles()
{
    for (const Staged &file : m_files) {
        if (!file.temporary.isEmpty() && !file.placed)
            ::unlink(native(file.temporary).constData());
    }
}

void StagedFiles::stage(const QString &destination, const QByteArray &data, mode_t mode)
{
    if (kindAt(destination) == S_IFDIR)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, EISDIR);
    int fd = -1;
    m_files.push_back({temporaryName(destination, "signing", fd), destination});
    try {
        writeAll(fd, data, destination);
        if (::fchmod(fd, mode) != 0 || (m_durable && ::fsync(fd) != 0))
            throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
}

void StagedFiles::stageRemoval(const QString &path)
{
    if (kindAt(path) == S_IFDIR)
        throw Error::fromErrno(QStringLiteral("Could not remove"), path, EISDIR);
    m_files.push_back({QString(), path});
}

void StagedFiles::commit()
{
    try {
        for (Staged &file : m_files) {
            const QByteArray destination = native(file.destination);
            if (kindAt(file.destination) != 0) {
                // What is there now moves aside under a free name, to be put
                // back on failure. Two renames work on every file system,
                // hard links or not.
                int fd = -1;
                const QString previous = temporaryName(file.destination, "previous", fd);
                ::close(fd);
                if (::rename(destination.constData(), native(previous).constData()) != 0) {
                    const int error = errno;
                    ::unlink(native(previous).constData());
                    throw Error::fromErrno(QStringLiteral("Could not write"), file.destination, error);
                }
                file.previous = previous;
            }
            if (!file.temporary.isEmpty()
                && ::rename(native(file.temporary).constData(), destination.constData()) != 0) {
                const int error = errno;
                throw Error::fromErrno(QStringLiteral("Could not write"), file.destination, error);
            }
            file.placed = true;
        }
    } catch (...) {
        rollBack();
        throw;
    }
    // Everything is in place: the earlier contents are no longer wanted.
    for (Staged &file : m_files) {
        if (!file.previous.isEmpty())
            ::unlink(native(file.previous).constData());
        file.previous.clear();
    }
}

void StagedFiles::rollBack() noexcept
{
    for (auto it = m_files.rbegin(); it != m_files.rend(); ++it) {
        const QByteArray destination = native(it->destination);
        if (it->placed && !it->temporary.isEmpty())
            ::unlink(destination.constData());
        else if (!it->temporary.isEmpty())
            ::unlink(native(it->temporary).constData());
        if (!it->previous.isEmpty())
            ::rename(native(it->previous).constData(), destination.constData());
        it->previous.clear();
        it->temporary.clear();
        it->placed = false;
    }
}

} // namespace brindle::codesign
