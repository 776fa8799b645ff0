#include "GcrEncoder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

namespace fixtures::gcr {

namespace {

// clang-format off
const uint8_t diskBytes[64] = {
    0x96, 0x97, 0x9A, 0x9B, 0x9D, 0x9E, 0x9F, 0xA6, 0xA7, 0xAB, 0xAC, 0xAD, 0xAE, 0xAF, 0xB2, 0xB3,
    0xB4, 0xB5, 0xB6, 0xB7, 0xB9, 0xBA, 0xBB, 0xBC, 0xBD, 0xBE, 0xBF, 0xCB, 0xCD, 0xCE, 0xCF, 0xD3,
    0xD6, 0xD7, 0xD9, 0xDA, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF, 0xE5, 0xE6, 0xE7, 0xE9, 0xEA, 0xEB, 0xEC,
    0xED, 0xEE, 0xEF, 0xF2, 0xF3, 0xF4, 0xF5, 0xF6, 0xF7, 0xF9, 0xFA, 0xFB, 0xFC, 0xFD, 0xFE, 0xFF,
};
// The file sector that holds each physical sector of a DOS-order image.
const int physicalToDos[16] = {0, 7, 14, 6, 13, 5, 12, 4, 11, 3, 10, 2, 9, 1, 8, 15};
// clang-format on

// A track as bits: disk bytes are eight bits, sync bytes ten (two zeros after 0xFF).
class BitWriter {
public:
    void byte(uint8_t value)
    {
        for (int i = 7; i >= 0; --i)
            bit((value >> i) & 1);
    }
    void sync(int count)
    {
        for (int i = 0; i < count; ++i) {
            byte(0xFF);
            bit(0);
            bit(0);
        }
    }
    void bit(int value) { m_bits.push_back(uint8_t(value)); }
    const std::vector<uint8_t> &bits() const { return m_bits; }

private:
    std::vector<uint8_t> m_bits;
};

bool isDamaged(const QList<Damage> &damaged, int track, int side, int sector)
{
    for (const Damage &d : damaged) {
        if (d.track == track && d.side == side && d.sector == sector)
            return true;
    }
    return false;
}

void fourAndFour(std::vector<uint8_t> &out, uint8_t value)
{
    out.push_back(uint8_t((value >> 1) | 0xAA));
    out.push_back(uint8_t(value | 0xAA));
}

// The disk bytes of one 5.25-inch sector: address field, gap, data field.
std::vector<uint8_t> sector525(int track, int sector, const uint8_t *data, bool damaged)
{
    const uint8_t volume = 254;
    std::vector<uint8_t> out = {0xD5, 0xAA, 0x96};
    fourAndFour(out, volume);
    fourAndFour(out, uint8_t(track));
    fourAndFour(out, uint8_t(sector));
    fourAndFour(out, uint8_t(volume ^ track ^ sector));
    out.insert(out.end(), {0xDE, 0xAA, 0xEB});
    out.insert(out.end(), 6, 0xFF); // written as sync bytes
    out.insert(out.end(), {0xD5, 0xAA, 0xAD});
    // Six high bits of each byte, then the low two of three bytes to a disk byte, bit pairs swapped.
    uint8_t values[342] = {};
    for (int j = 0; j < 256; ++j) {
        const uint8_t b = data[j];
        values[86 + j] = uint8_t(b >> 2);
        const uint8_t swapped = uint8_t(((b & 1) << 1) | ((b >> 1) & 1));
        values[j % 86] = uint8_t(values[j % 86] | (swapped << (2 * (j / 86))));
    }
    uint8_t previous = 0;
    for (int i = 0; i < 342; ++i) {
        // A spoilt sector has one disk byte read wrong; the checksum is of the right ones.
        const uint8_t spoil = damaged && i == 200 ? 0x15 : 0;
        out.push_back(diskBytes[(values[i] ^ previous ^ spoil) & 0x3F]);
        previous = values[i];
    }
    const uint8_t checksum = previous;
    out.push_back(diskBytes[checksum & 0x3F]);
    out.insert(out.end(), {0xDE, 0xAA, 0xEB});
    return out;
}

// Sync before every field; 0xFF bytes of a field's gap become ten-bit sync bytes.
void writeField(BitWriter &writer, const std::vector<uint8_t> &bytes)
{
    for (const uint8_t b : bytes) {
        if (b == 0xFF)
            writer.sync(1);
        else
            writer.byte(b);
    }
}

std::vector<uint8_t> track525Bits(const QByteArray &image, int track, const QList<Damage> &damaged)
{
    BitWriter writer;
    writer.sync(48);
    // Sectors in an order that is not their numbers, as real disks interleave them.
    for (int i = 0; i < 16; ++i) {
        const int sector = (i * 7) % 16;
        const uint8_t *data =
            reinterpret_cast<const uint8_t *>(image.constData()) + (track * 16 + physicalToDos[sector]) * 256;
        writeField(writer, sector525(track, sector, data, isDamaged(damaged, track, 0, sector)));
        writer.sync(20);
    }
    return writer.bits();
}

// The 3.5-inch data field's three sums and byte mixing, then the sums c3, c2, c1 as a last group.
std::vector<uint8_t> data35(const uint8_t *sector524, bool damaged)
{
    std::vector<uint8_t> values;
    unsigned c1 = 0, c2 = 0, c3 = 0;
    size_t i = 0;
    while (i < 524) {
        c1 = (c1 & 0xFF) << 1;
        if (c1 & 0x100)
            ++c1;
        const uint8_t b1 = sector524[i++];
        c3 += b1;
        if (c1 & 0x100) {
            ++c3;
            c1 &= 0xFF;
        }
        const uint8_t x1 = uint8_t(b1 ^ c1);
        const uint8_t b2 = sector524[i++];
        c2 += b2;
        if (c3 > 0xFF) {
            ++c2;
            c3 &= 0xFF;
        }
        const uint8_t x2 = uint8_t(b2 ^ c3);
        if (i == 524) {
            values.push_back(uint8_t(((x1 >> 2) & 0x30) | ((x2 >> 4) & 0x0C)));
            values.push_back(x1 & 0x3F);
            values.push_back(x2 & 0x3F);
            break;
        }
        const uint8_t b3 = sector524[i++];
        c1 += b3;
        if (c2 > 0xFF) {
            ++c1;
            c2 &= 0xFF;
        }
        const uint8_t x3 = uint8_t(b3 ^ c2);
        values.push_back(uint8_t(((x1 >> 2) & 0x30) | ((x2 >> 4) & 0x0C) | ((x3 >> 6) & 0x03)));
        values.push_back(x1 & 0x3F);
        values.push_back(x2 & 0x3F);
        values.push_back(x3 & 0x3F);
    }
    const uint8_t s1 = uint8_t(c3), s2 = uint8_t(c2), s3 = uint8_t(c1);
    values.push_back(uint8_t(((s1 >> 2) & 0x30) | ((s2 >> 4) & 0x0C) | ((s3 >> 6) & 0x03)));
    values.push_back(s1 & 0x3F);
    values.push_back(s2 & 0x3F);
    values.push_back(s3 & 0x3F);
    if (damaged)
        values[300] ^= 0x21;
    return values;
}

std::vector<uint8_t> track35Bits(const QByteArray &blocks, qint64 firstBlock, int track, int side,
                                 const QList<Damage> &damaged)
{
    const int sectors = 12 - track / 16;
    BitWriter writer;
    writer.sync(40);
    // 2:1 interleave: the even sectors, then the odd ones.
    std::vector<int> order;
    for (int s = 0; s < sectors; s += 2)
        order.push_back(s);
    for (int s = 1; s < sectors; s += 2)
        order.push_back(s);
    for (const int sector : order) {
        const uint8_t sideByte = uint8_t((side ? 0x20 : 0) | (track >> 6));
        const uint8_t format = 0x22;
        const uint8_t address[5] = {uint8_t(track & 0x3F), uint8_t(sector), sideByte, format,
                                    uint8_t((track & 0x3F) ^ sector ^ sideByte ^ format)};
        std::vector<uint8_t> field = {0xD5, 0xAA, 0x96};
        for (const uint8_t v : address)
            field.push_back(diskBytes[v]);
        field.insert(field.end(), {0xDE, 0xAA, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xD5, 0xAA, 0xAD});
        field.push_back(diskBytes[sector]);
        std::array<uint8_t, 524> sector524{};
        std::memcpy(sector524.data() + 12, blocks.constData() + (firstBlock + sector) * 512, 512);
        for (const uint8_t v : data35(sector524.data(), isDamaged(damaged, track, side, sector)))
            field.push_back(diskBytes[v]);
        field.insert(field.end(), {0xDE, 0xAA});
        writeField(writer, field);
        writer.sync(12);
    }
    return writer.bits();
}

QByteArray packedBits(const std::vector<uint8_t> &bits)
{
    QByteArray out((qsizetype(bits.size()) + 7) / 8, '\0');
    for (size_t i = 0; i < bits.size(); ++i) {
        if (bits[i])
            out[qsizetype(i / 8)] = char(uchar(out[qsizetype(i / 8)]) | (0x80 >> (i % 8)));
    }
    return out;
}

// Flux timings: ticks between ones, 255 carrying on into the next byte.
QByteArray fluxOf(const std::vector<uint8_t> &bits, int bitCell)
{
    QByteArray flux;
    int ticks = 0;
    for (const uint8_t bit : bits) {
        ticks += bitCell;
        if (!bit)
            continue;
        while (ticks >= 255) {
            flux.append(char(255));
            ticks -= 255;
        }
        flux.append(char(ticks));
        ticks = 0;
    }
    return flux;
}

void put16(QByteArray &b, qsizetype at, unsigned v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char((v >> 8) & 0xFF);
}
void put32(QByteArray &b, qsizetype at, uint32_t v)
{
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

QByteArray chunk(const char *id, const QByteArray &data)
{
    QByteArray out(id, 4);
    QByteArray length(4, '\0');
    put32(length, 0, uint32_t(data.size()));
    return out + length + data;
}

QByteArray infoChunk(int version, int diskType, int sides, bool flux, int bitCell)
{
    QByteArray info(60, '\0');
    info[0] = char(flux ? 3 : version == 1 ? 1 : 2);
    info[1] = char(diskType);
    const QByteArray creator = QByteArray("Brindle tests").leftJustified(32, ' ');
    std::memcpy(info.data() + 5, creator.constData(), 32);
    if (version == 2) {
        info[37] = char(sides);
        info[38] = char(diskType == 1 ? 1 : 0);
        info[39] = char(bitCell);
        put16(info, 40, 1u << 5); // IIgs
        put16(info, 42, 1024);
    }
    return info;
}

QByteArray metaChunk(const QList<QPair<QString, QString>> &meta)
{
    QByteArray text;
    for (const auto &[key, value] : meta)
        text += key.toUtf8() + '\t' + value.toUtf8() + '\n';
    return chunk("META", text);
}

// A WOZ file of tracks by map index (160 entries), each a bit stream.
QByteArray wozFile(const QList<std::vector<uint8_t>> &tracks, const std::array<int, 160> &map, int diskType, int sides,
                   const WozOptions &options)
{
    const int bitCell = diskType == 1 ? 32 : 16;
    QByteArray tmap(160, char(0xFF));
    QByteArray fmap(160, char(0xFF));
    for (int i = 0; i < 160; ++i) {
        if (map[size_t(i)] >= 0)
            (options.asFlux ? fmap : tmap)[i] = char(map[size_t(i)]);
    }
    QByteArray file =
        QByteArray(options.version == 1 ? "WOZ1" : "WOZ2") + QByteArray("\xFF\n\r\n", 4) + QByteArray(4, '\0');
    file += chunk("INFO", infoChunk(options.version, diskType, sides, options.asFlux, bitCell));
    file += chunk("TMAP", tmap);
    if (options.version == 1) {
        QByteArray trks;
        for (const auto &bits : tracks) {
            QByteArray record = packedBits(bits).leftJustified(6656, '\0');
            put16(record, 6646, uint32_t((bits.size() + 7) / 8));
            put16(record, 6648, uint32_t(bits.size()));
            trks += record;
        }
        file += chunk("TRKS", trks);
    } else {
        // Track data in 512-byte blocks after the chunk list's first part: header, INFO, TMAP, (FLUX), TRKS.
        const qsizetype headerPart = file.size() + (options.asFlux ? 8 + 160 : 0) + 8 + 1280;
        qsizetype dataStart = (headerPart + 511) / 512 * 512;
        QByteArray entries(1280, '\0');
        QByteArray data;
        for (qsizetype t = 0; t < tracks.size(); ++t) {
            const QByteArray bytes = options.asFlux ? fluxOf(tracks[t], bitCell) : packedBits(tracks[t]);
            const qsizetype blocks = (bytes.size() + 511) / 512;
            put16(entries, t * 8, uint32_t((dataStart + data.size()) / 512));
            put16(entries, t * 8 + 2, uint32_t(blocks));
            put32(entries, t * 8 + 4, uint32_t(options.asFlux ? bytes.size() : qsizetype(tracks[t].size())));
            data += bytes.leftJustified(blocks * 512, '\0');
        }
        if (options.asFlux)
            file += chunk("FLUX", fmap);
        // TRKS holds the entries, padding, and the track data.
        const qsizetype padding = dataStart - (file.size() + 8 + 1280);
        file += chunk("TRKS", entries + QByteArray(padding, '\0') + data);
    }
    if (!options.meta.isEmpty())
        file += metaChunk(options.meta);
    return file;
}

} // namespace

QByteArray nibImage(const QByteArray &image, const QList<Damage> &damaged)
{
    QByteArray out;
    for (int track = 0; track < 35; ++track) {
        // Byte-aligned disk bytes: sync bytes lose their two zeros.
        const std::vector<uint8_t> bits = track525Bits(image, track, damaged);
        QByteArray nibbles;
        unsigned shift = 0;
        for (const uint8_t bit : bits) {
            if (shift == 0 && bit == 0)
                continue;
            shift = (shift << 1) | bit;
            if (shift & 0x80) {
                nibbles.append(char(shift));
                shift = 0;
            }
        }
        out += nibbles.leftJustified(6656, char(0xFF), true);
    }
    return out;
}

QByteArray woz525(const QByteArray &image, const WozOptions &options)
{
    QList<std::vector<uint8_t>> tracks;
    std::array<int, 160> map;
    map.fill(-1);
    for (int track = 0; track < 35; ++track) {
        tracks.append(track525Bits(image, track, options.damaged));
        // The quarter tracks next to a track read the same stream, as imaging tools map them.
        for (int q = -1; q <= 1; ++q) {
            if (track * 4 + q >= 0)
                map[size_t(track * 4 + q)] = track;
        }
    }
    if (options.trackZeroOnlyAtQuarter)
        map[0] = -1;
    return wozFile(tracks, map, 1, 1, options);
}

QByteArray woz35(const QByteArray &blocks, const WozOptions &options)
{
    const int sides = blocks.size() > 409600 ? 2 : 1;
    QList<std::vector<uint8_t>> tracks;
    std::array<int, 160> map;
    map.fill(-1);
    qint64 first = 0;
    for (int track = 0; track < 80; ++track) {
        for (int side = 0; side < sides; ++side) {
            map[size_t(track * 2 + side)] = int(tracks.size());
            tracks.append(track35Bits(blocks, first, track, side, options.damaged));
            first += 12 - track / 16;
        }
    }
    return wozFile(tracks, map, 2, sides, options);
}

QByteArray wozOneTrackEverywhere(const QByteArray &image, qsizetype trackBytes, bool asFlux)
{
    const std::vector<uint8_t> once = track525Bits(image, 0, {});
    std::vector<uint8_t> bits = once;
    if (trackBytes > 0) {
        const qsizetype bytesOnce = asFlux ? fluxOf(once, 32).size() : qsizetype(once.size() / 8);
        const qsizetype copies = (trackBytes + bytesOnce - 1) / bytesOnce;
        bits.reserve(once.size() * size_t(copies));
        for (qsizetype c = 1; c < copies; ++c)
            bits.insert(bits.end(), once.begin(), once.end());
    }
    std::array<int, 160> map;
    map.fill(0);
    WozOptions options;
    options.asFlux = asFlux;
    return wozFile({bits}, map, 1, 1, options);
}

} // namespace fixtures::gcr
