#pragma once

#include <QByteArray>
#include <QString>

namespace brindle {

// Turns an icon picture into a macOS icon file holding PNGs of 16 to 1024 pixels.
class IconEncoder {
public:
    // `png` may be any image Qt decodes, decoded as iconImage::decode does
    // (bounded, sRGB); it is stretched to each square size.
    // Writes the whole file atomically, or nothing when any size fails to
    // encode; the seven sizes are encoded in parallel.
    static void writeICNS(const QByteArray &png, const QString &destination);
    // The same file's bytes, for a caller that writes them itself.
    static QByteArray encodeICNS(const QByteArray &png);
};

} // namespace brindle
