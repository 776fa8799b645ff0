#include "disk/DiskVolume.h"

#include <cstring>

namespace brindle {

namespace {

// clang-format off
// The physical sector of each file sector of a track.
constexpr std::array<int, 16> dosToPhysical = {0, 13, 11, 9, 7, 5, 3, 1, 14, 12, 10, 8, 6, 4, 2, 15};
constexpr std::array<int, 16> proDosToPhysical = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};
// clang-format on

constexpr qint64 trackBytes = DiskVolume::sectorsPerTrack * DiskVolume::sectorSize;

} // namespace

DiskVolume DiskVolume::fromPhysicalSectors(QByteArray sectors, std::vector<uint8_t> good)
{
    DiskVolume volume;
    volume.m_sectors = true;
    const qsizetype whole = sectors.size() / trackBytes * trackBytes;
    sectors.truncate(whole);
    volume.m_owned = std::move(sectors);
    volume.m_data = diskBytes::View(volume.m_owned);
    good.resize(size_t(whole / sectorSize), 0);
    volume.m_good = std::move(good);
    return volume;
}

DiskVolume DiskVolume::fromOrderedSectors(diskBytes::View image, SectorOrder order)
{
    const std::array<int, 16> &map = order == SectorOrder::dos ? dosToPhysical : proDosToPhysical;
    const qint64 tracks = qint64(image.size()) / trackBytes;
    QByteArray sectors(tracks * trackBytes, '\0');
    for (qint64 track = 0; track < tracks; ++track) {
        for (int fileSector = 0; fileSector < sectorsPerTrack; ++fileSector) {
            std::memcpy(sectors.data() + track * trackBytes + map[size_t(fileSector)] * sectorSize,
                        image.data() + track * trackBytes + fileSector * sectorSize, sectorSize);
        }
    }
    return fromPhysicalSectors(std::move(sectors), std::vector<uint8_t>(size_t(tracks * sectorsPerTrack), 1));
}

DiskVolume DiskVolume::fromBlocks(diskBytes::View blocks, std::vector<uint8_t> good)
{
    DiskVolume volume;
    volume.m_data = blocks;
    volume.m_good = std::move(good);
    return volume;
}

DiskVolume DiskVolume::fromOwnedBlocks(QByteArray blocks, std::vector<uint8_t> good)
{
    DiskVolume volume;
    volume.m_owned = std::move(blocks);
    volume.m_data = diskBytes::View(volume.m_owned);
    volume.m_good = std::move(good);
    return volume;
}

qint64 DiskVolume::blockCount() const
{
    return qint64(m_data.size() / blockSize);
}

bool DiskVolume::readPhysicalSector(int track, int physical, uint8_t *out) const
{
    if (track < 0 || track >= tracks() || physical < 0 || physical >= sectorsPerTrack)
        return false;
    const size_t index = size_t(track * sectorsPerTrack + physical);
    if (index >= m_good.size() || !m_good[index])
        return false;
    std::memcpy(out, m_data.data() + index * sectorSize, sectorSize);
    return true;
}

bool DiskVolume::readBlock(qint64 number, uint8_t *out) const
{
    if (number < 0 || number >= blockCount())
        return false;
    if (m_sectors) {
        // A block is two sectors of its track, in ProDOS's order.
        const int track = int(number / 8);
        const int half = int(number % 8) * 2;
        return readPhysicalSector(track, proDosToPhysical[size_t(half)], out)
            && readPhysicalSector(track, proDosToPhysical[size_t(half + 1)], out + sectorSize);
    }
    if (!m_good.empty() && (size_t(number) >= m_good.size() || !m_good[size_t(number)]))
        return false;
    std::memcpy(out, m_data.data() + number * blockSize, blockSize);
    return true;
}

bool DiskVolume::readDosSector(int track, int sector, uint8_t *out) const
{
    if (!m_sectors || sector < 0 || sector >= sectorsPerTrack)
        return false;
    return readPhysicalSector(track, dosToPhysical[size_t(sector)], out);
}

} // namespace brindle
