#pragma once

#include <QLineEdit>

namespace brindle {

// A text field that, while it is not being edited, shows a text too long for
// it shortened in the middle (so a disk name keeps its extension in view),
// and the whole text above its tool tip. Editing shows the whole text. The
// text is shortened to the room its actions (marks inside the field) leave.
class ElidedLineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // What the field shows while it is not being edited.
    QString shownText() const;
    // The tool tip shown over the field: its own, with the whole text first
    // while the field shows it shortened (once, when the tip starts with it).
    QString shownToolTip() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;

private:
    QRect textArea() const;
};

} // namespace brindle
