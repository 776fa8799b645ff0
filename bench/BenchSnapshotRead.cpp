// PlayerSnapshot::read of a snapshot with 64 disk images of 8 MiB and a
// machine state, against `openssl dgst -sha256` over the same files in the
// same run. Hashing is most of the work and the reader hashes entries on a
// few threads, so the ratio should stay at or below 0.5. Also prints how much
// the peak resident memory grows during read.
#include "BenchRatio.h"
#include "Median.h"

#include "snapshot/PlayerSnapshot.h"
#include "support/SnapshotFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

// A field of /proc/self/status in kB, e.g. "VmHWM" or "VmRSS".
qint64 statusKB(const char *field)
{
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(QByteArray(field) + ':'))
            return line.mid(qsizetype(strlen(field)) + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// Resets the peak to the current resident size (Linux 4.0 and later).
bool resetPeak()
{
    QFile clear("/proc/self/clear_refs");
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

} // namespace

int main()
{
    constexpr int diskCount = 64;
    constexpr qint64 diskSize = 8 << 20;
    QTemporaryDir dir;
    fixtures::SnapshotDescription d;
    d.disks.clear();
    for (int i = 0; i < diskCount; ++i)
        d.disks.append({QStringLiteral("Disk %1.hdv").arg(i + 1, 2, 10, QLatin1Char('0')), {}, false, diskSize});
    d.mounts = {{0, {7, 0}}};
    d.machineStateSize = (8 << 20) + 80;
    const QString snapshot = fixtures::writeSnapshot(dir.filePath("Big.a2snapshot"), d);

    QStringList files;
    for (const auto &disk : d.disks)
        files.append(snapshot + "/Disks/" + disk.name);
    files << snapshot + "/Machine.state" << snapshot + "/Preview.png";
    const double megabytes = double(diskCount * diskSize + d.machineStateSize) / 1e6;

    const auto openssl = [&] {
        QProcess process;
        process.setStandardOutputFile(QProcess::nullDevice());
        process.start("openssl", QStringList{"dgst", "-sha256"} + files);
        if (!process.waitForFinished(600000) || process.exitCode() != 0) {
            std::fprintf(stderr, "openssl dgst failed\n");
            std::exit(1);
        }
    };
    const auto measuredRead = [&](qint64 &peakGrowth) {
        const bool peakReset = resetPeak();
        const qint64 before = statusKB(peakReset ? "VmHWM" : "VmRSS");
        const PlayerSnapshot s = PlayerSnapshot::read(snapshot);
        peakGrowth = std::max(peakGrowth, statusKB("VmHWM") - before);
        return s;
    };
    // Both read from the page cache: warm it first. The first read also
    // counts for memory, as it is the one that finds no buffers to reuse.
    openssl();
    qint64 peakGrowth = -1;
    measuredRead(peakGrowth);

    const int runs = 7;
    std::vector<double> readTimes, opensslTimes;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        openssl();
        opensslTimes.push_back(double(timer.nsecsElapsed()) / 1e6);

        timer.restart();
        const PlayerSnapshot s = measuredRead(peakGrowth);
        readTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (s.diskFiles.size() != diskCount)
            return 1;
    }
    const double readMs = median(readTimes), opensslMs = median(opensslTimes);
    std::printf("snapshot: %d disks of %lld bytes + machine state, %.0f MB\n", diskCount, (long long)diskSize,
                megabytes);
    std::printf("PlayerSnapshot::read      median %8.1f ms  (%.0f MB/s)\n", readMs, megabytes / readMs * 1000);
    std::printf("openssl dgst -sha256      median %8.1f ms  (%.0f MB/s)\n", opensslMs, megabytes / opensslMs * 1000);
    std::printf("ratio read / openssl: %.3f (goal: at most 0.5)\n", readMs / opensslMs);
    printRatio("reading a 64-disk snapshot / openssl dgst -sha256 of its files", readMs / opensslMs, "<= 0.5");
    std::printf("peak RSS growth during read: %lld kB (goal: under 16384 kB)\n", (long long)peakGrowth);
    return 0;
}
