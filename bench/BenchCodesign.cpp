// Ad-hoc signing of a bundle with a 20 MB universal executable and 500
// resource files by brindle-codesign, against `sha256sum` of every file of
// the bundle, measured in the same run. Signing hashes every byte at least
// once, so sha256sum is the floor.
#include "BenchRatio.h"
#include "Median.h"

#include "support/Fixtures.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Keeps the low byte of each xorshift state, so the same size and seed give the same bytes every
// time: seed 1 leads to the state 270369 and the first byte 0x21.
QByteArray noise(qint64 size, quint32 seed)
{
    QByteArray out(size, Qt::Uninitialized);
    // A xorshift state of zero stays zero, which the set lowest bit rules out. It also lets an
    // even seed and the odd one after it start the same stream: 10 and 11 both begin at 11.
    quint32 state = seed | 1;
    for (qint64 i = 0; i < size; ++i) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        out[i] = char(state);
    }
    return out;
}

// A 64-bit Mach-O executable slice: header, __TEXT holding `textSize`
// bytes, a small __LINKEDIT, no signature yet.
QByteArray slice(quint32 cpuType, qint64 textSize, quint32 seed)
{
    const quint32 commandsSize = 72 * 2;
    QByteArray out(32 + commandsSize, '\0');
    // This pointer is good only until the appends below, which may move the data. Header fields
    // not written through it keep the zeros of the fill.
    char *p = out.data();
    qToLittleEndian<quint32>(0xfeedfacf, p);
    qToLittleEndian<quint32>(cpuType, p + 4);
    qToLittleEndian<quint32>(2, p + 12); // executable
    qToLittleEndian<quint32>(2, p + 16);
    qToLittleEndian<quint32>(commandsSize, p + 20);
    auto segment = [](char *c, const char *name, quint64 vmaddr, quint64 vmsize, quint64 offset, quint64 size) {
        qToLittleEndian<quint32>(0x19, c);
        qToLittleEndian<quint32>(72, c + 4);
        std::strncpy(c + 8, name, 16);
        qToLittleEndian<quint64>(vmaddr, c + 24);
        qToLittleEndian<quint64>(vmsize, c + 32);
        qToLittleEndian<quint64>(offset, c + 40);
        qToLittleEndian<quint64>(size, c + 48);
    };
    // Rounds up to a multiple of 0x4000: 10 << 20 stays 10485760, one byte more would give
    // 10502144. textSize must be positive, or there is no room for the header page.
    const quint64 text = quint64(textSize + 0x3fff) & ~quint64(0x3fff);
    segment(p + 32, "__TEXT", 0x100000000, text, 0, text);
    segment(p + 104, "__LINKEDIT", 0x100000000 + text, 0x4000, text, 4096);
    out += QByteArray(qint64(0x4000) - out.size(), '\0'); // the header page
    // One stretch of noise fills the rest of __TEXT and the 4096 bytes of __LINKEDIT, so a 10 MB
    // slice ends at 10489856 bytes.
    out += noise(qint64(text) - 0x4000 + 4096, seed);
    return out;
}

// Writes a big-endian table of slices, then the slices themselves. The two lists must run in
// parallel, and the whole file must stay below 4 GB because offsets and sizes are stored in 32
// bits.
QByteArray universal(const QList<QByteArray> &slices, const QList<quint32> &cpuTypes)
{
    QByteArray out(8 + 20 * slices.size(), '\0');
    qToBigEndian<quint32>(0xcafebabe, out.data());
    qToBigEndian<quint32>(quint32(slices.size()), out.data() + 4);
    for (int i = 0; i < slices.size(); ++i) {
        // Pads to the next 0x4000 boundary. With two 10 MB slices the table ends at 48, so the
        // first slice starts at 16384 and ends at 10506240, and the second starts at 10518528.
        out += QByteArray(((out.size() + 0x3fff) & ~0x3fff) - out.size(), '\0');
        // Taken anew for each slice, after the padding, since appending may move the data. The
        // entry must be filled before the slice is appended, while out.size() still is its offset.
        char *entry = out.data() + 8 + 20 * i;
        qToBigEndian<quint32>(cpuTypes[i], entry);
        qToBigEndian<quint32>(quint32(out.size()), entry + 8);
        qToBigEndian<quint32>(quint32(slices[i].size()), entry + 12);
        // The alignment as a power of two: 1 << 14 is the 0x4000 of the padding above, so the two
        // change together.
        qToBigEndian<quint32>(14, entry + 16);
        out += slices[i];
    }
    return out;
}

