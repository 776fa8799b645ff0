// The real program stopped from outside: killed, interrupted or terminated
// at many points of an export and of an update, and run many times at once.
// The destination is always absent or a whole player, an updated player the
// old one or the new one; a termination signal leaves nothing behind, and
// what a killed run leaves the next run in that folder removes.
#include "bundle/PlayerExporter.h"
#include "bundle/PlayerReader.h"
#include "platform/Files.h"
#include "support/FaultFixtures.h"
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <csignal>
#include <limits>
#include <vector>

namespace {

// 24 MiB, or 25165824 bytes. The same figure goes to makeExportInputs and to the playerProblem
// checks, so what is built and what is expected change together.
constexpr qint64 payloadBytes = 24 << 20;
// How many delays the SIGKILL loops of the export and the update try. delaysAcross divides by one
// less than this, so it must stay at 2 or more.
constexpr int killPoints = 12;
// Compared with the whole trimmed error output of an export that loses the race for a destination,
// so a change of wording in the program has to be made here too.
const QString appExists = QStringLiteral("That app already exists. Choose a new name or location.");

// Delays that span a run of `runMs`, from at once to a little past its end.
std::vector<int> delaysAcross(qint64 runMs, int points)
{
    std::vector<int> delays;
    // Multiplying before dividing keeps the integer steps even. For 1000 ms and 12 points the
    // delays are 0, 100, 200 and so on to 1100, the last one 10% past the measured end.
    for (int i = 0; i < points; ++i)
        delays.push_back(int(runMs * 11 / 10 * i / (points - 1)));
    return delays;
}

// Reads the state letter the kernel gives for the process. It works for a process that is not our
// child, which could not be waited for here.
bool processGone(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    // No such entry means that the process has ended and been reaped.
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    // The command name stands in parentheses and may itself hold spaces or a closing one, so the
    // last one is sought. In "123 (sh) S 1" it is at 7 and the state letter at 9.
    const qsizetype close = text.lastIndexOf(')');
    // Without a parenthesis nothing useful was read, as when the process goes between the open and
    // the read, and that counts as gone.
    return close < 0 || text.mid(close + 2, 1) == "Z"; // a zombie runs no more
}

} // namespace

// Most tests share one pattern: time an undisturbed run, spread delays over that time, then for
// each delay start the program, sleep, send the signal, wait, and check the folder. Each test
// works in a temporary folder of its own, so one test's leftovers cannot reach another.
class TestFaultsInterruption : public QObject {
    Q_OBJECT

    QTemporaryDir m_inputs;
    // Filled once by initTestCase with files under m_inputs; the tests then only read it, each
    // giving its own output path.
    faultFixtures::ExportInputs m_export;

    // The shorter of two runs: a first run on a loaded machine can take much longer.
    qint64 normalExportMs(const QString &folder) const
    {
        // Starts at the largest value so that the first run always replaces it.
        qint64 best = std::numeric_limits<qint64>::max();
        for (int i = 0; i < 2; ++i) {
            const programs::Outcome o =
                programs::run(programs::brindle(), m_export.exportArguments(folder + "/Timing.app"));
            // The QVERIFY macros return without a value and so do not fit a function that returns
            // one; without a valid time no delay would mean anything, so the whole program stops.
            if (o.exitCode != 0)
                qFatal("a normal export failed: %s", qPrintable(o.err));
            // An export onto an existing app is refused, so the second run needs the name free
            // again, and the caller gets its folder back without the timing player.
            removeTree(folder + "/Timing.app");
            best = std::min(best, o.milliseconds);
        }
        return best;
    }

    // A path that does not exist is no error here, so callers need not ask first whether a run
    // left a player.
    static void removeTree(const QString &path) { QDir(path).removeRecursively(); }

private slots:
    // Qt Test calls this once before the first test, so the large inputs are built a single time
    // for all of them.
    void initTestCase()
    {
        REQUIRE_BRINDLE();
        m_export = faultFixtures::makeExportInputs(m_inputs.path(), payloadBytes);
    }

