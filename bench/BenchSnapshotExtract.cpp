// PlayerSnapshot::extract of a compressed machine state that expands to
// 64 MiB, against decoding into a buffer and hashing it alone, in the same
// run. The difference is reading the stored file and the atomic write.
//
// The stream is made of the reference encoder's blocks of an 8 MiB machine
// state (shared test data) repeated, topped up with one stored block, so
// that it expands to exactly 64 MiB; without the data, stored blocks only.
#include "BenchRatio.h"
#include "Median.h"

#include "lzfse/Lzfse.h"
#include "platform/Files.h"
#include "platform/Sha256.h"
#include "snapshot/PlayerSnapshot.h"
#include "support/SnapshotFixture.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace brindle;

namespace {

QByteArray littleEndian32(quint32 v)
{
    const char bytes[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(bytes, 4);
}

QByteArray expandedSizeStream(qint64 expanded, QString &kind)
{
    const QString reference = QStringLiteral(BRINDLE_BENCH_SHARED_TESTDATA "/lzfse/a2state_8m.lzfse");
    constexpr qint64 referenceSize = 8388688;
    QByteArray blocks;
    qint64 covered = 0;
    if (QFileInfo::exists(reference)) {
        const QByteArray stream = files::readAll(reference);
        const QByteArray body = stream.chopped(4); // without its end marker
        while (covered + referenceSize <= expanded) {
            blocks += body;
            covered += referenceSize;
        }
        kind = QStringLiteral("reference-encoder blocks x %1 + one stored block").arg(covered / referenceSize);
    } else {
        kind = QStringLiteral("stored blocks only (no shared test data)");
        expanded = PlayerSnapshot::maximumExpandedSize - (1 << 20); // stored blocks must fit the 64 MiB limit
    }
    const QByteArray rest = fixtures::patternBytes(expanded - covered, 77);
    for (qsizetype at = 0; at < rest.size(); at += 1 << 20) {
        const QByteArray piece = rest.mid(at, 1 << 20);
        blocks += "bvx-" + littleEndian32(quint32(piece.size())) + piece;
    }
    return blocks + "bvx$";
}

} // namespace

int main()
{
    QString kind;
    const QByteArray stream = expandedSizeStream(PlayerSnapshot::maximumExpandedSize, kind);
    // The expanded size and hash come from one decode, as a snapshot writer would record them.
    QByteArray probe(PlayerSnapshot::maximumExpandedSize, Qt::Uninitialized);
    const size_t expanded = lzfse::decode(reinterpret_cast<const uint8_t *>(stream.constData()), size_t(stream.size()),
                                          reinterpret_cast<uint8_t *>(probe.data()), size_t(probe.size()));
    probe.truncate(qsizetype(expanded));
    const QString hash = Sha256::hex(probe);
    probe = QByteArray();

    QTemporaryDir dir;
    fixtures::SnapshotDescription d;
    d.storedStreams["Machine.state"] = fixtures::StoredStream{stream, qint64(expanded), hash};
    const QString snapshot = fixtures::writeSnapshot(dir.filePath("S.a2snapshot"), d);
    const PlayerSnapshot s = PlayerSnapshot::read(snapshot);

    const int runs = 7;
    std::vector<double> extractTimes, decodeTimes;
    for (int i = 0; i < runs; ++i) {
        const QString out = dir.filePath(QStringLiteral("Machine%1.state").arg(i));
        QElapsedTimer timer;
        timer.start();
        s.extract("Machine.state", snapshot, out);
        extractTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
        files::remove(out);

        timer.restart();
        QByteArray buffer(qsizetype(expanded), Qt::Uninitialized);
        const size_t n = lzfse::decode(reinterpret_cast<const uint8_t *>(stream.constData()), size_t(stream.size()),
                                       reinterpret_cast<uint8_t *>(buffer.data()), size_t(buffer.size()));
        if (n != expanded || Sha256::hex(buffer) != hash)
            return 1;
        decodeTimes.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    const double extractMs = median(extractTimes), decodeMs = median(decodeTimes);
    std::printf("machine state: %zu bytes expanded from %lld stored (%s)\n", expanded, (long long)stream.size(),
                qPrintable(kind));
    std::printf("PlayerSnapshot::extract   median %8.1f ms\n", extractMs);
    std::printf("decode + SHA-256 alone    median %8.1f ms\n", decodeMs);
    std::printf("ratio extract / (decode + hash): %.3f\n", extractMs / decodeMs);
    printRatio("extracting a 64 MiB machine state / decoding and hashing it", extractMs / decodeMs, "none");
    return 0;
}
