// What long jobs report to a progress and how they stop: copies, programs,
// exports and updates. A stopped job leaves what a failed one leaves.
#include "bundle/PlayerExporter.h"
#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "platform/Process.h"
#include "platform/WorkProgress.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace brindle;

using Step = WorkProgress::Step;
// Lets Step values pass through the QVariant-backed test columns of addColumn and QFETCH. It
// stands at global scope because the macro cannot be used inside a namespace.
Q_DECLARE_METATYPE(WorkProgress::Step)

namespace {

// Records every step with its announced size and the bytes reported for
// it; stops the job when the chosen step has reported `stopAfterBytes`.
class RecordingProgress : public WorkProgress {
public:
    struct Entry {
        Step step;
        qint64 total = 0;
        qint64 done = 0;
    };
    QList<Entry> entries;
    // Empty means the job is never stopped and the object only records.
    std::optional<Step> stopAt;
    // With 0 the stop comes from begin() itself, before a byte is reported, because 0 >= 0 already
    // holds. With 1 it comes from the first advance() that brings a byte.
    qint64 stopAfterBytes = 0;

    void begin(Step step, qint64 totalBytes) override
    {
        // Appended before the check, so the step that is stopped is on record too, and stopIfDue()
        // can rely on a last entry. Beginning the same step twice makes two entries, each counting
        // from 0.
        entries.append({step, totalBytes, 0});
        stopIfDue();
    }
    void advance(qint64 bytes) override
    {
        // QFAIL records the failure and returns from this method, so last() is not reached on an
        // empty list.
        if (entries.isEmpty())
            QFAIL("bytes reported before any step");
        // Each call brings an increment, not a running total, and it counts towards the step begun
        // last.
        entries.last().done += bytes;
        stopIfDue();
    }
    // Gives the steps in order with neighbouring repeats folded: copyingDisks, copyingDisks,
    // signing becomes copyingDisks, signing. A step that comes back after another one is listed
    // again.
    QList<Step> steps() const
    {
        QList<Step> list;
        for (const Entry &entry : entries)
            if (list.isEmpty() || list.last() != entry.step)
                list.append(entry.step);
        return list;
    }
    // Returns the first entry for the step, or null if it was never begun. The pointer leads into
    // the list, so it must not be kept across a later begin().
    const Entry *find(Step step) const
    {
        for (const Entry &entry : entries)
            if (entry.step == step)
                return &entry;
        return nullptr;
    }

private:
    // Stops the job by throwing through it from within its own report, so the exception reaches
    // the test only if the job lets it out. Needs at least one entry when stopAt is set.
    void stopIfDue() const
    {
        if (stopAt && entries.last().step == *stopAt && entries.last().done >= stopAfterBytes)
            throw workProgress::cancelled();
    }
};

QByteArray smallPng()
{
    return fixtures::encoded(fixtures::filled(32, 32, Qt::darkCyan));
}

} // namespace

