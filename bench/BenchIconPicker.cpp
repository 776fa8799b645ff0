// The icon picker's first opening (web engine start included) until its
// results grid page has loaded, against a minimal Qt WebEngine program that
// shows one page, each in a fresh process, interleaved, in the same run: the
// picker opened from the shown builder window, as a person opens it, and
// once more in a process that shows nothing else.
// Then the builder window's resident memory at launch, with the web engine
// neither loaded nor mapped, against the same window once the picker's
// plugin is loaded and once a picker is open. Needs a display (xvfb-run -a).
#include "BenchRatio.h"
#include "Interleaved.h"

#include "app/window/Builder.h"
#include "app/window/QtDesktop.h"
#include "iconpicker/IconPicker.h"
#include "iconpicker/IconSearchEngine.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <optional>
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

// A picker that notes when its results page reports that it has loaded, as
// the reference notes its page's load: at the report, not when a poll sees it.
class TimedPicker : public IconPicker {
public:
    explicit TimedPicker(const QElapsedTimer &timer)
        : m_timer(timer)
    { }
    void gridPageFinished() override
    {
        if (loadedAtMs < 0)
            loadedAtMs = m_timer.nsecsElapsed() / 1e6;
        IconPicker::gridPageFinished();
    }
    double loadedAtMs = -1;

private:
    const QElapsedTimer &m_timer;
};

// The builder window on the screen, as a person has it before any picker
// opens: its widgets, fonts and style in use, and the graphics the web
// engine needs made once it was shown.
struct ShownBuilder {
    QtDesktop desktop;
    Builder builder{desktop};

    ShownBuilder()
    {
        builder.applicationDidFinishLaunching();
        if (!QTest::qWaitForWindowExposed(builder.window))
            std::printf("the builder window was not shown\n");
        prepareWebEngineGraphics();
        QTest::qWait(300);
    }
};

// Child: the picker's first opening until the grid page has loaded, from
// the shown window (or, with --cold, in a process that shows nothing else).
int pickerChild(bool fromWindow)
{
    TestHttpServer server;
    serveResults(server);
    std::optional<ShownBuilder> shown;
    if (fromWindow)
        shown.emplace();
    else
        prepareWebEngineGraphics();
    QElapsedTimer timer;
    timer.start();
    TimedPicker picker(timer);
    picker.show(QStringLiteral("Bench"), {});
    if (!runUntil([&] { return picker.gridReady; }, 60000))
        return 1;
    std::printf("%.1f\n", picker.loadedAtMs);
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

// Milliseconds as each child reports them, the picker against the reference
// in rounds of A, B, B, A.
struct Measured {
    bool ok = false;
    interleaved::Figures picker, minimal;

    void print(const char *what, const char *goal) const
    {
        std::printf("%s\n", what);
        for (const auto &[name, f] : {std::pair{"picker until its results page loaded", &picker},
                                      std::pair{"minimal program until its page loaded", &minimal}})
            std::printf("  %-40s min %7.1f  median %7.1f  max %7.1f ms (%zu runs)\n", name, f->min(), f->median(),
                        f->max(), f->ms.size());
        const double ratio = picker.median() / minimal.median();
        std::printf("  ratio of medians %.3f (goal %s)\n", ratio, goal);
        printRatio(what, ratio, goal);
    }
};

Measured measure(const QString &self, const QStringList &pickerArguments, const QString &reference)
{
    const int rounds = 4;
    Measured m;
    auto run = [&](interleaved::Figures &into, const QString &program, const QStringList &arguments) {
        const double ms = runChild(program, arguments);
        if (ms < 0)
            return false;
        into.ms.push_back(ms);
        return true;
    };
    for (int r = 0; r < rounds; ++r) {
        if (!run(m.picker, self, pickerArguments) || !run(m.minimal, reference, {}) || !run(m.minimal, reference, {})
            || !run(m.picker, self, pickerArguments)) {
            std::printf("a child failed; is there a display?\n");
            return m;
        }
    }
    m.ok = true;
    return m;
}

} // namespace

int main(int argc, char **argv)
{
    // As the window starts: the picker makes the shared context it needs.
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.contains(QStringLiteral("--picker")))
        return pickerChild(!arguments.contains(QStringLiteral("--cold")));
    if (arguments.contains(QStringLiteral("--window")))
        return windowChild();

    const QString self = QCoreApplication::applicationFilePath();
    const QString reference = QCoreApplication::applicationDirPath() + QStringLiteral("/MinimalWebPageProbe");
    const Measured fromWindow = measure(self, {QStringLiteral("--picker")}, reference);
    if (!fromWindow.ok)
        return 1;
    fromWindow.print("icon picker first open from the shown window / minimal WebEngine program showing one page",
                     "<= 1.5");
    // Without the window the picker also pays for the first widgets, fonts
    // and style of the process; tracked, no goal.
    const Measured cold = measure(self, {QStringLiteral("--picker"), QStringLiteral("--cold")}, reference);
    if (!cold.ok)
        return 1;
    cold.print("icon picker first open in a process that shows nothing else / minimal WebEngine program", "none");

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
