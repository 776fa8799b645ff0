#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

// Very large pictures written row by row, so a test can make a 100-megapixel
// file without holding its pixels, and pictures whose header claims a size
// that the data does not have.
namespace fixtures {

// Fills one row of `width` RGB pixels (3 bytes each) for row `y`.
using RowFiller = std::function<void(int y, unsigned char *rgb)>;

// An 8-bit RGB PNG file of the given size.
void writeLargePng(const QString &path, int width, int height, const RowFiller &fill);
// A baseline (not progressive) JPEG file of the given size.
void writeLargeJpeg(const QString &path, int width, int height, const RowFiller &fill, int quality = 85);

// A complete PNG of one colour (all samples zero) of the given PNG colour
// type (0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA) and bit depth,
// interlaced or not: a few hundred kilobytes on disk for any size.
void writeBlankPng(const QString &path, int width, int height, int colourType, int bitDepth, bool interlaced = false);
// A complete, uncompressed 1-bit BMP of the given size, all black.
void writeBlankBmp(const QString &path, int width, int height);

// A PNG whose header claims `width` x `height` 8-bit RGBA pixels, followed
// by a few compressed rows of data and a proper end: small on disk, huge by
// its claim.
QByteArray pngClaiming(int width, int height);

// The most resident memory this process has used so far, in bytes.
qint64 peakResidentBytes();
// Resets that peak to the current use (Linux), so a later reading measures
// only what follows; false when the system does not allow it.
bool resetPeakResident();

} // namespace fixtures
