#pragma once

#include "dmg/VolumeImage.h"

#include <QByteArray>
#include <QString>

#include <optional>

// An HFS Plus volume holding one folder, as a disk image for a Mac carries
// it: laid out from the folder's metadata alone, its files' contents left to
// be read from the files when the image is written.
namespace brindle::dmg {

struct HfsPlusInput {
    // What a Mac shows the mounted volume as; when empty, topName without
    // its extension.
    QString volumeName;
    QString bundle;               // the folder to hold, such as a player bundle
    QString topName;              // its name at the volume's root, such as Game.app
    bool applicationsLink = true; // a link Applications -> /Applications beside it
    QByteArray volumeIcon;        // ICNS bytes shown as the volume's icon; empty for none
    // When the volume was made (seconds since 1970, UTC): its own dates and
    // those of what it adds. Now when not given.
    std::optional<qint64> madeAt;
};

// The most items (files, folders and links) and the deepest nesting of
// folders a volume is made with.
constexpr int hfsPlusMaximumItems = 50000;
constexpr int hfsPlusMaximumDepth = 64;

// Plans the volume (Apple's Technical Note TN1150 "HFS Plus Volume Format"):
// version 4, 4 KiB allocation blocks, journaling off, case-insensitive. The
// folder is walked without following any link; a link becomes an HFS Plus
// symbolic link, a regular file a FileRange piece of its data (its device,
// inode and size recorded, never read here), each file's data in one
// extent. Every item keeps its POSIX mode and modification date; owner and
// group are those a Mac maps to whoever mounts the image.
//
// Throws, naming the path and before anything is written, on a name that is
// not valid text or longer than 255 UTF-16 units once decomposed, on two
// names of one folder that the volume takes as the same (they differ only
// in case), on a pipe, device or socket, on more items or deeper folders
// than the limits above, and on anything that cannot be read.
VolumeImage hfsPlusVolume(const HfsPlusInput &input);

} // namespace brindle::dmg
