// The picture library's entry for the core (see PictureModule.h).
#include "bundle/IconEncoder.h"
#include "bundle/IconImage.h"
#include "bundle/PictureModule.h"

#include <QObject>

namespace brindle {

namespace {

class PictureModuleEntry : public QObject, public PictureWork {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID BrindlePictureWork_iid)
    Q_INTERFACES(brindle::PictureWork)

public:
    QByteArray centredIconPngFromFile(const QString &path) override { return iconImage::centredIconPngFromFile(path); }
    QByteArray encodeICNS(const QByteArray &png) override { return IconEncoder::encodeICNS(png); }
};

} // namespace
} // namespace brindle

#include "PictureModuleEntry.moc"
