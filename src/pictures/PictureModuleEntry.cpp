// The picture library's entry for the core (see bundle/PictureModule.h).
#include "bundle/PictureModule.h"
#include "pictures/IconEncoder.h"
#include "pictures/IconImage.h"

#include <QObject>

namespace brindle {

namespace {

// Keeps no state: each override hands its arguments straight on, so results and failures are those
// of the function called. The moc include at the end is needed because a class with Q_OBJECT is
// defined in this source file.
class PictureModuleEntry : public QObject, public PictureWork {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrindlePictureWork_iid)
    Q_INTERFACES(brindle::PictureWork)

public:
    QByteArray centredIconPngFromFile(const QString &path) override { return iconImage::centredIconPngFromFile(path); }
    QByteArray encodeICNS(const QByteArray &png) override { return IconEncoder::encodeICNS(png); }
    void requirePicture(const QByteArray &data, const QString &path) override { iconImage::requirePicture(data, path); }
};

} // namespace
} // namespace brindle

#include "PictureModuleEntry.moc"
