#include "disk/DiskImageDevice.h"

#include "platform/FileDescriptor.h"
#include "platform/Interrupted.h"
#include "text/Text.h"

#include <QFile>
#include <QFileInfo>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brindle::diskImageDevice {

namespace {

DiskImageDevice kindForSize(uint64_t size, DiskImageDevice fallback)
{
    switch (size) {
    case 116480:
    case 143360:
    case 163840: return DiskImageDevice::fivePointTwoFiveInch;
    case 409600:
    case 819200: return DiskImageDevice::threePointFiveInch;
    default: return size > 819200 ? DiskImageDevice::smartPortHardDisk : fallback;
    }
}

uint32_t littleEndian32(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

ssize_t readFully(int fd, uint8_t *buffer, size_t count)
{
    size_t done = 0;
    while (done < count) {
        const ssize_t n = retryOnInterrupt([&] { return ::read(fd, buffer + done, count - done); });
        if (n <= 0)
            break;
        done += size_t(n);
    }
    return ssize_t(done);
}

// None when the header does not hold together.
std::optional<DiskImageDevice> twoImgKind(const uint8_t *header, size_t headerLength, uint64_t fileSize,
                                          DiskImageDevice fallback)
{
    if (headerLength < 32)
        return std::nullopt;
    auto word = [&](size_t offset) { return offset + 4 <= headerLength ? littleEndian32(header + offset) : 0u; };
    const uint32_t format = word(12);
    if (format == 2)
        return DiskImageDevice::fivePointTwoFiveInch;
    uint64_t length = word(28);
    if (length == 0 && format == 1)
        length = uint64_t(word(20)) * 512;
    // Some writers store 819,200 byte-swapped.
    if (length == 0x800C00)
        length = 819200;
    const uint64_t dataOffset = word(24);
    if (length == 0 || dataOffset < 32 || fileSize < dataOffset || fileSize - dataOffset < length)
        return std::nullopt;
    return kindForSize(length, fallback);
}

DiskImageDevice detectWoz(int fd, uint64_t fileSize)
{
    uint64_t position = 12;
    for (;;) {
        if (fileSize < position || fileSize - position < 10)
            return DiskImageDevice::fivePointTwoFiveInch;
        if (::lseek(fd, off_t(position), SEEK_SET) < 0)
            return DiskImageDevice::fivePointTwoFiveInch;
        uint8_t chunk[10];
        if (readFully(fd, chunk, sizeof chunk) < ssize_t(sizeof chunk))
            return DiskImageDevice::fivePointTwoFiveInch;
        if (std::memcmp(chunk, "INFO", 4) == 0)
            return chunk[9] == 2 ? DiskImageDevice::threePointFiveInch : DiskImageDevice::fivePointTwoFiveInch;
        const uint64_t chunkLength = littleEndian32(chunk + 4);
        if (fileSize - position - 8 < chunkLength)
            return DiskImageDevice::fivePointTwoFiveInch;
        position += 8 + chunkLength;
    }
}

// The first bytes of an image, where the container formats say what they are.
struct ImageHeader {
    std::array<uint8_t, 256> bytes{};
    size_t length = 0;

    bool startsWith(const char *magic) const { return length >= 4 && std::memcmp(bytes.data(), magic, 4) == 0; }
    bool isTwoImg() const { return startsWith("2IMG"); }
    bool isWoz() const { return startsWith("WOZ1") || startsWith("WOZ2"); }
};

ImageHeader readHeader(int fd)
{
    ImageHeader header;
    ::lseek(fd, 0, SEEK_SET);
    const ssize_t got = readFully(fd, header.bytes.data(), header.bytes.size());
    header.length = got > 0 ? size_t(got) : 0;
    return header;
}

} // namespace

const QStringList &extensions()
{
    static const QStringList all = {"woz", "dsk", "do", "po", "2mg", "2img", "hdv", "nib", "d13"};
    return all;
}

bool hasExtension(const QString &name)
{
    return extensions().contains(QFileInfo(name).suffix().toLower());
}

DiskImageDevice detect(const QString &path)
{
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("hdv"))
        return DiskImageDevice::smartPortHardDisk;
    if (extension == QLatin1String("nib"))
        return DiskImageDevice::fivePointTwoFiveInch;
    const DiskImageDevice fallback = extension == QLatin1String("2mg") || extension == QLatin1String("2img")
        ? DiskImageDevice::threePointFiveInch
        : DiskImageDevice::fivePointTwoFiveInch;

    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK); // a FIFO must not block us
    if (fd < 0)
        return fallback;
    const FileDescriptor file(fd); // closed on every way out
    const off_t end = ::lseek(fd, 0, SEEK_END);
    if (end < 0)
        return fallback;
    const uint64_t fileSize = uint64_t(end);
    const ImageHeader header = readHeader(fd);

    if (header.isTwoImg())
        return twoImgKind(header.bytes.data(), header.length, fileSize, fallback).value_or(fallback);
    if (header.isWoz())
        return detectWoz(fd, fileSize);
    return kindForSize(fileSize, fallback);
}

