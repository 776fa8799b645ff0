// The same choices made in the window and on the command line write the
// same player, where both take every choice; --export alone keeps its own
// fixed values, and only those differ.
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/SnapshotFixture.h"

#include "platform/Files.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

#include <nlohmann/json.hpp>

#include <functional>

using namespace brindle;
using Json = nlohmann::json;

namespace {

// Builds a player twice, once through a Builder driven as a person would drive the window and once
// by running the program with options, and compares the two Player.json manifests. Each row pairs
// window choices with the options that should amount to the same, and lists the members that may
// still differ. manifestOf() drops the member that changes with each export, and differences()
// names those that disagree. A last test does the same starting from a snapshot.
struct Disk {
    QString name;
    // Rows that give only a name get this size; the others state their own.
    qint64 size = 143360;
};

// What a person does in the window after choosing the disks.
using WindowChoices = std::function<void(Builder &)>;

// Text that isn't valid JSON makes parse() throw, so a broken manifest fails the test instead of
// comparing as empty. The revision is dropped because it would otherwise show up in each
// comparison.
Json manifestOf(const QString &app)
{
    Json manifest = Json::parse(files::readAll(app + "/Contents/Resources/Player.json").toStdString());
    // Every export makes a fresh one.
    manifest.erase("configurationRevision");
    return manifest;
}

// The names of the members where two manifests differ, sorted.
QStringList differences(const Json &window, const Json &commandLine)
{
    // The first loop takes members that the command line lacks or gives another value, the second
    // only those the window lacks, so no name is added twice. A difference deep inside a member is
    // reported under its top-level name.
    QStringList keys;
    for (auto it = window.begin(); it != window.end(); ++it) {
        // The contains() check has to come first: on a const Json, [] with a missing key is
        // undefined.
        if (!commandLine.contains(it.key()) || commandLine[it.key()] != it.value())
            keys.append(QString::fromStdString(it.key()));
    }
    for (auto it = commandLine.begin(); it != commandLine.end(); ++it) {
        if (!window.contains(it.key()))
            keys.append(QString::fromStdString(it.key()));
    }
    // The second loop appends after the first, so the list needs sorting before it can be compared
    // with an expected one.
    keys.sort();
    return keys;
}

void setName(Builder &b, int row, const QString &name)
{
    // The row counts from 0 in the order of the chosen disks, so the disks have to be selected
    // before this is called.
    b.diskNameFields[row]->setText(name);
}

} // namespace

// Lets these types travel through the test table, which stores its cells as QVariant. The macro
// has to stand outside any namespace.
Q_DECLARE_METATYPE(QList<Disk>)
Q_DECLARE_METATYPE(WindowChoices)

