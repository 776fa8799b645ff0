#include "app/window/ElidedLineEdit.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QToolButton>
#include <QToolTip>

#include <algorithm>

namespace brindle {

namespace {

// The space Qt's line edit keeps between its frame and its text.
constexpr int textMargin = 2;

} // namespace

QRect ElidedLineEdit::textArea() const
{
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    QRect area = style()
                     ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                     .marginsRemoved(textMargins())
                     .adjusted(textMargin, 0, -textMargin, 0);
    // Qt's line edit keeps its actions' room out of its text only while it
    // draws the text itself; the shortened text must leave it too.
    for (const QAction *action : actions()) {
        for (const QObject *object : action->associatedObjects()) {
            const auto *button = qobject_cast<const QToolButton *>(object);
            if (!button || button->parentWidget() != this || !button->isVisibleTo(this))
                continue;
            const QRect place = button->geometry();
            if (place.center().x() > area.center().x())
                area.setRight(std::min(area.right(), place.left() - textMargin));
            else
                area.setLeft(std::max(area.left(), place.right() + textMargin));
        }
    }
    return area;
}

QString ElidedLineEdit::shownText() const
{
    if (hasFocus())
        return text();
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, textArea().width());
}

void ElidedLineEdit::paintEvent(QPaintEvent *event)
{
    const QString shown = shownText();
    if (hasFocus() || shown == text()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    painter.drawText(textArea(), int(Qt::AlignLeft | Qt::AlignVCenter) | Qt::TextSingleLine, shown);
}

QString ElidedLineEdit::shownToolTip() const
{
    if (shownText() == text())
        return toolTip();
    // The whole text first; the field's own tip (the disk's file name and
    // what is on it) below, unless its first line already is that text.
    const QString tip = toolTip();
    if (tip.isEmpty() || tip == text() || tip.startsWith(text() + QLatin1Char('\n')))
        return tip.isEmpty() ? text() : tip;
    return text() + QLatin1Char('\n') + tip;
}

bool ElidedLineEdit::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && shownText() != text()) {
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), shownToolTip(), this);
        return true;
    }
    if (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)
        update(); // between the shortened and the whole text
    if (event->type() == QEvent::ActionAdded || event->type() == QEvent::ActionChanged
        || event->type() == QEvent::ActionRemoved)
        update(); // a mark shown or hidden changes the room for the text
    return QLineEdit::event(event);
}

} // namespace brindle
