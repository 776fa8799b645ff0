// A picture from outside (a download, a file, a drop) decoded for an icon:
// any bytes end in a picture within the working size or in a problem.
#include "pictures/IconImage.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Picture format plugins are found through the application's paths.
    static QCoreApplication app(*argc, *argv);
    // The image readers' complaints about broken input would drown the log.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using namespace brindle;
    const iconImage::Decoded decoded =
        iconImage::decode(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (decoded.problem != iconImage::Problem::None) {
        if (!decoded.image.isNull())
            std::abort();
        return 0;
    }
    const QImage &image = decoded.image;
    if (image.isNull() || image.format() != QImage::Format_ARGB32_Premultiplied)
        std::abort();
    const qint64 shortSide = qMin(image.width(), image.height());
    if (shortSide > iconImage::workingShortSide || qint64(image.width()) * image.height() > iconImage::workingPixels)
        std::abort();
    (void)iconImage::pngData(image);
    return 0;
}
