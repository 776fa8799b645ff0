#pragma once

#include "dmg/VolumeImage.h"

#include "platform/FileDescriptor.h"

#include <QString>

// Reading a planned volume's bytes from its pieces, in order.
namespace brindle::dmg {

// Reads a volume image from its start to its end, a stretch at a time. A
// file's stretch is read from the file the volume was planned with: opened
// without following a link and refused (its path named) when it is no
// longer that file or no longer the size the volume gives it, since the
// volume's structures already promise its data. Holes of a sparse file are
// found without reading them.
class VolumeReader {
public:
    explicit VolumeReader(const VolumeImage &image);

    // The volume's next `length` bytes (fewer only at its end) into `out`;
    // returns how many were given.
    qint64 read(char *out, qint64 length);

    // True when the bytes read last were all zeros, so that a writer can
    // leave a hole; known for a stretch of zeros without looking at it.
    bool lastWasZeros() const { return m_lastWasZeros; }

    quint64 position() const { return m_position; }

    // Reads on from `offset` (the volume's end at most), so that readers of
    // separate stretches, one each, can share the work.
    void seek(quint64 offset);

private:
    void readFileRange(const VolumePiece &piece, quint64 from, char *out, qint64 length);
    void openFile(const VolumePiece &piece);

    const VolumeImage &m_image;
    quint64 m_position = 0;
    std::size_t m_piece = 0;
    bool m_lastWasZeros = false;
    FileDescriptor m_file;
    std::size_t m_openPiece = std::size_t(-1);
};

// Writes the volume to `path` as a raw image (for tests and for looking at
// one): to a hidden work file beside it, runs of zeros left as holes, then
// moved into place without replacing anything, so the file appears whole or
// not at all.
void writeRawVolume(const VolumeImage &image, const QString &path);

} // namespace brindle::dmg
