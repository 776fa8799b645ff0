// The reference of the window's start: a minimal Qt Widgets program showing
// an empty window of the builder's size, ending once it is on the screen
// (BenchStartup takes its time at the window's MapNotify, before that).
#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

#include <cstdlib>

namespace {

class QuitOnExpose : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed())
            std::_Exit(0);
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
