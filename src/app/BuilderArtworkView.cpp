/*
 * Loads one picture when the view is constructed and draws it scaled on every repaint; without a
 * readable picture the view paints nothing.
 */
#include "app/BuilderArtworkView.h"

#include "platform/Resources.h"

#include <QFileInfo>
#include <QPainter>

namespace brindle {

namespace {

std::optional<QImage> loadArtwork()
{
    const QString path = resources::builderResourceDir() + QStringLiteral("/BuilderIcon.png");
    if (!QFileInfo(path).isFile())
        return std::nullopt;
    QImage image(path);
    if (image.isNull())
        return std::nullopt;
    return image;
}

} // namespace

BuilderArtworkView::BuilderArtworkView(QWidget *parent) : QWidget(parent), m_artwork(loadArtwork()) {}

QRect BuilderArtworkView::artworkSquare() const
{
    // The longer side makes the square cover the whole view: at 200 by 500 it is 500 wide and
    // starts at x = -300, y = 0.
    const int side = std::max(width(), height());
    return QRect(width() - side, height() - side, side, side);
}

void BuilderArtworkView::paintEvent(QPaintEvent *)
{
    if (!m_artwork)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(artworkSquare(), *m_artwork);
}

} // namespace brindle
