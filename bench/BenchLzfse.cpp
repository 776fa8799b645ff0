// LZFSE decoding of the large reference streams, in memory, against a plain
// memcpy of the same output size in the same run. random_1m is literal-only
// blocks (random data): it measures the literal decoder alone.
#include "BenchRatio.h"
#include "Median.h"

#include "lzfse/Lzfse.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRuns = 31;

struct Vector {
    const char *name;
    size_t rawSize;
    const char *sha256;
};

// Sizes and digests as listed in the reference data's vectors.tsv.
constexpr Vector kVectors[] = {
    {"mixed_17m", 17838137, "befab26f244b03d53f451b6cde9304929ce8558db18b4ebdd375b3ad33536a92"},
    {"a2state_8m", 8388688, "7b47c011b298a8bb6029a47eb6dda2b9f4482d5e4ff5212c2a58e041ca70f85d"},
    {"random_1m", 1048576, "ae73c18cce1c493e2e239e3d96176f6d5f9190a343c0367d5d4541148bbe000b"},
};

double megabytesPerSecond(size_t bytes, double seconds)
{
    return double(bytes) / 1e6 / seconds;
}

} // namespace

int main()
{
    const QString dir = QStringLiteral(BRINDLE_BENCH_SHARED_TESTDATA "/lzfse/");
    int failures = 0;
    for (const Vector &v : kVectors) {
        QFile file(dir + v.name + ".lzfse");
        if (!file.open(QIODevice::ReadOnly)) {
            std::printf("%s: skipped, %s is not there\n", v.name, qPrintable(file.fileName()));
            continue;
        }
        const QByteArray compressed = file.readAll();
        const auto *source = reinterpret_cast<const uint8_t *>(compressed.constData());
        std::vector<uint8_t> output(v.rawSize), copy(v.rawSize);

        // Touch every page first so neither side pays for faulting them in.
        std::memset(output.data(), 1, output.size());
        std::memset(copy.data(), 1, copy.size());
        size_t produced = brindle::lzfse::decode(source, size_t(compressed.size()), output.data(), output.size());
        const QByteArray digest =
            QCryptographicHash::hash(QByteArrayView(output.data(), qsizetype(produced)), QCryptographicHash::Sha256)
                .toHex();
        if (produced != v.rawSize || digest != v.sha256) {
            std::printf("%s: WRONG OUTPUT (%zu bytes, sha256 %s)\n", v.name, produced, digest.constData());
            ++failures;
            continue;
        }

        std::vector<double> decodeSeconds, copySeconds;
        QElapsedTimer timer;
        for (int run = 0; run < kRuns; ++run) {
            timer.start();
            produced = brindle::lzfse::decode(source, size_t(compressed.size()), output.data(), output.size());
            decodeSeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
            timer.start();
            std::memcpy(copy.data(), output.data(), produced);
            copySeconds.push_back(double(timer.nsecsElapsed()) / 1e9);
        }
        const double decodeRate = megabytesPerSecond(v.rawSize, median(decodeSeconds));
        const double copyRate = megabytesPerSecond(v.rawSize, median(copySeconds));
        std::printf(
            "%-10s %9zu -> %9zu bytes  decode %7.1f MB/s  memcpy %7.1f MB/s  decode/memcpy %.3f  (median of %d)\n",
            v.name, size_t(compressed.size()), v.rawSize, decodeRate, copyRate, decodeRate / copyRate, kRuns);
        const std::string measure = std::string("LZFSE decoding speed of ") + v.name + " / memcpy speed";
        printRatio(measure.c_str(), decodeRate / copyRate, "none");
    }
    return failures == 0 ? 0 : 1;
}
