#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace brindle {

// The kind of drive a disk image suits, decided from its name extension,
// 2IMG or WOZ header and size. Detection never fails.
enum class DiskImageDevice {
    fivePointTwoFiveInch,
    threePointFiveInch,
    smartPortHardDisk,
};

namespace diskImageDevice {

// The name extensions of disk images, lower case, in the order the disk
// panel offers them.
const QStringList &extensions();
// True when a file name ends in one of them, in any letter case.
bool hasExtension(const QString &name);

DiskImageDevice detect(const QString &path);
// The kind that a regular file's content shows: a 2IMG header that holds
// together, a WOZ header, or the size of a raw image (one of the floppy
// sizes, or whole 512-byte blocks past 800 KB; a NIB file's whole tracks).
// None for anything else (a picture, a text, an empty or unreadable file),
// whatever the file's name says.
std::optional<DiskImageDevice> recognize(const QString &path);
int startupSlot(DiskImageDevice device);
// The kind's word in the JSON reports of the command line.
QString kindName(DiskImageDevice kind);

} // namespace diskImageDevice

} // namespace brindle
