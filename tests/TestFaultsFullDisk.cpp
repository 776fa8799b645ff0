// The real program writing onto a full disk: a small tmpfs, at sizes below
// and around what each job needs. Every failure is one clear error with
// nothing at the destination, an earlier file unchanged and no work left;
// with enough room the job succeeds. Needs root (to mount).
#include "support/FaultFixtures.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/SmallDisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

namespace {

// 2 << 20 is 2097152 bytes. The tests also use it as a lower bound: a measured need that is not
// larger shows that the measuring run went wrong.
constexpr qint64 payloadBytes = 2 << 20;

// The bytes a tree takes on its file system.
qint64 usedBytes(const QString &folder)
{
    // Counts the blocks in use on the whole file system, not under the folder alone, so the figure
    // is right only for a folder that is a mount of its own. The blocks are in units of f_frsize:
    // 10 used blocks of 4096 bytes give 40960. A failed call gives -1.
    struct statvfs info { };
    if (::statvfs(QFile::encodeName(folder).constData(), &info) != 0)
        return -1;
    return qint64(info.f_blocks - info.f_bfree) * qint64(info.f_frsize);
}

// One clear error: the program's own line last; only a signer's own line may come before it.
QString errorShapeProblem(const programs::Outcome &o)
{
    // Splitting an empty text gives one empty line, not none, which is why the single-line case
    // below also asks that the line has content. An empty result from this function means that the
    // shape is right.
    const QStringList lines = o.err.trimmed().split('\n');
    // Checked first, so that a crash is reported with its signal and not as an odd error text.
    if (o.exitCode != 1)
        return QString("exit %1, signal %2").arg(o.exitCode).arg(o.signal);
    if (lines.size() == 1 && !lines[0].isEmpty())
        return {};
    if (lines.size() == 2 && lines[0].startsWith("brindle-codesign: ")
        && lines[1] == "Could not sign the exported player.")
        return {};
    return "not one clear error: " + o.err;
}

// The largest share matters most. The export test adds 65536 bytes to it, and since the need is
// above 2097152 bytes, the missing 5 per cent are at least 104857 bytes: the disk stays smaller
// than the need.
const QList<int> sharesOfNeed{10, 35, 60, 80, 95}; // per cent of what the job needs

} // namespace

// The inputs lie in an ordinary temporary folder, and the small disks are mounted on subfolders of
// it. A test therefore fills the small disk with its output alone. The mount folders carry the
// share in their names, so one pass of a loop does not meet another's folder.
class TestFaultsFullDisk : public QObject {
    Q_OBJECT

    QTemporaryDir m_inputs;
    // Filled once by initTestCase; the tests read from it and do not change it.
    faultFixtures::ExportInputs m_export;
    QString m_earlierContent = QStringLiteral("an earlier file");

    void requireMount()
    {
        SmallDisk probe(m_inputs.filePath("probe"), 1 << 20);
        if (!probe.mounted())
            QSKIP(qPrintable("cannot mount a small tmpfs (needs root): " + probe.error()));
    }

    // What one job takes on an empty disk, measured on a roomy one.
    qint64 needOf(const std::function<programs::Outcome(const QString &mount)> &job)
    {
        const QString mount = m_inputs.filePath("measure");
        SmallDisk roomy(mount, 512 << 20);
        // A fresh file system may already count some blocks as used, so the need is a difference.
        // It is what remains when the job has ended, not the peak while it ran.
        const qint64 before = usedBytes(mount);
        const programs::Outcome o = job(mount);
        // Only a warning, because the callers check the returned figure themselves.
        if (o.exitCode != 0)
            qWarning("the job fails even with room: %s", qPrintable(o.err));
        const qint64 need = usedBytes(mount) - before;
        return need;
    }

private slots:
    void initTestCase()
    {
        REQUIRE_BRINDLE();
        m_export = faultFixtures::makeExportInputs(m_inputs.path(), payloadBytes);
    }

