#pragma once

#include "disk/DiskBytes.h"

#include <QByteArray>

#include <array>
#include <cstdint>
#include <vector>

namespace brindle {

// The logical contents of a disk as file systems read them: 512-byte
// blocks, and on 5.25-inch disks also DOS 3.3's track and sector. A block
// or sector that could not be read (a failed checksum, a missing sector,
// past the end) reads as false, never as zeros.
class DiskVolume {
public:
    static constexpr int blockSize = 512;
    static constexpr int sectorSize = 256;
    static constexpr int sectorsPerTrack = 16;

    // File sector order of a 5.25-inch image: which physical sector the
    // n-th 256-byte sector of a track in the file holds.
    enum class SectorOrder { dos, proDos };

    DiskVolume() = default;
    // A 5.25-inch disk from sectors by physical number (`tracks` x 16 x 256
    // bytes); `good` holds one flag per sector.
    static DiskVolume fromPhysicalSectors(QByteArray sectors, std::vector<uint8_t> good);
    // A 5.25-inch disk from an image file's bytes in the given order.
    static DiskVolume fromOrderedSectors(diskBytes::View image, SectorOrder order);
    // Blocks as stored; `good` holds one flag per block, or is empty when all are.
    static DiskVolume fromBlocks(diskBytes::View blocks, std::vector<uint8_t> good = {});
    static DiskVolume fromOwnedBlocks(QByteArray blocks, std::vector<uint8_t> good);

    bool isFiveAndAQuarterInch() const { return m_sectors; }
    int tracks() const { return m_sectors ? int(m_data.size() / (sectorsPerTrack * sectorSize)) : 0; }
    qint64 blockCount() const;

    bool readBlock(qint64 number, uint8_t *out) const;
    // DOS 3.3's logical sector `sector` of `track` (5.25-inch disks only).
    bool readDosSector(int track, int sector, uint8_t *out) const;

private:
    bool readPhysicalSector(int track, int physical, uint8_t *out) const;

    bool m_sectors = false;
    QByteArray m_owned;
    diskBytes::View m_data;
    std::vector<uint8_t> m_good;
};

} // namespace brindle
