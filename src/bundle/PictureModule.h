#pragma once

#include <QByteArray>
#include <QString>
#include <QtPlugin>

// Decoding and encoding pictures needs Qt Gui, which the headless forms that
// make no picture never load: that work lives in the picture library
// (src/pictures), which the window links and the core loads the first time a
// picture is made. This interface and its loader are the core's own.
namespace brindle {

class PictureWork {
public:
    virtual ~PictureWork() = default;
    // As iconImage::centredIconPngFromFile.
    virtual QByteArray centredIconPngFromFile(const QString &path) = 0;
    // As IconEncoder::encodeICNS.
    virtual QByteArray encodeICNS(const QByteArray &png) = 0;
    // As iconImage::requirePicture.
    virtual void requirePicture(const QByteArray &data, const QString &path) = 0;
};

namespace pictureModule {

// The picture library's work, loaded once from beside the core library.
// Throws a failure naming the library when it cannot be loaded.
PictureWork &work();

} // namespace pictureModule
} // namespace brindle

#define BrindlePictureWork_iid "org.brindle.PictureWork/2"
Q_DECLARE_INTERFACE(brindle::PictureWork, BrindlePictureWork_iid)