class TestWindowAndCommandLine : public QObject {
    Q_OBJECT
private slots:
    void sameChoicesWriteTheSamePlayer_data()
    {
        QTest::addColumn<QList<Disk>>("disks");
        QTest::addColumn<WindowChoices>("window");
        // Passed after the arguments common to all rows. An empty list is --export with only its
        // disks, template and output.
        QTest::addColumn<QStringList>("options");
        // Where the two may differ: the members --export alone fixes.
        QTest::addColumn<QStringList>("differing");
        // JSON holding the command line's values for members in `differing`. A member listed there
        // but not here must be missing from the command line's manifest.
        QTest::addColumn<QString>("commandLineSays");

        // Speed choice 2 stands beside --speed 8 and memory choice 6 beside --memory 4096. No
        // --mount is given, so the command line's own placing of the two disks has to equal what
        // the window was told.
        QTest::newRow("5.25-inch disks, two drives, names, speed and memory")
            << QList<Disk>{{"A.dsk"}, {"B.dsk"}} << WindowChoices([](Builder &b) {
                   BuilderHarness::choose(b.driveCounts[0], 2);
                   BuilderHarness::choose(b.mountChoices[1], 2);
                   setName(b, 0, "Side A");
                   setName(b, 1, "Side B");
                   BuilderHarness::choose(b.speed, 2);
                   BuilderHarness::choose(b.memory, 6);
               })
            << QStringList{"--drives", "2,0,0",   "--disk-name", "Side A",   "--disk-name",
                           "Side B",   "--speed", "8",           "--memory", "4096"}
            << QStringList{} << QString();
        // Only the second disk has a --mount, matching mount choice 0 for the first. The window's
        // speed and names are left alone, yet the options state them: the window stores its
        // defaults, which the command line must be told.
        QTest::newRow("3.5-inch disk first, startup from the hard disk")
            << QList<Disk>{{"Game.po", 819200}, {"Hard.hdv", 32 << 20}} << WindowChoices([](Builder &b) {
                   BuilderHarness::choose(b.slot, 2);
                   BuilderHarness::choose(b.mountChoices[0], 0);
                   BuilderHarness::choose(b.mountChoices[1], 1);
               })
            << QStringList{"--boot-slot", "7",       "--drives",    "0,0,1",    "--mount", "2:7:1",
                           "--disk-name", "Game.po", "--disk-name", "Hard.hdv", "--speed", "2.8"}
            << QStringList{} << QString();
        // --mount gives disk, slot and drive, with disk and drive counted from 1, so 2:6:1 puts
        // Side.dsk in the first drive of slot 6.
        QTest::newRow("drives of two kinds, a disk in each")
            << QList<Disk>{{"Game.po", 819200}, {"Side.dsk"}} << WindowChoices([](Builder &b) {
                   BuilderHarness::choose(b.driveCounts[0], 1);
                   BuilderHarness::choose(b.mountChoices[1], 1);
                   BuilderHarness::choose(b.memory, 0);
                   b.fullScreen->setChecked(true);
               })
            << QStringList{"--drives", "1,1,0",       "--mount",  "1:5:1",       "--mount",
                           "2:6:1",    "--disk-name", "Game.po",  "--disk-name", "Side.dsk",
                           "--speed",  "2.8",         "--memory", "0",           "--full-screen"}
            << QStringList{} << QString();
        // Without options --export stores no drives or names, and starts at 1 MHz.
        QTest::newRow("--export alone: a 3.5-inch disk")
            << QList<Disk>{{"Game.po", 819200}} << WindowChoices([](Builder &) {}) << QStringList{}
            << QStringList{"initialSpeed", "availableDrives", "diskNames"} << QString(R"({"initialSpeed":1})");
        // The command line puts the disks in drives 0 and 1 of slot 6, counted from 0 in the
        // manifest, which the window does not do by itself. Drives and names are listed as
        // differing but given no value, so they must be absent.
        QTest::newRow("--export alone: two 5.25-inch disks")
            << QList<Disk>{{"A.dsk"}, {"B.dsk"}} << WindowChoices([](Builder &) {}) << QStringList{}
            << QStringList{"availableDrives", "diskNames", "initialMounts"}
            << QString(R"({"initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}},)"
                       R"({"diskIndex":1,"address":{"slot":6,"drive":1}}]})");
    }
    void sameChoicesWriteTheSamePlayer()
    {
        QFETCH(QList<Disk>, disks);
        QFETCH(WindowChoices, window);
        QFETCH(QStringList, options);
        QFETCH(QStringList, differing);
        QFETCH(QString, commandLineSays);

        BuilderHarness h;
        Builder &b = *h.builder;
        QStringList paths;
        for (const Disk &disk : disks)
            paths.append(h.disk(disk.name, disk.size));
        // The disks come first, since the row's choices address mounts and names by the position
        // of a disk.
        b.selectDisks(paths);
        window(b);
        b.appName->setText("Game");
        const QString fromWindow = h.path("Window/Game.app");
        QVERIFY(QDir().mkpath(h.path("Window")));
        // The answer to where to save is put in place before createPlayer() starts the work that
        // waitForWork() then waits for.
        h.desktop.saveAnswers.append(fromWindow);
        b.createPlayer();
        QVERIFY(h.waitForWork());
        // value(0) gives an empty alert when there is none, so building the message does not reach
        // past the end of the list.
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));

        // The first disk goes with --export and the others follow in order, so the disk numbers
        // used by --mount mean the same disks as in the window.
        QStringList arguments{"--export", paths.first()};
        for (const QString &disk : paths.mid(1))
            arguments << "--disk" << disk;
        const QString fromCommandLine = h.path("Line/Game.app");
        QVERIFY(QDir().mkpath(h.path("Line")));
        arguments << "--template" << h.resources + "/PlayerTemplate.app"
                  << "--output" << fromCommandLine;
        const programs::Outcome outcome = programs::run(programs::brindle(), arguments + options);
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));

        const Json windowManifest = manifestOf(fromWindow);
        const Json lineManifest = manifestOf(fromCommandLine);
        // differences() returns sorted names, while the rows list them in any order: initialSpeed,
        // availableDrives, diskNames becomes availableDrives, diskNames, initialSpeed.
        differing.sort();
        QCOMPARE(differences(windowManifest, lineManifest), differing);
        // Where they differ, the command line's values are its own fixed ones.
        const Json said = commandLineSays.isEmpty() ? Json::object() : Json::parse(commandLineSays.toStdString());
        // Knowing that a member differs is not enough. It must hold the stated value or, if none
        // is stated, be absent from the command line's manifest.
        for (const QString &key : differing) {
            if (said.contains(key.toStdString()))
                QVERIFY2(lineManifest[key.toStdString()] == said[key.toStdString()],
                         lineManifest[key.toStdString()].dump().c_str());
            else
                QVERIFY2(!lineManifest.contains(key.toStdString()), qPrintable(key));
        }
    }

    // A snapshot fixes the machine; the command line names it as the window took it.
    void aSnapshotWritesTheSamePlayer()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // Mounts count disks and drives from 0 here, so {1, {6, 1}} is the second disk in the
        // second drive of slot 6, written 2:6:2 on the command line below.
        const QString snapshot = fixtures::writeSnapshot(
            h.path("Level.a2snapshot"),
            {.disks = {fixtures::SnapshotDisk{"Game.po", {}, false, 819200}, fixtures::SnapshotDisk{"Data.dsk"}},
             .mounts = {{0, {5, 0}}, {1, {6, 1}}},
             .gameName = "Captured",
             .memoryBytes = 5242880}); // 4 MiB of expansion RAM
        b.selectSnapshot(snapshot);
        const QString fromWindow = h.path("Window/Captured.app");
        QVERIFY(QDir().mkpath(h.path("Window")));
        h.desktop.saveAnswers.append(fromWindow);
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));

        // The same disks as the window unpacked them.
        const QString fromCommandLine = h.path("Line/Captured.app");
        QVERIFY(QDir().mkpath(h.path("Line")));
        // The disks are taken from the builder after its export, so both players are made from the
        // same files. There is no --memory: the size has to come from the snapshot. --drives 2,1,0
        // provides the second drive that 2:6:2 needs.
        const QStringList arguments{"--export",    b.disks()[0],
                                    "--disk",      b.disks()[1],
                                    "--snapshot",  snapshot,
                                    "--name",      "Captured",
                                    "--drives",    "2,1,0",
                                    "--mount",     "1:5:1",
                                    "--mount",     "2:6:2",
                                    "--disk-name", "Game.po",
                                    "--disk-name", "Data.dsk",
                                    "--speed",     "2.8",
                                    "--template",  h.resources + "/PlayerTemplate.app",
                                    "--output",    fromCommandLine};
        const programs::Outcome outcome = programs::run(programs::brindle(), arguments);
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));

        const Json windowManifest = manifestOf(fromWindow);
        // These two are checked by value because comparing the manifests alone would also pass if
        // both were wrong in the same way.
        QVERIFY(windowManifest["startupSnapshot"] == true);
        // The snapshot's 5242880 bytes are 5120 KiB, of which 4096 count as expansion memory and
        // the other 1024 do not.
        QVERIFY(windowManifest["expansionMemoryKB"] == 4096);
        QCOMPARE(differences(windowManifest, manifestOf(fromCommandLine)), QStringList());
    }
};

// The builder has real widgets, so these tests need a full graphical application.
QTEST_MAIN(TestWindowAndCommandLine)
#include "TestWindowAndCommandLine.moc"
