#pragma once

#include "dmg/VolumeImage.h"

#include <QString>

// Reads a planned volume image back as bytes, one stretch at a time, from
// the pieces it is made of.
namespace brindle::dmg {

class VolumeReader {
public:
    // Throws when the pieces do not describe a volume of `volume.size`
    // bytes (out of order, overlapping, past its end, or with bytes of
    // another length than they claim). The volume must outlive the reader.
    explicit VolumeReader(const VolumeImage &volume);

    // Throws, naming the file, unless every file the volume takes contents
    // from is still the regular file that was planned (same device, inode
    // and size), reached without following a link at its name.
    void requireFilesAsPlanned() const;

    // True when no piece with contents lies in [offset, offset + length):
    // those bytes are zeros without reading anything.
    bool holdsOnlyZeros(quint64 offset, quint64 length) const;

    // Fills `out` with the `length` bytes of the volume from `offset`;
    // bytes past its end are zeros. Safe to call from several threads at
    // once. Each file is opened as requireFilesAsPlanned checks it, and
    // one that changed meanwhile or ends early throws.
    void read(quint64 offset, char *out, quint64 length) const;

private:
    // The first piece that ends after `offset`.
    std::vector<VolumePiece>::const_iterator firstEndingAfter(quint64 offset) const;

    const VolumeImage &m_volume;
};

} // namespace brindle::dmg
