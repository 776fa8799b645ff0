#include "pictures/IconEncoder.h"

#include "pictures/IconImage.h"
#include "pictures/PngEncoder.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Intl.h"

#include <QImage>
#include <QtConcurrent/QtConcurrentMap>

#include <array>
#include <vector>

namespace brindle {

namespace {

struct Element {
    const char *type;
    int pixels;
};

constexpr std::array<Element, 7> elements{{
    {"icp4", 16},
    {"icp5", 32},
    {"icp6", 64},
    {"ic07", 128},
    {"ic08", 256},
    {"ic09", 512},
    {"ic10", 1024},
}};

void appendBigEndian32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// One square 8-bit RGBA rendering of the whole source, stretched to fill, as
// PNG bytes; empty on failure. The source is premultiplied, so Qt's smooth
// scaling averages whole source areas (no aliasing at 16 and 32 pixels) and
// transparent pixels add no colour fringes.
QByteArray renderPng(const QImage &source, int pixels)
{
    const QImage bitmap = source.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGBA8888);
    if (bitmap.isNull() || bitmap.width() != pixels || bitmap.height() != pixels)
        return {};
    return pngEncoder::encode(bitmap);
}

} // namespace

void IconEncoder::writeICNS(const QByteArray &png, const QString &destination)
{
    const QByteArray file = encodeICNS(png);
    // Only now, with all seven encoded, is anything written.
    files::writeAtomically(destination, file);
}

QByteArray IconEncoder::encodeICNS(const QByteArray &png)
{
    // Bounded decoding: large photos arrive scaled down and in sRGB.
    QImage source = iconImage::decodeOrThrow(png).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (source.isNull())
        //: IconEncoder: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("IconEncoder", "Could not encode icon.", "couldNotEncodeIcon"));

    // The sizes are independent: encode them side by side, the largest
    // (slowest) first so it never waits behind the small ones.
    std::array<QByteArray, elements.size()> encoded;
    std::vector<size_t> largestFirst{6, 5, 4, 3, 2, 1, 0};
    // An icon PNG of the largest size already is that element as it is.
    if (png.startsWith("\x89PNG\r\n\x1a\n") && source.width() == elements.back().pixels
        && source.height() == elements.back().pixels) {
        encoded.back() = png;
        largestFirst.erase(largestFirst.begin());
    }
    QtConcurrent::blockingMap(largestFirst, [&](size_t i) { encoded[i] = renderPng(source, elements[i].pixels); });

    QByteArray body;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (encoded[i].isEmpty())
            //: IconEncoder: User-visible label, instruction, or error message.
            throw Error::failure(text::localized("IconEncoder", "Could not encode icon.", "couldNotEncodeIcon"));
        body.append(elements[i].type, 4);
        appendBigEndian32(body, quint32(encoded[i].size() + 8));
        body.append(encoded[i]);
    }
    QByteArray file("icns");
    appendBigEndian32(file, quint32(body.size() + 8));
    file.append(body);
    return file;
}

} // namespace brindle
