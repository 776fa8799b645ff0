// Export of a player from a 40 MB / 500-file template with one 32 MB disk,
// against `cp -a` of the same template and disk, measured in the same run.
#include "BenchRatio.h"
#include "LargeTemplate.h"
#include "Median.h"

#include "bundle/PlayerExporter.h"
#include "platform/Files.h"
#include "support/Fixtures.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace brindle;

// The two sides alternate within one loop, so a change in the machine's load during the run falls
// on both. The result is the ratio of the two medians: 130 ms against 100 ms gives 1.30, just
// within the goal.
int main()
{
    QTemporaryDir dir;
    const QString app = dir.filePath("Template.app");
    buildLargeTemplate(app);
    const QString disk = fixtures::makeDiskImage(dir.filePath("HardDisk.hdv"), 32 << 20);
    // Stands in for the signer with a program that succeeds at once and changes nothing, since cp
    // -a has no signing to set against it. It must be set before the first export.
    qputenv("BRINDLE_CODESIGN", "/bin/true");
    const int runs = 7;

    std::vector<double> exportTimes, copyTimes;
    for (int i = 0; i < runs; ++i) {
        const QString out = dir.filePath(QString("out%1").arg(i));
        QDir().mkpath(out);
        QElapsedTimer timer;
        timer.start();
        PlayerExporter::exportPlayer({.settings = {.disks = {disk}, .startupSlot = 7},
                                      .templateBundle = app,
                                      .destination = out + "/Player.app"});
        exportTimes.push_back(timer.nsecsElapsed() / 1e6);

        const QString copy = dir.filePath(QString("copy%1").arg(i));
        QDir().mkpath(copy);
        timer.restart();
        QProcess cp;
        // The disk goes into a folder that the first cp creates, hence the order and the &&. The
        // time includes starting the shell and both copies.
        cp.start("/bin/sh",
                 {"-c",
                  QString("cp -a '%1' '%2/Player.app' && cp -a '%3' '%2/Player.app/Contents/Resources/'")
                      .arg(app, copy, disk)});
        // -1 lifts QProcess's default limit of 30 seconds, so the time runs to the end of the
        // copy.
        cp.waitForFinished(-1);
        copyTimes.push_back(timer.nsecsElapsed() / 1e6);
        files::remove(out);
        files::remove(copy);
    }
    const double e = median(exportTimes), c = median(copyTimes);
    std::printf("export: median %.1f ms over %d runs\n", e, runs);
    std::printf("cp -a : median %.1f ms over %d runs\n", c, runs);
    std::printf("ratio export / cp -a = %.2f (goal <= 1.3)\n", e / c);
    printRatio("export of a 40 MB player / cp -a of template and disk", e / c, "<= 1.3");
    return 0;
}
