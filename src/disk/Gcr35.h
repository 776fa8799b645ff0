#pragma once

#include <array>
#include <cstdint>
#include <vector>

// 3.5-inch Apple GCR: 80 tracks in five speed zones of 12 down to 8
// sectors, one or two sides, 524-byte sectors (12 tag bytes, then the 512
// of the block) spread over 699 disk bytes with three running checksums.
namespace brindle::gcr35 {

constexpr int tracks = 80;
constexpr int maximumSectors = 12;
constexpr int sectorSize = 524;
constexpr int tagSize = 12;

// Sectors on a track: 12 on tracks 0-15, one fewer in each later zone of 16.
constexpr int sectorsOnTrack(int track)
{
    return maximumSectors - track / 16;
}

enum class SectorState : uint8_t { missing, bad, good };

struct Track {
    std::array<std::array<uint8_t, sectorSize>, maximumSectors> sectors{};
    std::array<SectorState, maximumSectors> states{};
};

// Decodes the disk bytes (doubled round the circle) of physical track
// `track` on `side`; sectors whose address names another track or side
// are ignored.
Track decode(const std::vector<uint8_t> &nibbles, int track, int side);

} // namespace brindle::gcr35
