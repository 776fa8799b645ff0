// Opening, in the window, a player that lists 20,000 disks against one that
// lists 5,000, in the same run: the time per disk of the larger over that of
// the smaller. A player from someone else may list that many; the window then
// shows one row of widgets per disk, and a time per disk that grows with the
// count would leave the window frozen for minutes.
#include "BenchRatio.h"
#include "Median.h"

#include "app/window/Builder.h"
#include "app/window/WindowedStart.h"
#include "model/BundleLayout.h"
#include "platform/Files.h"
#include "support/BuilderHarness.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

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
    return 0;
}
