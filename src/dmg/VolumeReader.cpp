/*
 * Turns a list of pieces into a flat run of bytes. A read walks the pieces from the current
 * position, fills gaps with zeros, copies what is in memory and takes file contents through a
 * cached descriptor, noting on the way whether everything was zero. Position, piece index and open
 * file carry over from one call to the next, so a reader is stateful and each thread needs its
 * own. The raw writer at the end drives the same reader and turns the zero flag into holes.
 */
#include "dmg/VolumeReader.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::dmg {

namespace {

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// Comparing the buffer with itself shifted by one byte shows that each byte equals the one before
// it; with the first byte zero, all are. For length 1 the comparison covers nothing and the first
// byte decides.
bool allZeros(const char *bytes, qint64 length)
{
    if (length <= 0)
        return true;
    return bytes[0] == 0 && std::memcmp(bytes, bytes + 1, std::size_t(length - 1)) == 0;
}

[[noreturn]] void failChanged(const QString &path)
{
    throw Error(Error::platformDomain, 1,
                QStringLiteral("Could not read \"%1\": it changed while the disk image was being made").arg(path));
}

} // namespace

VolumeReader::VolumeReader(const VolumeImage &image)
    : m_image(image)
{ }

// The cache is keyed by m_piece, not by the argument, so `piece` must be the one at index m_piece.
void VolumeReader::openFile(const VolumePiece &piece)
{
    if (m_openPiece == m_piece)
        return;
    // O_NONBLOCK keeps the open from hanging if a FIFO now stands at the path; the regular-file
    // check below then refuses it.
    const int fd = ::open(native(piece.path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ELOOP)
        failChanged(piece.path); // a link now where the file was
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), piece.path, errno);
    FileDescriptor file(fd);
    struct stat info { };
    if (::fstat(fd, &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), piece.path, errno);
    // Checked on the open descriptor rather than the path, so the file that passes is the very one
    // read later.
    if (!S_ISREG(info.st_mode) || quint64(info.st_dev) != piece.device || quint64(info.st_ino) != piece.inode
        || quint64(info.st_size) != piece.fileSize)
        failChanged(piece.path);
    m_file = std::move(file);
    // Set only after every check has passed, so a refused file is never taken for the open one.
    m_openPiece = m_piece;
}

void VolumeReader::readFileRange(const VolumePiece &piece, quint64 from, char *out, qint64 length)
{
    openFile(piece);
    auto offset = off_t(piece.fileOffset + from);
    qint64 done = 0;
    while (done < length) {
        // A hole reads as zeros without a read.
        const off_t data = ::lseek(m_file.get(), offset, SEEK_DATA);
        // ENXIO means no data lies at or after the offset, so the rest is zeros. Other lseek
        // errors fall through to pread, which works without hole support.
        if (data < 0 && errno == ENXIO) {
            std::memset(out + done, 0, std::size_t(length - done));
            return;
        }
        // With 8192 bytes left at offset 4096 and the next data at 65536, the hole is cut to 8192
        // and the loop ends.
        if (data > offset) {
            const qint64 hole = std::min<qint64>(length - done, data - offset);
            std::memset(out + done, 0, std::size_t(hole));
            done += hole;
            offset += off_t(hole);
            continue;
        }
        const ssize_t n = ::pread(m_file.get(), out + done, std::size_t(length - done), offset);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            throw Error::fromErrno(QStringLiteral("Could not read"), piece.path, errno);
        }
        if (n == 0)
            failChanged(piece.path); // shorter than it was
        done += n;
        offset += off_t(n);
    }
}

void VolumeReader::seek(quint64 offset)
{
    m_position = std::min(offset, m_image.size);
    // Finds the last piece starting at or before the position. With pieces at 0, 100 and 300,
    // position 150 gives index 1. That piece may already have ended, which read() handles by
    // stepping on.
    const auto after = std::upper_bound(m_image.pieces.begin(), m_image.pieces.end(), m_position,
                                        [](quint64 at, const VolumePiece &piece) { return at < piece.offset; });
    m_piece = after == m_image.pieces.begin() ? 0 : std::size_t(after - m_image.pieces.begin()) - 1;
}

qint64 VolumeReader::read(char *out, qint64 length)
{
    const quint64 end = std::min<quint64>(m_image.size, m_position + quint64(std::max<qint64>(length, 0)));
    const qint64 wanted = qint64(end - m_position);
    qint64 done = 0;
    bool zeros = true;
    while (m_position < end) {
        while (m_piece < m_image.pieces.size()
               && m_image.pieces[m_piece].offset + m_image.pieces[m_piece].length <= m_position)
            ++m_piece;
        const VolumePiece *piece = m_piece < m_image.pieces.size() ? &m_image.pieces[m_piece] : nullptr;
        if (!piece || piece->offset > m_position) {
            // A gap between pieces is zeros.
            const quint64 gapEnd = piece ? std::min(end, piece->offset) : end;
            std::memset(out + done, 0, std::size_t(gapEnd - m_position));
            done += qint64(gapEnd - m_position);
            m_position = gapEnd;
            continue;
        }
        const quint64 from = m_position - piece->offset;
        // A piece at 100 of length 50, read from 120 towards 200, gives from 20 and count 30; the
        // next round goes on at 150.
        const auto count = qint64(std::min(end, piece->offset + piece->length) - m_position);
        char *target = out + done;
        switch (piece->kind) {
        case VolumePiece::Kind::Zeros: std::memset(target, 0, std::size_t(count)); break;
        case VolumePiece::Kind::Bytes:
            if (from + quint64(count) > quint64(piece->bytes.size()))
                throw Error(Error::platformDomain, 1, QStringLiteral("A disk image's piece is shorter than it says"));
            std::memcpy(target, piece->bytes.constData() + from, std::size_t(count));
            // Once a nonzero byte has been seen, later stretches are no longer scanned.
            zeros = zeros && allZeros(target, count);
            break;
        case VolumePiece::Kind::FileRange:
            readFileRange(*piece, from, target, count);
            zeros = zeros && allZeros(target, count);
            break;
        }
        done += count;
        m_position += quint64(count);
    }
    m_lastWasZeros = zeros;
    return wanted;
}

void writeRawVolume(const VolumeImage &image, const QString &path)
{
    const QString destination = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    // Refuses early, before the whole volume is written; the move at the end still guards against
    // a file that appears meanwhile.
    if (files::exists(destination))
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, EEXIST);
    const RemoveOnExit work(QFileInfo(destination).absolutePath() + QStringLiteral("/.a2-volume-") + newUuidString());
    const int fd = ::open(native(work.path()).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
    FileDescriptor file(fd);

    constexpr qint64 bufferSize = 1 << 20;
    QByteArray buffer(bufferSize, Qt::Uninitialized);
    VolumeReader reader(image);
    quint64 position = 0;
    while (position < image.size) {
        const qint64 n = reader.read(buffer.data(), bufferSize);
        if (!reader.lastWasZeros()) {
            for (qint64 written = 0; written < n;) {
                const ssize_t w = ::pwrite(fd, buffer.constData() + written, std::size_t(n - written),
                                           off_t(position) + off_t(written));
                if (w < 0) {
                    if (errno == EINTR)
                        continue;
                    throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
                }
                written += w;
            }
        }
        position += quint64(n);
    }
    // Skipped zeros at the end leave the file short, so its length is set here: a 3 MiB volume
    // whose last MiB is zeros grows from 2 MiB to 3.
    if (::ftruncate(fd, off_t(image.size)) != 0 || ::fsync(fd) != 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
    files::moveNoReplace(work.path(), destination);
}

} // namespace brindle::dmg
