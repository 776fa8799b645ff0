// The icon picker's first opening (web engine start included) until its
// results grid page has loaded, against a minimal Qt WebEngine program that
// shows one page, each in a fresh process, alternating, in the same run.
// Then the builder window's resident memory at launch, with the web engine
// neither loaded nor mapped, against the same window once the picker's
// plugin is loaded and once a picker is open. Needs a display (xvfb-run -a).
#include "BenchRatio.h"
#include "Median.h"

#include "app/window/Builder.h"
#include "app/window/QtDesktop.h"
#include "iconpicker/IconPicker.h"
#include "iconpicker/IconSearchEngine.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace brindle;

namespace {

qint64 residentKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Runs the event loop until `done` holds (checked every millisecond) or the
// time is up. QTest::qWaitFor sleeps between rounds of events, which would
// slow the web engine's many round trips and spoil the measurement.
bool runUntil(const std::function<bool()> &done, int milliseconds)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    poll.start(1);
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
    return done();
}

void serveResults(TestHttpServer &server)
{
    server.route("/search", [](const TestHttpServer::Request &) {
        return TestHttpServer::Response{.body = "<html><body><p>No results.</p></body></html>"};
    });
    qputenv("BRINDLE_IMAGE_SEARCH_URL", server.url("/search").toString().toUtf8());
}

// Child: the picker's first opening until the grid page has loaded.
int pickerChild()
{
    TestHttpServer server;
    serveResults(server);
    // What the window does once it is on the screen, before anyone can ask
    // for the picker.
    prepareWebEngineGraphics();
    QElapsedTimer timer;
    timer.start();
    IconPicker picker;
    picker.show(QStringLiteral("Bench"), {});
    if (!runUntil([&] { return picker.gridReady; }, 60000))
        return 1;
    std::printf("%.1f\n", timer.nsecsElapsed() / 1e6);
    return 0;
}

// Child: the builder window's memory at launch, with the plugin loaded, with a picker open.
int windowChild()
{
    QtDesktop desktop;
    Builder builder(desktop);
    builder.applicationDidFinishLaunching();
    QTest::qWait(1000);
    const qint64 launched = residentKiB();
    const bool mappedAtLaunch = webEngineMapped();
    iconSearchFactory();
    QTest::qWait(300);
    const qint64 loaded = residentKiB();
    TestHttpServer server;
    serveResults(server);
    IconPicker picker;
    picker.show(QStringLiteral("Bench"), {});
    if (!runUntil([&] { return picker.gridReady; }, 60000))
        return 1;
    QTest::qWait(500);
    std::printf("%lld %d %lld %lld\n", qlonglong(launched), int(mappedAtLaunch), qlonglong(loaded),
                qlonglong(residentKiB()));
    return 0;
}

double runChild(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        return -1;
    const QByteArray out = process.readAllStandardOutput().trimmed();
    if (output)
        *output = out;
    return out.split('\n').last().toDouble();
}

} // namespace

int main(int argc, char **argv)
{
    // As the window starts: the picker makes the shared context it needs.
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.contains(QStringLiteral("--picker")))
        return pickerChild();
    if (arguments.contains(QStringLiteral("--window")))
        return windowChild();

    const QString self = QCoreApplication::applicationFilePath();
    const QString reference = QCoreApplication::applicationDirPath() + QStringLiteral("/MinimalWebPageProbe");
    const int runs = 7;
    std::vector<double> picker, minimal;
    for (int i = 0; i < runs; ++i) {
        const double p = runChild(self, {QStringLiteral("--picker")});
        const double m = runChild(reference, {});
        if (p < 0 || m < 0) {
            std::printf("a child failed (picker %.1f, reference %.1f); is there a display?\n", p, m);
            return 1;
        }
        picker.push_back(p);
        minimal.push_back(m);
    }
    const double p = median(picker), m = median(minimal);
    std::printf("picker first open until the grid page loaded : median %7.1f ms over %d runs\n", p, runs);
    std::printf("minimal WebEngine program showing one page   : median %7.1f ms over %d runs\n", m, runs);
    std::printf("ratio picker / minimal = %.2f (goal <= 1.5)\n", p / m);
    printRatio("icon picker first open / minimal WebEngine program showing one page", p / m, "<= 1.5");

    QByteArray window;
    if (runChild(self, {QStringLiteral("--window")}, &window) < 0) {
        std::printf("the window child failed\n");
        return 1;
    }
    const QList<QByteArray> figures = window.split(' ');
    std::printf("builder window at launch: %lld KiB resident, web engine mapped: %s\n", figures.value(0).toLongLong(),
                figures.value(1) == "1" ? "yes" : "no");
    std::printf("same window, picker plugin loaded: %lld KiB; a picker open: %lld KiB\n", figures.value(2).toLongLong(),
                figures.value(3).toLongLong());
    return 0;
}
