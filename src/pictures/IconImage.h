#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QIODevice;

// Pictures that become player icons, decoded the same way whatever their way
// in (a web download, a local file, a drop, a paste, the encoder's input).
//
// Memory is bounded: the size in the picture's header is read first; a
// header claiming more than `maximumPixels` (or a side longer than
// `maximumSide`) is refused before anything is decoded, and larger pictures
// are decoded already scaled down to the working size (formats that decode
// scaled natively, such as JPEG and 8-bit PNG, never hold the full size in
// memory). Every decode runs with an allocation limit, so a small file that
// claims a huge size fails instead of exhausting memory. Decoded pictures
// are converted to sRGB and carry no colour profile of their own.
namespace brindle::iconImage {

// Larger headers are refused as too large: beyond any camera's picture.
constexpr qint64 maximumPixels = 200'000'000;
constexpr int maximumSide = 65'536;
// Decoded pictures are scaled down to at most this on their shorter side
// (four times the icon, so the crop view's largest zoom still has a source
// pixel per icon pixel) and at most this many pixels in all.
constexpr int workingShortSide = 4096;
constexpr qint64 workingPixels = 32'000'000;
// The most memory one decode may allocate for its picture, in MiB.
constexpr int allocationLimitMiB = 1024;

// Qt decodes JPEG, and PNG with 8-bit RGB, RGBA or grey-and-alpha rows (not
// interlaced), already scaled down as it reads them. Every other picture is
// decoded at its full size first, so it is refused above this many pixels:
// its full-size decode then stays well below 300 MB whatever its depth (a
// 16-bit greyscale PNG, the costliest measured, takes about 12 bytes a pixel
// while it is decoded and converted).
constexpr qint64 maximumUnscaledPixels = 16'000'000;

enum class Problem {
    None,
    NotAPicture,       // not decodable, truncated, or without area
    TooLarge,          // the header claims more than the limits above
    TooLargeForFormat, // more than maximumUnscaledPixels in a format decoded at full size
};

struct Decoded {
    QImage image; // 32-bit premultiplied ARGB, sRGB; null unless `problem` is None
    Problem problem = Problem::None;
};

Decoded decode(QIODevice *device);
Decoded decode(const QByteArray &data);
// A file that cannot be opened, or anything but a file (a pipe, a device, a
// folder), counts as not a picture; nothing but a file is opened.
Decoded decodeFile(const QString &path);
// A picture decoded elsewhere (the clipboard's, a drag's), brought to the
// same form: at most the working size, sRGB, 32-bit premultiplied ARGB.
Decoded fromImage(const QImage &image);

// The texts of the problems (table IconEncoder).
QString invalidMessage();
QString tooLargeMessage();
QString tooLargeForFormatMessage();
// The text of any problem but None.
QString messageOf(Problem problem);
// The text of a picture file that is not a picture, naming it.
QString invalidFileMessage(const QString &path);

// Throws the failure error naming `path` when `data`, read from it, does
// not decode as a picture within the limits above.
void requirePicture(const QByteArray &data, const QString &path);

// `decode`, throwing the failure error with the problem's text.
QImage decodeOrThrow(const QByteArray &data);

// 8-bit RGBA PNG bytes of an image (converted when needed), written fast
// (see PngEncoder); empty on failure.
QByteArray pngData(const QImage &image);

// The player icon PNG (1024 x 1024, 8-bit RGBA) of a picture file as the
// crop view shows it at first: zoom 1, centred. The picture is decoded no
// larger than the icon needs (a JPEG by the decoder's own scaling), not at
// the crop view's working size. Throws the failure error
// with the problem's text, or the platform's error when the file cannot be
// read.
QByteArray centredIconPngFromFile(const QString &path);

} // namespace brindle::iconImage
