#include "pictures/IconImage.h"

#include "pictures/PngEncoder.h"
#include "pictures/SquareCrop.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "text/Intl.h"

#include <QBuffer>
#include <QColorSpace>
#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <optional>
#include <utility>

namespace brindle::iconImage {

namespace {

// How large a decoded picture needs to be.
struct Need {
    int shortSide;
    qint64 pixels;
};
constexpr Need workingNeed{workingShortSide, workingPixels};
// The centred icon at zoom 1 shows the picture's shorter side across the icon.
constexpr Need centredIconNeed{squareCrop::iconPixels, workingPixels};

// The size to decode a picture of `full` pixels at: what `need` asks, or the
// full size when that is already small enough.
QSize workingSize(const QSize &full, const Need &need = workingNeed)
{
    const double pixels = double(full.width()) * double(full.height());
    const double shortSide = std::min(full.width(), full.height());
    const double factor = std::min({1.0, need.shortSide / shortSide, std::sqrt(double(need.pixels) / pixels)});
    if (factor >= 1.0)
        return full;
    return QSize(std::max(1, int(std::lround(full.width() * factor))),
                 std::max(1, int(std::lround(full.height() * factor))));
}

// True when Qt's reader decodes this picture scaled down as it reads it,
// never holding its full size (see maximumUnscaledPixels).
bool decodesScaled(const QByteArray &head, const QByteArray &format)
{
    if (format == "jpeg" || format == "jpg")
        return true;
    if (format != "png")
        return false;
    // Signature, then IHDR: width, height, bit depth, colour type, compression, filter, interlace.
    if (head.size() < 29 || !head.startsWith("\x89PNG\r\n\x1a\n") || head.mid(12, 4) != "IHDR")
        return false;
    const int bitDepth = uchar(head[24]);
    const int colourType = uchar(head[25]);
    const int interlace = uchar(head[28]);
    return bitDepth == 8 && interlace == 0 && (colourType == 2 || colourType == 4 || colourType == 6);
}

bool tooLarge(const QSize &size)
{
    return size.width() > maximumSide || size.height() > maximumSide
        || qint64(size.width()) * qint64(size.height()) > maximumPixels;
}

// One pixel format and sRGB for every picture, so drawing and encoding never
// meet a profile, an index table or 16-bit samples.
QImage normalised(QImage image)
{
    image = std::move(image).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return {};
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    image.setColorSpace(QColorSpace());
    return image;
}

Decoded decodeFor(QIODevice *device, const Need &need)
{
    // Read before the reader takes bytes from the device.
    const QByteArray head = device->peek(29);
    QImageReader reader(device);
    reader.setAllocationLimit(allocationLimitMiB);
    reader.setAutoTransform(true); // camera pictures come upright
    const QSize full = reader.size();
    if (full.isValid()) {
        if (full.isEmpty())
            return {{}, Problem::NotAPicture};
        if (tooLarge(full))
            return {{}, Problem::TooLarge};
        if (qint64(full.width()) * qint64(full.height()) > maximumUnscaledPixels
            && !decodesScaled(head, reader.format()))
            return {{}, Problem::TooLargeForFormat};
        const QSize working = workingSize(full, need);
        if (working != full)
            reader.setScaledSize(working);
    }
    // A format that tells no size up front is scaled once it is decoded,
    // and may not allocate more than a full-size decode that is allowed.
    if (!full.isValid())
        reader.setAllocationLimit(int(maximumUnscaledPixels * 4 / (1 << 20)) + 1);
    return fromImage(reader.read());
}

} // namespace

Decoded decode(QIODevice *device)
{
    return decodeFor(device, workingNeed);
}

Decoded fromImage(const QImage &picture)
{
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return {{}, Problem::NotAPicture};
    if (tooLarge(picture.size()))
        return {{}, Problem::TooLarge};
    QImage image = picture;
    const QSize working = workingSize(image.size());
    if (working != image.size())
        image = image.scaled(working, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    image = normalised(std::move(image));
    if (image.isNull())
        return {{}, Problem::NotAPicture};
    return {image, Problem::None};
}

Decoded decode(const QByteArray &data)
{
    QByteArray copy = data; // shares the bytes; QBuffer wants a non-const array
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {{}, Problem::NotAPicture};
    return decode(&buffer);
}

Decoded decodeFile(const QString &path)
{
    // A pipe would wait for a writer, a device never end.
    if (!files::isRegularFile(path))
        return {{}, Problem::NotAPicture};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, Problem::NotAPicture};
    return decode(&file);
}

QString invalidMessage()
{
    //: IconEncoder: User-visible label, instruction, or error message.
    return text::localized("IconEncoder", "The icon image is invalid.", "theIconImageIsInvalid");
}

QString tooLargeMessage()
{
    //: IconEncoder: User-visible label, instruction, or error message.
    return text::localized("IconEncoder", "The icon image is too large. Choose a picture of at most 200 megapixels.",
                           "theIconImageIsTooLarge");
}

QString tooLargeForFormatMessage()
{
    //: IconEncoder: User-visible label, instruction, or error message.
    return text::localized("IconEncoder",
                           "The icon image is too large for its format. Choose a JPEG or PNG picture, or one of at "
                           "most 16 megapixels.",
                           "theIconImageIsTooLargeForItsFormat");
}

QString messageOf(Problem problem)
{
    switch (problem) {
    case Problem::TooLarge: return tooLargeMessage();
    case Problem::TooLargeForFormat: return tooLargeForFormatMessage();
    case Problem::None:
    case Problem::NotAPicture: break;
    }
    return invalidMessage();
}

namespace {

QImage imageOrThrow(Decoded decoded)
{
    if (decoded.problem == Problem::None)
        return std::move(decoded.image);
    throw Error::failure(messageOf(decoded.problem));
}

bool isOpaque(const QImage &image)
{
    if (!image.hasAlphaChannel())
        return true;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(argb.constScanLine(y));
        if (!std::all_of(line, line + argb.width(), [](QRgb pixel) { return qAlpha(pixel) == 255; }))
            return false;
    }
    return true;
}

// The last opaque picture made into PNG bytes here, with those bytes:
// decoding them gives that picture back exactly, so the icon file made from
// them next (the export's) takes it instead of decoding them again. Taken
// once; a picture with transparency is never kept, as its colours would not
// come back to the bit.
class LastEncoded {
public:
    void keep(const QByteArray &png, const QImage &image)
    {
        const std::lock_guard lock(m_lock);
        m_png = png;
        m_image = image;
    }
    std::optional<QImage> take(const QByteArray &png)
    {
        const std::lock_guard lock(m_lock);
        if (m_png.isEmpty() || m_png != png)
            return std::nullopt;
        m_png.clear();
        return std::exchange(m_image, QImage());
    }

private:
    std::mutex m_lock;
    QByteArray m_png;
    QImage m_image;
};

LastEncoded &lastEncoded()
{
    static LastEncoded last;
    return last;
}

} // namespace

