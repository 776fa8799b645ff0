#pragma once

#include <QLineEdit>

namespace brindle {

// A text field that, while it is not being edited, shows a text too long for
// it shortened in the middle (so a disk name keeps its extension in view),
// and the whole text above its tool tip. Editing shows the whole text.
class ElidedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // What the field shows while it is not being edited.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect textArea() const;
};

} // namespace brindle
