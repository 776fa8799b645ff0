#include "support/LargePictures.h"

#include <QFile>
#include <QtEndian>

#include <cstdio>
#include <jpeglib.h>
#include <stdexcept>
#include <vector>
#include <zlib.h>

namespace fixtures {

namespace {

void appendChunk(QByteArray &out, const char *type, const QByteArray &data)
{
    const quint32 length = qToBigEndian(quint32(data.size()));
    out.append(reinterpret_cast<const char *>(&length), 4);
    QByteArray typed(type, 4);
    typed.append(data);
    out.append(typed);
    const quint32 crc =
        qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(typed.constData()), uInt(typed.size()))));
    out.append(reinterpret_cast<const char *>(&crc), 4);
}

QByteArray header(int width, int height, char colourType)
{
    QByteArray ihdr(13, '\0');
    qToBigEndian(quint32(width), ihdr.data());
    qToBigEndian(quint32(height), ihdr.data() + 4);
    ihdr[8] = 8; // bits per sample
    ihdr[9] = colourType;
    QByteArray out("\x89PNG\r\n\x1a\n", 8);
    appendChunk(out, "IHDR", ihdr);
    return out;
}

// Deflates rows into IDAT chunks as they come.
class IdatWriter {
public:
    explicit IdatWriter(QFile *file)
        : m_file(file)
    {
        if (deflateInit(&m_stream, 6) != Z_OK)
            throw std::runtime_error("deflateInit");
    }
    ~IdatWriter() { deflateEnd(&m_stream); }
    void add(const unsigned char *data, size_t size, bool last)
    {
        m_stream.next_in = const_cast<Bytef *>(data);
        m_stream.avail_in = uInt(size);
        do {
            unsigned char out[1 << 16];
            m_stream.next_out = out;
            m_stream.avail_out = sizeof out;
            deflate(&m_stream, last ? Z_FINISH : Z_NO_FLUSH);
            const size_t produced = sizeof out - m_stream.avail_out;
            if (produced) {
                QByteArray chunk;
                appendChunk(chunk, "IDAT", QByteArray(reinterpret_cast<const char *>(out), qsizetype(produced)));
                m_file->write(chunk);
            }
        } while (m_stream.avail_out == 0 || (last && m_stream.avail_in > 0));
    }

private:
    QFile *m_file;
    z_stream m_stream{};
};

} // namespace

void writeLargePng(const QString &path, int width, int height, const RowFiller &fill)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the PNG fixture");
    file.write(header(width, height, 2));
    std::vector<unsigned char> row(size_t(width) * 3 + 1);
    {
        IdatWriter idat(&file);
        for (int y = 0; y < height; ++y) {
            row[0] = 0; // no filter
            fill(y, row.data() + 1);
            idat.add(row.data(), row.size(), y == height - 1);
        }
    }
    QByteArray end;
    appendChunk(end, "IEND", {});
    file.write(end);
}

void writeLargeJpeg(const QString &path, int width, int height, const RowFiller &fill, int quality)
{
    FILE *out = std::fopen(QFile::encodeName(path).constData(), "wb");
    if (!out)
        throw std::runtime_error("cannot write the JPEG fixture");
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, out);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(size_t(width) * 3);
    for (int y = 0; y < height; ++y) {
        fill(y, row.data());
        JSAMPROW rows[1] = {row.data()};
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    std::fclose(out);
}

void writeBlankPng(const QString &path, int width, int height, int colourType, int bitDepth, bool interlaced)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the PNG fixture");
    QByteArray out = header(width, height, char(colourType));
    // header() wrote 8-bit samples, not interlaced: IHDR's data starts after signature, length and type.
    out[16 + 8] = char(bitDepth);
    out[16 + 12] = char(interlaced ? 1 : 0);
    const quint32 crc = qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef *>(out.constData() + 12), 17)));
    out.replace(29, 4, reinterpret_cast<const char *>(&crc), 4);
    if (colourType == 3) {
        QByteArray palette(256 * 3, '\0');
        for (int i = 0; i < palette.size(); ++i)
            palette[i] = char(i / 3);
        appendChunk(out, "PLTE", palette);
    }
    file.write(out);
    const int channels = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
    const auto rowBytes = [&](int pixels) { return size_t((qint64(pixels) * channels * bitDepth + 7) / 8) + 1; };
    // The seven passes of an interlaced picture, or the whole picture once.
    struct Pass {
        int x0, y0, dx, dy;
    };
    const std::vector<Pass> passes = interlaced
        ? std::vector<Pass>{{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}}
        : std::vector<Pass>{{0, 0, 1, 1}};
    {
        IdatWriter idat(&file);
        std::vector<unsigned char> row(rowBytes(width), 0);
        for (size_t p = 0; p < passes.size(); ++p) {
            const int w = (width - passes[p].x0 + passes[p].dx - 1) / passes[p].dx;
            const int h = (height - passes[p].y0 + passes[p].dy - 1) / passes[p].dy;
            if (w <= 0 || h <= 0)
                continue;
            for (int y = 0; y < h; ++y)
                idat.add(row.data(), rowBytes(w), false);
        }
        idat.add(row.data(), 0, true);
    }
    QByteArray end;
    appendChunk(end, "IEND", {});
    file.write(end);
}

void writeBlankBmp(const QString &path, int width, int height)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write the BMP fixture");
    const quint32 rowBytes = quint32(((qint64(width) + 31) / 32) * 4);
    const quint32 dataOffset = 14 + 40 + 8;
    const quint32 fileSize = dataOffset + rowBytes * quint32(height);
    QByteArray head;
    const auto le16 = [&](quint16 v) { head.append(char(v & 0xFF)).append(char(v >> 8)); };
    const auto le32 = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            head.append(char((v >> (8 * i)) & 0xFF));
    };
    head.append("BM", 2);
    le32(fileSize);
    le32(0);
    le32(dataOffset);
    le32(40); // BITMAPINFOHEADER
    le32(quint32(width));
    le32(quint32(height));
    le16(1);
    le16(1); // bits per pixel
    le32(0); // uncompressed
    le32(rowBytes * quint32(height));
    le32(2835);
    le32(2835);
    le32(2);
    le32(0);
    le32(0x00000000); // black
    le32(0x00FFFFFF); // white
    file.write(head);
    const QByteArray row(qsizetype(rowBytes), '\0');
    for (int y = 0; y < height; ++y)
        file.write(row);
}

QByteArray pngClaiming(int width, int height)
{
    QByteArray out = header(width, height, 6);
    // Eight rows of data at most: the rest of the claimed picture is missing.
    const int rows = 8;
    const qsizetype rowBytes = qsizetype(width) * 4 + 1;
    QByteArray raw(qMin<qsizetype>(rowBytes * rows, 1 << 20), '\0');
    uLongf size = compressBound(uLong(raw.size()));
    QByteArray packed(qsizetype(size), '\0');
    compress(reinterpret_cast<Bytef *>(packed.data()), &size, reinterpret_cast<const Bytef *>(raw.constData()),
             uLong(raw.size()));
    packed.truncate(qsizetype(size));
    appendChunk(out, "IDAT", packed);
    appendChunk(out, "IEND", {});
    return out;
}

qint64 peakResidentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

bool resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (!clear.open(QIODevice::WriteOnly))
        return false;
    return clear.write("5") == 1;
}

} // namespace fixtures
