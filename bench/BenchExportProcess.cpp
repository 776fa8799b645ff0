// Exports as a person runs them: `brindle --export` as its own process with
// the real signer beside it, against shell tools doing the least the same
// work needs, each pair measured interleaved (A, B, B, A) in the same run:
//  - a 40 MB / 500-file template and a 32 MB disk, against `cp -a` of the
//    same tree and disk, against `cp -a` plus `openssl dgst -sha256` of
//    every copied file, and (a figure only tracked: what a flush to the disk,
//    as an update makes of its replacement, adds to a copy) against `cp -a`
//    plus `sync -d` of every copied file;
//  - with a startup snapshot of 64 disks of 8 MB and an 8 MB compressed
//    machine state, against one `openssl dgst -sha256` pass over its entries;
//  - with a 4000 x 3000 JPEG as icon, against ImageMagick's `convert`
//    cropping and resizing it to 1024 (skipped with a reason when absent).
#include "BenchRatio.h"
#include "Interleaved.h"
#include "LargeTemplate.h"

#include "support/Fixtures.h"
#include "support/LargePictures.h"
#include "support/SnapshotFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

// Runs a program to its end and fails the benchmark when it fails.
void mustRun(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "failed: %s %s\n", qPrintable(program), qPrintable(arguments.join(' ')));
        std::exit(1);
    }
}

void mustRunShell(const QString &script)
{
    mustRun("/bin/sh", {"-c", script});
}

QString quoted(const QString &path)
{
    QString inner = path;
    inner.replace('\'', "'\\''");
    return '\'' + inner + '\'';
}

using interleaved::Figures;

// One timed run: `prepare` (untimed) makes a fresh destination, `work` is timed,
// `cleanUp` (untimed) removes what it wrote.
struct Step {
    std::function<void(int)> prepare;
    std::function<void(int)> work;
    std::function<void(int)> cleanUp;
};

double timed(const Step &step, int run)
{
    if (step.prepare)
        step.prepare(run);
    QElapsedTimer timer;
    timer.start();
    step.work(run);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (step.cleanUp)
        step.cleanUp(run);
    return ms;
}

// A, B, B, A for every round, so a change of load during the run weighs on both.
void interleaved(const char *measure, const char *goal, const char *nameA, const Step &a, const char *nameB,
                 const Step &b, int rounds)
{
    timed(a, 1000); // warms the page cache and the dynamic loader for both
    timed(b, 1001);
    Figures fa, fb;
    for (int r = 0; r < rounds; ++r) {
        fa.ms.push_back(timed(a, 4 * r));
        fb.ms.push_back(timed(b, 4 * r + 1));
        fb.ms.push_back(timed(b, 4 * r + 2));
        fa.ms.push_back(timed(a, 4 * r + 3));
    }
    std::printf("%s\n", measure);
    std::printf("  %-44s min %8.1f  median %8.1f  max %8.1f ms (%zu runs)\n", nameA, fa.min(), fa.median(), fa.max(),
                fa.ms.size());
    std::printf("  %-44s min %8.1f  median %8.1f  max %8.1f ms (%zu runs)\n", nameB, fb.min(), fb.median(), fb.max(),
                fb.ms.size());
    std::printf("  ratio of medians %.3f (goal %s)\n", fa.median() / fb.median(), goal);
    printRatio(measure, fa.median() / fb.median(), goal);
}

QString outputFolder(const QString &root, int run)
{
    return QString("%1/out%2").arg(root).arg(run);
}

Step exportStep(const QString &brindle, const QString &root, const std::function<QStringList(int)> &arguments)
{
    return {[root](int run) { QDir().mkpath(outputFolder(root, run)); },
            [brindle, arguments](int run) { mustRun(brindle, arguments(run)); },
            [root](int run) { QDir(outputFolder(root, run)).removeRecursively(); }};
}

Step shellStep(const QString &root, const std::function<QString(const QString &out)> &script)
{
    return {[root](int run) { QDir().mkpath(outputFolder(root, run)); },
            [root, script](int run) { mustRunShell(script(outputFolder(root, run))); },
            [root](int run) { QDir(outputFolder(root, run)).removeRecursively(); }};
}

void benchLargeTemplate(const QString &brindle, const QString &root, int rounds)
{
    const QString app = root + "/Template.app";
    buildLargeTemplate(app);
    const QString disk = fixtures::makeDiskImage(root + "/HardDisk.hdv", 32 << 20);
    const Step exporting = exportStep(brindle, root, [=](int run) {
        return QStringList{"--export", disk, "--template", app, "--output", outputFolder(root, run) + "/Player.app"};
    });
    const auto copy = [=](const QString &out) {
        return QString("cp -a %1 %2/Player.app && cp -a %3 %2/Player.app/Contents/Resources/")
            .arg(quoted(app), quoted(out), quoted(disk));
    };
    interleaved("export of a 40 MB / 500-file template and a 32 MB disk, real signer / cp -a", "<= 1.5",
                "brindle --export", exporting, "cp -a", shellStep(root, copy), rounds);
    const auto copyAndHash = [=](const QString &out) {
        return copy(out)
            + QString(" && find %1/Player.app -type f -print0 | xargs -0 openssl dgst -sha256 >/dev/null")
                  .arg(quoted(out));
    };
    interleaved("export of a 40 MB / 500-file template and a 32 MB disk, real signer / cp -a + openssl sha256 of "
                "every file",
                "<= 0.8", "brindle --export", exporting, "cp -a + openssl dgst -sha256", shellStep(root, copyAndHash),
                rounds);
    // An update brings its replacement to the disk before the swap; the
    // least a copy that does the same takes, for comparison only.
    const auto copyAndFlush = [=](const QString &out) {
        return copy(out) + QString(" && find %1/Player.app -type f -exec sync -d {} +").arg(quoted(out));
    };
    interleaved("export of a 40 MB / 500-file template and a 32 MB disk, real signer / cp -a + sync -d of every "
                "file",
                "none", "brindle --export", exporting, "cp -a + sync -d", shellStep(root, copyAndFlush), rounds);
}

