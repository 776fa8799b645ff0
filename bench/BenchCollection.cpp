// A collection of 200 disk images (140 KB and 800 KB ProDOS volumes, each
// with its own name and contents) made into 200 players with the built
// stand-in template, as whole processes with the built-in signer, each pair
// interleaved in the same run (the median of the pairs' ratios counts):
//  - `--batch --jobs $(nproc)` against `xargs -P$(nproc)` of one `--export`
//    per image, and against `xargs -P$(nproc)` of the copy floor (`cp -a` of
//    the template and the disk);
//  - the same against xargs with the signer as its own program, a figure
//    only tracked;
//  - `--batch --jobs $(nproc)` against `--jobs 4` (on 8 cores or more);
//  - the peak memory of `--batch --jobs $(nproc)`, the largest resident set
//    of the process itself (it runs every player in itself), after a check
//    that what is measured is the program's own and not this benchmark's;
//  - `--inspect` of the same images against `sha256sum` over them;
// and the slowest read of the contents of one shared test image.
#include "BenchRatio.h"
#include "Interleaved.h"
#include "LargeTemplate.h"
#include "Median.h"

#include "disk/DiskContents.h"
#include "platform/Error.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;
using interleaved::Step;

namespace {

constexpr int images = 200;
constexpr int proDosBlock = 512;

QString quoted(const QString &path)
{
    QString inner = path;
    inner.replace('\'', "'\\''");
    return '\'' + inner + '\'';
}

// A startable ProDOS volume of `blocks` blocks named for `index`, whose free
// blocks (all of them from the first free one on to the end, as its bitmap
// says) hold noise of its own, so no two images share their bytes.
QByteArray variedVolume(int blocks, int index)
{
    fixtures::volumes::ProDosVolume volume = fixtures::volumes::startableProDos(QStringLiteral("TITLE%1").arg(index));
    volume.totalBlocks = blocks;
    QByteArray image = fixtures::volumes::proDos(volume);
    const auto isFree = [&](int block) {
        const uchar bits = uchar(image[6 * proDosBlock + block / 8]);
        return (bits >> (7 - block % 8)) & 1;
    };
    int firstOfFreeEnd = blocks;
    while (firstOfFreeEnd > 0 && isFree(firstOfFreeEnd - 1))
        --firstOfFreeEnd;
    const qsizetype from = qsizetype(firstOfFreeEnd) * proDosBlock;
    image.replace(from, image.size() - from, noiseBytes(image.size() - from, quint32(7000 + index)));
    return image;
}

// The images: every second one a 5.25" floppy of 140 KB, the others 3.5"
// disks of 800 KB.
void writeCollection(const QString &folder)
{
    QDir().mkpath(folder);
    for (int i = 0; i < images; ++i)
        fixtures::writeFile(folder + QStringLiteral("/Title %1 (1986).po").arg(i, 3, 10, QLatin1Char('0')),
                            variedVolume(i % 2 ? 280 : 1600, i));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString brindle = programs::brindle();
    const QString templateBundle = programs::builtTemplate();
    if (!QFileInfo(brindle).isExecutable() || !QFileInfo(templateBundle).isDir()) {
        std::printf("skipped: brindle or its built template is not built\n");
        return 0;
    }
    printBuiltTemplate();
    QTemporaryDir dir;
    const QString root = dir.path();
    const QString disks = root + QStringLiteral("/disks");
    writeCollection(disks);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove("BRINDLE_CODESIGN");
    environment.remove("BRINDLE_XATTR");
    const int cores = QThread::idealThreadCount();
    const int pairs = 5;
    interleaved::checkOwnPeaks(environment);

    const QString out = root + QStringLiteral("/out");
    const auto fresh = [&](int) {
        QDir(out).removeRecursively();
        QDir().mkpath(out);
    };
    const auto removeOut = [&](int) { QDir(out).removeRecursively(); };
    // The signer as its own program, a process for each player, as a build
    // without the signer's code would run it.
    QProcessEnvironment externalSigner = environment;
    externalSigner.insert("BRINDLE_CODESIGN", programs::codesign());
    const auto batchIn = [&](int jobs, const QProcessEnvironment &e) {
        return Step{fresh,
                    [=](int) {
                        return interleaved::runProcess(brindle,
                                                       {"--batch", disks, "--template", templateBundle, "--output-dir",
                                                        out, "--jobs", QString::number(jobs)},
                                                       e);
                    },
                    removeOut};
    };
    const auto batch = [&](int jobs) { return batchIn(jobs, environment); };
    const auto shellIn = [&](const QString &script, const QProcessEnvironment &e) {
        return Step{fresh, [=](int) { return interleaved::runShell(script, e); }, removeOut};
    };
    const auto shell = [&](const QString &script) { return shellIn(script, environment); };
    const QString eachImage = QStringLiteral("cd %1 && ls | xargs -d '\\n' -P%2 -I{} ").arg(quoted(disks)).arg(cores);
    const QString exportEach = eachImage
        + QStringLiteral("%1 --export %2/{} --template %3 --output %4/{}.app")
              .arg(quoted(brindle), quoted(disks), quoted(templateBundle), quoted(out));
    const Step perImage = shell(exportEach);
    const Step copyFloor =
        shell(eachImage
              + QStringLiteral("sh -c 'cp -a \"$1\" \"$3/$2.app\" && cp -a \"$2\" \"$3/$2.app/Contents/Resources/\"' "
                               "- %1 {} %2")
                    .arg(quoted(templateBundle), quoted(out)));

    const QByteArray jobsName = QByteArrayLiteral("--batch --jobs ") + QByteArray::number(cores);
    const QByteArray againstExports =
        QStringLiteral("--batch --jobs %1 of 200 images (140 KB and 800 KB, each its own), "
                       "built stand-in template / xargs -P%1 of one --export per image")
            .arg(cores)
            .toUtf8();
    const auto first = interleaved::compareSteps(againstExports.constData(), "<= 0.5", jobsName.constData(),
                                                 batch(cores), "xargs brindle --export", perImage, pairs);
    double peak = 0;
    for (const interleaved::Usage &usage : first.a)
        peak = std::max(peak, usage.peakMb);
    const QByteArray peakName =
        QStringLiteral("peak memory of --batch --jobs %1 of 200 images (its own max RSS) / 256 MB").arg(cores).toUtf8();
    std::printf("%s: %.0f MB\n", peakName.constData(), peak);
    printRatio(peakName.constData(), peak / 256, "<= 1");

    if (cores >= 8) {
        const QByteArray againstFour =
            QStringLiteral("--batch --jobs %1 / --jobs 4 of 200 images, built stand-in template").arg(cores).toUtf8();
        interleaved::compareSteps(againstFour.constData(), "<= 0.67", jobsName.constData(), batch(cores),
                                  "--batch --jobs 4", batch(4), pairs);
    } else {
        std::printf("--jobs %d against --jobs 4 skipped: it is measured on 8 cores or more\n", cores);
    }

    const QByteArray withExternalSigner =
        QStringLiteral("the same with the signer as its own program (BRINDLE_CODESIGN=brindle-codesign, tracked only): "
                       "--batch --jobs %1 / xargs -P%1 of one --export per image")
            .arg(cores)
            .toUtf8();
    interleaved::compareSteps(withExternalSigner.constData(), "none", jobsName.constData(),
                              batchIn(cores, externalSigner), "xargs brindle --export",
                              shellIn(exportEach, externalSigner), pairs);

    const QByteArray againstCopies = QStringLiteral("--batch --jobs %1 of 200 images / xargs -P%1 of cp -a of the "
                                                    "built template and the disk")
                                         .arg(cores)
                                         .toUtf8();
    interleaved::compareSteps(againstCopies.constData(), "<= 1.3", jobsName.constData(), batch(cores), "xargs cp -a",
                              copyFloor, pairs);

    const Step inspect{{},
                       [&](int) {
                           return interleaved::runShell(
                               QStringLiteral("%1 --inspect %2/* >/dev/null").arg(quoted(brindle), quoted(disks)),
                               environment);
                       },
                       {}};
    const Step digest{{},
                      [&](int) {
                          return interleaved::runShell(QStringLiteral("sha256sum %1/* >/dev/null").arg(quoted(disks)),
                                                       environment);
                      },
                      {}};
    interleaved::compareSteps("--inspect of 200 images / sha256sum of them", "<= 3", "brindle --inspect", inspect,
                              "sha256sum", digest, pairs);

    // The slowest single read of a shared test image's contents.
    const QString shared = QStringLiteral(BRINDLE_BENCH_SHARED_TESTDATA "/disks");
    double slowest = 0;
    QString slowestName;
    for (const QString &name : QDir(shared).entryList(QDir::Files)) {
        std::vector<double> reads;
        for (int r = 0; r < 5; ++r) {
            QElapsedTimer timer;
            timer.start();
            try {
                diskContents::read(shared + QLatin1Char('/') + name);
            } catch (const Error &) {
            }
            reads.push_back(double(timer.nsecsElapsed()) / 1e6);
        }
        if (median(reads) > slowest) {
            slowest = median(reads);
            slowestName = name;
        }
    }
    if (!slowestName.isEmpty()) {
        std::printf("slowest contents read: %s, median %.2f ms (goal < 50 ms)\n", qPrintable(slowestName), slowest);
        printRatio("slowest contents read of a shared image / 50 ms", slowest / 50.0, "<= 1");
    }
    return 0;
}
