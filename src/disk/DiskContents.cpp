#include "disk/DiskContents.h"
#include "text/Text.h"

#include "disk/DiskVolume.h"
#include "disk/FileSystems.h"
#include "disk/FloppyTracks.h"
#include "disk/TwoImgHeader.h"
#include "disk/WozImage.h"
#include "platform/Error.h"
#include "platform/FileDescriptor.h"
#include "platform/Files.h"
#include "text/Text.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace brindle {

QString DiskContents::metaValue(const QString &key) const
{
    for (const auto &[name, value] : meta) {
        if (name == key)
            return value;
    }
    return QString();
}

bool DiskContents::hasMeta(const QString &key) const
{
    for (const auto &entry : meta) {
        if (entry.first == key)
            return true;
    }
    return false;
}

namespace diskContents {

namespace {

// A ProDOS volume addresses at most 65,535 blocks, so nothing past 32 MB of
// an image is ever read; WOZ images of whole flux captures stay below this too.
constexpr qint64 readLimit = 64 * 1024 * 1024;
constexpr uint64_t nibbleImageSize = 232960; // 35 tracks of 6,656 disk bytes
constexpr uint64_t thirteenSectorSize = 116480;
constexpr uint64_t trackBytes = DiskVolume::sectorsPerTrack * DiskVolume::sectorSize;
constexpr uint32_t twoImgNibbles = 2;
constexpr uint32_t twoImgDosOrder = 0;

//: Builder: User-visible label, instruction, or error message.
const QString thirteenSectorNote =
    text::localized("Builder", "13-sector disk, contents not read", "thirteenSectorDiskContentsNotRead");

// The file systems the volume holds, tried in turn. A 5.25-inch image
// stored in an unknown order is tried in the other order too.
bool readFileSystem(const DiskVolume &volume, DiskContents &contents)
{
    return fileSystems::readProDos(volume, contents) || fileSystems::readDos33(volume, contents)
        || fileSystems::readHfs(volume, contents);
}

bool isFiveAndAQuarterInchSize(uint64_t size)
{
    return size == 35 * trackBytes || size == 40 * trackBytes;
}

void readSectorImage(diskBytes::View data, DiskVolume::SectorOrder preferred, DiskContents &contents)
{
    if (readFileSystem(DiskVolume::fromOrderedSectors(data, preferred), contents))
        return;
    const DiskVolume::SectorOrder other =
        preferred == DiskVolume::SectorOrder::dos ? DiskVolume::SectorOrder::proDos : DiskVolume::SectorOrder::dos;
    readFileSystem(DiskVolume::fromOrderedSectors(data, other), contents);
}

// Logical data as stored: 5.25-inch sector images in their file order,
// everything else as blocks.
void readLogicalData(diskBytes::View data, DiskVolume::SectorOrder order, DiskContents &contents)
{
    if (data.size() == thirteenSectorSize) {
        contents.contentsNote = thirteenSectorNote;
        return;
    }
    if (isFiveAndAQuarterInchSize(data.size()))
        readSectorImage(data, order, contents);
    else
        readFileSystem(DiskVolume::fromBlocks(data), contents);
}

void readDecoded(const floppyTracks::Decoded &decoded, DiskContents &contents)
{
    contents.badSectors = decoded.badSectors;
    if (decoded.thirteenSector && decoded.volume.isFiveAndAQuarterInch()) {
        // The older scheme's sectors are not decoded; whatever 16-sector
        // fields were found do not make a file system, nor are they missing.
        contents.contentsNote = thirteenSectorNote;
        return;
    }
    contents.missingSectors = decoded.missingSectors;
    readFileSystem(decoded.volume, contents);
    // The boot ROM reads track 0 where the head rests; data a quarter track
    // away, or none, is nothing it can start from, whatever the file system says.
    if (!decoded.trackZeroFound) {
        contents.startable = false;
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason = text::localized("Builder", "Track 0 cannot be read.", "track0CannotBeRead");
    }
}

void readWoz(const wozImage::Parsed &woz, DiskContents &contents)
{
    contents.container = QStringLiteral("woz");
    contents.woz = woz.info;
    contents.meta = woz.meta;
    if (!woz.hasInfo) {
        //: Builder: User-visible label, instruction, or error message.
        contents.contentsNote = text::localized("Builder", "No INFO chunk.", "noInfoChunk");
        return;
    }
    readDecoded(floppyTracks::fromWoz(woz), contents);
}

void readTwoImg(const twoImgHeader::Parsed &image, DiskContents &contents)
{
    contents.container = QStringLiteral("2img");
    contents.twoImg = image.info;
    if (image.data.size() == 0) {
        //: Builder: User-visible label, instruction, or error message.
        contents.contentsNote =
            text::localized("Builder", "The 2IMG header's data do not lie inside the file.", "the2ImgHeadersDataDoNot");
        return;
    }
    if (uint32_t(image.info.format) == twoImgNibbles)
        readDecoded(floppyTracks::fromNibbleImage(image.data), contents);
    else
        readLogicalData(image.data,
                        uint32_t(image.info.format) == twoImgDosOrder ? DiskVolume::SectorOrder::dos
                                                                      : DiskVolume::SectorOrder::proDos,
                        contents);
}

// Why the disk does or does not start, when the file system did not say.
void explainUnjudged(DiskContents &contents)
{
    if (contents.startable || !contents.startableReason.isEmpty())
        return;
    contents.startableReason =
        //: Builder: User-visible label, instruction, or error message.
        contents.contentsNote.isEmpty()
        ? text::localized("Builder", "The file system is not known.", "theFileSystemIsNotKnown")
        : contents.contentsNote;
}

} // namespace

DiskContents readBytes(const QByteArray &bytes, const QString &name)
{
    const diskBytes::View file(bytes);
    const QString extension = QFileInfo(name).suffix().toLower();
    DiskContents contents;
    if (const std::optional<wozImage::Parsed> woz = wozImage::parse(file))
        readWoz(*woz, contents);
    else if (const std::optional<twoImgHeader::Parsed> twoImg = twoImgHeader::parse(file))
        readTwoImg(*twoImg, contents);
    else if (extension == QLatin1String("nib") || file.size() == nibbleImageSize) {
        contents.container = QStringLiteral("nib");
        readDecoded(floppyTracks::fromNibbleImage(file), contents);
    } else {
        contents.container = QStringLiteral("raw");
        // ".po" files are in ProDOS order; ".do" and ".dsk" mostly in DOS order.
        readLogicalData(
            file, extension == QLatin1String("po") ? DiskVolume::SectorOrder::proDos : DiskVolume::SectorOrder::dos,
            contents);
    }
    explainUnjudged(contents);
    return contents;
}

DiskContents read(const QString &path)
{
    // Not blocking on a FIFO; a folder or device is refused before any read.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    const FileDescriptor file(fd);
    struct stat status { };
    if (::fstat(fd, &status) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    if (S_ISDIR(status.st_mode))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, EISDIR);
    if (!S_ISREG(status.st_mode))
        throw Error::fromErrno(QStringLiteral("Could not read"), path, EINVAL);
    const QByteArray bytes = files::readUpTo(fd, path, std::min<qint64>(status.st_size, readLimit));
    return readBytes(bytes, path);
}

} // namespace diskContents

} // namespace brindle
