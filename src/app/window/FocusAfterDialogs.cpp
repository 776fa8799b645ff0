#include "app/window/FocusAfterDialogs.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QTimer>
#include <QWidget>

namespace brindle::focusAfterDialogs {

namespace {

class Watcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto *dialog = static_cast<QWidget *>(watched);
        if (!dialog->isWindow() || !dialog->isModal())
            return false;
        if (event->type() == QEvent::Show) {
            // The window it opens over: its parent's, else the one that had the keyboard.
            QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : QApplication::activeWindow();
            if (owner && owner != dialog)
                m_owners.insert(dialog, owner);
            return false;
        }
        const QPointer<QWidget> owner = m_owners.take(dialog);
        if (!owner)
            return false;
        // Once the dialog is gone, and only when nothing else took the keyboard meanwhile.
        QTimer::singleShot(0, owner, [owner] {
            if (owner && owner->isVisible() && !QApplication::activeWindow() && !QApplication::activeModalWidget())
                owner->activateWindow();
        });
        return false;
    }

private:
    QHash<QWidget *, QPointer<QWidget>> m_owners; // shown modal dialogs
};

} // namespace

void install()
{
    qApp->installEventFilter(new Watcher(qApp));
}

} // namespace brindle::focusAfterDialogs
