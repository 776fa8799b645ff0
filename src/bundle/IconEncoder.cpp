#include "bundle/IconEncoder.h"

#include "model/PlayerManifest.h"
#include "platform/Files.h"
#include "text/Intl.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QtConcurrent/QtConcurrentMap>

#include <array>

namespace brindle {

namespace {

struct Element {
    const char *type;
    int pixels;
};

constexpr std::array<Element, 7> elements{{
    {"icp4", 16}, {"icp5", 32}, {"icp6", 64}, {"ic07", 128}, {"ic08", 256}, {"ic09", 512}, {"ic10", 1024},
}};

void appendBigEndian32(QByteArray &out, quint32 value)
{
    const char bytes[4] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
    out.append(bytes, 4);
}

// One square RGBA rendering, stretched to fill, as PNG bytes; empty on failure.
QByteArray renderPng(const QImage &source, int pixels)
{
    QImage bitmap(pixels, pixels, QImage::Format_RGBA8888);
    if (bitmap.isNull())
        return {};
    bitmap.fill(Qt::transparent);
    {
        // Smooth scaling straight from the source: good down to 16 pixels.
        const QImage scaled = source.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        QPainter painter(&bitmap);
        if (!painter.isActive())
            return {};
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QRect(0, 0, pixels, pixels), scaled);
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (!bitmap.save(&buffer, "PNG"))
        return {};
    return png;
}

} // namespace

void IconEncoder::writeICNS(const QByteArray &png, const QString &destination)
{
    QImage source;
    if (!source.loadFromData(png) || source.isNull())
        throw PlayerManifest::failure(iconEncoderIntl().text("theIconImageIsInvalid", "The icon image is invalid."));
    source = source.convertToFormat(QImage::Format_RGBA8888);

    std::array<QByteArray, elements.size()> encoded;
    std::array<int, elements.size()> order{0, 1, 2, 3, 4, 5, 6};
    // The seven sizes are independent; render them side by side.
    QtConcurrent::blockingMap(order, [&](int i) { encoded[size_t(i)] = renderPng(source, elements[size_t(i)].pixels); });

    QByteArray body;
    for (size_t i = 0; i < elements.size(); ++i) {
        if (encoded[i].isEmpty())
            throw PlayerManifest::failure(iconEncoderIntl().text("couldNotEncodeIcon", "Could not encode icon."));
        body.append(elements[i].type, 4);
        appendBigEndian32(body, quint32(encoded[i].size() + 8));
        body.append(encoded[i]);
    }
    QByteArray file("icns");
    appendBigEndian32(file, quint32(body.size() + 8));
    file.append(body);
    files::writeAtomically(destination, file);
}

} // namespace brindle
