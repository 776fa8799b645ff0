// Opening, in the window, a player that lists 20,000 disks against one that
// lists 5,000, in the same run: the time per disk of the larger over that of
// the smaller. A player from someone else may list that many; the window then
// shows one row of widgets per disk, and a time per disk that grows with the
// count would leave the window frozen for minutes.
//
// Beside it, what a person feels on opening a player of 16 hard disks of
// 32 MB: the longest the window's event loop goes without answering, from
// the open until every row tells what is on its disk.
#include "BenchRatio.h"
#include "Median.h"

#include "app/window/Builder.h"
#include "app/window/WindowedStart.h"
#include "disk/BlankDiskImage.h"
#include "model/BundleLayout.h"
#include "platform/Files.h"
#include "support/BuilderHarness.h"

#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

void run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
}

// A player made by the program, then listing `count` disks, each an empty file.
QString playerWithDisks(const QString &brindle, const QString &folder, int count)
{
    const QString disk = folder + QStringLiteral("/Disk.po");
    if (!files::exists(disk))
        run(brindle, {"--blank-disk", "floppy525", "proDOS", disk});
    const QString app = folder + QStringLiteral("/Many%1.app").arg(count);
    run(brindle, {"--export", disk, "--template", Builder::templateBundle(), "--output", app});
    const QString manifestPath = bundleLayout::resource(app, bundleLayout::manifestName);
    nlohmann::ordered_json manifest = nlohmann::ordered_json::parse(files::readAll(manifestPath).toStdString());
    for (int i = 1; i < count; ++i) {
        const QString name = QStringLiteral("D%1.po").arg(i);
        files::writeAtomically(bundleLayout::resource(app, name), QByteArray());
        manifest["diskFiles"].push_back(name.toStdString());
    }
    files::writeAtomically(manifestPath, QByteArray::fromStdString(manifest.dump()));
    return app;
}

// A player made by the program, then listing `count` blank ProDOS hard disks
// of 32 MB; returns it and the disks' paths.
std::pair<QString, QStringList> playerWithHardDisks(const QString &brindle, const QString &folder, int count)
{
    const QString first = folder + QStringLiteral("/Hard.po");
    blankDiskImage::write(BlankDiskImage::smartportHardDisk32Mb, first, BlankDiskFormat::proDOS);
    const QString app = folder + QStringLiteral("/Hard%1.app").arg(count);
    run(brindle, {"--export", first, "--template", Builder::templateBundle(), "--output", app});
    const QString manifestPath = bundleLayout::resource(app, bundleLayout::manifestName);
    nlohmann::ordered_json manifest = nlohmann::ordered_json::parse(files::readAll(manifestPath).toStdString());
    QStringList disks{bundleLayout::resource(app, QString::fromStdString(manifest["diskFiles"][0]))};
    for (int i = 1; i < count; ++i) {
        const QString name = QStringLiteral("H%1.po").arg(i);
        disks << bundleLayout::resource(app, name);
        blankDiskImage::write(BlankDiskImage::smartportHardDisk32Mb, disks.last(), BlankDiskFormat::proDOS);
        manifest["diskFiles"].push_back(name.toStdString());
    }
    files::writeAtomically(manifestPath, QByteArray::fromStdString(manifest.dump()));
    return {app, disks};
}

