#include "app/window/PlayerDropView.h"

#include "app/window/DropRouting.h"
#include "pictures/IconImage.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace brindle {

namespace {

QImage decode(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return {};
    return iconImage::decode(bytes).image;
}

} // namespace

PlayerDropView::PlayerDropView(QWidget *parent)
    : QWidget(parent)
{
    setAcceptDrops(true);
}

QStringList PlayerDropView::filePaths(const QMimeData &data)
{
    QStringList paths;
    if (!data.hasUrls())
        return paths;
    for (const QUrl &url : data.urls())
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            paths << url.toLocalFile();
    return paths;
}

QImage PlayerDropView::picture(const QMimeData &data)
{
    for (const char *type : {"image/png", "image/tiff"}) {
        const QString name = QString::fromLatin1(type);
        if (data.hasFormat(name)) {
            const QImage image = decode(data.data(name));
            if (!image.isNull())
                return image;
        }
    }
    if (data.hasImage()) {
        const QImage image = iconImage::fromImage(qvariant_cast<QImage>(data.imageData())).image;
        if (!image.isNull())
            return image;
    }
    return {};
}

bool PlayerDropView::performDrop(const QMimeData &data)
{
    const QStringList paths = filePaths(data);
    if (!paths.isEmpty()) {
        if (openFiles)
            openFiles(paths);
        return true;
    }
    const QImage image = picture(data);
    if (image.isNull())
        return false;
    if (openImage)
        openImage(image);
    return true;
}

void PlayerDropView::dragEnterEvent(QDragEnterEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PlayerDropView::dragMoveEvent(QDragMoveEvent *event)
{
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

void PlayerDropView::dropEvent(QDropEvent *event)
{
    if (!event->mimeData() || !performDrop(*event->mimeData())) {
        event->ignore();
        return;
    }
    event->setDropAction(Qt::CopyAction);
    event->accept();
}

} // namespace brindle