    void killedExportLeavesNothingOrAWholePlayer()
    {
        QTemporaryDir dir;
        const qint64 runMs = normalExportMs(dir.path());
        // Counts the runs the kill really ended. Without it the test would pass even if each
        // export finished before its signal.
        int stopped = 0;
        for (const int delay : delaysAcross(runMs, killPoints)) {
            const QString output = dir.filePath("Game.app");
            programs::Running run(programs::brindle(), m_export.exportArguments(output));
            // The delay counts from the start of the process, so a delay of 0 hits it during its
            // startup.
            QThread::msleep(ulong(delay));
            run.signal(SIGKILL);
            const programs::Outcome killed = run.wait();
            stopped += killed.signal == SIGKILL;
            // A killed run may still have put its player in place, when the kill fell between that
            // step and the exit. Both outcomes are allowed, but a player that is there must be
            // whole.
            if (QFileInfo::exists(output))
                QCOMPARE(faultFixtures::playerProblem(output, payloadBytes), QString());

            // The next export in the folder takes away what the killed one left.
            const programs::Outcome next =
                programs::run(programs::brindle(), m_export.exportArguments(dir.filePath("Next.app")));
            // The second export takes another name because Game.app may already stand, and that
            // would have it refused before it showed anything about the leftovers.
            QVERIFY2(next.exitCode == 0, qPrintable(next.err));
            QVERIFY2(faultFixtures::hiddenEntries(dir.path()).isEmpty(),
                     qPrintable(QString("killed after %1 ms (%2): %3 left")
                                    .arg(delay)
                                    .arg(killed.signal ? "killed" : "finished")
                                    .arg(faultFixtures::hiddenEntries(dir.path()).join(", "))));
            // Both players go, so each delay starts with an empty folder and a free destination.
            removeTree(output);
            removeTree(dir.filePath("Next.app"));
        }
        // Of 12 delays reaching to 110% of the measured time, ten fall before its end. Asking for
        // only 3 leaves room for runs that are faster than the timed ones.
        QVERIFY2(stopped >= 3, "the kills all came after the export had ended");
    }

