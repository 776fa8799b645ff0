// Start-up times, as whole processes, each pair interleaved (A B, B A, ...):
//  - the builder's window as a person starts it (`brindle` without
//    arguments) until its top-level window is mapped, against a minimal Qt
//    Widgets program mapping an empty window: an X client of this benchmark
//    watches the root window's children and takes the time of the window's
//    MapNotify, the moment it is on the screen, then ends the program;
//  - the headless forms against a bare Qt Core program printing one line,
//    each to its end.
#include "Interleaved.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <memory>
#include <optional>

#include <poll.h>
#include <sys/wait.h>

namespace {

// The X connection that sees every top-level window of the display mapped.
class MapWatcher {
public:
    explicit MapWatcher(Display *display)
        : display(display)
        , pidAtom(XInternAtom(display, "_NET_WM_PID", False))
    {
        XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
        XSync(display, False);
    }

    // The time (on interleaved::nowMs) at which a top-level window of
    // process `pid` was mapped, or nothing when the process ended first or
    // no window came within the bound.
    std::optional<double> mappedBy(pid_t pid, double boundMs)
    {
        const double end = interleaved::nowMs() + boundMs;
        while (interleaved::nowMs() < end) {
            while (XPending(display) > 0) {
                XEvent event;
                XNextEvent(display, &event);
                if (event.type != MapNotify || event.xmap.override_redirect)
                    continue;
                const double at = interleaved::nowMs();
                if (belongsTo(event.xmap.window, pid))
                    return at;
            }
            // The program is the child of the small starter that measures
            // it, not of this benchmark: whether it still runs is asked of
            // the kernel by its id (its starter reaps it at once).
            if (kill(pid, 0) != 0 && errno == ESRCH)
                return std::nullopt;
            pollfd connection{ConnectionNumber(display), POLLIN, 0};
            poll(&connection, 1, 20);
        }
        return std::nullopt;
    }

private:
    // Qt names the process of each top-level window; a window without the
    // name is taken as the program's, as nothing else runs on this display.
    bool belongsTo(Window window, pid_t pid)
    {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char *data = nullptr;
        const int status = XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                                              &count, &after, &data);
        bool ours = true;
        if (status == Success && data && format == 32 && count == 1)
            ours = pid_t(*reinterpret_cast<unsigned long *>(data)) == pid;
        if (data)
            XFree(data);
        return ours;
    }

    Display *display;
    Atom pidAtom;
};

struct DisplayCloser {
    void operator()(Display *display) const { XCloseDisplay(display); }
};

// One start of `program` until its window is mapped; the program is then
// ended and reaped. Fails the benchmark when no window is mapped in 30 s.
interleaved::Usage untilMapped(MapWatcher &watcher, const QString &program, const QStringList &arguments,
                               const QProcessEnvironment &environment)
{
    double mapped = 0, started = 0;
    interleaved::Usage usage =
        interleaved::runProcess(program, arguments, environment, 0, [&](pid_t pid, double startMs) {
            started = startMs;
            const std::optional<double> at = watcher.mappedBy(pid, 30000);
            if (!at) {
                kill(pid, SIGKILL);
                std::fprintf(stderr, "%s mapped no window\n", qPrintable(program));
                std::exit(1);
            }
            mapped = *at;
            kill(pid, SIGKILL);
            return true;
        });
    usage.wallMs = mapped - started;
    return usage;
}

void benchWindow(const QString &bin, const QProcessEnvironment &base, int pairs)
{
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        std::printf("window start skipped: no X display (run it under xvfb-run -a)\n");
        return;
    }
    MapWatcher watcher(display.get());
    // Settings of their own, kept from run to run as a person's are, so the
    // benchmark never reads or changes someone's.
    QTemporaryDir home;
    QProcessEnvironment environment = base;
    environment.insert("XDG_CONFIG_HOME", home.filePath("config"));
    environment.insert("XDG_DATA_HOME", home.filePath("data"));
    environment.insert("XDG_CACHE_HOME", home.filePath("cache"));
    environment.remove("QT_QPA_PLATFORM");
    const QString brindle = bin + "/brindle";
    int run = 0;
    const interleaved::Step builder{{},
                                    [&](int) {
                                        // A socket of its own each run: the last one was ended
                                        // without taking its own away.
                                        QProcessEnvironment e = environment;
                                        e.insert("BRINDLE_SINGLE_INSTANCE_SOCKET",
                                                 home.filePath(QString("builder%1.socket").arg(run++)));
                                        return untilMapped(watcher, brindle, {}, e);
                                    },
                                    {}};
    const interleaved::Step empty{
        {}, [&](int) { return untilMapped(watcher, bin + "/EmptyWindowProbe", {}, environment); }, {}};
    interleaved::compareSteps("builder window mapped (brindle, MapNotify) / empty Qt Widgets window mapped", "<= 2",
                              "brindle until its window is mapped", builder,
                              "empty Qt Widgets window (EmptyWindowProbe)", empty, pairs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const int rounds = 10;

    benchWindow(bin, environment, 2 * rounds);

    QTemporaryDir dir;
    const interleaved::Program bareCore{"bare Qt Core program (PrintLineProbe)", bin + "/PrintLineProbe"};
    // A failing export: it stops at the missing template, before any work.
    interleaved::compare(
        "--export start (a failing export) / bare Qt Core program", "<= 2",
        {"brindle --export x.po (no template)", bin + "/brindle", {"--export", dir.filePath("x.po")}, 1}, bareCore,
        rounds, environment);
    interleaved::compare("--blank-disk / bare Qt Core program", "<= 4",
                         {"brindle --blank-disk floppy525 proDOS",
                          bin + "/brindle",
                          {"--blank-disk", "floppy525", "proDOS", dir.filePath("blank.po")}},
                         bareCore, rounds, environment);
    return 0;
}
