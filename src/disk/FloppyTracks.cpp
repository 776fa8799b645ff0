#include "disk/FloppyTracks.h"

#include "disk/Gcr35.h"
#include "disk/Gcr525.h"
#include "disk/GcrNibbles.h"

#include <algorithm>
#include <cstring>

namespace brindle::floppyTracks {

namespace {

constexpr uint64_t nibbleTrackSize = 6656;
constexpr int standardTracks = 35;
constexpr int mostTracks525 = 40;
constexpr int quarterTracksPerTrack = 4;
// Bit cell widths in 125 ns ticks when INFO gives none: 4 us and 2 us.
constexpr int bitCell525 = 32;
constexpr int bitCell35 = 16;
constexpr int trackSize525 = gcr525::sectorsPerTrack * gcr525::sectorSize;

// Collects decoded 5.25-inch tracks into a volume of physical sectors.
class FiveAndAQuarterDisk {
public:
    void add(int track, const gcr525::Track &decoded)
    {
        if (track >= m_tracks)
            m_tracks = track + 1;
        for (int s = 0; s < gcr525::sectorsPerTrack; ++s) {
            const size_t index = size_t(track * gcr525::sectorsPerTrack + s);
            if (decoded.states[size_t(s)] == gcr525::SectorState::good) {
                std::memcpy(m_sectors.data() + index * gcr525::sectorSize, decoded.sectors[size_t(s)].data(),
                            gcr525::sectorSize);
                m_good[index] = 1;
            } else if (decoded.states[size_t(s)] == gcr525::SectorState::bad)
                ++m_result.badSectors;
            if (track == 0 && decoded.states[size_t(s)] != gcr525::SectorState::missing)
                m_result.trackZeroFound = true;
        }
        m_result.thirteenSector = m_result.thirteenSector || decoded.thirteenSector;
    }

    Decoded finish()
    {
        const int tracks = std::max(m_tracks, standardTracks);
        QByteArray sectors(reinterpret_cast<const char *>(m_sectors.data()), qsizetype(tracks) * trackSize525);
        m_good.resize(size_t(tracks * gcr525::sectorsPerTrack));
        // A sector neither read nor failed was never found: on its track, or its track is absent.
        m_result.missingSectors = int(std::count(m_good.begin(), m_good.end(), 0)) - m_result.badSectors;
        m_result.volume = DiskVolume::fromPhysicalSectors(std::move(sectors), std::move(m_good));
        return std::move(m_result);
    }

private:
    std::vector<uint8_t> m_sectors = std::vector<uint8_t>(size_t(mostTracks525) * trackSize525, 0);
    std::vector<uint8_t> m_good = std::vector<uint8_t>(size_t(mostTracks525) * gcr525::sectorsPerTrack, 0);
    int m_tracks = 0;
    Decoded m_result;
};

// The disk bytes of TRKS entry `index`: from flux timings when the FLUX
// map names the track, else from its bit stream.
std::vector<uint8_t> trackNibbles(const wozImage::Parsed &woz, int mapIndex, int defaultBitCell)
{
    if (woz.hasFluxMap && woz.fluxMap[size_t(mapIndex)] != 0xFF) {
        if (const auto flux = wozImage::fluxTrack(woz, woz.fluxMap[size_t(mapIndex)])) {
            const int bitCell = woz.info.bitTiming ? *woz.info.bitTiming : defaultBitCell;
            const gcrNibbles::BitStream stream = gcrNibbles::bitsFromFlux(*flux, bitCell);
            return gcrNibbles::fromBits(diskBytes::View(stream.bytes.data(), stream.bytes.size()), stream.bitCount);
        }
    }
    if (!woz.hasTrackMap || woz.trackMap[size_t(mapIndex)] == 0xFF)
        return {};
    const std::optional<wozImage::Track> track = wozImage::track(woz, woz.trackMap[size_t(mapIndex)]);
    if (!track)
        return {};
    return gcrNibbles::fromBits(track->bits, track->bitCount);
}

Decoded fromWoz525(const wozImage::Parsed &woz)
{
    FiveAndAQuarterDisk disk;
    for (int track = 0; track < mostTracks525; ++track) {
        const std::vector<uint8_t> nibbles = trackNibbles(woz, track * quarterTracksPerTrack, bitCell525);
        if (!nibbles.empty())
            disk.add(track, gcr525::decode(nibbles));
    }
    Decoded decoded = disk.finish();
    if (woz.info.bootSectorFormat == 2)
        decoded.thirteenSector = true;
    return decoded;
}

// 3.5-inch blocks run track by track, side 0 before side 1 on each track.
Decoded fromWoz35(const wozImage::Parsed &woz)
{
    int sides = woz.info.sides.value_or(0);
    if (sides != 1 && sides != 2) {
        // WOZ 1 does not say; a side-1 track in the map does.
        sides = 1;
        for (int t = 0; t < gcr35::tracks; ++t)
            sides = woz.trackMap[size_t(t * 2 + 1)] != 0xFF ? 2 : sides;
    }
    qint64 blocks = 0;
    for (int t = 0; t < gcr35::tracks; ++t)
        blocks += gcr35::sectorsOnTrack(t) * sides;
    QByteArray data(blocks * DiskVolume::blockSize, '\0');
    std::vector<uint8_t> good(size_t(blocks), 0);
    Decoded decoded;
    qint64 first = 0;
    for (int t = 0; t < gcr35::tracks; ++t) {
        for (int side = 0; side < sides; ++side) {
            const int sectors = gcr35::sectorsOnTrack(t);
            const std::vector<uint8_t> nibbles = trackNibbles(woz, t * 2 + side, bitCell35);
            if (!nibbles.empty()) {
                const gcr35::Track track = gcr35::decode(nibbles, t, side);
                for (int s = 0; s < sectors; ++s) {
                    if (track.states[size_t(s)] == gcr35::SectorState::good) {
                        // The tag bytes come first; the block is the rest.
                        std::memcpy(data.data() + (first + s) * DiskVolume::blockSize,
                                    track.sectors[size_t(s)].data() + gcr35::tagSize, DiskVolume::blockSize);
                        good[size_t(first + s)] = 1;
                    } else if (track.states[size_t(s)] == gcr35::SectorState::bad)
                        ++decoded.badSectors;
                    if (t == 0 && side == 0 && track.states[size_t(s)] != gcr35::SectorState::missing)
                        decoded.trackZeroFound = true;
                }
            }
            first += sectors;
        }
    }
    decoded.missingSectors = int(std::count(good.begin(), good.end(), 0)) - decoded.badSectors;
    decoded.volume = DiskVolume::fromOwnedBlocks(std::move(data), std::move(good));
    return decoded;
}

} // namespace

Decoded fromNibbleImage(diskBytes::View image)
{
    FiveAndAQuarterDisk disk;
    const int tracks = int(std::min<uint64_t>(image.size() / nibbleTrackSize, mostTracks525));
    for (int track = 0; track < tracks; ++track)
        disk.add(
            track,
            gcr525::decode(gcrNibbles::fromNibbles(image.part(uint64_t(track) * nibbleTrackSize, nibbleTrackSize))));
    return disk.finish();
}

Decoded fromWoz(const wozImage::Parsed &woz)
{
    return woz.info.diskType == 2 ? fromWoz35(woz) : fromWoz525(woz);
}

} // namespace brindle::floppyTracks
