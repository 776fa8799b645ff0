// Reading JSON from outside at its size limit. `brindle --info` of a player
// whose Player.json is just below the limit, filled with about 95,000 members
// the player does not use, against `--info` of the same player with its own
// small Player.json; and PlayerSnapshot::read of a snapshot whose
// Snapshot.json is just below 1 MB the same way, against the same snapshot
// with its own metadata. Reading is linear in the document's size, so the
// large runs must stay under 1 s (--info) and 0.2 s (the snapshot) on their
// own; the ratios track how much the size itself costs.
#include "BenchRatio.h"
#include "Median.h"

#include "bundle/ManifestFile.h"
#include "snapshot/PlayerSnapshot.h"
#include "snapshot/SnapshotLayout.h"
#include "support/FaultFixtures.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/SnapshotFixture.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <vector>

using namespace brindle;

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `object` with members "m0", "m1", … added until it is just below `limit` bytes.
QByteArray filledTo(const QByteArray &object, qint64 limit)
{
    QByteArray text = object.left(object.lastIndexOf('}'));
    for (int i = 0;; ++i) {
        const QByteArray member = ",\"m" + QByteArray::number(i, 16) + "\":0";
        if (text.size() + member.size() + 1 >= limit)
            break;
        text += member;
    }
    return text + "}";
}

double medianMs(const std::function<void()> &run, int rounds)
{
    std::vector<double> times;
    for (int i = 0; i < rounds; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return median(times);
}

void info(const QString &app)
{
    const programs::Outcome outcome = programs::run(programs::brindle(), {"--info", app});
    if (outcome.exitCode != 0) {
        std::fprintf(stderr, "--info failed: %s\n", qPrintable(outcome.err));
        std::exit(1);
    }
}

} // namespace

int main()
{
    QTemporaryDir dir;
    const QString normal = faultFixtures::exportPlayer(dir.path(), QStringLiteral("Normal.app"));
    const QString large = faultFixtures::exportPlayer(dir.path(), QStringLiteral("Large.app"));
    const QString manifest = large + QStringLiteral("/Contents/Resources/Player.json");
    fixtures::writeFile(manifest, filledTo(readFile(manifest), manifestFile::sizeLimit));

    const double normalInfo = medianMs([&] { info(normal); }, 5);
    const double largeInfo = medianMs([&] { info(large); }, 5);
    std::printf("--info, Player.json of %lld bytes: %.1f ms (own Player.json: %.1f ms; goal under 1000 ms)\n",
                qint64(readFile(manifest).size()), largeInfo, normalInfo);
    printRatio("--info at the Player.json size limit / --info of a normal player", largeInfo / normalInfo, "none");
    printRatio("--info at the Player.json size limit / 1 s", largeInfo / 1000.0, "< 1");

    const QString ownSnapshot = fixtures::writeSnapshot(dir.filePath(QStringLiteral("Own.a2snapshot")));
    fixtures::SnapshotDescription filled;
    filled.damage = [](const QString &snapshotDir) {
        const QString path = snapshotDir + QStringLiteral("/Snapshot.json");
        fixtures::writeFile(path, filledTo(readFile(path), snapshotLayout::metadataSizeLimit));
    };
    const QString largeSnapshot = fixtures::writeSnapshot(dir.filePath(QStringLiteral("Large.a2snapshot")), filled);
    const auto read = [](const QString &snapshot) {
        try {
            PlayerSnapshot::read(snapshot);
        } catch (const Error &error) {
            std::fprintf(stderr, "reading the snapshot failed: %s\n", qPrintable(error.description()));
            std::exit(1);
        }
    };
    const double ownRead = medianMs([&] { read(ownSnapshot); }, 9);
    const double largeRead = medianMs([&] { read(largeSnapshot); }, 9);
    std::printf("PlayerSnapshot::read, Snapshot.json of %lld bytes: %.1f ms (own metadata: %.1f ms; goal under "
                "200 ms)\n",
                qint64(readFile(largeSnapshot + QStringLiteral("/Snapshot.json")).size()), largeRead, ownRead);
    printRatio("snapshot read at the Snapshot.json size limit / read of a normal snapshot", largeRead / ownRead,
               "none");
    printRatio("snapshot read at the Snapshot.json size limit / 0.2 s", largeRead / 200.0, "< 1");
    return 0;
}
