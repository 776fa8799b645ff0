// `brindle --pack` of a 200 MB player with a 32 MB disk, against
// `zip -r -y -1` (Info-ZIP, the same deflate level, links kept) of the same
// tree, measured in the same run.
#include "BenchRatio.h"
#include "Median.h"

#include "platform/Files.h"
#include "support/Fixtures.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

// Bytes that deflate about as well as program code and artwork do: a
// pseudo-random stream over a small alphabet, with runs of repeated text.
QByteArray mixedBlock(qsizetype size, quint32 seed)
{
    QByteArray block(size, '\0');
    quint32 state = seed * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        block[i] = (i / 4096) % 4 == 3 ? "player resources "[i % 17] : char((state >> 24) & 0x3F);
    }
    return block;
}

// The template with 400 files of 420 KB (168 MB) and framework links; the
// player adds a 32 MB hard disk.
QString buildPlayer(const QString &dir)
{
    const QString app = dir + "/Player.app";
    fixtures::makeTemplateBundle(app);
    for (int f = 0; f < 400; ++f) {
        const QString folder =
            QString("%1/Contents/Frameworks/Lib%2.framework/Versions/A/Resources").arg(app).arg(f / 20);
        fixtures::writeFile(QString("%1/part%2.bin").arg(folder).arg(f), mixedBlock(420 * 1024, quint32(f)));
        if (f % 20 == 0) {
            const QString versions = QString("%1/Contents/Frameworks/Lib%2.framework/Versions").arg(app).arg(f / 20);
            QFile::link("A", versions + "/Current");
            QFile::link("Versions/Current/Resources", versions + "/../Resources");
        }
    }
    QByteArray disk(32 << 20, '\0');
    const QByteArray used = mixedBlock(8 << 20, 99);
    disk.replace(0, used.size(), used);
    fixtures::writeFile(app + "/Contents/Resources/HardDisk.hdv", disk);
    fixtures::writeFile(app + "/Contents/Resources/Player.json",
                        R"({"version":1,"diskFiles":["HardDisk.hdv"],"bootSlot":7,"bram1":[)"
                            + QByteArray("0,").repeated(40) + "7," + QByteArray("0,").repeated(214) + R"(0],"bram3":[)"
                            + QByteArray("0,").repeated(40) + "7," + QByteArray("0,").repeated(214) + "0]}");
    return app;
}

double timed(const QString &program, const QStringList &arguments, const QString &workingDirectory)
{
    QProcess process;
    process.setWorkingDirectory(workingDirectory);
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    return ms;
}

} // namespace

int main()
{
    const QString zip = QStandardPaths::findExecutable("zip");
    const QString brindle = QStringLiteral(BRINDLE_BINARY_DIR "/bin/brindle");
    if (zip.isEmpty() || !QFileInfo(brindle).isExecutable()) {
        std::printf("skipped: needs zip and %s\n", qPrintable(brindle));
        return 0;
    }
    QTemporaryDir dir;
    buildPlayer(dir.path());
    qint64 treeBytes = 0;
    for (QDirIterator it(dir.filePath("Player.app"), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
         it.hasNext();) {
        it.next();
        treeBytes += it.fileInfo().isSymLink() ? 0 : it.fileInfo().size();
    }

    const int runs = 3;
    std::vector<double> packTimes, zipTimes;
    qint64 packBytes = 0, zipBytes = 0;
    for (int i = 0; i < runs; ++i) {
        const QString packed = dir.filePath(QString("packed%1.zip").arg(i));
        const QString zipped = dir.filePath(QString("zipped%1.zip").arg(i));
        packTimes.push_back(timed(brindle, {"--pack", "Player.app", packed}, dir.path()));
        zipTimes.push_back(timed(zip, {"-r", "-y", "-1", "-q", zipped, "Player.app"}, dir.path()));
        packBytes = QFileInfo(packed).size();
        zipBytes = QFileInfo(zipped).size();
        files::remove(packed);
        files::remove(zipped);
    }
    const double p = median(packTimes), z = median(zipTimes);
    std::printf("player: %.1f MB\n", treeBytes / 1048576.0);
    std::printf("brindle --pack : median %.1f ms over %d runs, archive %.1f MB\n", p, runs, packBytes / 1048576.0);
    std::printf("zip -r -y -1   : median %.1f ms over %d runs, archive %.1f MB\n", z, runs, zipBytes / 1048576.0);
    std::printf("ratio --pack / zip = %.2f (goal <= 1.3)\n", p / z);
    printRatio("--pack of a 200 MB player / zip -r -y -1", p / z, "<= 1.3");
    return 0;
}
