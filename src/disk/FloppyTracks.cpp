#include "disk/FloppyTracks.h"

#include "disk/Gcr35.h"
#include "disk/Gcr525.h"
#include "disk/GcrNibbles.h"

#include <algorithm>
#include <cstring>
#include <map>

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

// The disk bytes of each map slot. A slot names a TRKS entry, and many
// slots may name the same one (neighbouring quarter tracks do; a hostile
// file has every slot name one): each entry is decoded once a read.
class WozTracks {
public:
    WozTracks(const wozImage::Parsed &woz, int defaultBitCell)
        : m_woz(woz)
        , m_bitCell(woz.info.bitTiming ? *woz.info.bitTiming : defaultBitCell)
    { }

    // From flux timings when the FLUX map names the slot, else from its bit stream.
    const std::vector<uint8_t> &nibbles(int mapIndex)
    {
        if (m_woz.hasFluxMap && m_woz.fluxMap[size_t(mapIndex)] != 0xFF) {
            const int index = m_woz.fluxMap[size_t(mapIndex)];
            if (const auto found = m_flux.find(index); found != m_flux.end())
                return found->second;
            std::vector<uint8_t> &decoded = m_flux[index];
            if (const auto flux = wozImage::fluxTrack(m_woz, index)) {
                const gcrNibbles::BitStream stream =
                    gcrNibbles::bitsFromFlux(*flux, m_bitCell, wozImage::mostTrackBits(m_woz.info.diskType));
                decoded =
                    gcrNibbles::fromBits(diskBytes::View(stream.bytes.data(), stream.bytes.size()), stream.bitCount);
            }
            if (!decoded.empty())
                return decoded;
        }
        if (!m_woz.hasTrackMap || m_woz.trackMap[size_t(mapIndex)] == 0xFF)
            return m_none;
        const int index = m_woz.trackMap[size_t(mapIndex)];
        if (const auto found = m_bits.find(index); found != m_bits.end())
            return found->second;
        std::vector<uint8_t> &decoded = m_bits[index];
        if (const std::optional<wozImage::Track> track = wozImage::track(m_woz, index))
            decoded = gcrNibbles::fromBits(track->bits, track->bitCount);
        return decoded;
    }

private:
    const wozImage::Parsed &m_woz;
    const int m_bitCell;
    std::map<int, std::vector<uint8_t>> m_bits;
    std::map<int, std::vector<uint8_t>> m_flux;
    const std::vector<uint8_t> m_none;
};

Decoded fromWoz525(const wozImage::Parsed &woz)
{
    FiveAndAQuarterDisk disk;
    WozTracks tracks(woz, bitCell525);
    for (int track = 0; track < mostTracks525; ++track) {
        const std::vector<uint8_t> &nibbles = tracks.nibbles(track * quarterTracksPerTrack);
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
    WozTracks wozTracks(woz, bitCell35);
    qint64 first = 0;
    for (int t = 0; t < gcr35::tracks; ++t) {
        for (int side = 0; side < sides; ++side) {
            const int sectors = gcr35::sectorsOnTrack(t);
            const std::vector<uint8_t> &nibbles = wozTracks.nibbles(t * 2 + side);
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
