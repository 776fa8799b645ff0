// Exports as a person runs them: `brindle --export` as its own process with
// its built-in signer and the built stand-in template, against shell tools
// doing the least the same bytes need, each pair measured interleaved in
// the same run (the median of the pairs' ratios counts):
//  - a 40 MB / 500-file template and a 32 MB disk: CPU (user + system)
//    against `cp -a` plus `openssl dgst -sha1` and `-sha256` of every copied
//    file, also (a figure only tracked) with the signer as its own program;
//    wall time against `cp -a`; and (a figure only tracked: what a
//    flush to the disk, as an update makes of its replacement, adds to a
//    copy) against `cp -a` plus `sync -d` of every copied file;
//  - a 1 GB disk, against `cp -a` of the template and the disk beside
//    `openssl dgst -sha256` of the disk;
//  - a startup snapshot of 64 disks of 8 MB and an 8 MB compressed machine
//    state whose disks are also the player's (as when a person makes a
//    player from a snapshot), against `cp -a` of the template, the disks and
//    the snapshot beside `openssl dgst -sha256` of the snapshot's entries;
//  - a 4000 x 3000 JPEG as icon, against ImageMagick's `convert` cropping
//    and resizing it to 1024 (skipped with a reason when absent).
#include "BenchRatio.h"
#include "Interleaved.h"
#include "LargeTemplate.h"

#include "support/Fixtures.h"
#include "support/LargePictures.h"
#include "support/Programs.h"
#include "support/SnapshotFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using interleaved::Measure;
using interleaved::Step;

QString quoted(const QString &path)
{
    QString inner = path;
    inner.replace('\'', "'\\''");
    return '\'' + inner + '\'';
}

QString outputFolder(const QString &root, int run)
{
    return QString("%1/out%2").arg(root).arg(run);
}

// Before each run the file system takes what the last one wrote, so that no
// run pays for the writing back of another's files.
void settleFileSystem(const QString &root)
{
    const int fd = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::syncfs(fd);
        ::close(fd);
    }
}

Step inFreshFolder(const QString &root, std::function<interleaved::Usage(const QString &out)> work)
{
    return {[root](int run) {
                settleFileSystem(root);
                QDir().mkpath(outputFolder(root, run));
            },
            [root, work](int run) { return work(outputFolder(root, run)); },
            [root](int run) { QDir(outputFolder(root, run)).removeRecursively(); }};
}

struct Programs {
    QString brindle;
    QProcessEnvironment environment;
};

Step exportStep(const Programs &p, const QString &root, const std::function<QStringList(const QString &out)> &arguments)
{
    return inFreshFolder(root, [p, arguments](const QString &out) {
        return interleaved::runProcess(p.brindle, arguments(out), p.environment);
    });
}

Step shellStep(const Programs &p, const QString &root, const std::function<QString(const QString &out)> &script)
{
    return inFreshFolder(root,
                         [p, script](const QString &out) { return interleaved::runShell(script(out), p.environment); });
}

void printPeak(const char *name, const interleaved::Comparison &comparison)
{
    double peak = 0;
    for (const interleaved::Usage &u : comparison.a)
        peak = std::max(peak, u.peakMb);
    std::printf("  %s peak memory %.0f MB\n", name, peak);
}