    void exportOntoAFullDisk()
    {
        requireMount();
        const auto exportInto = [&](const QString &mount) {
            return programs::run(programs::brindle(), m_export.exportArguments(mount + "/Game.app"));
        };
        const qint64 need = needOf(exportInto);
        // A measuring run that failed would leave less than the payload, and the disk sizes
        // computed from it below would mean nothing.
        QVERIFY(need > payloadBytes);
        for (const int share : sharesOfNeed) {
            const QString mount = m_inputs.filePath(QString("export%1").arg(share));
            // With a need of 3000000 bytes and a share of 10, the disk gets 300000 + 65536 =
            // 365536 bytes.
            SmallDisk disk(mount, need * share / 100 + 64 * 1024);
            QVERIFY(disk.mounted());
            fixtures::writeFile(mount + "/Earlier.txt", m_earlierContent.toUtf8());
            const programs::Outcome o = exportInto(mount);
            QVERIFY2(errorShapeProblem(o).isEmpty(),
                     qPrintable(QString("%1%: %2").arg(share).arg(errorShapeProblem(o))));
            // A half-written player or a hidden work folder would show up here as a second entry.
            QCOMPARE(fixtures::entries(mount), QStringList{"Earlier.txt"});
            QFile earlier(mount + "/Earlier.txt");
            QVERIFY(earlier.open(QIODevice::ReadOnly));
            QCOMPARE(QString::fromUtf8(earlier.readAll()), m_earlierContent);
        }
        // With room to spare it works.
        const QString mount = m_inputs.filePath("exportRoom");
        // The counterpart to the loop: the same job with twice the need and a mebibyte more must
        // succeed, which shows that the failures above came from the lack of room.
        SmallDisk disk(mount, need * 2 + (1 << 20));
        const programs::Outcome o = exportInto(mount);
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        QCOMPARE(faultFixtures::playerProblem(mount + "/Game.app", payloadBytes), QString());
        QCOMPARE(faultFixtures::hiddenEntries(mount), QStringList());
    }

    void updateOntoAFullDisk()
    {
        requireMount();
        // The update needs room for the new player beside the old one.
        qint64 playerBytes = 0;
        // The job exports and then updates, so what is left at the end, and thus measured, is the
        // updated player. The size of the first player is noted between the two runs, because the
        // update replaces it.
        const qint64 need = needOf([&](const QString &mount) {
            const programs::Outcome made =
                programs::run(programs::brindle(), m_export.exportArguments(mount + "/Game.app"));
            // An early return leaves playerBytes at 0, which the check after the measurement
            // catches.
            if (made.exitCode != 0)
                return made;
            playerBytes = usedBytes(mount);
            return programs::run(programs::brindle(), {"--update", mount + "/Game.app"});
        });
        QVERIFY(playerBytes > 0);
        const qint64 extra = need; // the new player, beside the old one until the swap
        for (const int share : sharesOfNeed) {
            const QString mount = m_inputs.filePath(QString("update%1").arg(share));
            // The old player has to fit in full, or the export that prepares the pass would fail
            // already. The share applies only to the room the update finds beside it.
            SmallDisk disk(mount, playerBytes + extra * share / 100 + 64 * 1024);
            QVERIFY(disk.mounted());
            const programs::Outcome made =
                programs::run(programs::brindle(), m_export.exportArguments(mount + "/Game.app"));
            QVERIFY2(made.exitCode == 0, qPrintable(QString("%1%: %2").arg(share).arg(made.err)));
            // Taken after the export and before the update, so a failed update can be held against
            // the complete old player, not just against its name.
            const auto before = fixtures::treeState(mount);
            const programs::Outcome o = programs::run(programs::brindle(), {"--update", mount + "/Game.app"});
            if (o.exitCode == 0) {
                // It fitted after all (the new player can be smaller): it must be whole.
                QCOMPARE(faultFixtures::playerProblem(mount + "/Game.app", -1), QString());
            } else {
                QVERIFY2(errorShapeProblem(o).isEmpty(),
                         qPrintable(QString("%1%: %2").arg(share).arg(errorShapeProblem(o))));
                QCOMPARE(fixtures::treeState(mount), before);
            }
            QCOMPARE(faultFixtures::hiddenEntries(mount), QStringList());
        }
    }