QString Judgement::refusal() const
{
    if (kind)
        return QString();
    //: Builder: Why a file is taken for no disk image; %1$@ is the reason.
    return text::format(text::localized("Builder", "Not a disk image: %1$@", "notADiskImageBecause"), {reason});
}

Judgement judge(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        //: Builder: Why a file is no disk image; %1$@ is the system's reason.
        return {std::nullopt,
                text::format(text::localized("Builder", "it cannot be read (%1$@).", "itCannotBeRead"),
                             {QString::fromLocal8Bit(std::strerror(errno))})};
    const FileDescriptor file(fd);
    struct stat status { };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        //: Builder: Why a file is no disk image.
        return {std::nullopt, text::localized("Builder", "it is not a regular file.", "itIsNotARegularFile")};
    if (status.st_size <= 0)
        //: Builder: Why a file is no disk image.
        return {std::nullopt, text::localized("Builder", "it is empty.", "itIsEmpty")};
    const uint64_t fileSize = uint64_t(status.st_size);
    const qlonglong shownSize = qlonglong(fileSize);
    const ImageHeader header = readHeader(fd);

    if (header.isTwoImg()) {
        if (const auto kind =
                twoImgKind(header.bytes.data(), header.length, fileSize, DiskImageDevice::threePointFiveInch))
            return {kind, QString()};
        //: Builder: Why a file is no disk image.
        return {std::nullopt,
                text::localized("Builder", "its 2IMG header does not hold together.", "its2ImgHeaderDoesNotHold")};
    }
    if (header.isWoz())
        return {detectWoz(fd, fileSize), QString()};

    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension == QLatin1String("nib")) {
        // 35 to 40 tracks of 6,656 nibbles.
        constexpr uint64_t track = 6656;
        if (fileSize % track == 0 && fileSize / track >= 35 && fileSize / track <= 40)
            return {DiskImageDevice::fivePointTwoFiveInch, QString()};
        return {std::nullopt,
                //: Builder: Why a file is no disk image; %1$ld is its size in bytes.
                text::format(text::localized("Builder", "%1$ld bytes are not 35 to 40 whole NIB tracks.",
                                             "bytesAreNotWholeNibTracks"),
                             {shownSize})};
    }
    constexpr uint64_t block = 512;
    if (extension == QLatin1String("hdv")) {
        if (fileSize % block == 0)
            return {DiskImageDevice::smartPortHardDisk, QString()};
        return {std::nullopt,
                //: Builder: Why a file is no disk image; %1$ld is its size in bytes.
                text::format(
                    text::localized("Builder", "%1$ld bytes are not whole 512-byte blocks.", "bytesAreNotWholeBlocks"),
                    {shownSize})};
    }
    switch (fileSize) {
    case 116480:
    case 143360:
    case 163840:
    case 409600:
    case 819200: return {kindForSize(fileSize, DiskImageDevice::fivePointTwoFiveInch), QString()};
    default: break;
    }
    if (fileSize > 819200 && fileSize % block == 0)
        return {DiskImageDevice::smartPortHardDisk, QString()};
    return {std::nullopt,
            //: Builder: Why a file is no disk image; %1$ld is its size in bytes.
            text::format(text::localized("Builder",
                                         "%1$ld bytes are no floppy's size and not whole 512-byte blocks past 800 KB.",
                                         "bytesAreNoFloppySize"),
                         {shownSize})};
}

std::optional<DiskImageDevice> recognize(const QString &path)
{
    return judge(path).kind;
}

int startupSlot(DiskImageDevice device)
{
    switch (device) {
    case DiskImageDevice::fivePointTwoFiveInch: return 6;
    case DiskImageDevice::threePointFiveInch: return 5;
    case DiskImageDevice::smartPortHardDisk: return 7;
    }
    return 6;
}

QString kindName(DiskImageDevice kind)
{
    switch (kind) {
    case DiskImageDevice::fivePointTwoFiveInch: return QStringLiteral("fivePointTwoFiveInch");
    case DiskImageDevice::threePointFiveInch: return QStringLiteral("threePointFiveInch");
    case DiskImageDevice::smartPortHardDisk: return QStringLiteral("smartPortHardDisk");
    }
    return QString();
}

} // namespace brindle::diskImageDevice
