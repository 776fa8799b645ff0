// Start-up times: the builder's window against a minimal Qt Widgets program
// showing an empty window, and the headless forms against a bare Qt Core
// program printing one line. Each program is started as a process and timed
// to its end; the window probes end as soon as their window is shown.
#include "BenchRatio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from start to end of one run; -1 when it failed.
double timeRun(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
}

double medianOf(const QString &program, const QStringList &arguments, const QProcessEnvironment &environment, int runs)
{
    timeRun(program, arguments, environment); // warm the caches
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const double t = timeRun(program, arguments, environment);
        if (t < 0) {
            std::fprintf(stderr, "%s did not run\n", qPrintable(program));
            std::exit(1);
        }
        times.push_back(t);
    }
    return median(times);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains("DISPLAY") && !environment.contains("WAYLAND_DISPLAY"))
        environment.insert("QT_QPA_PLATFORM", "offscreen");
    const int runs = 15;

    const double window = medianOf(bin + "/WindowStartProbe", {}, environment, runs);
    const double emptyWindow = medianOf(bin + "/EmptyWindowProbe", {}, environment, runs);
    std::printf("window start: builder %.1f ms, empty Qt Widgets window %.1f ms, ratio %.2f (goal <= 2)\n", window,
                emptyWindow, window / emptyWindow);
    printRatio("builder window start / empty Qt Widgets window", window / emptyWindow, "<= 2");

    QTemporaryDir dir;
    const double printLine = medianOf(bin + "/PrintLineProbe", {}, environment, runs);
    const double blankDisk =
        medianOf(bin + "/brindle", {"--blank-disk", "floppy525", "proDOS", dir.filePath("x.po")}, environment, runs);
    // The export's own start: it stops at the missing template, before any work.
    const double exportStart = medianOf(bin + "/brindle", {"--export", dir.filePath("x.po")}, environment, runs);
    std::printf("headless start: --blank-disk %.1f ms, --export %.1f ms, bare Qt Core program %.1f ms, "
                "ratios %.2f and %.2f (goal <= 4)\n",
                blankDisk, exportStart, printLine, blankDisk / printLine, exportStart / printLine);
    printRatio("--blank-disk start / bare Qt Core program", blankDisk / printLine, "<= 4");
    printRatio("--export start / bare Qt Core program", exportStart / printLine, "<= 4");
    return 0;
}
