#include "disk/WozImage.h"

#include <QStringList>

#include <algorithm>
#include <cstring>

namespace brindle::wozImage {

namespace {

constexpr uint64_t firstChunk = 12;
constexpr uint64_t woz1TrackSize = 6656;
constexpr uint64_t woz1BitCountAt = 6648;
constexpr uint64_t woz1StreamBytes = 6646;
constexpr uint64_t woz2TrackEntrySize = 8;
constexpr uint64_t wozBlockSize = 512;
constexpr int trackEntries = 160;
// A META chunk larger than this is not read: real ones are a few hundred bytes.
constexpr uint32_t metaLimit = 64 * 1024;
constexpr int metaRowLimit = 256;
// A 5.25-inch track at 300 rpm and 4 us a bit is some 50,000 bits; a WOZ 1
// record holds 53,168. A 3.5-inch drive turns slowest (394 rpm) on its outer
// tracks, at 2 us a bit: some 76,000. Both get about a quarter more.
constexpr uint32_t mostBits525 = 65536;
constexpr uint32_t mostBits35 = 98304;

QString utf8Trimmed(diskBytes::View bytes)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())).trimmed();
}

// Bit i of the compatible-hardware word names one machine.
QStringList compatibleHardware(uint16_t bits)
{
    static const char *const machines[] = {"Apple ][",       "Apple ][ Plus",      "Apple //e (unenhanced)",
                                           "Apple //c",      "Apple //e Enhanced", "Apple IIgs",
                                           "Apple //c Plus", "Apple ///",          "Apple /// Plus"};
    QStringList names;
    for (size_t i = 0; i < std::size(machines); ++i) {
        if (bits & (1u << i))
            names.append(QLatin1String(machines[i]));
    }
    return names;
}

void readInfo(diskBytes::View data, Parsed &woz)
{
    DiskContents::WozInfo &info = woz.info;
    info.infoVersion = data.u8(0);
    info.diskType = data.u8(1);
    info.writeProtected = data.u8(2) == 1;
    info.synchronized = data.u8(3) == 1;
    info.cleaned = data.u8(4) == 1;
    info.creator = utf8Trimmed(data.part(5, 32));
    if (info.infoVersion >= 2 && data.holds(37, 8)) {
        info.sides = data.u8(37);
        info.bootSectorFormat = data.u8(38);
        info.compatibleHardware = compatibleHardware(data.u16(40));
        info.requiredRamKB = data.u16(42);
        if (data.u8(39) != 0)
            info.bitTiming = data.u8(39);
    }
    woz.hasInfo = true;
}

// Tab-separated key and value, one pair a line. A key written with an empty
// value is kept: it says the disk has the field and leaves it blank.
void readMeta(diskBytes::View data, Parsed &woz)
{
    if (data.size() > metaLimit)
        return;
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data.data()), qsizetype(data.size()));
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (woz.meta.size() >= metaRowLimit)
            break;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab <= 0)
            continue;
        const QString key = line.left(tab).trimmed();
        // A value may list several with "|"; it is kept as written.
        const QString value = line.mid(tab + 1).trimmed();
        if (!key.isEmpty())
            woz.meta.append({key, value});
    }
}

bool isFluxTrack(const Parsed &woz, int index)
{
    for (const uint8_t entry : woz.fluxMap) {
        if (entry == index)
            return true;
    }
    return false;
}

} // namespace