    // A kill while the signer runs takes the signer with it.
    void killedExportTakesItsSignerWithIt()
    {
        QTemporaryDir dir;
        // With exec the shell becomes the sleep, so the signer is one process with one pid.
        // Otherwise the sleep could live on as a grandchild that the check below does not see.
        const QString signer = fixtures::writeFile(dir.filePath("slow-signer"), "#!/bin/sh\nexec sleep 30\n");
        QFile::setPermissions(signer, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        programs::Running run(programs::brindle(), m_export.exportArguments(dir.filePath("Game.app")),
                              {"BRINDLE_CODESIGN=" + signer});
        QList<pid_t> children;
        QElapsedTimer waited;
        waited.start();
        // The signer starts at some unknown point of the export, so its child process is polled
        // for rather than expected after a fixed delay.
        while (children.isEmpty() && waited.elapsed() < 20000) {
            QThread::msleep(20);
            children = programs::childrenOf(run.pid());
        }
        QVERIFY2(!children.isEmpty(), "the signer never started");
        run.signal(SIGKILL);
        QCOMPARE(run.wait().signal, SIGKILL);
        // The 5 second limit is far below the signer's 30 second sleep, so a signer that merely
        // ran to its own end cannot pass for one that was killed.
        waited.restart();
        while (!processGone(children.first()) && waited.elapsed() < 5000)
            QThread::msleep(20);
        QVERIFY2(processGone(children.first()), "the signer outlived the program");
    }

    void terminatedExportLeavesNothing_data()
    {
        // Qt Test runs the test of the same name once for each row, and QFETCH there reads the
        // column by this name.
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void terminatedExportLeavesNothing()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        const qint64 runMs = normalExportMs(dir.path());
        int stopped = 0;
        // Eight points give steps of about 16% of the run: for 700 ms the delays are 0, 110, 220
        // and so on to 770.
        for (const int delay : delaysAcross(runMs, 8)) {
            const QString output = dir.filePath("Game.app");
            programs::Running run(programs::brindle(), m_export.exportArguments(output));
            QThread::msleep(ulong(delay));
            run.signal(signal);
            const programs::Outcome o = run.wait();
            stopped += o.signal == signal;
            // Ended by the signal with its usual status, or finished before it came.
            QVERIFY2(o.signal == signal || o.exitCode == 0,
                     qPrintable(QString("after %1 ms: exit %2, signal %3: %4")
                                    .arg(delay)
                                    .arg(o.exitCode)
                                    .arg(o.signal)
                                    .arg(o.err)));
            // Once the player is in place the run reports it: a signal then
            // waits, and the status is success.
            if (o.signal == signal) {
                // Stricter than for SIGKILL: a run that reports its end by the signal must not
                // have left a player, so the exit status can be relied on to tell which of the two
                // happened.
                QVERIFY2(!QFileInfo::exists(output),
                         qPrintable(QString("after %1 ms: a player, yet the run ended "
                                            "by the signal")
                                        .arg(delay)));
            } else {
                QCOMPARE(faultFixtures::playerProblem(output, payloadBytes), QString());
                QVERIFY2(o.out.contains("Player exported."), qPrintable(o.out));
            }
            // No further export runs before this check, since a run ended by one of these signals
            // has to clear its own work folder.
            QVERIFY2(faultFixtures::hiddenEntries(dir.path()).isEmpty(),
                     qPrintable(QString("after %1 ms: %2 left")
                                    .arg(delay)
                                    .arg(faultFixtures::hiddenEntries(dir.path()).join(", "))));
            removeTree(output);
        }
        QVERIFY2(stopped >= 2, "the signals all came after the export had ended");
    }

    void stoppedUpdateKeepsTheOldPlayerOrTheNew_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGKILL") << SIGKILL;
        QTest::newRow("SIGTERM") << SIGTERM;
    }
    void stoppedUpdateKeepsTheOldPlayerOrTheNew()
    {
        QFETCH(int, signal);
        QTemporaryDir dir;
        // The same player is updated in all rounds and never put back, so each round starts from
        // what the round before left.
        const QString app = dir.filePath("Game.app");
        // A large disk makes the update long enough to be stopped anywhere.
        const QString disk = fixtures::makeDiskImage(dir.filePath("Big.hdv"), 32 << 20);
        const programs::Outcome made = programs::run(
            programs::brindle(), {"--export", disk, "--template", m_export.templateBundle, "--output", app});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        // This first update gives the time over which the delays are spread, and shows that an
        // undisturbed update of this player succeeds.
        const programs::Outcome timing = programs::run(programs::brindle(), {"--update", app});
        QVERIFY2(timing.exitCode == 0, qPrintable(timing.err));
        for (const int delay : delaysAcross(timing.milliseconds, signal == SIGKILL ? killPoints : 8)) {
            // Read anew in each round, because an earlier round, or the update that cleans up
            // after a kill, may have replaced the player.
            const QString before = faultFixtures::configurationRevision(app);
            programs::Running run(programs::brindle(), {"--update", app});
            QThread::msleep(ulong(delay));
            run.signal(signal);
            const programs::Outcome o = run.wait();
            QVERIFY2(o.signal == signal || o.exitCode == 0, qPrintable(o.err));
            // Unlike an export, an update has no moment at which the path may be empty, whichever
            // signal arrives.
            QVERIFY2(QFileInfo::exists(app), qPrintable(QString("after %1 ms the player is gone").arg(delay)));
            QCOMPARE(faultFixtures::playerProblem(app, -1, "Big.hdv"), QString());
            // Success must mean a new revision. The reverse is asked only for SIGTERM below, as a
            // kill can fall after the swap and before the report.
            if (o.exitCode == 0)
                QVERIFY(faultFixtures::configurationRevision(app) != before);
            // A new player in place is reported as updated, whatever signal came after the swap.
            if (signal != SIGKILL && faultFixtures::configurationRevision(app) != before)
                QVERIFY2(o.exitCode == 0 && o.out.contains("Player updated."),
                         qPrintable(QString("after %1 ms: replaced, yet signal %2").arg(delay).arg(o.signal)));
            if (signal == SIGKILL) {
                // What the killed run left goes with the next one.
                const programs::Outcome next = programs::run(programs::brindle(), {"--update", app});
                QVERIFY2(next.exitCode == 0, qPrintable(next.err));
            }
            QVERIFY2(faultFixtures::hiddenEntries(dir.path()).isEmpty(),
                     qPrintable(QString("after %1 ms: %2 left")
                                    .arg(delay)
                                    .arg(faultFixtures::hiddenEntries(dir.path()).join(", "))));
        }
    }

