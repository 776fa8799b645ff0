// `brindle --pack` of a 200 MB player with a 32 MB disk, against
// `zip -r -y -1` (Info-ZIP, the same deflate level, links kept) of the same
// tree, measured in the same run.
#include "BenchPlayer.h"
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
    benchPlayer::buildPlayer(dir.path());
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
