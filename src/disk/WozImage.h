#pragma once

#include "disk/DiskBytes.h"
#include "disk/DiskContents.h"

#include <array>
#include <optional>

// The chunks of a WOZ 1, 2 or 2.1 file: INFO, META, and the bit stream of
// each track the track map names. Offsets and lengths are checked against
// the file; a chunk that does not fit ends the walk.
namespace brindle::wozImage {

struct Track {
    diskBytes::View bits; // the bytes that hold the stream
    uint32_t bitCount = 0;
};

struct Parsed {
    DiskContents::WozInfo info;
    bool hasInfo = false;
    QList<std::pair<QString, QString>> meta;
    // TMAP: 160 entries, each a TRKS index or 0xFF. For 5.25-inch disks the
    // index is the quarter track; for 3.5-inch disks it is track * 2 + side.
    std::array<uint8_t, 160> trackMap{};
    bool hasTrackMap = false;
    // FLUX: the same shape as TMAP, for tracks stored only as flux timings.
    std::array<uint8_t, 160> fluxMap{};
    bool hasFluxMap = false;
    diskBytes::View trks; // the TRKS chunk's data
    diskBytes::View file;
};

// Nullopt when the bytes do not start with a WOZ signature.
std::optional<Parsed> parse(diskBytes::View file);

// The most bits one revolution of a track of INFO's `diskType` holds, with
// a margin: a longer stream is read only that far.
uint32_t mostTrackBits(int diskType);

// The bit stream of TRKS entry `index`, at most mostTrackBits long; nullopt
// when absent or out of bounds.
std::optional<Track> track(const Parsed &woz, int index);

// The flux timings of TRKS entry `index` (a track the FLUX map names), at
// most as many bytes as the track has bits: each transition is a bit cell
// or more, and a byte of 255 stands for several cells.
std::optional<diskBytes::View> fluxTrack(const Parsed &woz, int index);

} // namespace brindle::wozImage