void benchLargeTemplate(const Programs &p, const QString &root, int pairs)
{
    const QString app = root + "/Template.app";
    buildLargeTemplate(app);
    const QString disk = writeNoiseFile(root + "/HardDisk.hdv", 32 << 20, 32);
    const Step exporting = exportStep(p, root, [=](const QString &out) {
        return QStringList{"--export", disk, "--template", app, "--output", out + "/Player.app"};
    });
    const auto copy = [=](const QString &out) {
        return QString("cp -a %1 %2/Player.app && cp -a %3 %2/Player.app/Contents/Resources/")
            .arg(quoted(app), quoted(out), quoted(disk));
    };
    const auto hashEveryFile = [](const QString &out, const char *digest) {
        return QString(" && find %1/Player.app -type f -print0 | xargs -0 openssl dgst -%2 >/dev/null")
            .arg(quoted(out), digest);
    };
    const auto copyAndHash = [=](const QString &out) {
        return copy(out) + hashEveryFile(out, "sha1") + hashEveryFile(out, "sha256");
    };
    const auto cpu = interleaved::compareSteps(
        "export of a 40 MB / 500-file built stand-in template and a 32 MB disk, CPU user+sys / cp -a + openssl "
        "sha1 and sha256 of every file",
        "<= 1.3", "brindle --export", exporting, "cp -a + openssl dgst -sha1, -sha256", shellStep(p, root, copyAndHash),
        pairs, Measure::cpu);
    printPeak("brindle --export", cpu);
    // The signer as its own program, as a build without the signer's code
    // runs it: its process counts in the export's CPU.
    Programs external = p;
    external.environment.insert("BRINDLE_CODESIGN", programs::codesign());
    interleaved::compareSteps(
        "the same with the signer as its own program (BRINDLE_CODESIGN=brindle-codesign, tracked only), CPU "
        "user+sys / cp -a + openssl sha1 and sha256 of every file",
        "none", "brindle --export, brindle-codesign",
        exportStep(external, root,
                   [=](const QString &out) {
                       return QStringList{"--export", disk, "--template", app, "--output", out + "/Player.app"};
                   }),
        "cp -a + openssl dgst -sha1, -sha256", shellStep(p, root, copyAndHash), pairs, Measure::cpu);
    interleaved::compareSteps("export of a 40 MB / 500-file built stand-in template and a 32 MB disk, wall / cp -a",
                              "<= 1.2", "brindle --export", exporting, "cp -a", shellStep(p, root, copy), pairs);
    // An update brings its replacement to the disk before the swap; the
    // least a copy that does the same takes, for comparison only.
    const auto copyAndFlush = [=](const QString &out) {
        return copy(out) + QString(" && find %1/Player.app -type f -exec sync -d {} +").arg(quoted(out));
    };
    interleaved::compareSteps("export of a 40 MB / 500-file built stand-in template and a 32 MB disk, wall / cp -a "
                              "+ sync -d of every file (tracked only)",
                              "none", "brindle --export", exporting, "cp -a + sync -d",
                              shellStep(p, root, copyAndFlush), pairs);
}

void benchHugeDisk(const Programs &p, const QString &root, int pairs)
{
    const QString app = copyBuiltTemplate(root + "/Template.app");
    const QString disk = writeNoiseFile(root + "/Huge.hdv", qint64(1) << 30, 1024);
    const Step exporting = exportStep(p, root, [=](const QString &out) {
        return QStringList{"--export", disk, "--template", app, "--output", out + "/Player.app"};
    });
    const Step floor = shellStep(p, root, [=](const QString &out) {
        return QString("cp -a %1 %2 %3/ & openssl dgst -sha256 %2 >/dev/null; wait")
            .arg(quoted(app), quoted(disk), quoted(out));
    });
    const auto wall = interleaved::compareSteps(
        "export of a 1 GB disk with the built stand-in template / cp -a of template and disk beside openssl sha256 "
        "of the disk",
        "<= 1.2", "brindle --export", exporting, "cp -a & openssl dgst -sha256", floor, pairs);
    printPeak("brindle --export", wall);
}

// The identity the built stand-in template runs snapshots of.
QByteArray builtTemplateCoreIdentity(const QString &app)
{
    QFile file(app + "/Contents/Resources/Snapshot-Core-ID.txt");
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "the built template has no Snapshot-Core-ID.txt\n");
        std::exit(1);
    }
    return file.readAll().trimmed();
}

