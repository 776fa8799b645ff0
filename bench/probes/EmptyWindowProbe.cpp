// The reference: a minimal Qt Widgets program showing an empty window,
// ending as soon as it is on the screen.
#include <QApplication>
#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class QuitOnExpose : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        return false;
    }
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(1003, 760);
    window.show();
    QuitOnExpose quit;
    window.windowHandle()->installEventFilter(&quit);
    return app.exec();
}
