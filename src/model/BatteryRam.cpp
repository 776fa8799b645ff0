#include "model/PlayerManifest.h"

#include <QString>

namespace brindle {

namespace {
// The control panel's factory settings, bytes 0 to 89.
const char defaultImage[] = "00 00 00 01 00 00 0D 06 02 01 01 00 01 00 00 00 "
                            "00 00 07 06 02 01 01 00 00 00 0F 06 06 00 05 06 "
                            "01 00 00 00 00 00 00 01 00 00 00 00 05 02 02 00 "
                            "00 00 2D 2D 00 00 00 00 00 00 02 02 02 06 08 00 "
                            "01 02 03 04 05 06 07 0A 00 01 02 03 04 05 06 07 "
                            "08 09 0A 0B 0C 0D 0E 0F 00 00";
} // namespace

std::vector<uint8_t> PlayerManifest::batteryRAM(qint64 slot, bool rom3)
{
    std::vector<uint8_t> image;
    image.reserve(256);
    for (const QString &piece : QString::fromLatin1(defaultImage).split(QLatin1Char(' ')))
        image.push_back(uint8_t(piece.toUInt(nullptr, 16)));
    image.resize(256, 0xFF);

    image[40] = uint8_t(slot);
    if (slot == 7)
        image[39] = 1;
    if (!rom3) {
        image[50] = 0;
        image[51] = 0;
    }

    uint16_t c = 0;
    for (int i = 250; i >= 0; --i) {
        c = uint16_t((c << 1) | (c >> 15));
        c = uint16_t(c + image[size_t(i)] + 256 * image[size_t(i) + 1]);
    }
    const uint16_t x = c ^ 0xAAAA;
    image[252] = uint8_t(c & 0xFF);
    image[253] = uint8_t(c >> 8);
    image[254] = uint8_t(x & 0xFF);
    image[255] = uint8_t(x >> 8);
    return image;
}

} // namespace brindle
