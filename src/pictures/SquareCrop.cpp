#include "pictures/SquareCrop.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brindle::squareCrop {

QRectF imageRect(const QSizeF &bounds, const QSizeF &picture, double zoom, const QPointF &offset)
{
    if (!(picture.width() > 0) || !(picture.height() > 0))
        return QRectF(0, 0, 0, 0);
    const double scale = std::max(bounds.height() / picture.height(), bounds.width() / picture.width()) * zoom;
    const double w = picture.width() * scale;
    const double h = picture.height() * scale;
    return QRectF((bounds.width() - w) * 0.5 + offset.x(), (bounds.height() - h) * 0.5 + offset.y(), w, h);
}

QPointF constrained(const QSizeF &bounds, const QSizeF &picture, double zoom, const QPointF &offset)
{
    // The rectangle's size does not depend on the offset.
    const QRectF rect = imageRect(bounds, picture, zoom, offset);
    const double limitX = (rect.width() - bounds.width()) * 0.5;
    const double limitY = (rect.height() - bounds.height()) * 0.5;
    return QPointF(std::min(limitX, std::max(-limitX, offset.x())), std::min(limitY, std::max(-limitY, offset.y())));
}

QImage render(const QImage &picture, const QRectF &rect, double side)
{
    if (picture.isNull() || !(side > 0) || rect.isEmpty())
        return {};
    QImage out(iconPixels, iconPixels, QImage::Format_RGBA8888_Premultiplied);
    if (out.isNull())
        return {};
    out.fill(Qt::transparent);

    // The picture's rectangle in output pixels, flipped to the image's y-down rows.
    const double factor = iconPixels / side;
    const QRectF target(rect.x() * factor, (side - rect.y() - rect.height()) * factor, rect.width() * factor,
                        rect.height() * factor);
    const QRectF visible = target.intersected(QRectF(0, 0, iconPixels, iconPixels));
    if (visible.isEmpty())
        return out.convertToFormat(QImage::Format_RGBA8888);

    // The source pixels behind the visible part, widened to whole pixels.
    // Nothing beyond them is sampled, so no colour from outside the crop
    // bleeds into the icon's edges.
    const double kx = target.width() / picture.width();
    const double ky = target.height() / picture.height();
    // A hair of tolerance keeps rounding noise from adding a whole column.
    constexpr double noise = 1e-6;
    const double left = std::floor(noise + (visible.left() - target.left()) / kx);
    const double top = std::floor(noise + (visible.top() - target.top()) / ky);
    const double right = std::ceil(-noise + (visible.right() - target.left()) / kx);
    const double bottom = std::ceil(-noise + (visible.bottom() - target.top()) / ky);
    const QRect source = QRect(int(left), int(top), int(right - left), int(bottom - top)).intersected(picture.rect());
    if (source.isEmpty())
        return out.convertToFormat(QImage::Format_RGBA8888);

    // Premultiplied, so smoothing averages whole areas and transparent pixels
    // add no colour fringes. Scaling the part first (area averaging when
    // shrinking) and then placing it at its exact, fractional position keeps
    // both the quality and the geometry.
    const QImage part = picture.copy(source).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QSize scaledSize(std::max(1, int(std::lround(source.width() * kx))),
                           std::max(1, int(std::lround(source.height() * ky))));
    const QImage scaled = part.scaled(scaledSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QRectF placed(target.left() + source.left() * kx, target.top() + source.top() * ky, source.width() * kx,
                        source.height() * ky);
    {
        QPainter painter(&out);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(placed, scaled);
    }
    return out.convertToFormat(QImage::Format_RGBA8888);
}

QImage centredIcon(const QImage &picture)
{
    const QSizeF bounds(300, 300);
    const QSizeF size = picture.deviceIndependentSize();
    const QPointF offset = constrained(bounds, size, 1.0, QPointF(0, 0));
    return render(picture, imageRect(bounds, size, 1.0, offset), bounds.width());
}

} // namespace brindle::squareCrop
