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
// The one judgement of whether a file is a disk image, by its content: a
// 2IMG header that holds together, a WOZ header, or the size of a raw image
// (one of the floppy sizes, 13-sector ones included, or whole 512-byte
// blocks past 800 KB; a NIB file's whole tracks; an HDV file's whole
// blocks). Anything else (a picture, a text, an empty or unreadable file) is
// no disk image whatever its name says, and the judgement says why.
// Who chose the file decides what follows: a file named on the command line
// is packed with a warning, one chosen in the window is taken with a mark, one
// found by walking a folder is skipped, and --inspect reports it as an error.
struct Judgement {
    std::optional<DiskImageDevice> kind; // none: not a disk image
    QString reason;                      // why not, as a clause; empty for a disk image

    // "Not a disk image: <reason>"; empty for a disk image.
    QString refusal() const;
};
Judgement judge(const QString &path);
// The kind of a file the judgement takes for a disk image; none for any other.
std::optional<DiskImageDevice> recognize(const QString &path);
int startupSlot(DiskImageDevice device);
// The kind's word in the JSON reports of the command line.
QString kindName(DiskImageDevice kind);

} // namespace diskImageDevice

} // namespace brindle
