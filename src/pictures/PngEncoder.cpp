/*
 * Splits an image's rows into bands, filters and deflates each on its own, and wraps the joined
 * result in PNG chunks. encode() works on the first band itself while helper threads take the
 * others, and waits for them before it reads a result. The threads share the converted image for
 * reading and write only to their own Band. Bands are appended in row order, on which both the
 * data and the combined checksum depend.
 */
#include "pictures/PngEncoder.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>
#include <thread>
#include <vector>

namespace brindle::pngEncoder {

namespace {

// Bands below this many rows are not worth a thread.
constexpr int minimumBandRows = 64;
constexpr unsigned maximumBands = 8;
// Fast and, on photo-like icons, within a few percent of the default level.
constexpr int compressionLevel = 1;

void appendBig32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    // The length counts the data alone while the CRC covers type and data, so `start` is taken
    // after the length is written.
    appendBig32(out, quint32(data.size()));
    const qsizetype start = out.size();
    out.append(type, 4);
    out.append(data);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(out.constData() + start), uInt(out.size() - start));
    appendBig32(out, quint32(crc));
}

unsigned char paeth(int left, int up, int upLeft)
{
    // Picks the neighbour nearest to the estimate. With left 50, up 60 and upLeft 52 the estimate
    // is 58, the distances are 8, 2 and 6, and up wins. Ties go to left, then up, the order PNG
    // readers use to undo the filter.
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft)
        return uchar(left);
    return uchar(toUp <= toUpLeft ? up : upLeft);
}

// Every row with the Paeth filter, the one that suits photos and artwork alike.
void filterRows(const QImage &rgba, int firstRow, int endRow, unsigned char *out)
{
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4;
    for (int y = firstRow; y < endRow; ++y) {
        const uchar *row = rgba.constScanLine(y);
        // Read from the image even for a band's first row, so the filtered bytes do not depend on
        // how the rows are split.
        const uchar *above = y > 0 ? rgba.constScanLine(y - 1) : nullptr;
        unsigned char *target = out + qsizetype(y - firstRow) * (rowBytes + 1);
        *target++ = 4;
        for (qsizetype i = 0; i < rowBytes; ++i) {
            const int left = i >= 4 ? row[i - 4] : 0;
            const int up = above ? above[i] : 0;
            const int upLeft = above && i >= 4 ? above[i - 4] : 0;
            // The difference wraps modulo 256: 5 less a prediction of 10 is stored as 251.
            target[i] = uchar(row[i] - paeth(left, up, upLeft));
        }
    }
}

struct Band {
    int firstRow = 0;
    int endRow = 0;
    bool last = false;
    std::vector<unsigned char> deflated;
    uLong adler = 1;
    uLong rawLength = 0;
    bool ok = false;
};

// Raw deflate of the band's filtered rows; all but the last band end with
// a sync flush, so the next one starts on a byte boundary.
void deflateBand(const QImage &rgba, Band &band)
{
    const qsizetype rowBytes = qsizetype(rgba.width()) * 4 + 1;
    std::vector<unsigned char> filtered(size_t(rowBytes) * size_t(band.endRow - band.firstRow));
    filterRows(rgba, band.firstRow, band.endRow, filtered.data());
    band.rawLength = uLong(filtered.size());
    band.adler = adler32(adler32(0, nullptr, 0), filtered.data(), uInt(filtered.size()));
    z_stream stream{};
    // Negative window bits give raw deflate, without the zlib header and checksum that encode()
    // writes once around all bands.
    if (deflateInit2(&stream, compressionLevel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return;
    band.deflated.resize(deflateBound(&stream, uLong(filtered.size())) + 16);
    stream.next_in = filtered.data();
    stream.avail_in = uInt(filtered.size());
    stream.next_out = band.deflated.data();
    stream.avail_out = uInt(band.deflated.size());
    const int result = deflate(&stream, band.last ? Z_FINISH : Z_SYNC_FLUSH);
    // There is one deflate call and no loop, so the last band must reach the stream's end and the
    // others must leave no input unread.
    band.ok = band.last ? result == Z_STREAM_END : result == Z_OK && stream.avail_in == 0;
    band.deflated.resize(stream.total_out);
    deflateEnd(&stream);
}

} // namespace

QByteArray encode(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage rgba = image.convertToFormat(QImage::Format_RGBA8888);
    if (rgba.isNull())
        return {};
    const int height = rgba.height();
    // 200 rows allow 3 bands if the machine reports as many threads; 40 rows give 0, raised to 1.
    // hardware_concurrency() may return 0, hence the inner max.
    const unsigned wanted =
        std::clamp<unsigned>(unsigned(height / minimumBandRows), 1u,
                             std::min(maximumBands, std::max(1u, std::thread::hardware_concurrency())));
    std::vector<Band> bands(wanted);
    for (unsigned i = 0; i < wanted; ++i) {
        // Each band ends where the next begins: 200 rows in 3 bands give 0-66, 66-133 and 133-200,
        // end rows excluded.
        bands[i].firstRow = int(qint64(height) * i / wanted);
        bands[i].endRow = int(qint64(height) * (i + 1) / wanted);
        bands[i].last = i + 1 == wanted;
    }
    std::vector<std::thread> helpers;
    for (unsigned i = 1; i < wanted; ++i) {
        try {
            // `band` is bound to its element here because `i` moves on while the thread runs;
            // `bands` must not be resized before the joins.
            helpers.emplace_back([&rgba, &band = bands[i]] { deflateBand(rgba, band); });
        } catch (const std::system_error &) {
            deflateBand(rgba, bands[i]); // no thread: this one does it
        }
    }
    deflateBand(rgba, bands[0]);
    for (std::thread &helper : helpers)
        helper.join();

    QByteArray idat;
    idat.append("\x78\x01", 2); // deflate, 32 KB window, fastest
    uLong adler = adler32(0, nullptr, 0);
    for (const Band &band : bands) {
        if (!band.ok)
            return {};
        idat.append(reinterpret_cast<const char *>(band.deflated.data()), qsizetype(band.deflated.size()));
        // Combining needs the length of the filtered bytes, not the deflated size.
        adler = adler32_combine(adler, band.adler, z_off_t(band.rawLength));
    }
    appendBig32(idat, quint32(adler));

    QByteArray header;
    appendBig32(header, quint32(rgba.width()));
    appendBig32(header, quint32(height));
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA, deflate, adaptive filters, not interlaced
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", idat);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace brindle::pngEncoder
