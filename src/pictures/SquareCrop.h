#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

// The geometry of the square icon crop, shared by the crop view and every
// place that turns a picture into the player icon without a window. View
// coordinates have their origin at the bottom-left corner with y growing
// upwards, so a positive offset moves the picture up.
namespace brindle::squareCrop {

// The player icon is always this many pixels on each side.
constexpr int iconPixels = 1024;

// Where the picture is drawn in a view of size `bounds`: scaled to cover the
// view (keeping its proportions), times `zoom`, centred, then displaced by
// `offset`. Empty when the picture has no area.
QRectF imageRect(const QSizeF &bounds, const QSizeF &picture, double zoom, const QPointF &offset);

// `offset` clamped so that the picture drawn with it still covers the whole
// view (for zoom >= 1).
QPointF constrained(const QSizeF &bounds, const QSizeF &picture, double zoom, const QPointF &offset);

// Exactly what a square view of side `side` shows of `picture` drawn at
// `rect` (view coordinates), as iconPixels x iconPixels 8-bit RGBA with
// smooth scaling; what the picture does not cover is transparent. Only the
// visible part of the picture is resampled, so the cost does not grow with
// the zoom or the picture's size beyond that part.
QImage render(const QImage &picture, const QRectF &rect, double side);

// The icon as the crop view shows a picture at first: zoom 1, centred.
QImage centredIcon(const QImage &picture);

} // namespace brindle::squareCrop
