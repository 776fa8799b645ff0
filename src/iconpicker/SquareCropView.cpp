/*
 * Draws a picture that can be dragged or nudged with the arrow keys behind a crop frame, and turns
 * the framed part into PNG data. The picture, `zoom` and `offset` are the shared state;
 * imageRect() derives the picture's place from them for both painting and png(), so the two agree.
 * Mouse and key input change only `offset`, then call constrain() before update(). Offsets are
 * y-up while widget positions run down, so positions pass through viewPoint() first.
 */
#include "iconpicker/SquareCropView.h"

#include "pictures/IconImage.h"
#include "pictures/SquareCrop.h"
#include "text/Intl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace brindle {

SquareCropView::SquareCropView(QWidget *parent)
    : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent() must cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::OpenHandCursor);
    setFocusPolicy(Qt::StrongFocus); // framed from the keyboard too
    //: IconPicker: User-visible label, instruction, or error message.
    setAccessibleName(text::localized("IconPicker", "Select an image to crop", "selectAnImageToCrop"));
}

QRectF SquareCropView::imageRect() const
{
    if (!image)
        return QRectF(0, 0, 0, 0);
    return squareCrop::imageRect(boundsSize(), image->deviceIndependentSize(), zoom, offset);
}

void SquareCropView::constrain()
{
    if (!image)
        return;
    offset = squareCrop::constrained(boundsSize(), image->deviceIndependentSize(), zoom, offset);
}

std::optional<QByteArray> SquareCropView::png() const
{
    if (!image)
        return std::nullopt;
    // An empty result from the encoder becomes nullopt, so a caller has one failure to test for.
    const QByteArray data = iconImage::pngData(squareCrop::render(*image, imageRect(), width()));
    if (data.isEmpty())
        return std::nullopt;
    return data;
}

QPointF SquareCropView::viewPoint(const QPointF &widgetPosition) const
{
    return QPointF(widgetPosition.x(), height() - widgetPosition.y());
}

void SquareCropView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.fillRect(rect(), Qt::black);
    if (image) {
        // The geometry is y-up; the painter's rows run down.
        const QRectF r = imageRect();
        // The y-up rectangle starts at its bottom edge: in a height of 300, y = -20 and height 400
        // give a top of 300 + 20 - 400 = -80.
        const QRectF target(r.x(), height() - r.y() - r.height(), r.width(), r.height());
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Screen pixels per picture pixel: 2000 pixels drawn 500 wide at a device ratio of 2 give
        // 0.5.
        const double scale = r.width() / image->width() * devicePixelRatioF();
        painter.drawImage(target, levelFor(scale));
        return;
    }
    QFont font = this->font();
    font.setPointSizeF(15);
    painter.setFont(font);
    painter.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    painter.drawText(QPointF(35, height() * 0.5),
                     //: IconPicker: User-visible label, instruction, or error message.
                     text::localized("IconPicker", "Select an image to crop", "selectAnImageToCrop"));
}

// Needs a picture. The reference points into `m_levels` and holds until the next rebuild.
const QImage &SquareCropView::levelFor(double scale) const
{
    if (m_levelsKey != image->cacheKey() || m_levels.empty()) {
        m_levels.clear();
        m_levels.push_back(*image);
        // Halving stops once either side is 64 or less: 1000x300 gives 500x150, 250x75 and 125x37.
        while (m_levels.back().width() > 64 && m_levels.back().height() > 64) {
            const QImage &last = m_levels.back();
            m_levels.push_back(
                last.scaled(last.width() / 2, last.height() / 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        }
        m_levelsKey = image->cacheKey();
    }
    // The smallest level that still has a pixel for every screen pixel.
    size_t level = 0;
    // For a width of 1000 and a scale of 0.3, the 500 level passes (0.5) and the 250 level does
    // not (0.25), so 500 is drawn.
    while (level + 1 < m_levels.size() && double(m_levels[level + 1].width()) / image->width() >= scale)
        ++level;
    return m_levels[level];
}

void SquareCropView::mouseDown(const QPointF &widgetPosition)
{
    dragStart = viewPoint(widgetPosition);
    originalOffset = offset;
}

void SquareCropView::mouseDragged(const QPointF &widgetPosition)
{
    // Measured from the start of the drag, so what constrain() changes in one move does not build
    // up in the next.
    offset = originalOffset + (viewPoint(widgetPosition) - dragStart);
    constrain();
    update();
}

void SquareCropView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_dragging = true;
    setCursor(Qt::ClosedHandCursor);
    mouseDown(event->position());
}

void SquareCropView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging || !(event->buttons() & Qt::LeftButton))
        return QWidget::mouseMoveEvent(event);
    mouseDragged(event->position());
}

void SquareCropView::mouseReleaseEvent(QMouseEvent *event)
{
    // A drag changes nothing when it ends; only the cursor shows it is over.
    if (event->button() == Qt::LeftButton && m_dragging) {
        m_dragging = false;
        setCursor(Qt::OpenHandCursor);
    }
    QWidget::mouseReleaseEvent(event);
}

void SquareCropView::keyPressEvent(QKeyEvent *event)
{
    const double step = event->modifiers().testFlag(Qt::ShiftModifier) ? 1 : 10;
    QPointF by;
    switch (event->key()) {
    case Qt::Key_Left: by = {-step, 0}; break;
    case Qt::Key_Right: by = {step, 0}; break;
    // Up adds to y because the offset is y-up.
    case Qt::Key_Up: by = {0, step}; break;
    case Qt::Key_Down: by = {0, -step}; break;
    default: return QWidget::keyPressEvent(event);
    }
    if (!image)
        return QWidget::keyPressEvent(event);
    offset += by;
    constrain();
    update();
}

} // namespace brindle
