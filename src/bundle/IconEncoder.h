#pragma once

#include <QByteArray>
#include <QString>

namespace brindle {

// Turns an icon picture into a macOS icon file holding PNGs of 16 to 1024 pixels.
class IconEncoder {
public:
    // Writes the whole file atomically, or nothing when any size fails to encode.
    static void writeICNS(const QByteArray &png, const QString &destination);
};

} // namespace brindle
