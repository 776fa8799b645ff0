// A blank 32 MB ProDOS hard disk, against writing 32 MB of zeros the same
// way (a temporary file beside the destination, flushed, renamed into
// place), measured in the same run. Also prints how much the peak memory
// of the process grew while making the disks.
#include "BenchRatio.h"
#include "Median.h"

#include "disk/BlankDiskImage.h"
#include "platform/Files.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

using namespace brindle;

namespace {

long peakKilobytes()
{
    struct rusage usage { };
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const int runs = 9;
    const BlankDiskImage kind = BlankDiskImage::smartportHardDisk32Mb;
    const qint64 size = blankDiskImage::imageBytes(kind);

    // The blank disks first, so the zeros' buffer is not in the peak yet.
    const long peakBefore = peakKilobytes();
    std::vector<double> blankTimes, zeroTimes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        blankDiskImage::write(kind, dir.filePath(QString("Blank%1.hdv").arg(i)), BlankDiskFormat::proDOS);
        blankTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const long peakGrowth = peakKilobytes() - peakBefore;
    struct stat info { };
    stat(QFile::encodeName(dir.filePath("Blank0.hdv")).constData(), &info);

    const QByteArray zeros(size, '\0');
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        files::writeAtomically(dir.filePath(QString("Zeros%1.hdv").arg(i)), zeros);
        zeroTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }

    const double blank = median(blankTimes);
    const double reference = median(zeroTimes);
    std::printf("blank 32 MB ProDOS disk: %.2f ms (median of %d), %lld bytes on disk of %lld\n", blank, runs,
                (long long)info.st_blocks * 512, (long long)size);
    std::printf("32 MB of zeros written:  %.2f ms (median of %d)\n", reference, runs);
    std::printf("peak memory growth while making blank disks: %ld KB\n", peakGrowth);
    std::printf("ratio blank / zeros: %.3f (goal: at most 0.3)\n", blank / reference);
    printRatio("blank 32 MB ProDOS disk / writing 32 MB of zeros", blank / reference, "<= 0.3");
    return 0;
}
