// The export of a 500 MB player from the window (its long work on a thread
// of its own, the real template and the signer in the builder's process),
// against the same export by `brindle --export`, in the same run. While the
// window exports, a 1 ms timer measures the longest time its event loop
// does not run: the longest the window would not answer or repaint.
#include "BenchRatio.h"
#include "Median.h"

#include "BundleSigner.h"
#include "Digest.h"
#include "app/window/Builder.h"
#include "bundle/PlatformTools.h"
#include "platform/Files.h"
#include "support/BuilderHarness.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

// A hard disk image whose every byte is data, so no copy can skip holes.
void writeDisk(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::exit(1);
    QByteArray block(1 << 20, Qt::Uninitialized);
    for (qint64 written = 0; written < size; written += block.size()) {
        for (int i = 0; i < block.size(); i += 8)
            *reinterpret_cast<quint64 *>(block.data() + i) = quint64(written + i) * 0x9E3779B97F4A7C15ull;
        file.write(block);
    }
}

struct WindowRun {
    double milliseconds = 0;
    double longestStall = 0; // ms without a turn of the event loop
};

WindowRun exportFromTheWindow(Builder &builder, ScriptedDesktop &desktop, const QString &disk,
                              const QString &destination)
{
    builder.selectDisks({disk});
    builder.appName->setText(QStringLiteral("Big"));
    desktop.saveAnswers = {destination};
    QElapsedTimer sinceTick;
    double longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        longest = std::max(longest, double(sinceTick.nsecsElapsed()) / 1e6);
        sinceTick.restart();
    });
    QElapsedTimer timer;
    timer.start();
    builder.createPlayer();
    sinceTick.start();
    tick.start();
    while (builder.isWorking())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    const double elapsed = double(timer.nsecsElapsed()) / 1e6;
    tick.stop();
    if (!desktop.alerts.isEmpty() || !files::exists(destination)) {
        std::fprintf(stderr, "the window's export failed: %s\n", qPrintable(desktop.alerts.value(0).informativeText));
        std::exit(1);
    }
    return {elapsed, longest};
}

double exportFromTheCommandLine(const QString &brindle, const QString &disk, const QString &templateBundle,
                                const QString &destination)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(brindle, {"--export", disk, "--template", templateBundle, "--output", destination, "--name", "Big"});
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "brindle --export failed: %s\n", process.readAllStandardError().constData());
        std::exit(1);
    }
    return double(timer.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    // As the program does: exports sign in this process.
    platformTools::setBuiltInSigner(codesign::signWorkBundle, codesign::bytesDigested);
    QApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath();
    const QString brindle = bin + "/brindle";
    const QString templateBundle = Builder::templateBundle();
    if (!QFile::exists(brindle) || !files::isDirectory(templateBundle)) {
        std::printf("skipped: brindle or its template is not built\n");
        return 0;
    }
    QTemporaryDir dir;
    const QString disk = dir.filePath("Big.hdv");
    writeDisk(disk, qint64(500) << 20);

    ScriptedDesktop desktop;
    Builder builder(desktop);
    builder.applicationDidFinishLaunching();
    builder.window->show();

    const int runs = 5;
    std::vector<double> windowTimes, commandTimes, stalls;
    exportFromTheCommandLine(brindle, disk, templateBundle, dir.filePath("warm.app")); // warm the caches
    files::remove(dir.filePath("warm.app"));
    for (int i = 0; i < runs; ++i) {
        const QString fromWindow = dir.filePath(QString("window%1.app").arg(i));
        const QString fromCommand = dir.filePath(QString("command%1.app").arg(i));
        // Alternating which goes first, so neither always meets a fuller cache.
        if (i % 2) {
            commandTimes.push_back(exportFromTheCommandLine(brindle, disk, templateBundle, fromCommand));
            const WindowRun run = exportFromTheWindow(builder, desktop, disk, fromWindow);
            windowTimes.push_back(run.milliseconds);
            stalls.push_back(run.longestStall);
        } else {
            const WindowRun run = exportFromTheWindow(builder, desktop, disk, fromWindow);
            windowTimes.push_back(run.milliseconds);
            stalls.push_back(run.longestStall);
            commandTimes.push_back(exportFromTheCommandLine(brindle, disk, templateBundle, fromCommand));
        }
        files::remove(fromWindow);
        files::remove(fromCommand);
    }
    const double w = median(windowTimes), c = median(commandTimes);
    const double stall = *std::max_element(stalls.begin(), stalls.end());
    std::printf("window export of a 500 MB player: median %.1f ms over %d runs\n", w, runs);
    std::printf("brindle --export of the same     : median %.1f ms over %d runs\n", c, runs);
    std::printf("longest event-loop stall during the window's exports: %.1f ms (median run %.1f ms)\n", stall,
                median(stalls));
    printRatio("window export of a 500 MB player / brindle --export of it", w / c, "<= 1.1");
    printRatio("longest event-loop stall during a 500 MB export / 100 ms", stall / 100.0, "<= 1");
    return 0;
}
