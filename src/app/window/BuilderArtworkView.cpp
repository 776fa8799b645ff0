/*
 * Decodes a picture from the builder's resource folder on a pool thread, starting in the
 * constructor, and paints it once decoded. Painting never waits: until the result is ready it
 * draws nothing, and the watcher's finished signal schedules the repaint that shows it. A call to
 * artwork() before then blocks its caller. The scaled copy is kept between paints until its pixel
 * size changes.
 */
#include "app/window/BuilderArtworkView.h"

#include "platform/Resources.h"

#include <QFileInfo>
#include <QFutureWatcher>
#include <QPainter>
#include <QtConcurrent>

namespace brindle {

namespace {

std::optional<QImage> loadArtwork(const QString &path)
{
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImage image(path);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

BuilderArtworkView::BuilderArtworkView(QWidget *parent)
    : QWidget(parent)
    , m_loading(QtConcurrent::run(loadArtwork, resources::builderResourceDir() + QStringLiteral("/BuilderIcon.png")))
{
    auto *watcher = new QFutureWatcher<std::optional<QImage>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this] { update(); });
    watcher->setFuture(m_loading);
}

const std::optional<QImage> &BuilderArtworkView::artwork() const
{
    // The outer optional records that the result was taken, the inner one whether there is a
    // picture, so a missing file is remembered too.
    if (!m_artwork)
        m_artwork = m_loading.result();
    return *m_artwork;
}

QRect BuilderArtworkView::artworkSquare() const
{
    const int side = std::max(width(), height());
    // A view 300 wide and 500 high gives side 500 at x -200, y 0.
    return QRect(width() - side, height() - side, side, side);
}

void BuilderArtworkView::paintEvent(QPaintEvent *)
{
    // The result can be there a moment before the future reads as finished.
    if (!m_artwork && !m_loading.isResultReadyAt(0))
        return;
    if (!artwork())
        return;
    const QRect square = artworkSquare();
    const QSize pixels = square.size() * devicePixelRatioF();
    if (m_scaled.isNull() || m_scaled.size() != pixels) {
        m_scaled = QPixmap::fromImage(artwork()->scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        m_scaled.setDevicePixelRatio(devicePixelRatioF());
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawPixmap(square.topLeft(), m_scaled);
}

} // namespace brindle
