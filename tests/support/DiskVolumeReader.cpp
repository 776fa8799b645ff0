#include "support/DiskVolumeReader.h"

#include <QSet>

namespace fixtures {

namespace {

int byteAt(const QByteArray &data, qsizetype at)
{
    return uchar(data[at]);
}

int word16(const QByteArray &data, qsizetype at)
{
    return byteAt(data, at) | byteAt(data, at + 1) << 8;
}

qint64 word32(const QByteArray &data, qsizetype at)
{
    return qint64(word16(data, at)) | qint64(word16(data, at + 2)) << 16;
}

} // namespace

qsizetype diskDataOffset(const QByteArray &file)
{
    if (!file.startsWith("2IMG"))
        return 0;
    if (file.size() < 64 || word32(file, 12) != 1)
        return -1;
    const qint64 offset = word32(file, 24);
    const qint64 length = word32(file, 28);
    if (offset < word16(file, 8) || offset + length > file.size() || word32(file, 20) * 512 != length)
        return -1;
    return qsizetype(offset);
}

ProDosVolume readProDosVolume(const QByteArray &file)
{
    ProDosVolume volume;
    const qsizetype offset = diskDataOffset(file);
    if (offset < 0) {
        volume.error = QStringLiteral("the 2IMG header does not add up");
        return volume;
    }
    const QByteArray data = file.mid(offset);
    const qsizetype availableBlocks = data.size() / 512;
    if (availableBlocks < 7) {
        volume.error = QStringLiteral("too small for a ProDOS volume");
        return volume;
    }
    const auto block = [](int number) { return qsizetype(number) * 512; };

    const qsizetype header = block(2);
    const int storage = byteAt(data, header + 4);
    if ((storage >> 4) != 0xF) {
        volume.error = QStringLiteral("block 2 holds no volume directory header");
        return volume;
    }
    const int nameLength = storage & 0x0F;
    volume.name = data.mid(header + 5, nameLength);
    if (nameLength == 0 || volume.name[0] < 'A' || volume.name[0] > 'Z') {
        volume.error = QStringLiteral("the volume name does not start with a letter");
        return volume;
    }
    for (const char c : volume.name) {
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.')) {
            volume.error = QStringLiteral("the volume name holds a character ProDOS does not allow");
            return volume;
        }
    }
    const int entryLength = byteAt(data, header + 35);
    const int entriesPerBlock = byteAt(data, header + 36);
    if (entryLength != 0x27 || entriesPerBlock != 0x0D) {
        volume.error = QStringLiteral("unexpected directory entry geometry");
        return volume;
    }
    volume.fileCount = word16(data, header + 37);
    volume.bitmapBlock = word16(data, header + 39);
    volume.totalBlocks = word16(data, header + 41);
    if (volume.totalBlocks > availableBlocks || volume.totalBlocks < 7) {
        volume.error = QStringLiteral("the total block count does not fit the image");
        return volume;
    }

    // The directory chain, checked both ways and guarded against loops.
    QSet<int> seen;
    int previous = 0;
    for (int current = 2; current != 0;) {
        if (current >= volume.totalBlocks || seen.contains(current)) {
            volume.error = QStringLiteral("the directory chain leaves the volume or loops at block %1").arg(current);
            return volume;
        }
        seen.insert(current);
        volume.directoryBlocks.append(current);
        if (word16(data, block(current)) != previous) {
            volume.error = QStringLiteral("block %1 does not point back to block %2").arg(current).arg(previous);
            return volume;
        }
        for (int entry = current == 2 ? 1 : 0; entry < entriesPerBlock; ++entry) {
            if ((byteAt(data, block(current) + 4 + entry * entryLength) >> 4) != 0)
                ++volume.activeEntries;
        }
        previous = current;
        current = word16(data, block(current) + 2);
    }
    if (volume.activeEntries != volume.fileCount) {
        volume.error = QStringLiteral("the file count %1 disagrees with %2 entries in use")
                           .arg(volume.fileCount)
                           .arg(volume.activeEntries);
        return volume;
    }

    volume.bitmapBlocks = (volume.totalBlocks + 4095) / 4096;
    if (volume.bitmapBlock < 3 || volume.bitmapBlock + volume.bitmapBlocks > volume.totalBlocks) {
        volume.error = QStringLiteral("the volume bitmap lies outside the volume");
        return volume;
    }
    const qsizetype bitmap = block(volume.bitmapBlock);
    const auto isFree = [&](int b) { return (byteAt(data, bitmap + b / 8) & (0x80 >> (b % 8))) != 0; };
    for (int b = 0; b < volume.totalBlocks; ++b) {
        if (!isFree(b))
            continue;
        ++volume.freeBlocks;
        if (volume.firstFreeBlock < 0)
            volume.firstFreeBlock = b;
        volume.lastFreeBlock = b;
    }
    for (int b = volume.totalBlocks; b < volume.bitmapBlocks * 4096; ++b)
        volume.freeBitsPastEnd = volume.freeBitsPastEnd || isFree(b);

    // Blocks the volume itself occupies must not be offered as free.
    QList<int> used{0, 1};
    used += volume.directoryBlocks;
    for (int b = 0; b < volume.bitmapBlocks; ++b)
        used.append(volume.bitmapBlock + b);
    for (const int b : used) {
        if (isFree(b)) {
            volume.error = QStringLiteral("block %1 is in use but marked free").arg(b);
            return volume;
        }
    }
    return volume;
}

Dos33Disk readDos33Disk(const QByteArray &file)
{
    Dos33Disk disk;
    if (file.size() != 143360) {
        disk.error = QStringLiteral("not a 140 KB image");
        return disk;
    }
    const auto sector = [](int track, int number) { return qsizetype(track * 16 + number) * 256; };
    const qsizetype vtoc = sector(17, 0);
    disk.catalogTrack = byteAt(file, vtoc + 1);
    disk.catalogSector = byteAt(file, vtoc + 2);
    disk.volumeNumber = byteAt(file, vtoc + 6);
    disk.tracks = byteAt(file, vtoc + 0x34);
    disk.sectorsPerTrack = byteAt(file, vtoc + 0x35);
    disk.bytesPerSector = word16(file, vtoc + 0x36);
    if (disk.tracks != 35 || disk.sectorsPerTrack != 16 || disk.bytesPerSector != 256) {
        disk.error = QStringLiteral("the VTOC does not describe a 35-track, 16-sector disk");
        return disk;
    }

    QSet<int> seen;
    for (int track = disk.catalogTrack, number = disk.catalogSector; track != 0;) {
        const int index = track * 16 + number;
        if (track >= disk.tracks || number >= disk.sectorsPerTrack || seen.contains(index)) {
            disk.error = QStringLiteral("the catalog chain leaves the disk or loops at %1/%2").arg(track).arg(number);
            return disk;
        }
        seen.insert(index);
        disk.catalogSectors.append(index);
        const qsizetype at = sector(track, number);
        for (int entry = 0; entry < 7; ++entry) {
            const int firstTrack = byteAt(file, at + 0x0B + entry * 35);
            if (firstTrack != 0 && firstTrack != 0xFF)
                ++disk.files;
        }
        track = byteAt(file, at + 1);
        number = byteAt(file, at + 2);
    }

    for (int track = 0; track < disk.tracks; ++track) {
        const int bits = word16(file, vtoc + 0x38 + 4 * track); // 16 sectors over two bytes
        const int free = qPopulationCount(quint32(bits));
        disk.freeSectors += free;
        if (free == 0)
            disk.tracksInUse.append(track);
    }
    return disk;
}

} // namespace fixtures
