#include "disk/BlankDiskVolumes.h"

namespace brindle::blankDiskImage::detail {

namespace {

constexpr int tracks = 35;
constexpr int sectorsPerTrack = 16;
constexpr int sectorSize = 256;
constexpr int catalogTrack = 17;
constexpr int firstCatalogSector = 15;

constexpr qsizetype sectorAt(int track, int sector)
{
    return qsizetype(track * sectorsPerTrack + sector) * sectorSize;
}

bool isInUse(int track)
{
    // Tracks 0 to 2 would hold DOS itself; track 17 holds the VTOC and the catalog.
    return track <= 2 || track == catalogTrack;
}

} // namespace

void initializeDOS33(QByteArray &image)
{
    const qsizetype vtoc = sectorAt(catalogTrack, 0);
    image[vtoc + 0x00] = 0x04;
    image[vtoc + 0x01] = char(catalogTrack);
    image[vtoc + 0x02] = char(firstCatalogSector);
    image[vtoc + 0x03] = 3;                  // release of DOS
    image[vtoc + 0x06] = char(254);          // volume number
    image[vtoc + 0x27] = 122;                // track/sector pairs per list sector
    image[vtoc + 0x30] = char(catalogTrack); // last track allocated
    image[vtoc + 0x31] = 1;                  // allocate outwards
    image[vtoc + 0x34] = char(tracks);
    image[vtoc + 0x35] = char(sectorsPerTrack);
    image[vtoc + 0x36] = 0x00; // bytes per sector: 256, little-endian
    image[vtoc + 0x37] = 0x01;
    for (int track = 0; track < tracks; ++track) {
        if (isInUse(track))
            continue;
        image[vtoc + 0x38 + 4 * track] = char(0xFF);
        image[vtoc + 0x39 + 4 * track] = char(0xFF);
    }

    // The catalog runs down track 17 from sector 15; sector 1 ends it.
    for (int sector = firstCatalogSector; sector >= 1; --sector) {
        const qsizetype at = sectorAt(catalogTrack, sector);
        image[at + 1] = char(sector > 1 ? catalogTrack : 0);
        image[at + 2] = char(sector > 1 ? sector - 1 : 0);
    }
}

} // namespace brindle::blankDiskImage::detail