// Until the window has shown what the load changed.
void settle()
{
    for (int i = 0; i < 5; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
}

double openingMilliseconds(Builder &builder, ScriptedDesktop &desktop, const QString &app, int disks,
                           const QString &small)
{
    builder.loadPlayer(small, true); // from a player of one disk, so each run builds all its rows
    settle();
    QElapsedTimer timer;
    timer.start();
    if (!builder.loadPlayer(app, true) || builder.diskNameFields.size() != disks) {
        std::fprintf(stderr, "the player did not open: %s\n", qPrintable(desktop.alerts.value(0).informativeText));
        std::exit(1);
    }
    settle();
    return double(timer.nsecsElapsed()) / 1e6;
}

bool everyRowTells(const Builder &builder, qsizetype disks)
{
    if (builder.diskNameFields.size() != disks)
        return false;
    return std::all_of(builder.diskNameFields.cbegin(), builder.diskNameFields.cend(),
                       [](const QLineEdit *field) { return field->toolTip().contains(QLatin1Char('\n')); });
}

struct Opening {
    double longestPause = 0; // ms between two ticks of the event loop
    double whole = 0;        // ms until every row tells what is on its disk
};

// The longest interval between ticks of a 2 ms timer, from just before the
// player opens until every row tells what is on its disk. The disks' times
// move first, so nothing of them is known from an earlier run.
Opening openingWithPauses(Builder &builder, const QString &app, const QStringList &disks, const QString &small, int run)
{
    builder.loadPlayer(small, true);
    settle();
    const QDateTime moved = QDateTime::currentDateTime().addSecs(-3600 + run);
    for (const QString &disk : disks) {
        QFile file(disk);
        if (!file.open(QIODevice::ReadWrite) || !file.setFileTime(moved, QFileDevice::FileModificationTime)) {
            std::fprintf(stderr, "could not touch %s\n", qPrintable(disk));
            std::exit(1);
        }
    }
    QElapsedTimer clock;
    qint64 last = 0, longest = 0;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(2);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    bool opened = false, tried = false;
    QTimer::singleShot(10, [&] {
        opened = builder.loadPlayer(app, true);
        tried = true;
    });
    clock.start();
    tick.start();
    while (!tried || (opened && !everyRowTells(builder, disks.size()))) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        if (clock.elapsed() > 60000)
            break;
    }
    tick.stop();
    if (!opened || !everyRowTells(builder, disks.size())) {
        std::fprintf(stderr, "the player of hard disks did not open whole\n");
        std::exit(1);
    }
    const qint64 end = clock.nsecsElapsed();
    return {double(std::max(longest, end - last)) / 1e6, double(end) / 1e6};
}

} // namespace

int main(int argc, char **argv)
{
    prepareWidgetPainting(); // as the program does
    QApplication app(argc, argv);
    const QString brindle = QCoreApplication::applicationDirPath() + "/brindle";
    if (!QFile::exists(brindle) || !files::isDirectory(Builder::templateBundle())) {
        std::printf("skipped: brindle or its template is not built\n");
        return 0;
    }
    QTemporaryDir dir;
    const int fewer = 5000, more = 20000;
    const QString one = playerWithDisks(brindle, dir.path(), 1);
    const QString smaller = playerWithDisks(brindle, dir.path(), fewer);
    const QString larger = playerWithDisks(brindle, dir.path(), more);
    constexpr int hardDisks = 16;
    const auto [hard, hardPaths] = playerWithHardDisks(brindle, dir.path(), hardDisks);

    ScriptedDesktop desktop;
    Builder builder(desktop);
    builder.applicationDidFinishLaunching();
    builder.window->show();
    settle();

    std::vector<double> smallTimes, largeTimes;
    openingMilliseconds(builder, desktop, smaller, fewer, one); // warm the caches
    for (int i = 0; i < 3; ++i) {
        smallTimes.push_back(openingMilliseconds(builder, desktop, smaller, fewer, one));
        largeTimes.push_back(openingMilliseconds(builder, desktop, larger, more, one));
    }
    const double s = median(smallTimes), l = median(largeTimes);
    std::printf("opening a player of %d disks: %.0f ms (%.3f ms a disk)\n", fewer, s, s / fewer);
    std::printf("opening a player of %d disks: %.0f ms (%.3f ms a disk)\n", more, l, l / more);
    const double ratio = (l / more) / (s / fewer);
    std::printf("time a disk, %d disks against %d: %.2f (goal <= 2: linear in the disks)\n", more, fewer, ratio);
    printRatio("open a player of 20,000 disks / of 5,000, per disk", ratio, "<= 2");

    std::vector<double> pauses, wholes;
    for (int i = 0; i < 5; ++i) {
        const Opening opening = openingWithPauses(builder, hard, hardPaths, one, i);
        pauses.push_back(opening.longestPause);
        wholes.push_back(opening.whole);
    }
    const double pause = median(pauses);
    std::printf("longest pause of the window while a player of %d hard disks of 32 MB opens: %.0f ms (goal < 100); "
                "every row told its disk after %.0f ms\n",
                hardDisks, pause, median(wholes));
    printRatio("longest pause opening 16 hard disks / 100 ms", pause / 100, "<= 1");
    return 0;
}
