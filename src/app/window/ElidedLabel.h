#pragma once

#include <QLabel>

namespace brindle {

// A one-line label that shortens a text too long for it in the middle;
// text() stays the whole text.
class ElidedLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    // What the label shows at its current width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace brindle