class TestWorkProgress : public QObject {
    Q_OBJECT

private slots:
    // Runs before every test function and every data row, so fixed names such as out/Game.app
    // never meet leftovers of an earlier row. The directory has to be made first because path()
    // reads it.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(path("tools/sign"), path("sign.log"), 0).toUtf8());
        qputenv("BRINDLE_XATTR", fixtures::makeRecordingTool(path("tools/xattr"), path("xattr.log"), 0).toUtf8());
    }
    // Runs after a failed test as well, so the tool variables do not leak into the next one.
    // Resetting the pointer deletes the directory with all that was written there.
    void cleanup()
    {
        qunsetenv("BRINDLE_CODESIGN");
        qunsetenv("BRINDLE_XATTR");
        m_dir.reset();
    }

    void aCopyReportsEveryByteAndAStoppedOneLeavesNothing_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::addColumn<qint64>("stopAfter"); // -1: never
        QTest::newRow("file") << false << qint64(-1);
        QTest::newRow("folder") << true << qint64(-1);
        QTest::newRow("file stopped in the middle") << false << qint64(1);
        QTest::newRow("folder stopped in the middle") << true << qint64(1);
    }
    void aCopyReportsEveryByteAndAStoppedOneLeavesNothing()
    {
        QFETCH(bool, folder);
        QFETCH(qint64, stopAfter);
        // 20 << 20 is 20,971,520 bytes. If a single report could cover the whole file, the stopped
        // rows would have done equal to size and the check for a stop in the middle would fail.
        const qint64 size = 20 << 20; // more than one piece of a reported copy
        const QString source = folder ? path("tree") : path("big.bin");
        fixtures::writeDataFile(folder ? source + "/inner/big.bin" : source, size);
        // A second file makes the count carry on from one file to the next. Should it be copied
        // first, a stop after it has counted at most 1000 bytes, still far below size.
        if (folder)
            fixtures::writeDataFile(source + "/small.bin", 1000);
        RecordingProgress progress;
        // The step is begun here because the recorder rejects bytes that arrive before any step.
        progress.begin(Step::copyingDisks, 0);
        if (stopAfter >= 0) {
            progress.stopAt = Step::copyingDisks;
            progress.stopAfterBytes = stopAfter;
        }
        const QString copy = path("copy");
        const QString error = fixtures::errorOf([&] {
            if (folder)
                files::copy(source, copy, &progress);
            else
                files::copyFileContents(source, copy, &progress);
        });
        if (stopAfter < 0) {
            QCOMPARE(error, QString());
            // The folder is announced as one step, so this one entry must hold the bytes of both
            // files.
            QCOMPARE(progress.entries.last().done, files::dataSize(source));
            QCOMPARE(files::dataSize(copy), files::dataSize(source));
        } else {
            // Comparing the text tells the cancellation apart from an ordinary copy error, which
            // would also leave a non-empty string.
            QCOMPARE(error, workProgress::cancelled().description());
            QVERIFY(progress.entries.last().done < size); // stopped after the first piece
            QVERIFY(!files::exists(copy));
        }
    }

    void anExportReportsItsStepsAndBytes()
    {
        const QString disk = fixtures::writeDataFile(path("Game.po"), 819200);
        const QString templateBundle = fixtures::makeTemplateBundle(path("Template.app"));
        QDir().mkpath(path("out"));
        RecordingProgress progress;
        PlayerExporter::exportPlayer({.settings = {.disks = {disk}, .startupSlot = 5, .icon = smallPng()},
                                      .templateBundle = templateBundle,
                                      .destination = path("out/Game.app"),
                                      .progress = &progress});
        // These settings give an icon but no startup snapshot, so writingIcon is expected and
        // copyingSnapshot is not. QCOMPARE leaves the test on a mismatch, which is why the find()
        // results below are used without a null check.
        QCOMPARE(progress.steps(),
                 (QList<Step>{Step::checking, Step::copyingTemplate, Step::copyingDisks, Step::writingIcon,
                              Step::signing, Step::movingIntoPlace}));
        const RecordingProgress::Entry *templateCopy = progress.find(Step::copyingTemplate);
        QCOMPARE(templateCopy->total, files::dataSize(templateBundle));
        // The bytes must add up exactly to the announced total, neither short of it nor beyond.
        QCOMPARE(templateCopy->done, templateCopy->total);
        const RecordingProgress::Entry *diskCopy = progress.find(Step::copyingDisks);
        QCOMPARE(diskCopy->total, qint64(819200));
        QCOMPARE(diskCopy->done, qint64(819200));
        // Only a lower bound: the 819200 bytes of the disk are in the bundle, and the template's
        // own files come on top.
        QVERIFY(progress.find(Step::signing)->total >= 819200); // the whole bundle is signed
        QVERIFY(files::exists(path("out/Game.app")));
    }

    // Rows with 0 stop as the step begins; rows with 1 wait for its first bytes, so that part of a
    // copy is already written.
    void aStoppedExportLeavesNothing_data()
    {
        QTest::addColumn<Step>("step");
        QTest::addColumn<qint64>("afterBytes");
        QTest::newRow("checking") << Step::checking << qint64(0);
        QTest::newRow("copying the template") << Step::copyingTemplate << qint64(1);
        QTest::newRow("copying the snapshot") << Step::copyingSnapshot << qint64(1);
        QTest::newRow("copying the disks") << Step::copyingDisks << qint64(1);
        QTest::newRow("signing") << Step::signing << qint64(0);
        QTest::newRow("before the final move") << Step::movingIntoPlace << qint64(0);
    }
    void aStoppedExportLeavesNothing()
    {
        QFETCH(Step, step);
        QFETCH(qint64, afterBytes);
        const QString disk = fixtures::writeDataFile(path("Game.po"), 20 << 20);
        // Without a snapshot in the settings the copyingSnapshot row would have no such step to
        // stop at.
        const QString snapshot = fixtures::writeSnapshot(path("Level.a2snapshot"));
        RecordingProgress progress;
        progress.stopAt = step;
        progress.stopAfterBytes = afterBytes;
        QDir().mkpath(path("out"));
        const QString error = fixtures::errorOf([&] {
            PlayerExporter::exportPlayer({.settings = {.disks = {disk}, .startupSlot = 6, .startupSnapshot = snapshot},
                                          .templateBundle = fixtures::makeTemplateBundle(path("Template.app")),
                                          .destination = path("out/Game.app"),
                                          .progress = &progress});
        });
        // Also guards the rows themselves: if the chosen step were never reached, the export would
        // finish, the error would be empty and this would fail.
        QCOMPARE(error, workProgress::cancelled().description());
        // The folder was made empty before the export, so anything listed here was left by it.
        QCOMPARE(fixtures::entries(path("out")), QStringList());
    }

    void aStoppedUpdateKeepsTheOldPlayerWhole_data()
    {
        QTest::addColumn<Step>("step");
        QTest::newRow("checking") << Step::checking;
        QTest::newRow("copying the disks") << Step::copyingDisks;
        QTest::newRow("signing") << Step::signing;
        QTest::newRow("before the swap") << Step::movingIntoPlace;
    }
    void aStoppedUpdateKeepsTheOldPlayerWhole()
    {
        QFETCH(Step, step);
        const QString disk = fixtures::writeDataFile(path("Game.po"), 20 << 20);
        QDir().mkpath(path("out"));
        const QString app = path("out/Game.app");
        // The player to be updated is made without a progress, so nothing can stop this first
        // export.
        PlayerExporter::exportPlayer({.settings = {.disks = {disk}, .startupSlot = 6},
                                      .templateBundle = fixtures::makeTemplateBundle(path("Template.app")),
                                      .destination = app});
        // Taken after the export and before the update, as the state the stopped update has to
        // preserve.
        const auto before = fixtures::treeState(app);
        RecordingProgress progress;
        progress.stopAt = step;
        // Only the disk copy waits for a byte, to be caught halfway; the other steps stop when
        // they begin.
        progress.stopAfterBytes = step == Step::copyingDisks ? 1 : 0;
        const QString error = fixtures::errorOf([&] {
            PlayerExporter::update({.app = app,
                                    .settings = {.disks = {disk},
                                                 .diskNames = QStringList{"Game"},
                                                 .drives = QList<DriveAddress>{{6, 0}},
                                                 .mounts = QList<DiskMount>{{0, {6, 0}}},
                                                 .startupSlot = 6,
                                                 .name = "Renamed"},
                                    .progress = &progress});
        });
        QCOMPARE(error, workProgress::cancelled().description());
        QCOMPARE(fixtures::treeState(app), before);
        // The tree comparison looks only inside the player; this looks for work left in the folder
        // around it.
        QCOMPARE(fixtures::hiddenWork(path("out")), QStringList());
    }

    void aStoppedProgramIsEndedAtOnce()
    {
        // A signer that would take a minute: the stop ends it.
        const QString tool = fixtures::writeFile(path("tools/slow"), "#!/bin/sh\nexec sleep 60\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RecordingProgress progress;
        progress.begin(Step::signing, 0);
        // Set only after begin(): stopAfterBytes is 0, so begin() would otherwise throw here,
        // outside errorOf.
        progress.stopAt = Step::signing;
        QElapsedTimer timer;
        timer.start();
        const QString error = fixtures::errorOf([&] { runProcess(tool, {}, &progress); });
        QCOMPARE(error, workProgress::cancelled().description());
        // Half of the 60 seconds the tool would sleep: generous to a slow machine, yet out of
        // reach if the program were waited for.
        QVERIFY2(timer.elapsed() < 30000, "the program was waited for instead of ended");
    }

#ifdef __linux__
    void aProgramReportsTheBytesItReads()
    {
        // A shell that reads a file line by line reads it slowly enough to be watched.
        QByteArray lines;
        // 20000 lines of 99 characters and a newline make 2,000,000 bytes.
        for (int i = 0; i < 20000; ++i)
            lines += QByteArray(99, 'x') + '\n';
        const QString data = fixtures::writeFile(path("lines.txt"), lines);
        // The short sleep keeps the program alive after its last read, so the final count can
        // still be seen before it exits.
        const QString tool = fixtures::writeFile(
            path("tools/reader"), "#!/bin/sh\nwhile IFS= read -r line; do :; done < \"$1\"\nsleep 0.1\n");
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        RecordingProgress progress;
        progress.begin(Step::signing, lines.size());
        QCOMPARE(runProcess(tool, {data}, &progress), 0);
        // At least, not exactly: the shell reads more than the data, its own script for one.
        QVERIFY2(progress.entries.last().done >= lines.size(),
                 qPrintable(QString::number(progress.entries.last().done)));
    }
#endif

private:
    // Valid only between init() and cleanup(), while m_dir is set.
    QString path(const QString &relative) const
    {
        return m_dir->filePath(relative);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

QTEST_GUILESS_MAIN(TestWorkProgress)
#include "TestWorkProgress.moc"