void buildBundle(const QString &app)
{
    fixtures::writeFile(app + "/Contents/Info.plist",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                        "<key>CFBundleExecutable</key><string>Player</string>"
                        "<key>CFBundleIdentifier</key><string>org.example.bench</string></dict></plist>\n");
    const QString executable = app + "/Contents/MacOS/Player";
    fixtures::writeFile(
        executable,
        universal({slice(0x01000007, 10 << 20, 1), slice(0x0100000c, 10 << 20, 2)}, {0x01000007, 0x0100000c}));
    QFile::setPermissions(executable, QFile::permissions(executable) | QFileDevice::ExeOwner);
    // 500 resources of 4 KB to 256 KB in a few folders.
    for (int f = 0; f < 500; ++f) {
        // 37 and 64 share no factor, so any 64 files in a row take each size once: file 0 has 4096
        // bytes, file 1 has 155648, file 2 has 45056.
        const qint64 size = 4096 * (1 + (f * 37) % 64);
        fixtures::writeFile(QString("%1/Contents/Resources/Set%2/res%3.bin").arg(app).arg(f / 50).arg(f),
                            noise(size, quint32(f + 10)));
    }
}

// Wall time in milliseconds, process start included. A non-zero exit or a crash ends the whole
// benchmark, so no failed run enters a median.
double timed(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    process.waitForFinished(-1);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), process.readAllStandardError().constData());
        std::exit(1);
    }
    return ms;
}

} // namespace

int main()
{
    const QString signer = QStringLiteral(BRINDLE_BINARY_DIR "/bin/brindle-codesign");
    if (!QFileInfo(signer).isExecutable()) {
        std::fprintf(stderr, "build brindle-codesign first (%s)\n", qPrintable(signer));
        return 1;
    }
    QTemporaryDir dir;
    const QString app = dir.filePath("Bench.app");
    buildBundle(app);
    const int runs = 7;
    std::vector<double> signTimes, hashTimes;
    for (int i = 0; i < runs; ++i) {
        // Each run signs the same bundle, so from the second one on it meets what the run before
        // left there.
        signTimes.push_back(timed(signer, {"--force", "--sign", "-", app}));
        // Listed after signing and outside both timings, so the files the signer added are hashed
        // too.
        QStringList files;
        QDirIterator it(app, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        hashTimes.push_back(timed("sha256sum", files));
    }
    qint64 bytes = 0;
    QDirIterator it(app, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    int count = 0;
    while (it.hasNext()) {
        bytes += QFileInfo(it.next()).size();
        ++count;
    }
    const double sign = median(signTimes);
    const double hash = median(hashTimes);
    std::printf("bundle: %d files, %.1f MB (executable %.1f MB, universal)\n", count, double(bytes) / 1e6,
                double(QFileInfo(app + "/Contents/MacOS/Player").size()) / 1e6);
    std::printf("brindle-codesign: %.1f ms (median of %d)\n", sign, runs);
    std::printf("sha256sum of every file: %.1f ms (median of %d)\n", hash, runs);
    std::printf("ratio: %.2f (goal: at most 2.0)\n", sign / hash);
    printRatio("ad-hoc signing of a 500-file bundle / sha256sum of its files", sign / hash, "<= 2.0");
    return 0;
}