    void stoppedPackLeavesNothingOrAWholeArchive_data()
    {
        QTest::addColumn<int>("signal");
        QTest::addColumn<QString>("extension");
        QTest::newRow("zip, SIGKILL") << SIGKILL << "zip";
        QTest::newRow("zip, SIGTERM") << SIGTERM << "zip";
        QTest::newRow("disk image, SIGKILL") << SIGKILL << "dmg";
        QTest::newRow("disk image, SIGTERM") << SIGTERM << "dmg";
    }
    void stoppedPackLeavesNothingOrAWholeArchive()
    {
        QFETCH(int, signal);
        // findExecutable gives an empty string when the tool is not on the path, and the row is
        // then skipped instead of failing.
        QFETCH(QString, extension);
        // A whole archive is one its own kind's checker takes.
        const QString checker = QStandardPaths::findExecutable(extension == "zip" ? "unzip" : "7zz");
        if (checker.isEmpty())
            QSKIP("unzip or 7zz is not installed");
        // Both forms make the tool test the archive's contents without unpacking them, and a
        // damaged archive gives an exit code other than 0.
        const QStringList checking = extension == "zip" ? QStringList{"-tq"} : QStringList{"t"};
        QTemporaryDir dir;
        // The player is in one folder and the archives in another, so the hidden entries counted
        // in the second can come only from packing.
        const QString player = dir.filePath("in/Game.app");
        QDir().mkpath(dir.filePath("in"));
        const programs::Outcome made = programs::run(programs::brindle(), m_export.exportArguments(player));
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        const QString out = dir.filePath("out");
        QDir().mkpath(out);
        const QString archive = out + "/Game." + extension;
        const programs::Outcome timing = programs::run(programs::brindle(), {"--pack", player, archive});
        QVERIFY2(timing.exitCode == 0, qPrintable(timing.err));
        // The timing run's archive is removed so that the first round, like the later ones, starts
        // without one. An archive found afterwards is then that round's own.
        QFile::remove(archive);
        for (const int delay : delaysAcross(timing.milliseconds, 8)) {
            programs::Running run(programs::brindle(), {"--pack", player, archive});
            QThread::msleep(ulong(delay));
            run.signal(signal);
            const programs::Outcome o = run.wait();
            QVERIFY2(o.signal == signal || o.exitCode == 0, qPrintable(o.err));
            if (QFileInfo::exists(archive))
                QCOMPARE(programs::run(checker, checking + QStringList{archive}).exitCode, 0);
            if (signal == SIGKILL) {
                // What the killed run left goes with the next one.
                const programs::Outcome next =
                    programs::run(programs::brindle(), {"--pack", player, out + "/Next." + extension});
                QVERIFY2(next.exitCode == 0, qPrintable(next.err));
                QFile::remove(out + "/Next." + extension);
            }
            QVERIFY2(faultFixtures::hiddenEntries(out).isEmpty(),
                     qPrintable(
                         QString("after %1 ms: %2 left").arg(delay).arg(faultFixtures::hiddenEntries(out).join(", "))));
            // Often there is nothing to remove after a stopped run; the failed removal is ignored.
            QFile::remove(archive);
        }
    }

