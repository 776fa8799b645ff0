#pragma once

#include <QByteArray>
#include <QColor>
#include <QImage>

// Small pictures made in code, and the bytes of their files.
namespace fixtures {

// `image` encoded in `format`; a picture that cannot be encoded ends the test.
QByteArray encoded(const QImage &image, const char *format = "PNG");

// A picture of one colour.
QImage filled(int width, int height, QColor colour, QImage::Format format = QImage::Format_RGBA8888);

} // namespace fixtures
