#include "disk/BlankDiskImage.h"

#include "disk/BlankDiskVolumes.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/LiveWork.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "text/Intl.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace brindle {

namespace blankDiskImage {

namespace {

constexpr qsizetype twoImgHeaderLength = 64;
constexpr qint64 blockSize = 512;

void put16(QByteArray &buffer, qsizetype at, quint32 value)
{
    buffer[at] = char(value & 0xFF);
    buffer[at + 1] = char((value >> 8) & 0xFF);
}

void put32(QByteArray &buffer, qsizetype at, quint32 value)
{
    put16(buffer, at, value & 0xFFFF);
    put16(buffer, at + 2, value >> 16);
}

// The 800 KB disk goes out as 2IMG so that emulators see a 3.5-inch
// ProDOS-order disk and not a small hard disk.
void writeTwoImgHeader(QByteArray &buffer, quint32 dataLength)
{
    std::memcpy(buffer.data(), "2IMG", 4);
    std::memcpy(buffer.data() + 4, "KVRN", 4); // creator
    put16(buffer, 8, twoImgHeaderLength);
    put16(buffer, 10, 1); // version
    put32(buffer, 12, 1); // ProDOS block order
    put32(buffer, 16, 0); // flags
    put32(buffer, 20, dataLength / blockSize);
    put32(buffer, 24, twoImgHeaderLength);
    put32(buffer, 28, dataLength);
    // Comment and creator data: none; the rest of the header is reserved.
}

// The file name without its last extension; a leading dot starts no extension.
QString volumeBaseName(const QString &destination)
{
    const QString name = QFileInfo(destination).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot > 0 ? name.left(dot) : name;
}

} // namespace

QString title(BlankDiskImage image)
{
    switch (image) {
    //: BlankDisk: User-visible label, instruction, or error message.
    case BlankDiskImage::floppy525: return text::localized("BlankDisk", "5.25-inch floppy — 140 KB", "floppy525");
    //: BlankDisk: User-visible label, instruction, or error message.
    case BlankDiskImage::floppy35: return text::localized("BlankDisk", "3.5-inch floppy — 800 KB", "floppy35");
    //: BlankDisk: User-visible label, instruction, or error message.
    case BlankDiskImage::smartportHardDisk5Mb:
        return text::localized("BlankDisk", "SmartPort hard disk — 5 MB", "smartportHardDisk5Mb");
    case BlankDiskImage::smartportHardDisk10Mb:
        //: BlankDisk: User-visible label, instruction, or error message.
        return text::localized("BlankDisk", "SmartPort hard disk — 10 MB", "smartportHardDisk10Mb");
    case BlankDiskImage::smartportHardDisk20Mb:
        //: BlankDisk: User-visible label, instruction, or error message.
        return text::localized("BlankDisk", "SmartPort hard disk — 20 MB", "smartportHardDisk20Mb");
    case BlankDiskImage::smartportHardDisk32Mb:
        //: BlankDisk: User-visible label, instruction, or error message.
        return text::localized("BlankDisk", "SmartPort hard disk — 32 MB", "smartportHardDisk32Mb");
    }
    Q_UNREACHABLE();
}

bool supports(BlankDiskImage image, BlankDiskFormat format)
{
    return image == BlankDiskImage::floppy525 || format != BlankDiskFormat::dos33DataDisk;
}

QString fileExtension(BlankDiskImage image, BlankDiskFormat format)
{
    if (format == BlankDiskFormat::dos33DataDisk)
        return QStringLiteral("do");
    switch (image) {
    case BlankDiskImage::floppy35: return QStringLiteral("2mg");
    case BlankDiskImage::smartportHardDisk5Mb:
    case BlankDiskImage::smartportHardDisk10Mb:
    case BlankDiskImage::smartportHardDisk20Mb:
    case BlankDiskImage::smartportHardDisk32Mb: return QStringLiteral("hdv");
    case BlankDiskImage::floppy525: break;
    }
    return QStringLiteral("po");
}

int proDOSBlocks(BlankDiskImage image)
{
    switch (image) {
    case BlankDiskImage::floppy525: return 280;
    case BlankDiskImage::floppy35: return 1600;
    case BlankDiskImage::smartportHardDisk5Mb: return 10240;
    case BlankDiskImage::smartportHardDisk10Mb: return 20480;
    case BlankDiskImage::smartportHardDisk20Mb: return 40960;
    case BlankDiskImage::smartportHardDisk32Mb: return 65535; // block numbers are 16 bits wide
    }
    Q_UNREACHABLE();
}

qint64 imageBytes(BlankDiskImage image)
{
    return proDOSBlocks(image) * blockSize;
}

void write(BlankDiskImage image, const QString &destination, BlankDiskFormat format)
{
    if (!supports(image, format))
        throw Error(errorDomain, 1,
                    //: Disk creation option or validation message.
                    text::localized("BlankDisk", "DOS 3.3 requires a 140 KB 5.25-inch disk.", "incompatibleFormat"));

    // Only the start of the image holds data; the rest stays a hole in the
    // file, so a 32 MB disk costs a few kilobytes of memory and of writing.
    const qsizetype dataOffset = image == BlankDiskImage::floppy35 ? twoImgHeaderLength : 0;
    const qint64 fileBytes = dataOffset + imageBytes(image);
    qint64 usedBytes = 0;
    switch (format) {
    case BlankDiskFormat::proDOS: usedBytes = qint64(detail::proDOSUsedBlocks(proDOSBlocks(image))) * blockSize; break;
    case BlankDiskFormat::dos33DataDisk: usedBytes = imageBytes(image); break;
    case BlankDiskFormat::unformatted: break;
    }
    QByteArray buffer(dataOffset + qsizetype(std::min(usedBytes, imageBytes(image))), '\0');
    if (dataOffset > 0)
        writeTwoImgHeader(buffer, quint32(imageBytes(image)));

    switch (format) {
    case BlankDiskFormat::proDOS:
        detail::initializeProDOS(buffer, dataOffset, proDOSBlocks(image), volumeBaseName(destination));
        break;
    case BlankDiskFormat::dos33DataDisk: detail::initializeDOS33(buffer); break;
    case BlankDiskFormat::unformatted: break;
    }

    // The temporary file of the write sits in a locked work folder beside
    // the destination: what a killed run leaves, the next run takes away.
    const QString parent = QFileInfo(destination).absolutePath();
    removeStaleWork(parent);
    const RemoveOnExit work(parent + QStringLiteral("/.a2-disk-") + newUuidString());
    if (::mkdir(QFile::encodeName(work.path()).constData(), S_IRWXU) < 0)
        throw Error::fromErrno(QStringLiteral("Could not write"), destination, errno);
    // A termination signal waits for the few kilobytes; once the disk is in
    // place the run reports it.
    const liveWork::HoldOff write;
    files::writeAtomically(destination, buffer, fileBytes, work.path());
    liveWork::markInPlace();
}

} // namespace blankDiskImage

namespace blankDiskFormat {

QString title(BlankDiskFormat format)
{
    switch (format) {
    case BlankDiskFormat::proDOS: return QStringLiteral("ProDOS");
    case BlankDiskFormat::dos33DataDisk:
        //: DOS 3.3 filesystem without DOS system tracks; usable as data storage, not bootable.
        return text::localized("BlankDisk", "DOS 3.3 — data disk", "dos33DataDisk");
    case BlankDiskFormat::unformatted:
        //: Disk creation option or validation message.
        return text::localized("BlankDisk", "Unformatted", "unformatted");
    }
    Q_UNREACHABLE();
}

} // namespace blankDiskFormat

} // namespace brindle
