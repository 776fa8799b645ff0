// `brindle --pack` of a 200 MB player to a disk image (.dmg), as whole
// processes, against `zip -r -y -6` (Info-ZIP at zlib's default level, as the
// image's chunks are compressed, links kept) of the same tree, interleaved in
// the same run. Each run starts with nothing at its output (untimed). Also
// prints the peak memory of each program as the kernel counts it: the image
// is streamed, so it stays bounded whatever the player's size.
//
// First, the UDIF writer alone, in this process, on a volume laid out from
// the player's files (a figure only tracked): what the container costs
// without the file system.
#include "BenchPlayer.h"
#include "BenchRatio.h"
#include "Interleaved.h"
#include "Median.h"

#include "dmg/UdifWriter.h"
#include "platform/Files.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace brindle;

namespace {

// The peak resident memory of one run of a program, in MiB, as its
// VmHWM sampled every few milliseconds until it ends (the wait status's
// figure would carry this process's own peak across the exec); negative
// when it did not run to a clean end.
double peakMebibytes(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForStarted())
        return -1;
    const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
    qint64 peakKilobytes = 0;
    while (!process.waitForFinished(2)) {
        QFile file(status);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray &line : file.readAll().split('\n')) {
            if (line.startsWith("VmHWM:"))
                peakKilobytes = std::max(peakKilobytes, line.mid(6).trimmed().split(' ').value(0).toLongLong());
        }
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return -1;
    return double(peakKilobytes) / 1024.0;
}

// A volume of the player's regular files one after the other at 4 KiB
// boundaries, as a file system lays out contiguous files.
dmg::VolumeImage volumeOfFiles(const QString &folder)
{
    dmg::VolumeImage volume;
    quint64 at = 1 << 20;
    for (QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        struct stat info { };
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
            continue;
        dmg::VolumePiece piece;
        piece.kind = dmg::VolumePiece::Kind::FileRange;
        piece.offset = at;
        piece.length = quint64(info.st_size);
        piece.path = path;
        piece.fileSize = quint64(info.st_size);
        piece.device = quint64(info.st_dev);
        piece.inode = quint64(info.st_ino);
        volume.pieces.push_back(piece);
        at += (piece.length + 4095) / 4096 * 4096;
    }
    volume.size = at + (1 << 20);
    return volume;
}

} // namespace

int main()
{
    const QString zip = QStandardPaths::findExecutable("zip");
    const QString shell = QStandardPaths::findExecutable("sh");
    const QString brindle = QStringLiteral(BRINDLE_BINARY_DIR "/bin/brindle");
    if (zip.isEmpty() || shell.isEmpty() || !QFileInfo(brindle).isExecutable()) {
        std::printf("skipped: needs zip, sh and %s\n", qPrintable(brindle));
        return 0;
    }
    QTemporaryDir dir;
    const QString player = benchPlayer::buildPlayer(dir.path());
    const QString image = dir.filePath("Player.dmg");
    const QString zipped = dir.filePath("Player.zip");
    std::printf("player: %.1f MB\n", double(files::dataSize(player)) / 1048576.0);

    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Each run starts with nothing at its output and leaves nothing (untimed).
    const auto removeOutputs = [&](int) {
        files::removeIgnoringErrors(image);
        files::removeIgnoringErrors(zipped);
    };
    const interleaved::Step pack{removeOutputs,
                                 [&](int) {
                                     return interleaved::runProcess(brindle, {"--pack", player, image}, environment);
                                 },
                                 removeOutputs};
    const interleaved::Step reference{
        removeOutputs,
        [&](int) {
            return interleaved::runProcess(zip, {"-r", "-y", "-6", "-q", zipped, player}, environment);
        },
        removeOutputs};
    // The container alone, on the player's files.
    const dmg::VolumeImage volume = volumeOfFiles(player);
    struct rusage before { };
    getrusage(RUSAGE_SELF, &before);
    std::vector<double> writerTimes;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        dmg::writeUdif(volume, image, image);
        writerTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (run == 0)
            std::printf("UDIF writer alone: image %.1f MB\n", double(QFileInfo(image).size()) / 1048576.0);
        files::remove(image);
    }
    struct rusage after { };
    getrusage(RUSAGE_SELF, &after);
    std::printf("UDIF writer alone: peak memory of this process %.1f MiB before, %.1f MiB after\n",
                double(before.ru_maxrss) / 1024.0, double(after.ru_maxrss) / 1024.0);
    std::vector<double> zipTimes;
    for (int run = 0; run < 3; ++run)
        zipTimes.push_back(interleaved::measured(reference, run).wallMs);
    std::printf("UDIF writer alone: median %.1f ms over 3 runs; zip -r -y -6 median %.1f ms\n", median(writerTimes),
                median(zipTimes));
    printRatio("UDIF writer alone on the player's files / zip -r -y -6", median(writerTimes) / median(zipTimes),
               "none");

    const interleaved::Comparison compared = interleaved::compareSteps(
        "--pack to .dmg of a 200 MB player / zip -r -y -6", "<= 1.0", "brindle --pack Player.app Player.dmg", pack,
        "zip -r -y -6 Player.zip Player.app", reference, 6);
    // The kernel's count for a child carries this process's own peak across
    // the exec, so each program's peak is sampled from its own status instead.
    removeOutputs(0);
    const double packPeak = peakMebibytes(brindle, {"--pack", player, image});
    const double zipPeak = peakMebibytes(zip, {"-r", "-y", "-6", "-q", zipped, player});
    std::printf("peak memory: brindle --pack to .dmg %.1f MiB, zip %.1f MiB\n", packPeak, zipPeak);
    printRatio("peak memory of --pack to .dmg / zip -6 (a few chunks per core)", packPeak / zipPeak, "none");

    // Their sizes, from the runs above.
    std::printf("disk image %.1f MB, zip %.1f MB\n", double(QFileInfo(image).size()) / 1048576.0,
                double(QFileInfo(zipped).size()) / 1048576.0);
    return 0;
}
