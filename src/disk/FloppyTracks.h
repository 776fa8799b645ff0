#pragma once

#include "disk/DiskBytes.h"
#include "disk/DiskVolume.h"
#include "disk/WozImage.h"

// Floppy images stored as disk bytes or bit streams (.nib, WOZ), decoded
// into the sectors a file system reads.
namespace brindle::floppyTracks {

struct Decoded {
    DiskVolume volume;
    int badSectors = 0;
    int missingSectors = 0;      // sectors whose address field was never found, absent tracks' too
    bool trackZeroFound = false; // some sector of track 0 (side 0) was found, good or bad
    bool thirteenSector = false; // the disk's sectors are of the older 13-sector scheme
};

// A .nib image: 6,656 disk bytes a track, 35 or 40 tracks, 5.25-inch.
Decoded fromNibbleImage(diskBytes::View image);

// A WOZ image's 5.25-inch or 3.5-inch tracks, by INFO's disk type.
Decoded fromWoz(const wozImage::Parsed &woz);

} // namespace brindle::floppyTracks
