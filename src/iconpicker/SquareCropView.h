#pragma once

#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QWidget>

#include <optional>
#include <vector>

namespace brindle {

// The square in which a person frames a picture for the player icon. The
// picture always covers the square; dragging (or the arrow keys) moves it,
// `zoom` magnifies it.
// Positions are in the view's own points with the origin at the bottom-left
// corner and y growing upwards (`isFlipped()` is false), so a positive
// `offset.y()` moves the picture up; pointer positions are converted on the
// way in and drawing on the way out.
class SquareCropView : public QWidget {
    Q_OBJECT
public:
    explicit SquareCropView(QWidget *parent = nullptr);

    std::optional<QImage> image;
    double zoom = 1.0;
    QPointF offset{0, 0};
    QPointF dragStart{0, 0};
    QPointF originalOffset{0, 0};

    // Clamps `offset` so that the picture still covers the whole view.
    void constrain();
    // Where the picture is drawn, in view coordinates; empty without one.
    QRectF imageRect() const;
    bool isFlipped() const { return false; }
    // What the view shows, as a 1024 x 1024 8-bit RGBA PNG; nothing without
    // a picture or when rendering fails.
    std::optional<QByteArray> png() const;

    // The view's bounds as the geometry sees them.
    QSizeF boundsSize() const { return QSizeF(width(), height()); }
    // A widget position (y down) in view coordinates (y up).
    QPointF viewPoint(const QPointF &widgetPosition) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    // The arrow keys drag the picture too: 10 points a press, 1 with Shift.
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The picture at successive halvings, so that drawing a large picture
    // small samples a level near the screen's size instead of aliasing;
    // rebuilt when the picture changes.
    const QImage &levelFor(double scale) const;
    mutable qint64 m_levelsKey = 0;
    mutable std::vector<QImage> m_levels;

    void mouseDown(const QPointF &widgetPosition);
    void mouseDragged(const QPointF &widgetPosition);
    bool m_dragging = false;
};

} // namespace brindle