    void packOntoAFullDisk_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::newRow("zip") << "Game.zip";
        QTest::newRow("disk image") << "Game.dmg";
    }

    void packOntoAFullDisk()
    {
        QFETCH(QString, archive);
        requireMount();
        const QString player = m_inputs.filePath("Packed.app");
        // Both rows pack the same player, made by whichever runs first. It lies outside the small
        // disk, so the measured need is that of the archive alone.
        if (!QFileInfo::exists(player)) {
            const programs::Outcome made = programs::run(programs::brindle(), m_export.exportArguments(player));
            QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        }
        const auto packInto = [&](const QString &mount) {
            return programs::run(programs::brindle(), {"--pack", player, mount + "/" + archive});
        };
        const qint64 need = needOf(packInto);
        QVERIFY(need > 0);
        for (const int share : sharesOfNeed) {
            const QString mount = m_inputs.filePath(QString("pack%1%2").arg(archive).arg(share));
            // The fixed part is smaller than in the other tests. For the disk to stay below the
            // need at 95 per cent, these 16384 bytes must be less than a twentieth of it, so the
            // need has to exceed 327680 bytes.
            SmallDisk disk(mount, need * share / 100 + 16 * 1024);
            QVERIFY(disk.mounted());
            fixtures::writeFile(mount + "/Earlier.txt", m_earlierContent.toUtf8());
            const programs::Outcome o = packInto(mount);
            QVERIFY2(errorShapeProblem(o).isEmpty(),
                     qPrintable(QString("%1%: %2").arg(share).arg(errorShapeProblem(o))));
            QCOMPARE(fixtures::entries(mount), QStringList{"Earlier.txt"});
        }
    }

    // A batch's failures carry their reason in the line it prints and in its
    // report: the standard error is no place a batch's reader looks.
    void zipBatchOntoAFullDisk()
    {
        requireMount();
        const QString collection = m_inputs.filePath("collection");
        QDir().mkpath(collection);
        // The parts in brackets do not reach the output's name: the archive expected below is
        // Game.zip.
        QVERIFY(QFile::copy(m_export.disk, collection + "/Game (1986)(Maker).po"));
        // The report is written outside the small disk, so a full disk cannot keep the batch from
        // recording why it failed. The passes of the loop share this path.
        const QString report = m_inputs.filePath("batch-report.json");
        const auto batchInto = [&](const QString &mount) {
            return programs::run(programs::brindle(),
                                 {"--batch", collection, "--template", m_export.templateBundle, "--output-dir",
                                  mount + "/out", "--zip", "--report", report});
        };
        const qint64 need = needOf(batchInto);
        QVERIFY(need > payloadBytes);
        int failures = 0;
        int signingFailures = 0;
        // The player and its archive are both on the disk for a moment, so
        // the peak lies above what is left at the end: shares past it too,
        // finely, so that the disk fills while copying, signing and archiving.
        for (int share = 10; share <= 200; share += share < 90 ? 10 : 1) {
            const QString mount = m_inputs.filePath(QString("batch%1").arg(share));
            // Nothing is added to the share here, unlike in the other tests, so at 100 the disk
            // has exactly the size of what the job leaves behind.
            SmallDisk disk(mount, need * share / 100);
            QVERIFY(disk.mounted());
            const programs::Outcome o = batchInto(mount);
            QFile file(report);
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray text = file.readAll();
            const nlohmann::json written = nlohmann::json::parse(text.begin(), text.end());
            // The collection holds one disk, so the report has one title. This is a reference into
            // the parsed document, which has to live as long as it is used.
            const nlohmann::json &title = written["titles"][0];
            // Success is allowed at any share, but the report must then agree with the exit code.
            if (o.exitCode == 0) {
                QVERIFY(title["outcome"] == "made");
                continue;
            }
            ++failures;
            QCOMPARE(o.exitCode, 1);
            QVERIFY2(title["outcome"] == "failed", text.constData());
            const QString message = QString::fromStdString(title["message"].get<std::string>());
            QVERIFY2(message.contains("No space left on device"),
                     qPrintable(QString("%1%: %2").arg(share).arg(message)));
            // The printed line must carry the very text found in the report, after the path of the
            // archive that was not made.
            QVERIFY2(o.out.contains("failed " + mount + "/out/Game.zip: " + message), qPrintable(o.out));
            if (message.startsWith("Could not sign the exported player: "))
                ++signingFailures;
            QVERIFY2(o.err.isEmpty(), qPrintable(o.err));
            QCOMPARE(fixtures::entries(mount + "/out"), QStringList());
        }
        QVERIFY(failures > 0);
        // Guards the sweep itself: if no disk happened to fill up during signing, that path would
        // go untested without anyone noticing.
        QVERIFY(signingFailures > 0);
    }

    void blankDiskOntoAFullDisk_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("room");
        QTest::newRow("DOS 3.3 floppy, 64 KB free") << "floppy525"
                                                    << "dos33DataDisk" << qint64(64 * 1024);
        QTest::newRow("32 MB ProDOS hard disk, no room") << "smartportHardDisk32Mb"
                                                         << "proDOS" << qint64(0);
    }
    void blankDiskOntoAFullDisk()
    {
        QFETCH(QString, kind);
        QFETCH(QString, format);
        QFETCH(qint64, room);
        requireMount();
        const QString mount = m_inputs.filePath("blank" + kind);
        // With 65536 bytes of room the first row gets 69632 in all, less than the 143360 of a DOS
        // 3.3 disk, so writing can begin but not finish. The second row leaves no room beyond the
        // earlier file.
        SmallDisk disk(mount, room + 4096); // one page for the earlier file
        QVERIFY(disk.mounted());
        // Here the earlier file is itself the destination, not a neighbour as in the tests above.
        // A program that emptied it before finding the disk full would lose its content, which the
        // last check would show.
        const QString earlier = fixtures::writeFile(mount + "/Disk.po", m_earlierContent.toUtf8());
        const programs::Outcome o = programs::run(programs::brindle(), {"--blank-disk", kind, format, earlier});
        QVERIFY2(errorShapeProblem(o).isEmpty(), qPrintable(errorShapeProblem(o)));
        QVERIFY2(o.err.contains(earlier), qPrintable(o.err));
        QCOMPARE(fixtures::entries(mount), QStringList{"Disk.po"});
        QFile file(earlier);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(file.readAll()), m_earlierContent);
    }
};

QTEST_GUILESS_MAIN(TestFaultsFullDisk)
#include "TestFaultsFullDisk.moc"
