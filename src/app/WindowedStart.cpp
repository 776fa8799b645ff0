#include "app/WindowedStart.h"

#include "app/Builder.h"
#include "app/QtDesktop.h"
#include "platform/Resources.h"
#include "text/Text.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QMainWindow>
#include <QWindow>

namespace brindle {

namespace {

// Calls back once, on the first expose of a window.
class FirstExpose : public QObject {
public:
    FirstExpose(QObject *parent, std::function<void()> callback) : QObject(parent), m_callback(std::move(callback)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_callback && static_cast<QWindow *>(watched)->isExposed())
            std::exchange(m_callback, {})();
        return false;
    }

private:
    std::function<void()> m_callback;
};

} // namespace

int runWindowed(int &argc, char **argv, const std::function<void()> &whenShown)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Brindle"));
    text::loadTables(resources::builderResourceDir() + QStringLiteral("/translations"), QLocale::system());
    QtDesktop desktop;
    Builder builder(desktop);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &builder, [&builder] { builder.applicationWillTerminate(); });
    builder.applicationDidFinishLaunching();
    if (whenShown && builder.window->windowHandle())
        builder.window->windowHandle()->installEventFilter(new FirstExpose(&builder, whenShown));
    return app.exec();
}

} // namespace brindle
