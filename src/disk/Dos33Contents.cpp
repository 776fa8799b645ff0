#include "disk/FileSystems.h"
#include "text/Text.h"

#include <QSet>

#include <array>

namespace brindle::fileSystems {

namespace {

using Sector = std::array<uint8_t, DiskVolume::sectorSize>;

constexpr int vtocTrack = 17;
constexpr int catalogEntries = 7;
constexpr int firstCatalogEntry = 0x0B;
constexpr int catalogEntrySize = 35;
constexpr int nameLength = 30;
constexpr int systemTracks = 3; // DOS itself lives on tracks 0 to 2

QString typeName(uint8_t type)
{
    switch (type & 0x7F) {
    case 0x00: return QStringLiteral("T");
    case 0x01: return QStringLiteral("I");
    case 0x02: return QStringLiteral("A");
    case 0x04: return QStringLiteral("B");
    case 0x08: return QStringLiteral("S");
    case 0x10: return QStringLiteral("R");
    case 0x20: return QStringLiteral("AA");
    case 0x40: return QStringLiteral("BB");
    default: return QStringLiteral("$%1").arg(type & 0x7F, 2, 16, QLatin1Char('0')).toUpper();
    }
}

QString nameOf(const uint8_t *entry)
{
    QString name;
    for (int i = 0; i < nameLength; ++i) {
        const uint8_t c = entry[3 + i] & 0x7F;
        // DOS shows a control character as nothing or an inverse letter;
        // caret notation keeps it from passing for the letter itself.
        if (c < 0x20 || c == 0x7F) {
            name.append(QLatin1Char('^'));
            name.append(QLatin1Char(char(c ^ 0x40)));
        } else
            name.append(QLatin1Char(char(c)));
    }
    // The field is padded with spaces on the right only: a leading space is the name's own.
    qsizetype end = name.size();
    while (end > 0 && name.at(end - 1) == QLatin1Char(' '))
        --end;
    name.truncate(end);
    return name;
}

bool sectorIsFree(const Sector &vtoc, int track, int sector)
{
    // Four bytes a track; the first two hold sectors 15 down to 0, a set bit being free.
    const uint16_t bits = uint16_t(vtoc[size_t(0x38 + 4 * track)] << 8 | vtoc[size_t(0x39 + 4 * track)]);
    return bits & (1u << sector);
}

// Whether the disk starts, as the boot ROM and DOS's boot stages see it:
// the ROM loads track 0, sector 0 and runs it, so it must hold boot code
// (its first byte counts the sectors to load, never 0 on a boot sector);
// that code then loads DOS from tracks 0 to 2, which must hold data and be
// kept from files in the VTOC. A data disk leaves them empty or free.
void judgeStart(const DiskVolume &volume, const Sector &vtoc, DiskContents &contents)
{
    Sector sector;
    if (!volume.readDosSector(0, 0, sector.data())) {
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason =
            text::localized("Builder", "Track 0, sector 0 could not be read.", "track0Sector0CouldNotBeRead");
        return;
    }
    if (sector[0] == 0 || diskBytes::View(sector.data(), sector.size()).allZero()) {
        contents.startable = false;
        //: Builder: User-visible label, instruction, or error message.
        contents.startableReason =
            text::localized("Builder", "Track 0, sector 0 holds no boot code.", "track0Sector0HoldsNoBootCode");
        return;
    }
    for (int track = 0; track < systemTracks; ++track) {
        bool holdsData = false;
        for (int s = 0; s < DiskVolume::sectorsPerTrack; ++s) {
            if (sectorIsFree(vtoc, track, s)) {
                contents.startable = false;
                //: Builder: User-visible label, instruction, or error message.
                contents.startableReason = text::localized(
                    "Builder", "Tracks 0 to 2 are free for files: DOS is not on them.", "tracks0To2AreFreeForFiles");
                return;
            }
            if (volume.readDosSector(track, s, sector.data())
                && !diskBytes::View(sector.data(), sector.size()).allZero())
                holdsData = true;
        }
        if (!holdsData) {
            contents.startable = false;
            contents.startableReason = text::format(
                //: Builder: Why a DOS 3.3 disk does not start; %1$ld is a track number.
                text::localized("Builder", "Track %1$ld is empty: DOS is not on tracks 0 to 2.",
                                "trackIsEmptyDosIsNot"),
                {qlonglong(track)});
            return;
        }
    }
    contents.startable = true;
    //: Builder: User-visible label, instruction, or error message.
    contents.startableReason = text::localized(
        "Builder", "DOS 3.3: boot code in track 0, sector 0 and DOS on tracks 0 to 2.", "dos33BootCodeInTrack0");
}

} // namespace

bool readDos33(const DiskVolume &volume, DiskContents &contents)
{
    Sector vtoc;
    if (!volume.isFiveAndAQuarterInch() || !volume.readDosSector(vtocTrack, 0, vtoc.data()))
        return false;
    const int tracks = std::min(int(vtoc[0x34]), volume.tracks());
    // The VTOC's own description of the disk: 16 sectors of 256 bytes, a catalog on the disk.
    if (vtoc[0x35] != DiskVolume::sectorsPerTrack || vtoc[0x36] != 0x00 || vtoc[0x37] != 0x01 || tracks <= vtocTrack
        || vtoc[1] == 0 || vtoc[1] >= tracks || vtoc[2] >= DiskVolume::sectorsPerTrack)
        return false;
    contents.fileSystem = QStringLiteral("DOS 3.3");
    contents.volumeName = QStringLiteral("DISK VOLUME %1").arg(vtoc[6]);

    qint64 free = 0;
    for (int track = 0; track < tracks; ++track) {
        for (int s = 0; s < DiskVolume::sectorsPerTrack; ++s)
            free += sectorIsFree(vtoc, track, s) ? 1 : 0;
    }
    contents.freeSectors = free;

    // The catalog is a chain of sectors; each is visited once, so a chain
    // that points back ends there.
    QSet<int> seen;
    Sector sector;
    int track = vtoc[1];
    int s = vtoc[2];
    bool ended = false;
    while (!ended && track > 0 && track < tracks && s < DiskVolume::sectorsPerTrack) {
        const int index = track * DiskVolume::sectorsPerTrack + s;
        if (seen.contains(index) || !volume.readDosSector(track, s, sector.data()))
            break;
        seen.insert(index);
        for (int k = 0; k < catalogEntries; ++k) {
            const uint8_t *entry = sector.data() + firstCatalogEntry + k * catalogEntrySize;
            if (entry[0] == 0) {
                ended = true; // never used: the catalog ends here
                break;
            }
            if (entry[0] == 0xFF)
                continue; // deleted
            contents.files.append(nameOf(entry));
            contents.fileTypes.append(typeName(entry[2]));
        }
        track = sector[1];
        s = sector[2];
    }
    contents.fileCount = int(contents.files.size());
    judgeStart(volume, vtoc, contents);
    return true;
}

} // namespace brindle::fileSystems