void benchSnapshot(const Programs &p, const QString &root, int pairs)
{
    constexpr int diskCount = 64;
    constexpr qint64 diskSize = 8 << 20;
    const QString app = copyBuiltTemplate(root + "/Template.app");
    fixtures::SnapshotDescription d;
    d.coreIdentity = builtTemplateCoreIdentity(app);
    d.disks.clear();
    for (int i = 0; i < diskCount; ++i)
        d.disks.append({QStringLiteral("Disk %1.hdv").arg(i + 1, 2, 10, QLatin1Char('0')), {}, false, diskSize});
    d.mounts = {{0, {7, 0}}};
    d.machineStateSize = 8 << 20;
    d.compressMachineState = true;
    const QString snapshot = fixtures::writeSnapshot(root + "/Big.a2snapshot", d);

    // The player's disks are the snapshot's, taken out beside it as the
    // window does when a person makes a player from a snapshot.
    const QString disks = root + "/disks";
    QDir().mkpath(disks);
    QStringList entries;
    QStringList diskArguments;
    for (int i = 0; i < diskCount; ++i) {
        const QString name = d.disks[i].name;
        const QString entry = snapshot + "/Disks/" + name;
        const QString disk = disks + "/" + name;
        if (!QFile::copy(entry, disk)) {
            std::fprintf(stderr, "could not copy %s\n", qPrintable(entry));
            std::exit(1);
        }
        diskArguments << (i == 0 ? "--export" : "--disk") << disk;
        entries << quoted(entry);
    }
    entries << quoted(snapshot + "/Machine.state") << quoted(snapshot + "/Preview.png");
    const Step exporting = exportStep(p, root, [=](const QString &out) {
        return diskArguments + QStringList{"--template", app,      "--drives", "0,0,1",
                                           "--snapshot", snapshot, "--output", out + "/Player.app"};
    });
    const Step floor = shellStep(p, root, [=](const QString &out) {
        return QString("cp -a %1 %2 %3 %4/ & openssl dgst -sha256 %5 >/dev/null; wait")
            .arg(quoted(app), quoted(disks), quoted(snapshot), quoted(out), entries.join(' '));
    });
    const auto wall = interleaved::compareSteps(
        "export with --snapshot whose 64 x 8 MB disks are the player's (+ 8 MB compressed machine state) / cp -a of "
        "template, disks and snapshot beside openssl sha256 of its entries",
        "<= 1.2", "brindle --export --snapshot", exporting, "cp -a & openssl dgst -sha256", floor, pairs);
    printPeak("brindle --export --snapshot", wall);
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

void benchIcon(const Programs &p, const QString &root, int pairs)
{
    const QString convert = QStandardPaths::findExecutable("convert");
    if (convert.isEmpty()) {
        std::printf("icon export skipped: ImageMagick's convert is not installed (scripts/install-deps.sh)\n");
        return;
    }
    const QString photo = root + "/photo.jpg";
    fixtures::writeLargeJpeg(
        photo, 4000, 3000, [](int y, unsigned char *rgb) { fillPhotoRow(y, rgb, 4000); }, 90);
    const QString app = copyBuiltTemplate(root + "/Template.app");
    const QString disk = fixtures::makeDiskImage(root + "/Game.po", 143360);
    const Step exporting = exportStep(p, root, [=](const QString &out) {
        return QStringList{"--export", disk, "--template", app, "--icon", photo, "--output", out + "/Player.app"};
    });
    const Step converting = shellStep(p, root, [=](const QString &out) {
        return QString("%1 %2 -gravity center -crop 3000x3000+0+0 +repage -resize 1024x1024 %3/icon.png")
            .arg(quoted(convert), quoted(photo), quoted(out));
    });
    interleaved::compareSteps("export with --icon of a 4000 x 3000 JPEG, built stand-in template / ImageMagick "
                              "convert crop and resize to 1024",
                              "<= 0.25", "brindle --export --icon", exporting, "convert", converting, pairs);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    Programs p;
    p.brindle = QCoreApplication::applicationDirPath() + "/brindle";
    if (!QFileInfo(p.brindle).isExecutable() || !QFileInfo(programs::builtTemplate()).isDir()) {
        std::printf("skipped: %s or the built template is not built\n", qPrintable(p.brindle));
        return 0;
    }
    printBuiltTemplate();
    // The signer built into the program and the attribute tool beside it, as
    // a person runs it.
    p.environment = QProcessEnvironment::systemEnvironment();
    p.environment.remove("BRINDLE_CODESIGN");
    p.environment.remove("BRINDLE_XATTR");
    // Arguments name the parts to run (template, disk, snapshot, icon); none runs all.
    const QStringList chosen = application.arguments().mid(1);
    const auto wanted = [&](const char *part) { return chosen.isEmpty() || chosen.contains(part); };
    if (wanted("template")) {
        QTemporaryDir root;
        benchLargeTemplate(p, root.path(), 7);
    }
    if (wanted("disk")) {
        QTemporaryDir root;
        benchHugeDisk(p, root.path(), 5);
    }
    if (wanted("snapshot")) {
        QTemporaryDir root;
        benchSnapshot(p, root.path(), 5);
    }
    if (wanted("icon")) {
        QTemporaryDir root;
        benchIcon(p, root.path(), 5);
    }
    return 0;
}
