#include "dmg/VolumeReader.h"

#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/Interrupted.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::dmg {

namespace {

[[noreturn]] void failPlanning(const QString &reason)
{
    throw Error(Error::platformDomain, 1, QStringLiteral("The disk image's volume is not sound: %1").arg(reason));
}

[[noreturn]] void failChanged(const QString &path)
{
    throw Error(Error::platformDomain, 1,
                QStringLiteral("Could not read \"%1\": it changed while the disk image was being made").arg(path));
}

bool isPlannedFile(const struct stat &info, const VolumePiece &piece)
{
    return S_ISREG(info.st_mode) && quint64(info.st_dev) == piece.device && quint64(info.st_ino) == piece.inode
        && quint64(info.st_size) == piece.fileSize;
}

// Opens the file of a file range as it was planned: the name itself is no
// link, and what is there is the very file measured then.
FileDescriptor openAsPlanned(const VolumePiece &piece)
{
    // Non-blocking, so that a pipe put in the file's place cannot stall the open.
    FileDescriptor fd(retryOnInterrupt([&] {
        return ::open(QFile::encodeName(piece.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    }));
    if (fd.get() < 0) {
        if (errno == ELOOP || errno == ENOENT)
            failChanged(piece.path);
        throw Error::fromErrno(QStringLiteral("Could not read"), piece.path, errno);
    }
    struct stat info { };
    if (::fstat(fd.get(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), piece.path, errno);
    if (!isPlannedFile(info, piece))
        failChanged(piece.path);
    return fd;
}

void readFileRange(const VolumePiece &piece, quint64 from, char *out, quint64 length)
{
    const FileDescriptor fd = openAsPlanned(piece);
    quint64 done = 0;
    while (done < length) {
        const ssize_t n = retryOnInterrupt([&] {
            return ::pread(fd.get(), out + done, size_t(length - done), off_t(piece.fileOffset + from + done));
        });
        if (n < 0)
            throw Error::fromErrno(QStringLiteral("Could not read"), piece.path, errno);
        if (n == 0)
            failChanged(piece.path); // shorter than it was when measured
        done += quint64(n);
    }
}

} // namespace

VolumeReader::VolumeReader(const VolumeImage &volume)
    : m_volume(volume)
{
    quint64 end = 0;
    for (const VolumePiece &piece : volume.pieces) {
        if (piece.offset < end)
            failPlanning(QStringLiteral("its pieces overlap or are out of order"));
        if (piece.length > volume.size || piece.offset > volume.size - piece.length)
            failPlanning(QStringLiteral("a piece lies past its end"));
        if (piece.kind == VolumePiece::Kind::Bytes && quint64(piece.bytes.size()) != piece.length)
            failPlanning(QStringLiteral("a piece holds another number of bytes than it says"));
        if (piece.kind == VolumePiece::Kind::FileRange
            && (piece.fileOffset > piece.fileSize || piece.length > piece.fileSize - piece.fileOffset))
            failPlanning(QStringLiteral("a piece reads past the end of \"%1\"").arg(piece.path));
        end = piece.offset + piece.length;
    }
}

void VolumeReader::requireFilesAsPlanned() const
{
    const VolumePiece *previous = nullptr;
    for (const VolumePiece &piece : m_volume.pieces) {
        if (piece.kind != VolumePiece::Kind::FileRange)
            continue;
        // A file's ranges follow each other; it is checked once.
        if (previous && previous->path == piece.path && previous->inode == piece.inode)
            continue;
        struct stat info { };
        if (::lstat(QFile::encodeName(piece.path).constData(), &info) != 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                failChanged(piece.path);
            throw Error::fromErrno(QStringLiteral("Could not read"), piece.path, errno);
        }
        if (!isPlannedFile(info, piece))
            failChanged(piece.path);
        previous = &piece;
    }
}

std::vector<VolumePiece>::const_iterator VolumeReader::firstEndingAfter(quint64 offset) const
{
    return std::upper_bound(m_volume.pieces.begin(), m_volume.pieces.end(), offset,
                            [](quint64 at, const VolumePiece &piece) { return at < piece.offset + piece.length; });
}

bool VolumeReader::holdsOnlyZeros(quint64 offset, quint64 length) const
{
    for (auto piece = firstEndingAfter(offset); piece != m_volume.pieces.end() && piece->offset < offset + length;
         ++piece) {
        if (piece->kind != VolumePiece::Kind::Zeros && piece->length != 0)
            return false;
    }
    return true;
}

void VolumeReader::read(quint64 offset, char *out, quint64 length) const
{
    std::memset(out, 0, size_t(length));
    const quint64 end = offset + length;
    for (auto piece = firstEndingAfter(offset); piece != m_volume.pieces.end() && piece->offset < end; ++piece) {
        const quint64 from = std::max(offset, piece->offset);
        const quint64 to = std::min(end, piece->offset + piece->length);
        if (from >= to)
            continue;
        char *into = out + (from - offset);
        switch (piece->kind) {
        case VolumePiece::Kind::Bytes:
            std::memcpy(into, piece->bytes.constData() + (from - piece->offset), size_t(to - from));
            break;
        case VolumePiece::Kind::FileRange: readFileRange(*piece, from - piece->offset, into, to - from); break;
        case VolumePiece::Kind::Zeros: break;
        }
    }
}

} // namespace brindle::dmg