void benchSnapshot(const QString &brindle, const QString &root, int rounds)
{
    constexpr int diskCount = 64;
    constexpr qint64 diskSize = 8 << 20;
    fixtures::SnapshotDescription d;
    d.disks.clear();
    for (int i = 0; i < diskCount; ++i)
        d.disks.append({QStringLiteral("Disk %1.hdv").arg(i + 1, 2, 10, QLatin1Char('0')), {}, false, diskSize});
    d.mounts = {{0, {7, 0}}};
    d.machineStateSize = 8 << 20;
    d.compressMachineState = true;
    const QString snapshot = fixtures::writeSnapshot(root + "/Big.a2snapshot", d);
    const QString app = fixtures::makeTemplateBundle(root + "/Template.app");

    // The player's disks carry the names the snapshot uses; their own
    // contents are the player's, kept small so the snapshot's work shows.
    QStringList entries;
    QStringList diskArguments;
    QDir().mkpath(root + "/disks");
    for (int i = 0; i < diskCount; ++i) {
        const QString name = d.disks[i].name;
        const QString disk = fixtures::makeDiskImage(root + "/disks/" + name, 143360);
        diskArguments << (i == 0 ? "--export" : "--disk") << disk;
        entries << snapshot + "/Disks/" + name;
    }
    entries << snapshot + "/Machine.state" << snapshot + "/Preview.png";
    const Step exporting = exportStep(brindle, root, [=](int run) {
        return diskArguments + QStringList{"--template", app,      "--drives", "0,0,1",
                                           "--snapshot", snapshot, "--output", outputFolder(root, run) + "/Player.app"};
    });
    const Step hashing{{}, [=](int) { mustRun("openssl", QStringList{"dgst", "-sha256"} + entries); }, {}};
    interleaved("export with --snapshot (64 x 8 MB disks + 8 MB compressed machine state) / one openssl sha256 pass "
                "over its entries",
                "<= 1.0", "brindle --export --snapshot", exporting, "openssl dgst -sha256", hashing, rounds);
}

// A photo-like picture: smooth gradients under fine noise, so that neither
// the JPEG nor the PNG coders meet an unusually easy picture.
void fillPhotoRow(int y, unsigned char *rgb, int width)
{
    quint32 noise = quint32(y) * 2654435761u + 1;
    for (int x = 0; x < width; ++x) {
        noise = noise * 1664525u + 1013904223u;
        const int n = int(noise >> 27) - 16;
        rgb[3 * x] = uchar(std::clamp(x * 255 / width + n, 0, 255));
        rgb[3 * x + 1] = uchar(std::clamp(y * 255 / 3000 + n, 0, 255));
        rgb[3 * x + 2] = uchar(std::clamp(((x + y) / 16) % 256 + n, 0, 255));
    }
}

void benchIcon(const QString &brindle, const QString &root, int rounds)
{
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        std::printf("icon export skipped: ImageMagick's convert is not installed (scripts/install-deps.sh)\n");
        return;
    }
    const QString photo = root + "/photo.jpg";
    fixtures::writeLargeJpeg(
        photo, 4000, 3000, [](int y, unsigned char *rgb) { fillPhotoRow(y, rgb, 4000); }, 90);
    const QString app = fixtures::makeTemplateBundle(root + "/Template.app");
    const QString disk = fixtures::makeDiskImage(root + "/Game.po", 143360);
    const Step exporting = exportStep(brindle, root, [=](int run) {
        return QStringList{"--export", disk,  "--template", app,
                           "--icon",   photo, "--output",   outputFolder(root, run) + "/Player.app"};
    });
    const Step converting = shellStep(root, [=](const QString &out) {
        return QString("%1 %2 -gravity center -crop 3000x3000+0+0 +repage -resize 1024x1024 %3/icon.png")
            .arg(quoted(convert), quoted(photo), quoted(out));
    });
    interleaved("export with --icon of a 4000 x 3000 JPEG / ImageMagick convert crop and resize to 1024", "<= 0.25",
                "brindle --export --icon", exporting, "convert", converting, rounds);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString brindle = QCoreApplication::applicationDirPath() + "/brindle";
    if (!QFileInfo(brindle).isExecutable()) {
        std::printf("skipped: %s is not built\n", qPrintable(brindle));
        return 0;
    }
    // The real signer and attribute tool beside the builder, as a person runs it.
    qunsetenv("BRINDLE_CODESIGN");
    qunsetenv("BRINDLE_XATTR");
    // Arguments name the parts to run (template, snapshot, icon); none runs all.
    const QStringList chosen = application.arguments().mid(1);
    const auto wanted = [&](const char *part) { return chosen.isEmpty() || chosen.contains(part); };
    const int rounds = 4;
    if (wanted("template")) {
        QTemporaryDir root;
        benchLargeTemplate(brindle, root.path(), rounds);
    }
    if (wanted("snapshot")) {
        QTemporaryDir root;
        benchSnapshot(brindle, root.path(), rounds);
    }
    if (wanted("icon")) {
        QTemporaryDir root;
        benchIcon(brindle, root.path(), rounds);
    }
    return 0;
}
