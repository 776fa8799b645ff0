#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace brindle {

// The sizes of blank disk that can be made, in the order menus list them.
enum class BlankDiskImage {
    floppy525,             // 140 KB, 280 blocks
    floppy35,              // 800 KB, 1,600 blocks, written as 2IMG
    smartportHardDisk5Mb,  // 10,240 blocks
    smartportHardDisk10Mb, // 20,480 blocks
    smartportHardDisk20Mb, // 40,960 blocks
    smartportHardDisk32Mb, // 65,535 blocks: the most a ProDOS volume can address
};

// What goes onto a blank disk, in menu order.
enum class BlankDiskFormat {
    proDOS,        // an empty ProDOS volume
    dos33DataDisk, // an empty DOS 3.3 catalog without system tracks (140 KB only)
    unformatted,   // all zero
};

namespace blankDiskImage {

inline constexpr std::array<BlankDiskImage, 6> allCases{
    BlankDiskImage::floppy525,
    BlankDiskImage::floppy35,
    BlankDiskImage::smartportHardDisk5Mb,
    BlankDiskImage::smartportHardDisk10Mb,
    BlankDiskImage::smartportHardDisk20Mb,
    BlankDiskImage::smartportHardDisk32Mb,
};

inline const QString errorDomain = QStringLiteral("BlankDiskImage");

// The menu title, looked up in the BlankDisk table.
QString title(BlankDiskImage image);

// Every kind takes ProDOS or no format; only the 140 KB floppy takes DOS 3.3.
bool supports(BlankDiskImage image, BlankDiskFormat format);

// The file name extension without its dot: do, 2mg, hdv or po.
QString fileExtension(BlankDiskImage image, BlankDiskFormat format);

// The disk data alone, without the 64-byte 2IMG header of the 800 KB kind.
qint64 imageBytes(BlankDiskImage image);
int proDOSBlocks(BlankDiskImage image);

// Writes the image atomically to `destination`, replacing a file there (a
// folder, device, pipe or socket is refused and left as it is); a failed
// write leaves an earlier file intact. Only the blocks that hold data are
// built and written: the zeros after them are a hole in the file. The ProDOS volume is named after the file name. Throws
// brindle::Error: domain "BlankDiskImage", code 1 for DOS 3.3 on anything
// but the 140 KB floppy (nothing is touched then), or the platform's error
// naming the path when the write fails.
void write(BlankDiskImage image, const QString &destination, BlankDiskFormat format);

// Block 0 of every ProDOS volume: the standard boot loader, which looks for
// PRODOS in the volume directory and reports that it cannot load it when
// it is not there, as on a blank volume.
extern const std::array<std::uint8_t, 512> proDOSBootBlock;

} // namespace blankDiskImage

namespace blankDiskFormat {

inline constexpr std::array<BlankDiskFormat, 3> allCases{
    BlankDiskFormat::proDOS,
    BlankDiskFormat::dos33DataDisk,
    BlankDiskFormat::unformatted,
};

// "ProDOS" is a name and never translated; the other titles are looked up.
QString title(BlankDiskFormat format);

} // namespace blankDiskFormat

} // namespace brindle
