// The real program's window on a real (virtual) display while it saves a
// 500 MB player: it keeps answering the window manager's ping throughout,
// and Cancel in the middle leaves the player as it was and no work behind.
// Driven as a person would, with xdotool; skipped without a display.
#include "platform/Files.h"
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <csignal>
#include <memory>
#include <thread>

namespace {

QString xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start("xdotool", arguments);
    process.waitForFinished(10000);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// Sends _NET_WM_PING to a window every 10 ms, as a window manager does, and
// counts the answers that come back on the root window.
class Pinger {
public:
    explicit Pinger(unsigned long window)
        : m_window(window)
        , m_thread([this] { run(); })
    { }
    ~Pinger()
    {
        m_stop = true;
        m_thread.join();
    }
    int sent() const { return m_sent; }
    int answered() const { return m_answered; }
    int longestMs() const { return m_longest; }
    void startCounting()
    {
        m_sent = 0;
        m_answered = 0;
        m_longest = 0;
    }

private:
    void run()
    {
        Display *display = XOpenDisplay(nullptr);
        if (!display)
            return;
        // A window gone meanwhile makes a ping fail; that is no reason to end the test.
        XSetErrorHandler([](Display *, XErrorEvent *) { return 0; });
        const Window root = DefaultRootWindow(display);
        // The answer goes to the root window for whoever listens to its structure.
        XSelectInput(display, root, StructureNotifyMask);
        const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
        const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
        long serial = 0;
        while (!m_stop) {
            XEvent event = {};
            event.xclient.type = ClientMessage;
            event.xclient.window = m_window;
            event.xclient.message_type = protocols;
            event.xclient.format = 32;
            event.xclient.data.l[0] = long(ping);
            event.xclient.data.l[1] = ++serial;
            event.xclient.data.l[2] = long(m_window);
            XSendEvent(display, m_window, False, NoEventMask, &event);
            XFlush(display);
            ++m_sent;
            QElapsedTimer timer;
            timer.start();
            bool answered = false;
            while (!answered && !m_stop && timer.elapsed() < 5000) {
                while (XPending(display)) {
                    XEvent reply;
                    XNextEvent(display, &reply);
                    if (reply.type == ClientMessage && reply.xclient.message_type == protocols
                        && Atom(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == serial)
                        answered = true;
                }
                if (!answered)
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
            if (answered) {
                ++m_answered;
                m_longest = std::max<int>(m_longest, int(timer.elapsed()));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        XCloseDisplay(display);
    }

    unsigned long m_window;
    std::atomic<bool> m_stop = false;
    std::atomic<int> m_sent = 0;
    std::atomic<int> m_answered = 0;
    std::atomic<int> m_longest = 0;
    std::thread m_thread;
};

} // namespace

class TestWindowLongWork : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || QStandardPaths::findExecutable("xdotool").isEmpty())
            QSKIP("needs a display and xdotool (run under xvfb-run)");
    }

    void theWindowAnswersWhileItSavesAndCancelLeavesNothing_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("saved") << false;
        QTest::newRow("cancelled in the middle") << true;
    }
    void theWindowAnswersWhileItSavesAndCancelLeavesNothing()
    {
        QFETCH(bool, cancel);
        QTemporaryDir dir;
        const QString disk = fixtures::writeDataFile(dir.filePath("Big.hdv"), qint64(500) << 20);
        const QString app = dir.filePath("Big.app");
        const programs::Outcome made = programs::run(
            programs::brindle(), {"--export", disk, "--template", programs::builtTemplate(), "--output", app});
        QCOMPARE(made.err, QString());
        const QByteArray manifest = brindle::files::readAll(app + "/Contents/Resources/Player.json");

        // A socket of its own, so that a builder another test starts at the
        // same time never hands its request to this one (or takes this one's).
        programs::Running program(programs::brindle(), {app},
                                  {"BRINDLE_SINGLE_INSTANCE_SOCKET=" + dir.filePath("builder.socket")});
        QString window;
        QVERIFY(QTest::qWaitFor(
            [&] {
                window =
                    xdotool({"search", "--pid", QString::number(program.pid()), "--onlyvisible"}).section('\n', 0, 0);
                return !window.isEmpty();
            },
            20000));
        QTest::qWait(500);
        QMap<QString, int> geometry;
        for (const QString &line : xdotool({"getwindowgeometry", "--shell", window}).split('\n'))
            geometry[line.section('=', 0, 0)] = line.section('=', 1).toInt();
        const int left = geometry["X"], top = geometry["Y"], height = geometry["HEIGHT"];
        const int menuBar = height - 760;

        auto pinger = std::make_unique<Pinger>(window.toULong());
        QTRY_VERIFY(pinger->answered() > 0); // the window answers pings at all
        // The Save button, at the bottom right of the form beside the artwork.
        xdotool({"mousemove", QString::number(left + 383 + 497), QString::number(top + height - 42), "click", "1"});
        QVERIFY(QTest::qWaitFor([&] { return !fixtures::hiddenWork(dir.path()).isEmpty(); }, 20000));
        pinger->startCounting();
        if (cancel) {
            QTest::qWait(100);
            // Cancel, at the right end of the status line.
            xdotool({"mousemove", QString::number(left + 383 + 212 + 380 - 38), QString::number(top + menuBar + 86),
                     "click", "1"});
        }
        QVERIFY(QTest::qWaitFor([&] { return fixtures::hiddenWork(dir.path()).isEmpty(); }, 60000));
        const int sent = pinger->sent(), answered = pinger->answered();
        qInfo("pings during the work: %d sent, %d answered, the slowest after %d ms", sent, answered,
              pinger->longestMs());
        // Answered while the work ran, not once it was over: a window that
        // froze for the work would have answered none of them by now.
        QVERIFY2(answered >= 5, qPrintable(QString::number(answered)));
        QVERIFY(answered >= sent - 1); // the last may still be on its way

        const QByteArray after = brindle::files::readAll(app + "/Contents/Resources/Player.json");
        QCOMPARE(after == manifest, cancel); // saved: a new configuration revision
        QCOMPARE(QFileInfo(app + "/Contents/Resources/Big.hdv").size(), qint64(500) << 20);
        QCOMPARE(fixtures::hiddenWork(dir.path()), QStringList());

        pinger.reset();
        program.signal(SIGTERM);
        const std::optional<programs::Outcome> ended = program.waitFor(10000);
        QVERIFY(ended);
        QCOMPARE(ended->exitCode, 0);
    }
};

QTEST_GUILESS_MAIN(TestWindowLongWork)
#include "TestWindowLongWork.moc"
