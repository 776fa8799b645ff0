#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Reads back the structures a disk tool looks at first, so that tests can
// check written images without trusting the code that wrote them.
namespace fixtures {

// Where the disk data starts: the data offset of a 2IMG header in ProDOS
// order, 0 for a raw image, -1 for a 2IMG header that does not add up.
qsizetype diskDataOffset(const QByteArray &file);

struct ProDosVolume {
    QString error; // empty when the volume reads cleanly
    QByteArray name;
    int totalBlocks = 0;
    int fileCount = 0;     // as the directory header records it
    int activeEntries = 0; // entries in use, found by walking the directory
    QList<int> directoryBlocks;
    int bitmapBlock = 0;
    int bitmapBlocks = 0;
    int freeBlocks = 0;
    int firstFreeBlock = -1;
    int lastFreeBlock = -1;
    bool freeBitsPastEnd = false;
};

// Walks the volume directory from block 2 (checking the links both ways)
// and counts the free blocks of the volume bitmap.
ProDosVolume readProDosVolume(const QByteArray &file);

struct Dos33Disk {
    QString error;
    int catalogTrack = 0;
    int catalogSector = 0;
    int volumeNumber = 0;
    int tracks = 0;
    int sectorsPerTrack = 0;
    int bytesPerSector = 0;
    QList<int> catalogSectors; // track * 16 + sector, in chain order
    int files = 0;
    int freeSectors = 0;
    QList<int> tracksInUse; // tracks without any free sector
};

// Reads the VTOC at track 17, sector 0 of a 140 KB DOS-order image and
// follows the catalog chain.
Dos33Disk readDos33Disk(const QByteArray &file);

} // namespace fixtures
