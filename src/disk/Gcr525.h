#pragma once

#include <array>
#include <cstdint>
#include <vector>

// 5.25-inch 6-and-2 GCR: the sixteen 256-byte sectors of one track, found
// by their address fields (volume, track, sector, checksum in 4-and-4) and
// decoded from their 342-byte data fields with the running XOR checksum.
namespace brindle::gcr525 {

constexpr int sectorsPerTrack = 16;
constexpr int sectorSize = 256;

enum class SectorState : uint8_t { missing, bad, good };

struct Track {
    std::array<std::array<uint8_t, sectorSize>, sectorsPerTrack> sectors{}; // by physical sector number
    std::array<SectorState, sectorsPerTrack> states{};
    bool thirteenSector = false; // address fields of the older 5-and-3 scheme seen
};

// Decodes the disk bytes of a track (already doubled round the circle). A
// sector keeps the first copy that passes both checksums; one whose fields
// were found but failed is `bad`.
Track decode(const std::vector<uint8_t> &nibbles);

} // namespace brindle::gcr525
