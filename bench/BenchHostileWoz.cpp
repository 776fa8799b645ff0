// Reading a hostile WOZ, whose 160 map slots all name one track that claims
// the whole file as its bits (or its flux timings), against reading a sound
// WOZ of the same size (its 35 tracks and a chunk of padding no reader
// looks at), both from files, measured in the same run.
#include "BenchRatio.h"
#include "Median.h"

#include "disk/DiskContents.h"
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/VolumeFixtures.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

// A chunk of an unknown kind: readers skip it, so the file grows and its contents stay.
QByteArray paddedTo(QByteArray woz, qsizetype size)
{
    const qsizetype length = std::max<qsizetype>(0, size - woz.size() - 8);
    QByteArray header("PADS");
    for (int b = 0; b < 4; ++b)
        header.append(char((quint32(length) >> (8 * b)) & 0xFF));
    return woz + header + QByteArray(length, '\0');
}

double medianReadMs(const QString &path, int runs)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        const DiskContents contents = diskContents::read(path);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        if (contents.container != QLatin1String("woz"))
            std::printf("%s was not read as a WOZ\n", qPrintable(path));
    }
    return median(times);
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QByteArray dos = fixtures::volumes::dos33({"HELLO", "MARBLE"}, true);
    const QByteArray sound = fixtures::gcr::woz525(dos);
    struct Case {
        const char *name;
        qsizetype bytes;
        bool asFlux;
    };
    // A WOZ 2 track's block count is 16 bits: a track stays under 32 MiB, rounding up to whole copies included.
    const Case cases[] = {{"1 MB", 1 << 20, false},
                          {"8 MB", 8 << 20, false},
                          {"32 MB", (32 << 20) - 16384, false},
                          {"1 MB of flux", 1 << 20, true}};
    for (const Case &c : cases) {
        const QByteArray hostile = fixtures::gcr::wozOneTrackEverywhere(dos, c.bytes, c.asFlux);
        const QString hostilePath = fixtures::writeFile(dir.filePath("hostile.woz"), hostile);
        const QString soundPath = fixtures::writeFile(dir.filePath("sound.woz"), paddedTo(sound, hostile.size()));
        const int runs = c.bytes > (8 << 20) ? 3 : 5;
        // Interleaved rounds would be fairer on a busy machine, but a slow reader takes a minute a round.
        const double hostileMs = medianReadMs(hostilePath, runs);
        const double soundMs = medianReadMs(soundPath, runs);
        std::printf("hostile WOZ, %s track in every slot (%lld bytes): %.2f ms (median of %d)\n", c.name,
                    (long long)hostile.size(), hostileMs, runs);
        std::printf("sound WOZ of the same size:                       %.2f ms (median of %d)\n", soundMs, runs);
        const QByteArray measure =
            QByteArray("hostile WOZ (") + c.name + " track in every slot) / sound WOZ of its size";
        printRatio(measure.constData(), hostileMs / soundMs, "<= 2");
    }
    return 0;
}