std::optional<Parsed> parse(diskBytes::View file)
{
    if (file.size() < firstChunk)
        return std::nullopt;
    int version = 0;
    if (std::memcmp(file.data(), "WOZ1", 4) == 0)
        version = 1;
    else if (std::memcmp(file.data(), "WOZ2", 4) == 0)
        version = 2;
    else
        return std::nullopt;

    Parsed woz;
    woz.file = file;
    woz.info.wozVersion = version;
    woz.trackMap.fill(0xFF);
    woz.fluxMap.fill(0xFF);
    // Every step moves forward by at least the 8-byte chunk header, so the walk ends.
    for (uint64_t position = firstChunk; file.holds(position, 8);) {
        const uint32_t length = file.u32(position + 4);
        const diskBytes::View data = file.part(position + 8, length);
        if (!file.holds(position + 8, length))
            break;
        const char *id = reinterpret_cast<const char *>(file.data() + position);
        if (std::memcmp(id, "INFO", 4) == 0 && !woz.hasInfo)
            readInfo(data, woz);
        else if (std::memcmp(id, "TMAP", 4) == 0 && length >= trackEntries && !woz.hasTrackMap) {
            std::memcpy(woz.trackMap.data(), data.data(), trackEntries);
            woz.hasTrackMap = true;
        } else if (std::memcmp(id, "FLUX", 4) == 0 && length >= trackEntries && !woz.hasFluxMap) {
            std::memcpy(woz.fluxMap.data(), data.data(), trackEntries);
            woz.hasFluxMap = true;
        } else if (std::memcmp(id, "TRKS", 4) == 0 && woz.trks.size() == 0)
            woz.trks = data;
        else if (std::memcmp(id, "META", 4) == 0 && woz.meta.isEmpty())
            readMeta(data, woz);
        position += 8 + uint64_t(length);
    }
    return woz;
}

uint32_t mostTrackBits(int diskType)
{
    return diskType == 2 ? mostBits35 : mostBits525;
}

std::optional<Track> track(const Parsed &woz, int index)
{
    if (index < 0 || index >= trackEntries)
        return std::nullopt;
    if (woz.info.wozVersion == 1) {
        // WOZ 1: fixed 6656-byte records inside TRKS, bit count near the end.
        const diskBytes::View record = woz.trks.part(uint64_t(index) * woz1TrackSize, woz1TrackSize);
        if (record.size() == 0)
            return std::nullopt;
        const uint32_t bitCount = record.u16(woz1BitCountAt);
        if (bitCount == 0 || bitCount > woz1StreamBytes * 8)
            return std::nullopt;
        return Track{record.part(0, (bitCount + 7) / 8), bitCount};
    }
    // WOZ 2: an 8-byte entry per track; the bits sit in 512-byte blocks counted from the file's start.
    const diskBytes::View entry = woz.trks.part(uint64_t(index) * woz2TrackEntrySize, woz2TrackEntrySize);
    if (entry.size() == 0 || (woz.info.infoVersion >= 3 && woz.hasFluxMap && isFluxTrack(woz, index)))
        return std::nullopt;
    const uint64_t start = uint64_t(entry.u16(0)) * wozBlockSize;
    const uint64_t length = uint64_t(entry.u16(2)) * wozBlockSize;
    const uint32_t storedBits = entry.u32(4);
    if (storedBits == 0 || storedBits > length * 8)
        return std::nullopt;
    // More than a drive holds is not one revolution; its first stretch is read as one.
    const uint32_t bitCount = std::min(storedBits, mostTrackBits(woz.info.diskType));
    const diskBytes::View bits = woz.file.part(start, (uint64_t(bitCount) + 7) / 8);
    if (bits.size() == 0)
        return std::nullopt;
    return Track{bits, bitCount};
}

std::optional<diskBytes::View> fluxTrack(const Parsed &woz, int index)
{
    if (woz.info.wozVersion != 2 || index < 0 || index >= trackEntries)
        return std::nullopt;
    // As a bit stream's entry, but the count is of flux bytes.
    const diskBytes::View entry = woz.trks.part(uint64_t(index) * woz2TrackEntrySize, woz2TrackEntrySize);
    const uint64_t length = uint64_t(entry.u16(2)) * wozBlockSize;
    const uint32_t storedBytes = entry.u32(4);
    if (entry.size() == 0 || storedBytes == 0 || storedBytes > length)
        return std::nullopt;
    const uint32_t byteCount = std::min(storedBytes, mostTrackBits(woz.info.diskType));
    const diskBytes::View flux = woz.file.part(uint64_t(entry.u16(0)) * wozBlockSize, byteCount);
    if (flux.size() == 0)
        return std::nullopt;
    return flux;
}

} // namespace brindle::wozImage
