// --batch of 200 small disk images into 200 players, against one --export
// per image run by xargs with the same parallelism and against the copy
// floor (cp -a of the template and the disk, as parallel); --inspect of the
// same images against sha256sum over them; and the slowest read of the
// contents of one shared test image.
#include "BenchRatio.h"
#include "Median.h"

#include "disk/DiskContents.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

// The labels given to printRatio below spell out 200, and the file names pad to three digits; both
// need a change along with this count.
constexpr int images = 200;

// Wall time of a shell script run in `folder`, the start of the shell included. There is no time
// limit. A non-zero exit is reported on stderr with the script's own errors, and the time is
// returned all the same.
double seconds(const QString &script, const QString &folder)
{
    QElapsedTimer timer;
    timer.start();
    QProcess shell;
    shell.setWorkingDirectory(folder);
    shell.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script});
    shell.waitForFinished(-1);
    if (shell.exitCode() != 0)
        std::fprintf(stderr, "failed: %s\n%s\n", qPrintable(script), shell.readAllStandardError().constData());
    return double(timer.nsecsElapsed()) / 1e9;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString templateBundle = fixtures::makeTemplateBundle(root + QStringLiteral("/Template.app"));
    QDir().mkpath(root + QStringLiteral("/disks"));
    // Built once, so the images differ only in name. The names hold spaces and parentheses, which
    // is why the scripts below quote them.
    const QByteArray disk = fixtures::volumes::proDos(fixtures::volumes::startableProDos());
    for (int i = 0; i < images; ++i)
        fixtures::writeFile(root + QStringLiteral("/disks/Title %1 (1986).po").arg(i, 3, 10, QLatin1Char('0')), disk);
    const QString brindle = programs::brindle();
    // Used for --jobs and for xargs -P alike, so that the ratios compare the work and not the
    // number of workers.
    const int jobs = QThread::idealThreadCount();
    const int runs = 3;

    std::vector<double> batch, perImage, floor, inspect, digest;
    for (int run = 0; run < runs; ++run) {
        // Each round writes to folders of its own, in round 0 bout0, eout0 and cout0; the loop at
        // the end of the round builds the same names to remove them.
        const QString out = QStringLiteral("out%1").arg(run);
        // The first arg call fills %1 and %2 together, the second fills the %3 that is left.
        batch.push_back(seconds(QStringLiteral("'%1' --batch disks --template Template.app --output-dir b%2 --jobs %3 "
                                               ">/dev/null")
                                    .arg(brindle, out)
                                    .arg(jobs),
                                root));
        // With -I{} xargs takes each line of ls as one item, spaces included, and the inner double
        // quotes keep it one argument in the shell started for it. The bundle keeps the image's
        // suffix, as in "Title 000 (1986).po.app".
        perImage.push_back(seconds(QStringLiteral("mkdir e%2 && ls disks | xargs -P%3 -I{} sh -c "
                                                  "'\"%1\" --export \"disks/{}\" --template Template.app "
                                                  "--output \"e%2/{}.app\" >/dev/null'")
                                       .arg(brindle, out)
                                       .arg(jobs),
                                   root));
        // The template must be copied first, since its copy brings the Resources folder that the
        // disk goes into. Like the export above, this pays for one shell per image.
        floor.push_back(seconds(QStringLiteral("mkdir c%1 && ls disks | xargs -P%2 -I{} sh -c "
                                               "'cp -a Template.app \"c%1/{}.app\" && "
                                               "cp -a \"disks/{}\" \"c%1/{}.app/Contents/Resources/\"'")
                                    .arg(out)
                                    .arg(jobs),
                                root));
        inspect.push_back(seconds(QStringLiteral("'%1' --inspect disks/* >/dev/null").arg(brindle), root));
        digest.push_back(seconds(QStringLiteral("sha256sum disks/* >/dev/null"), root));
        // Untimed, and keeps the disk from holding the output of more than one round.
        for (const QString &prefix : {QStringLiteral("b"), QStringLiteral("e"), QStringLiteral("c")})
            files::remove(root + QLatin1Char('/') + prefix + out);
    }
    const double b = median(batch), e = median(perImage), c = median(floor), i = median(inspect), d = median(digest);
    std::printf("--batch of %d images, %d jobs:   median %.3f s over %d runs\n", images, jobs, b, runs);
    std::printf("xargs -P%d brindle --export:  median %.3f s\n", jobs, e);
    std::printf("xargs -P%d cp -a floor:       median %.3f s\n", jobs, c);
    std::printf("--inspect of %d images:        median %.3f s\n", images, i);
    std::printf("sha256sum of %d images:        median %.3f s\n", images, d);
    printRatio("--batch of 200 images / xargs of one --export per image", b / e, "<= 0.5");
    printRatio("--batch of 200 images / parallel cp -a floor", b / c, "<= 1.3");
    printRatio("--inspect of 200 images / sha256sum", i / d, "<= 3");

    // The slowest single read of a shared test image's contents.
    const QString shared = QStringLiteral(BRINDLE_BENCH_SHARED_TESTDATA "/disks");
    double slowest = 0;
    QString slowestName;
    // A missing or empty folder gives an empty list; slowestName then stays empty and neither the
    // line nor the ratio is printed.
    for (const QString &name : QDir(shared).entryList(QDir::Files)) {
        std::vector<double> reads;
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer timer;
            timer.start();
            // An image that read() rejects with an Error counts as well: its time is taken after
            // the catch, so a slow refusal can be the slowest read.
            try {
                diskContents::read(shared + QLatin1Char('/') + name);
            } catch (const Error &) {
            }
            reads.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        // Compares medians of five reads, so one slow first read does not decide. On a tie the
        // earlier name stays.
        if (median(reads) > slowest) {
            slowest = median(reads);
            slowestName = name;
        }
    }
    if (!slowestName.isEmpty()) {
        std::printf("slowest contents read: %s, median %.2f ms (goal < 50 ms)\n", qPrintable(slowestName), slowest);
        // Measured against a fixed 50 ms instead of another program: a median of 25 ms gives 0.5.
        printRatio("slowest contents read of a shared image / 50 ms", slowest / 50.0, "<= 1");
    }
    return 0;
}
