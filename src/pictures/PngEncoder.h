#pragma once

#include <QByteArray>
#include <QImage>

// PNG files of icons, encoded fast: rows filtered once, then deflated in
// bands on several threads, the bands joined into one zlib stream (each
// band ends on a byte boundary; their checksums are combined). The files are
// ordinary 8-bit RGBA PNGs that any reader takes.
namespace brindle::pngEncoder {

// The PNG bytes of `image`, converted to 8-bit RGBA (not premultiplied)
// when needed, at zlib level 1. Empty when the image is null.
QByteArray encode(const QImage &image);

} // namespace brindle::pngEncoder
