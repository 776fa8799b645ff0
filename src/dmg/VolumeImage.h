#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

// A volume image described as the stretches it is made of, so that a
// container writer can stream it without the volume ever being held whole:
// the file system's own structures are small and held in memory, the files'
// contents are read from the files when their turn comes, and the rest is
// zeros.
namespace brindle::dmg {

struct VolumePiece {
    enum class Kind {
        Bytes,     // `bytes`, held in memory
        FileRange, // `length` bytes of the file at `path`, from `fileOffset`
        Zeros,     // `length` zero bytes
    };
    Kind kind = Kind::Zeros;
    quint64 offset = 0; // where the stretch starts in the volume
    quint64 length = 0;
    QByteArray bytes;
    // A regular file found while the volume was planned. The reader opens
    // it without following links and refuses it when it is no longer the
    // same file (device, inode) or no longer `fileSize` bytes long, since
    // the volume's structures already promise its size.
    QString path;
    quint64 fileOffset = 0;
    quint64 fileSize = 0;
    quint64 device = 0;
    quint64 inode = 0;
};

// A whole volume of `size` bytes. `pieces` are in order of `offset` and do
// not overlap; a gap between them is zeros.
struct VolumeImage {
    quint64 size = 0;
    std::vector<VolumePiece> pieces;
};

} // namespace brindle::dmg
