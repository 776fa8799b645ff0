// The player icon: its preview (the chosen icon, a player's own, or the
// default picture decoded off the main thread), the picker with its web image search, and pictures given
// to the builder directly (drops, paste), which become the icon at once when
// square and go through the crop-only window otherwise. Every icon is the
// crop view's 1024 x 1024 PNG.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "iconpicker/IconPicker.h"
#include "iconpicker/SquareCropView.h"
#include "platform/Resources.h"
#include "text/Intl.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QtConcurrent>

namespace brindle {

namespace {

// The local-file chooser of the picker goes through the desktop like every
// other panel of the builder.
std::function<QString(QWidget *)> pictureChooser(Desktop &desktop)
{
    return [&desktop](QWidget *parent) {
        Desktop::OpenPanel panel;
        panel.kind = Desktop::OpenPanel::Kind::files;
        //: IconPicker: User-visible label, instruction, or error message.
        panel.title = text::localized("IconPicker", "Choose Local Image…", "chooseLocalImage");
        //: IconPicker: User-visible label, instruction, or error message.
        panel.filterName = text::localized("IconPicker", "Images", "imageFiles");
        panel.place = Desktop::Place::pictures;
        for (const QByteArray &format : QImageReader::supportedImageFormats())
            panel.extensions.append(QString::fromLatin1(format).toLower());
        return desktop.runOpenPanel(parent, panel).value(0);
    };
}

// The default icon, decoded on another thread from the first use on, so
// that the window need not wait for it. Reduced to a preview size once.
QFuture<QImage> loadingDefaultIcon()
{
    static QString loadedFrom;
    static QFuture<QImage> loading;
    const QString path = resources::builderResourceDir() + QStringLiteral("/PlayerIcon.png");
    if (path != loadedFrom || !loading.isValid()) {
        loadedFrom = path;
        loading = QtConcurrent::run([path] {
            const QImage image(path);
            return image.isNull() ? image : image.scaled(256, 256, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        });
    }
    return loading;
}

} // namespace

void Builder::loadDefaultIconEarly()
{
    loadingDefaultIcon();
}

QImage Builder::defaultPlayerIcon()
{
    return loadingDefaultIcon().result();
}

void Builder::showDefaultIconWhenLoaded()
{
    const QFuture<QImage> loading = loadingDefaultIcon();
    if (loading.isFinished()) {
        showIcon(loading.result());
        return;
    }
    m_defaultIconPending = true;
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        // Unless something else was shown meanwhile.
        if (m_defaultIconPending)
            showIcon(watcher->result());
        watcher->deleteLater();
    });
    watcher->setFuture(loading);
}

void Builder::showIcon(const QImage &image)
{
    m_defaultIconPending = false;
    if (image.isNull()) {
        iconPreview->clear();
        return;
    }
    const qreal ratio = iconPreview->devicePixelRatioF();
    QPixmap pixmap =
        QPixmap::fromImage(image.scaled(QSize(64, 64) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    iconPreview->setPixmap(pixmap);
}

IconPicker *Builder::newIconPicker()
{
    // The previous picker goes; its window closes first, so that whoever
    // waits for its answer hears one.
    if (auto *previous = qobject_cast<IconPicker *>(iconPicker.data())) {
        if (previous->window)
            previous->window->close();
        previous->deleteLater();
    }
    auto *picker = new IconPicker(this);
    picker->chooseLocalFile = pictureChooser(desktop);
    iconPicker = picker;
    return picker;
}

QString Builder::iconSearchName() const
{
    const QString name = form.name().trimmed();
    if (!name.isEmpty() || disks().isEmpty())
        return name;
    return PlayerForm::proposedName(disks().first());
}

void Builder::chooseIcon()
{
    if (disks().isEmpty()) {
        //: Builder: User-visible label, instruction, or error message.
        showError(text::localized("Builder", "Choose a disk first.", "chooseADiskFirst"));
        return;
    }
    IconPicker *picker = newIconPicker();
    QPointer<Builder> self(this);
    picker->show(iconSearchName(), [self](const QByteArray &png) {
        if (self)
            self->takeIcon(png);
    });
}

void Builder::selectIconImage(const QImage &image, std::function<void(bool)> completion)
{
    auto answer = [&completion](bool taken) {
        if (completion)
            completion(taken);
    };
    if (image.width() <= 0 || image.height() <= 0)
        return answer(false);

    if (image.width() != image.height()) {
        IconPicker *picker = newIconPicker();
        picker->cropClosed = std::move(completion);
        QPointer<Builder> self(this);
        picker->showCrop(image, [self](const QByteArray &png) {
            if (self)
                self->takeIcon(png);
        });
        return;
    }

    // A square picture needs no framing: the crop view's first view of it.
    SquareCropView crop;
    crop.resize(300, 300);
    crop.image = image;
    crop.zoom = 1;
    crop.constrain();
    crop.offset = QPointF(0, 0);
    const std::optional<QByteArray> png = crop.png();
    if (!png)
        return answer(false);
    takeIcon(*png);
    answer(true);
}

void Builder::takeIcon(const QByteArray &png)
{
    form.setIcon(png);
    showIcon(QImage::fromData(png, "PNG"));
}

} // namespace brindle
