// The reference of BenchIconPicker: the least a Qt WebEngine program does to
// show one page. Prints the milliseconds from before the first web view to
// the page's load finishing (web engine start included).
#include <QApplication>
#include <QElapsedTimer>
#include <QWebEngineView>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    // As the picker's plugin does: the sandbox cannot start as root.
    if (geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    QWebEngineView view;
    view.resize(628, 554);
    QObject::connect(&view, &QWebEngineView::loadFinished, [&](bool ok) {
        std::printf("%.1f\n", timer.nsecsElapsed() / 1e6);
        std::fflush(stdout);
        QCoreApplication::exit(ok ? 0 : 1);
    });
    view.setHtml(QStringLiteral("<!DOCTYPE html><html><body><p>One page.</p></body></html>"));
    view.show();
    return app.exec();
}
