#include "StagedFiles.h"

#include "platform/Error.h"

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
    const char *p = data.constData();
    size_t left = size_t(data.size());
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error::fromErrno(QStringLiteral("Could not write"), path, errno);
        }
        p += n;
        left -= size_t(n);
    }
}

} // namespace

StagedFiles::~StagedFiles()
{
    for (const Staged &file : m_files) {
        if (!file.placed)
            ::unlink(QFile::encodeName(file.temporary).constData());
    }
}

void StagedFiles::stage(const QString &destination, const QByteArray &data, mode_t mode)
{
    const QFileInfo info(destination);
    QByteArray pattern = QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()
                                           + QStringLiteral(".signing-XXXXXX"));
    const int fd = ::mkstemp(pattern.data());
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
    m_files.push_back({QFile::decodeName(pattern), destination});
    try {
        writeAll(fd, data, destination);
        if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0)
            throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
    } catch (...) {
        ::close(fd);
        throw;
    }
    if (::close(fd) != 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
}

void StagedFiles::commit()
{
    for (Staged &file : m_files) {
        if (::rename(QFile::encodeName(file.temporary).constData(), QFile::encodeName(file.destination).constData()) != 0)
            throw Error::fromErrno(QStringLiteral("Could not write"), file.destination, errno);
        file.placed = true;
    }
}

} // namespace brindle::codesign