QImage decodeOrThrow(const QByteArray &data)
{
    if (std::optional<QImage> known = lastEncoded().take(data))
        return std::move(*known);
    return imageOrThrow(decode(data));
}

QByteArray pngData(const QImage &image)
{
    QByteArray png = pngEncoder::encode(image);
    if (!png.isEmpty() && isOpaque(image))
        lastEncoded().keep(png, normalised(image));
    return png;
}

QByteArray centredIconPngFromFile(const QString &path)
{
    files::requireReadableFile(path);
    QFile file(path);
    Decoded decoded =
        file.open(QIODevice::ReadOnly) ? decodeFor(&file, centredIconNeed) : Decoded{{}, Problem::NotAPicture};
    if (decoded.problem == Problem::NotAPicture)
        throw Error::failure(text::format(
            //: IconEncoder: Formatted message. path: runtime text; keep its placeholder
            text::localized("IconEncoder", "The icon image \"%1$@\" is invalid: it is not a picture, or it is damaged.",
                            "theIconImageFileIsInvalid"),
            {path}));
    const QImage picture = imageOrThrow(std::move(decoded));
    const QByteArray png = pngData(squareCrop::centredIcon(picture));
    if (png.isEmpty())
        //: IconEncoder: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("IconEncoder", "Could not encode icon.", "couldNotEncodeIcon"));
    return png;
}

} // namespace brindle::iconImage
