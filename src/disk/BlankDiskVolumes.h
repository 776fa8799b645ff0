#pragma once

#include <QByteArray>
#include <QString>

// The file-system steps of writing a blank disk; they work on a zero-filled
// buffer that covers at least the blocks the volume uses (the rest of the
// image is zeros and is never held in memory).
namespace brindle::blankDiskImage::detail {

// The ProDOS volume name for a file's base name: upper case, only capital
// letters, digits and full stops, at most 15 characters, starting with a
// letter ("D" is put in front otherwise), "UNTITLED" when nothing is left.
QByteArray proDOSVolumeName(const QString &baseName);

// An empty ProDOS volume of `totalBlocks` blocks, starting `offset` bytes
// into the buffer: boot block, four directory blocks, the volume bitmap.
// The blocks at the start of a ProDOS volume that hold anything: boot
// blocks, volume directory and the volume bitmap.
int proDOSUsedBlocks(int totalBlocks);

void initializeProDOS(QByteArray &image, qsizetype offset, int totalBlocks, const QString &baseName);

// An empty DOS 3.3 data disk on a 140 KB image in DOS sector order: VTOC,
// catalog chain and free-sector map; the system tracks stay empty.
void initializeDOS33(QByteArray &image);

} // namespace brindle::blankDiskImage::detail
