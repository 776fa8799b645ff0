// ICNS encoding of a 1024 x 1024 photo-like icon, against Debian's png2icns
// writing its own icon set (the same 1024 PNG plus a 512 one), in the same run.
#include "BenchRatio.h"
#include "Median.h"

#include "pictures/IconEncoder.h"
#include "platform/Files.h"
#include "support/Pictures.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

// Smooth colour gradients and soft shapes, with sensor-like noise on top and
// a transparent corner, so PNG compression works as hard as on a real photo.
QImage photoLike(int pixels)
{
    // This format keeps the bytes in the order R, G, B, A on every platform, which the 4 * x + k
    // indexing below relies on; alpha is not premultiplied.
    QImage image(pixels, pixels, QImage::Format_RGBA8888);
    // The fixed seed gives the same picture in every run of the program, so times and sizes stay
    // comparable between runs.
    QRandomGenerator noise(1234);
    for (int y = 0; y < pixels; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < pixels; ++x) {
            const double u = double(x) / pixels, v = double(y) / pixels;
            // The product of sine and cosine lies within -1 to 1, so wave stays within 0 to 1.
            const double wave = 0.5 + 0.5 * std::sin(9.0 * u + 4.0 * v * v) * std::cos(7.0 * v - 3.0 * u);
            // bounded(25) yields 0 to 24, so n is -12 to 12. One draw serves all three colours of
            // a pixel, so the noise shifts its brightness.
            const int n = int(noise.bounded(25)) - 12;
            row[4 * x + 0] = uchar(std::clamp(int(255 * (0.2 + 0.6 * u * wave)) + n, 0, 255));
            row[4 * x + 1] = uchar(std::clamp(int(255 * (0.3 + 0.5 * v)) + n, 0, 255));
            row[4 * x + 2] = uchar(std::clamp(int(255 * (0.8 - 0.5 * wave * v)) + n, 0, 255));
            const double corner = std::hypot(u - 1.0, v - 1.0);
            // Distance from the bottom right corner, as a fraction of the width, sets alpha: 0
            // below 0.15 (about 154 of 1024 pixels), opaque from 0.2 on, and a linear ramp
            // between. At 0.175 it is 255 * 0.025 / 0.05, cut to 127.
            row[4 * x + 3] = uchar(corner < 0.15 ? 0 : corner < 0.2 ? int(255 * (corner - 0.15) / 0.05) : 255);
        }
    }
    return image;
}

} // namespace

int main()
{
    const QString png2icns = QStringLiteral("/usr/bin/png2icns");
    if (!QFileInfo(png2icns).isExecutable()) {
        std::printf("skipped: %s is not installed (Debian package icnsutils)\n", qPrintable(png2icns));
        return 0;
    }
    QTemporaryDir dir;
    const QImage photo = photoLike(1024);
    // Encoded once, ahead of the timers, so neither side pays for making its input.
    const QByteArray png1024 = fixtures::encoded(photo);
    const QString in1024 = dir.filePath("icon1024.png");
    const QString in512 = dir.filePath("icon512.png");
    files::writeAtomically(in1024, png1024);
    files::writeAtomically(in512,
                           fixtures::encoded(photo.scaled(512, 512, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));

    const int runs = 9;
    std::vector<double> ours, reference;
    qint64 ourSize = 0, referenceSize = 0;
    for (int i = 0; i < runs; ++i) {
        const QString mine = dir.filePath(QString("ours%1.icns").arg(i));
        QElapsedTimer timer;
        timer.start();
        IconEncoder::writeICNS(png1024, mine);
        ours.push_back(timer.nsecsElapsed() / 1e6);
        ourSize = QFileInfo(mine).size();

        const QString theirs = dir.filePath(QString("theirs%1.icns").arg(i));
        QProcess process;
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // From here the time covers starting the process, its reading of both PNG files and its
        // exit, while writeICNS above ran in this process on bytes already in memory.
        timer.restart();
        process.start(png2icns, {theirs, in1024, in512});
        process.waitForFinished(-1);
        reference.push_back(timer.nsecsElapsed() / 1e6);
        referenceSize = QFileInfo(theirs).size();
        // QFileInfo gives size 0 for a file that does not exist, so the last test also catches a
        // run that left no output. One failed run ends the benchmark with status 1, before any
        // ratio is printed.
        if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0 || referenceSize == 0) {
            std::printf("png2icns failed (status %d)\n", process.exitCode());
            return 1;
        }
    }
    const double o = median(ours), r = median(reference);
    std::printf("input: 1024 x 1024 PNG of %lld bytes\n", qlonglong(png1024.size()));
    std::printf("writeICNS (7 PNG sizes)        : median %7.1f ms over %d runs, %lld bytes\n", o, runs,
                qlonglong(ourSize));
    std::printf("png2icns (1024 + 512 elements) : median %7.1f ms over %d runs, %lld bytes\n", r, runs,
                qlonglong(referenceSize));
    std::printf("ratio writeICNS / png2icns = %.2f (goal <= 0.5)\n", o / r);
    printRatio("ICNS encoding of a 1024 px icon / png2icns", o / r, "<= 0.5");
    return 0;
}