    void manyExportsToOneDestination_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("2 at once") << 2;
        QTest::newRow("8 at once") << 8;
    }
    void manyExportsToOneDestination()
    {
        QFETCH(int, count);
        QTemporaryDir dir;
        const QString output = dir.filePath("Game.app");
        // All runs are started before the first is waited for, so that they overlap and compete
        // for the one name.
        std::vector<programs::Running> runs;
        for (int i = 0; i < count; ++i)
            runs.emplace_back(programs::brindle(), m_export.exportArguments(output));
        int winners = 0;
        for (programs::Running &run : runs) {
            const programs::Outcome o = run.wait();
            if (o.exitCode == 0) {
                ++winners;
            } else {
                // A loser must fail in the ordinary way, with status 1 and the message for an
                // existing app as its only error text, not with a failed move or a half-cleaned
                // folder.
                QCOMPARE(o.exitCode, 1);
                QVERIFY2(o.err.trimmed() == appExists, qPrintable("out: " + o.out + " err: " + o.err));
            }
        }
        // One and not merely at least one: a second success would mean that a finished player had
        // been replaced.
        QCOMPARE(winners, 1);
        QCOMPARE(faultFixtures::playerProblem(output, payloadBytes), QString());
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Game.app"});
    }

    void manyExportsToDifferentDestinations()
    {
        // An export also clears what a killed run left in its folder. Eight at once in one folder
        // show that it leaves alone the work of exports that are still running.
        QTemporaryDir dir;
        std::vector<programs::Running> runs;
        for (int i = 0; i < 8; ++i)
            runs.emplace_back(programs::brindle(),
                              m_export.exportArguments(dir.filePath(QString("Game%1.app").arg(i))));
        for (programs::Running &run : runs) {
            const programs::Outcome o = run.wait();
            QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        }
        for (int i = 0; i < 8; ++i)
            QCOMPARE(faultFixtures::playerProblem(dir.filePath(QString("Game%1.app").arg(i)), payloadBytes), QString());
        QCOMPARE(faultFixtures::hiddenEntries(dir.path()), QStringList());
    }

    // A blank disk killed at any moment leaves at most its locked work
    // folder, which the next blank disk in that folder removes.
    void killedBlankDiskLeavesNothingForGood()
    {
        QTemporaryDir dir;
        const QString disk = dir.filePath("Work.hdv");
        const QStringList arguments{"--blank-disk", "smartportHardDisk32Mb", "proDOS", disk};
        // The disk this makes stays in place, so the later runs write to a path that already
        // exists.
        const programs::Outcome timing = programs::run(programs::brindle(), arguments);
        QVERIFY2(timing.exitCode == 0, qPrintable(timing.err));
        for (int round = 0; round < 3; ++round) {
            for (const int delay : delaysAcross(timing.milliseconds, 10)) {
                programs::Running run(programs::brindle(), arguments);
                // Each round moves the kills by 300 microseconds to reach moments between whole
                // milliseconds. A delay of 5 ms becomes 5000, 5300 and 5600 microseconds.
                QThread::usleep(ulong(delay) * 1000 + ulong(round) * 300);
                run.signal(SIGKILL);
                run.wait();
                // Leftovers may be there at this point, even from several kills, but only under
                // the work folder's prefix.
                for (const QString &name : faultFixtures::hiddenEntries(dir.path()))
                    QVERIFY2(name.startsWith(".a2-disk-"), qPrintable(name));
            }
        }
        const programs::Outcome next = programs::run(programs::brindle(), arguments);
        QVERIFY2(next.exitCode == 0, qPrintable(next.err));
        QCOMPARE(faultFixtures::hiddenEntries(dir.path()), QStringList());
        // 65535 blocks of 512 bytes are 33553920 bytes, one block short of 32 MiB.
        QCOMPARE(QFileInfo(disk).size(), qint64(65535) * 512);
    }

    // Without a swap, an update stopped between moving the old player aside
    // and moving the new one in (killed, or both moves failing) leaves the
    // old player at a locked backup; the next update in the folder puts it
    // back at the player's path and then runs as usual.
    void updateWithoutSwapPutsTheBackupBack()
    {
        QTemporaryDir dir;
        const QString app = faultFixtures::exportPlayer(dir.path());
        const QMap<QString, QString> before = fixtures::treeState(app);
        const brindle::PlayerSettings settings = brindle::playerReader::read(app).settings();
        // These switches act on this process only; the programs started by the tests do not see
        // them.
        brindle::files::setExchangeSupported(false);
        // Fails just the moves that end at the player's path. Moving the old player aside has
        // another target and succeeds, while moving the new one in and moving the backup back both
        // fail, which gives the state a kill between the two moves would leave.
        brindle::files::setMoveFaultInjector([&](const QString &, const QString &to) { return to == app ? EIO : 0; });
        const QString error =
            fixtures::errorOf([&] { brindle::PlayerExporter::update({.app = app, .settings = settings}); });
        // Both switches are restored before the first check, since a failed check returns at once
        // and would leave them set for the tests that follow.
        brindle::files::setMoveFaultInjector({});
        brindle::files::setExchangeSupported(true);
        QVERIFY(error.contains("Input/output error"));
        QVERIFY(!QFileInfo::exists(app));
        const QStringList left = faultFixtures::hiddenEntries(dir.path());
        QCOMPARE(left.size(), 2);
        QVERIFY2(left.first().startsWith(".a2-backup-") && left.last() == left.first() + ".lock",
                 qPrintable(left.join(", ")));
        // The backup is the old player unchanged, so moving it back is all that a restore needs.
        QCOMPARE(fixtures::treeState(dir.filePath(left.first())), before);

        // The new speed makes the settings file differ, which proves that the update itself ran
        // after the restore and did not stop at putting the old player back.
        const programs::Outcome next = programs::run(programs::brindle(), {"--update", app, "--speed", "8"});
        QVERIFY2(next.exitCode == 0, qPrintable(next.err));
        QCOMPARE(faultFixtures::playerProblem(app, -1), QString()); // now from the builder's own template
        QVERIFY(fixtures::treeState(app).value("Contents/Resources/Player.json")
                != before.value("Contents/Resources/Player.json"));
        QCOMPARE(faultFixtures::hiddenEntries(dir.path()), QStringList());
    }

    // The same interrupted update, then a reader: --info, --pack and the
    // window's open (the reader in this process) each first put the backup
    // back under its lock and then read the player whole, as if the update
    // had never begun. One that cannot move it back names the backup and
    // says how the player is restored.
    void readersPutAnInterruptedUpdatesPlayerBack_data()
    {
        QTest::addColumn<QString>("form"); // info, pack, open, or "open, stuck"
        QTest::newRow("--info") << "info";
        QTest::newRow("--pack") << "pack";
        QTest::newRow("the window's open") << "open";
        QTest::newRow("the window's open, the backup stuck") << "open, stuck";
    }
    void readersPutAnInterruptedUpdatesPlayerBack()
    {
        QFETCH(QString, form);
        QTemporaryDir dir;
        const QString app = faultFixtures::exportPlayer(dir.path());
        const QMap<QString, QString> before = fixtures::treeState(app);
        const brindle::PlayerSettings settings = brindle::playerReader::read(app).settings();
        brindle::files::setExchangeSupported(false);
        brindle::files::setMoveFaultInjector([&](const QString &, const QString &to) { return to == app ? EIO : 0; });
        fixtures::errorOf([&] { brindle::PlayerExporter::update({.app = app, .settings = settings}); });
        brindle::files::setExchangeSupported(true);
        // In the stuck form the injector stays on through the read, so the reader's own attempt to
        // move the backup back fails as well. The other forms need it off before they read.
        if (form != "open, stuck")
            brindle::files::setMoveFaultInjector({});
        QVERIFY(!QFileInfo::exists(app));
        const QStringList left = faultFixtures::hiddenEntries(dir.path());
        QCOMPARE(left.size(), 2);
        const QString backup = dir.filePath(left.first());

        if (form == "open, stuck") {
            const QString error = fixtures::errorOf([&] { brindle::playerReader::read(app); });
            // Cleared before the comparisons, because a failed one leaves the function.
            brindle::files::setMoveFaultInjector({});
            QCOMPARE(error,
                     QString("An update of \"%1\" was interrupted, and the player is kept whole at \"%2\", which "
                             "could not be moved back (Could not move \"%2\" to \"%1\": Input/output error). Move "
                             "that folder back to \"%1\" to restore it.")
                         .arg(app, backup));
            // A reader that cannot restore changes nothing: the backup and its lock keep their
            // names, so a later attempt can still find them.
            QCOMPARE(faultFixtures::hiddenEntries(dir.path()), left);
            QCOMPARE(fixtures::treeState(backup), before);
            return;
        }
        if (form == "open") {
            const brindle::OpenedPlayer opened = brindle::playerReader::read(app);
            QCOMPARE(opened.settings().speed, settings.speed);
        } else {
            const QStringList arguments =
                form == "info" ? QStringList{"--info", app} : QStringList{"--pack", app, dir.filePath("P.zip")};
            const programs::Outcome outcome = programs::run(programs::brindle(), arguments);
            QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
            // The restore is silent: a successful run prints no warning about the interrupted
            // update.
            QCOMPARE(outcome.err, QString());
            if (form == "info")
                QVERIFY2(outcome.out.contains("\"diskFiles\""), qPrintable(outcome.out));
            else
                QCOMPARE(fixtures::archiveEntry(dir.filePath("P.zip"), "P.app/Contents/Info.plist"),
                         brindle::files::readAll(app + "/Contents/Info.plist"));
        }
        // Reading puts the player back exactly as it was before the update, and the next check
        // shows that the backup and its lock are gone.
        QCOMPARE(fixtures::treeState(app), before);
        QCOMPARE(faultFixtures::hiddenEntries(dir.path()), QStringList());
    }
};

// Runs the tests with a core application and no window system, so no display is needed. The
// include after it brings in the meta-object code for a Q_OBJECT class that is defined in a source
// file.
QTEST_GUILESS_MAIN(TestFaultsInterruption)
#include "TestFaultsInterruption.moc"
