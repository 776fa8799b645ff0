// --update and --info of the real brindle executable on players it made.
#include "model/PlayerManifest.h"
#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <sys/stat.h>

using namespace brindle;
using Json = nlohmann::ordered_json;

namespace {

// Each test builds its own Setup, so no player, disk or log passes from one test to another.
// Commands run with the folder as their working directory, which is why the tests can pass bare
// names such as a.po and P.app.
struct Setup {
    // QTemporaryDir deletes the folder with all its contents when the Setup goes out of scope,
    // also when a failing check returns early from the test.
    QTemporaryDir dir;
    QString log;
    // Entries are NAME=value. A test may append a second entry for a name already set: the signing
    // failure case does so and relies on the later entry winning.
    QStringList environment;

    Setup()
    {
        log = dir.filePath("sign.log");
        // The last argument is 0 here and 1 for the tool in the signing failure case, which needs
        // a signer that fails.
        environment << "BRINDLE_CODESIGN=" + fixtures::makeRecordingTool(dir.filePath("sign"), log, 0);
        // The sizes are 140 KB for a.po and d.po, 800 KB for b.po and 32 MB for c.hdv. Tests that
        // choose new disks expect c.hdv to start from slot 7, while a player of a.po alone starts
        // from slot 6.
        fixtures::makeDiskImage(dir.filePath("a.po"), 143360);
        fixtures::makeDiskImage(dir.filePath("b.po"), 819200);
        fixtures::makeDiskImage(dir.filePath("c.hdv"), 32 << 20);
        fixtures::makeDiskImage(dir.filePath("d.po"), 143360);
    }
    programs::Outcome run(const QStringList &arguments)
    {
        return programs::run(programs::brindle(), arguments, environment, dir.path());
    }
    // A player made from the builder's own template, as the window makes them.
    void exportPlayer(const QStringList &extra, const QString &app = "P.app")
    {
        // The fixed arguments come first, so a.po is disk 1 of each player (diskIndex 0 in the
        // manifest) and each --disk in extra follows it as disk 2 and up.
        const programs::Outcome r =
            run(QStringList{"--export", "a.po", "--template", programs::builtTemplate(), "--output", app} + extra);
        // QVERIFY2 leaves by a plain return when it fails, so this helper has to return void. The
        // program's own error text becomes the failure message.
        QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    }
    QString path(const QString &relative) const { return dir.filePath(relative); }
    // Reads the file anew on each call, so a value taken before a command stays as the old state
    // to compare with. Invalid JSON makes parse throw.
    Json manifest(const QString &app = "P.app") const
    {
        return Json::parse(files::readAll(path(app + "/Contents/Resources/Player.json")).toStdString());
    }
    // Gives the raw bytes rather than parsed values, so that comparing two results also catches a
    // mere rewrite in another layout or key order.
    QByteArray infoPlist(const QString &app = "P.app") const
    {
        return files::readAll(path(app + "/Contents/Info.plist"));
    }
    // A snapshot of the listed disks from the builder's template's core.
    QString snapshot(const QString &name, const QStringList &disks)
    {
        QList<fixtures::SnapshotDisk> snapshotDisks;
        for (const QString &disk : disks)
            snapshotDisks.append(fixtures::SnapshotDisk{disk});
        // The identity is read from the same template exportPlayer uses, so snapshot and player
        // agree on the core. trimmed() drops the line end of the text file, which is not part of
        // the identity.
        const QByteArray core =
            files::readAll(programs::builtTemplate() + "/Contents/Resources/Snapshot-Core-ID.txt").trimmed();
        return fixtures::writeSnapshot(path(name), {.disks = snapshotDisks, .coreIdentity = core});
    }
    // Lists what begins with .a2- in the test folder. Tests expect an empty list after an update
    // whether it succeeded or failed, so work files must be cleared on both paths.
    QStringList workLeftovers() const
    {
        QStringList left;
        for (const QString &entry : fixtures::entries(dir.path())) {
            if (entry.startsWith(".a2-"))
                left.append(entry);
        }
        return left;
    }
};

// Accepts upper case digits only, and the anchors rule out braces or other text around the 36
// characters.
const QRegularExpression uuidPattern("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");

// Every member of `after` equals `before`'s, except those in `changes`, which
// must hold the given values (null: absent) and the revision, which must be new.
QString differences(const Json &before, const Json &after, const Json &changes)
{
    // Gathers every mismatch instead of stopping at the first, so one failed run shows them all.
    // An empty string means that the manifests agree.
    QStringList problems;
    Json expected = before;
    // Works on top-level members only, and a given value replaces the old one whole. To rename one
    // of two disks, changes must therefore list both: {"diskNames":["New","Side B"]}.
    for (const auto &[key, value] : changes.items()) {
        if (value.is_null())
            expected.erase(key);
        else
            expected[key] = value;
    }
    // The order of the conditions matters: a missing revision is caught by contains() before
    // operator[] is used, which on a const Json must not be given an absent key. The manifest
    // passed as before has to hold a revision.
    const std::string revision = "configurationRevision";
    if (!after.contains(revision) || after[revision] == before[revision]
        || !uuidPattern.match(QString::fromStdString(after[revision].get<std::string>())).hasMatch())
        problems.append("the revision is not new");
    // Battery RAM follows the startup slot; its rules are the exporter's to check.
    const bool newSlot = changes.contains("bootSlot");
    // With bootSlot among the changes, the values of bram1 and bram3 are not compared. The loop
    // after this one makes no such exception: a bram member that the old manifest lacked is still
    // reported.
    for (const auto &[key, value] : expected.items()) {
        if (key == revision || (newSlot && (key == "bram1" || key == "bram3")))
            continue;
        // The comparison goes down into nested values, and arrays must agree in order too, so
        // initialMounts has to be listed as the manifest lists it.
        if (!after.contains(key))
            problems.append(QString::fromStdString(key + " is missing"));
        else if (after[key] != value)
            problems.append(QString::fromStdString(key + " is " + after[key].dump() + ", not " + value.dump()));
    }
    for (const auto &[key, value] : after.items()) {
        if (!expected.contains(key))
            problems.append(QString::fromStdString(key + " should be absent"));
    }
    return problems.join("; ");
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills a table first, and its
// partner then runs once per row, where QFETCH reads a column by name and must name the same type
// as addColumn.
class TestCommandLinePlayers : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot before the others and runs none of them if it fails or skips, so
    // what the two macros demand holds for the whole class.
    void initTestCase()
    {
        REQUIRE_BRINDLE();
        REQUIRE_BUILT_TEMPLATE();
    }

    // Each row is a way to make a player, with the members that an update without settings may
    // still change. A row with {} stands for a player whose manifest must come out the same but
    // for its revision.
    void updateKeepsWhatIsNotGiven_data()
    {
        QTest::addColumn<QStringList>("made");
        QTest::addColumn<QString>("normalised"); // what saving in the window writes out in full
        // Gives both disks a name and the drives a count, so nothing is left for the update to
        // fill in.
        QTest::newRow("as the window makes it")
            << QStringList{"--disk",   "b.po",     "--disk-name",   "Side A",  "--disk-name",
                           "Side B",   "--drives", "1,1,0",         "--speed", "unlimited",
                           "--memory", "2048",     "--full-screen", "--name",  "My Game"}
            << "{}";
        // A --mount reads disk:slot:drive, with disk and drive counted from 1. Here the disks take
        // drives 1 and 4 of slot 7, and the update must keep drives 2 and 3 empty instead of
        // moving the second disk up.
        QTest::newRow("hard disks with a gap")
            << QStringList{"--disk", "c.hdv",   "--drives", "0,0,4",       "--boot-slot", "7",           "--mount",
                           "1:7:1",  "--mount", "2:7:4",    "--disk-name", "Boot",        "--disk-name", "Data"}
            << "{}";
        // Without options the update still writes out two members: the one drive in use, slot 6
        // drive 0, and the file name as the disk's name.
        QTest::newRow("plain export") << QStringList{}
                                      << R"({"availableDrives":[{"slot":6,"drive":0}],"diskNames":["a.po"]})";
        // Disk 2 is in slot 5 drive 2, which the manifest counts as drive 1. The drives written
        // out then include slot 5 drive 0 as well, although it is empty, because a slot's drives
        // are listed from the first one on.
        QTest::newRow("mounts that leave a gap")
            << QStringList{"--disk", "b.po", "--mount", "1:6:1", "--mount", "2:5:2"}
            << R"({"availableDrives":[{"slot":6,"drive":0},{"slot":5,"drive":0},{"slot":5,"drive":1}],
                  "diskNames":["a.po","b.po"]})";
    }
    void updateKeepsWhatIsNotGiven()
    {
        QFETCH(QStringList, made);
        QFETCH(QString, normalised);
        Setup s;
        s.exportPlayer(made);
        const Json before = s.manifest();
        const QByteArray plistBefore = s.infoPlist();

        const programs::Outcome r = s.run({"--update", "P.app"});
        // The error text is compared before the exit code, so a failed run shows its reason in the
        // test log rather than a bare number.
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString("Player updated.\n"));
        QCOMPARE(r.exitCode, 0);
        const QString problems = differences(before, s.manifest(), Json::parse(normalised.toStdString()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // No name was given, so Info.plist must stay the same byte for byte.
        QCOMPARE(s.infoPlist(), plistBefore);
        QCOMPARE(s.workLeftovers(), QStringList());

        // Saving again changes nothing more than the revision.
        const Json once = s.manifest();
        // The second run is held to an empty set of changes even in the rows whose first update
        // filled members in: after one save the full form is stable.
        QCOMPARE(s.run({"--update", "P.app"}).exitCode, 0);
        QCOMPARE(differences(once, s.manifest(), Json::object()), QString());
    }

    // The steps share one player and build on each other: change the speed with a snapshot
    // present, remove the snapshot, then give it again. Each comparison starts from the manifest
    // the step before it left.
    void updateKeepsSnapshotAndIcon()
    {
        Setup s;
        // The snapshot uses a.po alone, while the player has a.po and b.po. That is accepted: a
        // snapshot need not use all of a player's disks.
        s.snapshot("Start.a2snapshot", {"a.po"});
        // The --memory 1024 given here does not take effect, since the startup snapshot decides
        // the size. The manifest is checked for 8192 below.
        s.exportPlayer({"--disk", "b.po", "--drives", "1,1,0", "--snapshot", "Start.a2snapshot", "--memory", "1024",
                        "--disk-name", "A", "--disk-name", "B"});
        // An icon as an earlier save left it.
        const QByteArray icon = fixtures::tinyPng();
        fixtures::writeFile(s.path("P.app/Contents/Resources/PlayerIcon.png"), icon);
        const Json before = s.manifest();
        QVERIFY(before["startupSnapshot"] == Json(true));
        QVERIFY(before["expansionMemoryKB"] == Json(8192)); // the snapshot's own
        const auto snapshotBefore = fixtures::treeState(s.path("P.app/Contents/Resources/Startup.a2snapshot"));

        QCOMPARE(s.run({"--update", "P.app", "--speed", "8"}).err, QString());
        // initialSpeed holds a position in the list of speeds, not the speed itself: --speed 8
        // gives 3, and --speed 2.8 gives 2 in updateAppliesSettings.
        QCOMPARE(differences(before, s.manifest(), Json::parse(R"({"initialSpeed":3})")), QString());
        QCOMPARE(fixtures::treeState(s.path("P.app/Contents/Resources/Startup.a2snapshot")), snapshotBefore);
        QCOMPARE(files::readAll(s.path("P.app/Contents/Resources/PlayerIcon.png")), icon);
        QVERIFY(files::exists(s.path("P.app/Contents/Resources/Player.icns")));

        // --no-snapshot removes it; the memory the player had stays.
        const Json kept = s.manifest();
        QCOMPARE(s.run({"--update", "P.app", "--no-snapshot"}).err, QString());
        // startupSnapshot becomes false and is not dropped. As expansionMemoryKB is not among the
        // changes, it must still be the 8192 that came with the snapshot, not the 1024 asked for
        // at export.
        QCOMPARE(differences(kept, s.manifest(), Json::parse(R"({"startupSnapshot":false})")), QString());
        QVERIFY(!files::exists(s.path("P.app/Contents/Resources/Startup.a2snapshot")));

        // A snapshot can be given again.
        QCOMPARE(s.run({"--update", "P.app", "--snapshot", "Start.a2snapshot"}).err, QString());
        QVERIFY(s.manifest()["startupSnapshot"] == Json(true));
    }

    // Each row is applied to the same two-disk player: a.po as Side A in slot 6, b.po as Side B in
    // slot 5, one drive each, 4096 KB. The second column holds just the members that must differ
    // from that.
    void updateAppliesSettings_data()
    {
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("changes");
        QTest::newRow("speed") << QStringList{"--speed", "2.8"} << R"({"initialSpeed":2})";
        QTest::newRow("memory") << QStringList{"--memory", "0"} << R"({"expansionMemoryKB":0})";
        QTest::newRow("full screen") << QStringList{"--full-screen"} << R"({"startInFullScreen":true})";
        // The player already starts in a window, so the option is accepted and changes nothing.
        QTest::newRow("windowed") << QStringList{"--windowed"} << "{}";
        // Names go to the disks in order, with outer spaces removed. One name for two disks
        // renames the first and leaves Side B alone.
        QTest::newRow("first disk name") << QStringList{"--disk-name", " New "} << R"({"diskNames":["New","Side B"]})";
        // The three counts are for slots 6, 5 and 7. With 2,0,0 slot 5 has no drive left, so b.po
        // moves from slot 5 to the second drive of slot 6.
        QTest::newRow("drives") << QStringList{"--drives", "2,0,0"}
                                << R"({"availableDrives":[{"slot":6,"drive":0},{"slot":6,"drive":1}],
                                      "initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}},
                                                       {"diskIndex":1,"address":{"slot":6,"drive":1}}]})";
        // The options name disk 2 first, but the manifest lists mounts by diskIndex. The result
        // swaps the disks: a.po goes to slot 5 and b.po to slot 6, which stays the startup slot.
        QTest::newRow("mounts") << QStringList{"--mount", "2:6:1", "--mount", "1:5:1"}
                                << R"({"initialMounts":[{"diskIndex":0,"address":{"slot":5,"drive":0}},
                                                        {"diskIndex":1,"address":{"slot":6,"drive":0}}]})";
        // Giving a --mount replaces the whole set of mounts rather than adding to it. b.po is no
        // longer mounted but stays in the player, since diskFiles must not change.
        QTest::newRow("only one disk mounted")
            << QStringList{"--mount", "1:6:1"}
            << R"({"initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}}]})";
        // A new startup slot sets the drives afresh: a.po, the first disk, moves to slot 5, and
        // the drive in slot 6 and the mount of b.po go.
        QTest::newRow("startup slot") << QStringList{"--boot-slot", "5"}
                                      << R"({"bootSlot":5,"availableDrives":[{"slot":5,"drive":0}],
                                            "initialMounts":[{"diskIndex":0,"address":{"slot":5,"drive":0}}]})";
        // New disks reset all that depended on the old ones. c.hdv comes first, so slot 7 becomes
        // the startup slot, the names fall back to the file names and just the first disk is
        // mounted.
        QTest::newRow("new disks, as choosing them in the window")
            << QStringList{"--disk", "c.hdv", "--disk", "d.po"}
            << R"({"bootSlot":7,"availableDrives":[{"slot":7,"drive":0}],"diskFiles":["c.hdv","d.po"],
                  "diskNames":["c.hdv","d.po"],"initialMounts":[{"diskIndex":0,"address":{"slot":7,"drive":0}}]})";
        // The other options apply on top of that reset, not to the old disks: 0,0,2 gives slot 7 a
        // second drive, where d.po is mounted, and the one name goes to c.hdv.
        QTest::newRow("new disks, then drives and a name")
            << QStringList{"--disk", "c.hdv", "--disk", "d.po", "--drives", "0,0,2", "--disk-name", "HD"}
            << R"({"bootSlot":7,"availableDrives":[{"slot":7,"drive":0},{"slot":7,"drive":1}],
                  "diskFiles":["c.hdv","d.po"],"diskNames":["HD","d.po"],
                  "initialMounts":[{"diskIndex":0,"address":{"slot":7,"drive":0}},
                                   {"diskIndex":1,"address":{"slot":7,"drive":1}}]})";
    }
    void updateAppliesSettings()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, changes);
        Setup s;
        s.exportPlayer({"--disk", "b.po", "--drives", "1,1,0", "--disk-name", "Side A", "--disk-name", "Side B",
                        "--memory", "4096"});
        const Json before = s.manifest();
        const QByteArray plistBefore = s.infoPlist();
        const programs::Outcome r = s.run(QStringList{"--update", "P.app"} + settings);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const QString problems = differences(before, s.manifest(), Json::parse(changes.toStdString()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems));
        // No row gives a name, so none may touch Info.plist.
        QCOMPARE(s.infoPlist(), plistBefore);
        // The disks in the player are those of the manifest, and only those.
        QStringList disks;
        // Looks at the files themselves because the manifest alone would not show an old image
        // left behind. In the rows with new disks, a.po and b.po must be gone. Both lists are
        // sorted, as folder order need not be manifest order.
        for (const QString &entry : fixtures::entries(s.path("P.app/Contents/Resources"))) {
            if (entry.endsWith(".po") || entry.endsWith(".hdv"))
                disks.append(entry);
        }
        disks.sort();
        QStringList listed;
        // Kept in a variable for the loop: a range-for over s.manifest()["diskFiles"] would refer
        // into a temporary that, before C++23, is destroyed before the first pass.
        const Json after = s.manifest();
        for (const auto &file : after["diskFiles"])
            listed.append(QString::fromStdString(file.get<std::string>()));
        listed.sort();
        QCOMPARE(disks, listed);
    }

    void updateGivesAnIcon()
    {
        Setup s;
        s.exportPlayer({"--disk-name", "A"});
        // Deliberately not square, 64 by 32, so the 1024 by 1024 size checked below shows that the
        // icon was fitted to a square and not just copied.
        QImage picture(64, 32, QImage::Format_ARGB32);
        picture.fill(Qt::yellow);
        QVERIFY(picture.save(s.path("tall.png")));
        const Json before = s.manifest();
        QCOMPARE(s.run({"--update", "P.app", "--icon", "tall.png"}).err, QString());
        // The plain export again, but with its disk named, so the drives are all that the update
        // has to write out.
        QCOMPARE(differences(before, s.manifest(), Json::parse(R"({"availableDrives":[{"slot":6,"drive":0}]})")),
                 QString());
        QCOMPARE(QImage(s.path("P.app/Contents/Resources/PlayerIcon.png")).size(), QSize(1024, 1024));
        // An icns file begins with these four letters, which tells a real icon file from a renamed
        // PNG.
        QVERIFY(files::readAll(s.path("P.app/Contents/Resources/Player.icns")).startsWith("icns"));
        // Matches text, so it relies on --info printing JSON without a space after the colon.
        QVERIFY(s.run({"--info", "P.app"}).out.contains("\"icon\":true"));
    }

    void updateRenamesAndKeepsItsIdentifier()
    {
        Setup s;
        s.exportPlayer({});
        const PropertyList before = PropertyList::readFile(s.path("P.app/Contents/Info.plist"));
        // The spaces around the name must be dropped. The identifier has to outlive the new name,
        // and the app's folder stays P.app: the name changes inside Info.plist alone.
        QCOMPARE(s.run({"--update", "P.app", "--name", "  Lode Runner "}).err, QString());
        const PropertyList after = PropertyList::readFile(s.path("P.app/Contents/Info.plist"));
        QCOMPARE(after.stringValue("CFBundleName"), std::optional<QString>("Lode Runner"));
        QCOMPARE(after.stringValue("CFBundleDisplayName"), std::optional<QString>("Lode Runner"));
        QCOMPARE(after.stringValue("CFBundleIdentifier"), before.stringValue("CFBundleIdentifier"));
        QVERIFY(files::exists(s.path("P.app")));
    }

    void updateFailuresLeaveThePlayer_data()
    {
        // A row is a set of options, a kind of damage done to the player beforehand, and the exact
        // error without its line end. An empty breakage means that the player is sound and the
        // options are at fault.
        QTest::addColumn<QStringList>("settings");
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message");
        QTest::newRow("name with a slash") << QStringList{"--name", "A/B"} << ""
                                           << "Enter an app name without slashes, colons or control characters.";
        // The window's message, then the sizes the option takes.
        QTest::newRow("memory not offered") << QStringList{"--memory", "8000"} << ""
                                            << "Choose a supported expansion RAM size.\nThe option --memory takes a "
                                               "size in KB: 0, 256, 512, 1024, 2048, "
                                               "3072, 4096, 6144, 8192, 10240, 12288 or 14336.";
        // The player has drives 1,1,0, so slot 7 has none to mount in.
        QTest::newRow("mount outside the drives") << QStringList{"--mount", "1:7:1"} << ""
                                                  << "Initial disks must use an available drive.";
        // Disks 2 and 1 are both put in slot 6 drive 1, and disk 1 is mounted a second time in
        // slot 5. The options are judged together, wherever --drives stands among them.
        QTest::newRow("no boot disk") << QStringList{"--mount",  "2:6:1", "--mount", "1:6:1",
                                                     "--drives", "1,1,0", "--mount", "1:5:1"}
                                      << ""
                                      << "Mount a boot disk in drive 1 of the startup slot, and assign each image to a "
                                         "separate drive.";
        QTest::newRow("more names than disks")
            << QStringList{"--disk-name", "1", "--disk-name", "2", "--disk-name", "3"} << ""
            << "The option --disk-name is given 3 times for 2 disks.";
        QTest::newRow("missing new disk") << QStringList{"--disk", "gone.po"} << ""
                                          << "Could not read \"%1/gone.po\": No such file or directory";
        // Other.a2snapshot uses b.po alone and is refused, whereas updateKeepsSnapshotAndIcon has
        // one of a.po alone accepted for the same two disks.
        QTest::newRow("snapshot of other disks") << QStringList{"--snapshot", "Other.a2snapshot"} << ""
                                                 << "The startup snapshot must use this player's disks and available "
                                                    "drives.";
        // The setting itself is valid, so the run gets as far as signing before it fails. The
        // player must even then be as it was.
        QTest::newRow("signing fails") << QStringList{"--speed", "8"} << "signer fails"
                                       << "Could not sign the exported player.";
        QTest::newRow("a disk is missing") << QStringList{} << "remove disk"
                                           << "This player is missing a bundled disk image.";
        QTest::newRow("manifest of another version") << QStringList{} << "version 2"
                                                     << "The player machine configuration is invalid.";
        QTest::newRow("no identifier") << QStringList{} << "no identifier"
                                       << "This player has no application identifier.";
    }
    void updateFailuresLeaveThePlayer()
    {
        QFETCH(QStringList, settings);
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        Setup s;
        s.exportPlayer({"--disk", "b.po", "--drives", "1,1,0"});
        s.snapshot("Other.a2snapshot", {"b.po"});
        const QString resources = s.path("P.app/Contents/Resources/");
        if (breakage == "signer fails") {
            // Appended after the entry the constructor made, so this signer takes the place of the
            // working one. The export above has already been signed with the other.
            s.environment << "BRINDLE_CODESIGN=" + fixtures::makeRecordingTool(s.path("failing-sign"), s.log, 1);
        } else if (breakage == "remove disk") {
            files::remove(resources + "b.po");
        } else if (breakage == "version 2") {
            Json m = s.manifest();
            m["version"] = 2;
            fixtures::writeFile(resources + "Player.json", QByteArray::fromStdString(m.dump()));
        } else if (breakage == "no identifier") {
            QByteArray plist = s.infoPlist();
            // Renames the key instead of cutting it out, so the plist stays well formed and just
            // the identifier is absent.
            plist.replace("CFBundleIdentifier", "CFBundleIdentity");
            fixtures::writeFile(s.path("P.app/Contents/Info.plist"), plist);
        }
        // Taken after the damage is done: a refused update must neither alter nor repair a broken
        // player.
        const auto before = fixtures::treeState(s.path("P.app"));
        const programs::Outcome r = s.run(QStringList{"--update", "P.app"} + settings);
        // arg() is called only for messages with a place marker, because QString warns when there
        // is none to fill.
        QCOMPARE(r.err, (message.contains("%1") ? message.arg(s.dir.path()) : message) + "\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(fixtures::treeState(s.path("P.app")), before);
        QCOMPARE(s.workLeftovers(), QStringList());
    }

    void aRunningPlayerIsNotReplaced()
    {
        Setup s;
        s.exportPlayer({});
        // The program that runs is an extra one in the bundle, not the player's own, so the update
        // has to notice a process started from within the app and not look for one file name.
        const QString program = s.path("P.app/Contents/MacOS/helper");
        QVERIFY(QFile::copy("/bin/sleep", program));
        QVERIFY(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        QProcess running;
        // Sleeps for 60 seconds, long enough to be alive during the update.
        running.start(program, {"60"});
        QVERIFY(running.waitForStarted());
        const auto before = fixtures::treeState(s.path("P.app"));
        const programs::Outcome r = s.run({"--update", "P.app", "--speed", "8"});
        // Ended before the checks, since a failing check returns at once. Waiting for the end also
        // makes sure that the process is gone before the second update is tried.
        running.kill();
        running.waitForFinished();
        QCOMPARE(r.err, QString("Quit this player before saving changes.\n"));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(fixtures::treeState(s.path("P.app")), before);
        // Once it has ended, the update goes through.
        QCOMPARE(s.run({"--update", "P.app", "--speed", "8"}).err, QString());
    }

    void updateOfALinkIsRefused()
    {
        Setup s;
        s.exportPlayer({});
        // The target is relative, so the link resolves against the folder it lies in.
        QVERIFY(QFile::link("P.app", s.path("L.app")));
        // Covers the whole test folder and not just P.app, so a replaced link or a file left
        // beside the player would show as well.
        const auto before = fixtures::treeState(s.dir.path());
        const programs::Outcome r = s.run({"--update", "L.app", "--speed", "8"});
        QCOMPARE(r.err, QString("This player is a symbolic link. Choose the player it leads to instead.\n"));
        QCOMPARE(r.exitCode, 1);
        // The link still leads to the player, which is as it was.
        QCOMPARE(fixtures::treeState(s.dir.path()), before);
        QVERIFY(QFileInfo(s.path("L.app")).isSymLink());
        // Reading through the link is fine; the player itself can be updated.
        QCOMPARE(s.run({"--info", "L.app"}).exitCode, 0);
        QCOMPARE(s.run({"--update", "P.app", "--speed", "8"}).err, QString());
    }

    void updateOfWhatIsNotAPlayer()
    {
        Setup s;
        s.exportPlayer({}, "Game.app");
        // The contents remain those of a complete player. The changed extension alone must be
        // enough for the refusal.
        QVERIFY(QDir().rename(s.path("Game.app"), s.path("Game.bundle")));
        const programs::Outcome r = s.run({"--update", "Game.bundle"});
        QCOMPARE(r.err, QString("Choose an Ostrel player app.\n"));
        QCOMPARE(r.exitCode, 1);
    }

    // A player asked for inside the folder it is copied from is refused
    // before anything is written, naming the player as given.
    void anOutputInsideWhatIsCopiedIsRefused_data()
    {
        // The paths are relative to the test folder. The test makes them absolute, both for the
        // command and for the expected message.
        QTest::addColumn<QString>("inside");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("message"); // %1: the folder, %2: the output
        // The template is an app: no output goes inside one.
        QTest::newRow("the template") << "T.app"
                                      << "T.app/Contents/Resources/P.app"
                                      << "Could not write \"%2\": it would lie inside the app \"%1\", whose "
                                         "signature it would break. Choose a place outside every app.\n";
        QTest::newRow("the startup snapshot") << "Start.a2snapshot"
                                              << "Start.a2snapshot/P.app"
                                              << "Could not copy \"%1\" to \"%2\": Invalid argument\n";
    }
    void anOutputInsideWhatIsCopiedIsRefused()
    {
        QFETCH(QString, inside);
        QFETCH(QString, output);
        QFETCH(QString, message);
        Setup s;
        s.snapshot("Start.a2snapshot", {"a.po"});
        // Works on a copy of the template, because the run aims its output inside it and the built
        // template serves the other tests.
        files::copy(programs::builtTemplate(), s.path("T.app"));
        const auto before = fixtures::treeState(s.path(inside));
        const programs::Outcome r = s.run({"--export", "a.po", "--template", s.path("T.app"), "--snapshot",
                                           s.path("Start.a2snapshot"), "--output", s.path(output)});
        // The form of arg() with two values fills both markers in one pass, so a percent sign in
        // the first path cannot be taken for a marker.
        QCOMPARE(r.err, message.arg(s.path(inside), s.path(output)));
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(fixtures::treeState(s.path(inside)), before);
    }

    void infoOfAPlayer_data()
    {
        QTest::addColumn<QStringList>("made");
        // Either none or picture. The picture is written straight into the finished player,
        // without an update.
        QTest::addColumn<QString>("icon"); // what is at PlayerIcon.png
        QTest::newRow("plain") << QStringList{} << "none";
        // The disk name and app name hold letters outside ASCII, which must come through the
        // arguments, the files and the printed JSON unharmed.
        QTest::newRow("every setting") << QStringList{"--disk",        "b.po",    "--drives",      "2,1,0",
                                                      "--disk-name",   "Ünïcode", "--speed",       "8",
                                                      "--memory",      "0",       "--full-screen", "--name",
                                                      "Spiel für zwei"}
                                       << "none";
        QTest::newRow("with an icon") << QStringList{} << "picture";
        QTest::newRow("with a snapshot") << QStringList{"--snapshot", "Start.a2snapshot"} << "none";
    }
    void infoOfAPlayer()
    {
        QFETCH(QStringList, made);
        QFETCH(QString, icon);
        Setup s;
        s.snapshot("Start.a2snapshot", {"a.po"});
        s.exportPlayer(made);
        const QString iconPath = s.path("P.app/Contents/Resources/PlayerIcon.png");
        if (icon == "picture")
            fixtures::writeFile(iconPath, fixtures::tinyPng());
        const programs::Outcome r = s.run({"--info", "P.app"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        QVERIFY(r.out.endsWith('\n'));
        // Together with the check before it, this means exactly one line: a single line end, and
        // that at the very end.
        QCOMPARE(r.out.count('\n'), 1);
        const Json info = Json::parse(r.out.toStdString());
        const PropertyList plist = PropertyList::readFile(s.path("P.app/Contents/Info.plist"));
        // Json is the ordered kind, so members stay as inserted: name, bundleIdentifier and icon
        // first, then the manifest's own in their order. Comparing the dumped text is what makes
        // the order count.
        Json expected = Json::object();
        expected["name"] = plist.stringValue("CFBundleName")->toStdString();
        expected["bundleIdentifier"] = plist.stringValue("CFBundleIdentifier")->toStdString();
        expected["icon"] = icon == "picture";
        // A named value again, since items() refers to the object it is called on and would
        // outlive a temporary one.
        const Json manifest = s.manifest();
        for (const auto &[key, value] : manifest.items())
            expected[key] = value;
        // Same members, same values, same order.
        QCOMPARE(QString::fromStdString(info.dump()), QString::fromStdString(expected.dump()));
    }

    void infoOfABrokenPlayer_data()
    {
        // Every row needs a real change to the files, which the test makes according to this word.
        // Unlike the update failures, no options take part.
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an app") << "rename"
                                    << "Choose an Ostrel player app.";
        QTest::newRow("missing disk") << "remove disk"
                                      << "This player is missing a bundled disk image.";
        QTest::newRow("version 2") << "version 2"
                                   << "The player machine configuration is invalid.";
        QTest::newRow("no manifest") << "no manifest"
                                     << "Could not read \"%1/P.app/Contents/Resources/Player.json\": No such file or "
                                        "directory";
        QTest::newRow("snapshot of other disks") << "other snapshot"
                                                 << "The bundled startup snapshot uses different disks.";
        // Nothing a copy or a signature could not take is accepted, an icon neither.
        QTest::newRow("a pipe for an icon") << "pipe icon"
                                            << "The player holds \"%1/P.app/Contents/Resources/PlayerIcon.png\", "
                                               "which is not a file, a folder or a link: it can be neither copied "
                                               "nor signed.";
    }
    void infoOfABrokenPlayer()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        Setup s;
        s.exportPlayer({"--disk", "b.po", "--drives", "1,1,0"});
        const QString resources = s.path("P.app/Contents/Resources/");
        QString player = "P.app";
        if (breakage == "rename") {
            QVERIFY(QDir().rename(s.path("P.app"), s.path("P.bundle")));
            player = "P.bundle";
        } else if (breakage == "remove disk") {
            files::remove(resources + "a.po");
        } else if (breakage == "version 2") {
            Json m = s.manifest();
            m["version"] = 2;
            fixtures::writeFile(resources + "Player.json", QByteArray::fromStdString(m.dump()));
        } else if (breakage == "no manifest") {
            files::remove(resources + "Player.json");
        } else if (breakage == "pipe icon") {
            // Opening a pipe that has no writer blocks, so --info has to look at the kind of entry
            // before it reads. mkfifo takes a native path, hence encodeName.
            QCOMPARE(::mkfifo(QFile::encodeName(resources + "PlayerIcon.png").constData(), 0644), 0);
        } else if (breakage == "other snapshot") {
            // The export made no snapshot, so two steps are needed: write one of b.po into the
            // bundle and set the manifest's flag.
            s.snapshot("P.app/Contents/Resources/Startup.a2snapshot", {"b.po"});
            Json m = s.manifest();
            m["startupSnapshot"] = true;
            fixtures::writeFile(resources + "Player.json", QByteArray::fromStdString(m.dump()));
        }
        const programs::Outcome r = s.run({"--info", player});
        QCOMPARE(r.err, (message.contains("%1") ? message.arg(s.dir.path()) : message) + "\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
    }

    // One reader decides for every form: what one refuses, all refuse with
    // the same message and leave the player as it was; what one accepts, all do.
    void everyFormJudgesAPlayerAlike_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message"); // a part of the one message; empty: accepted
        // The row that must pass. Without it, a reader that refused everything would satisfy the
        // rest of the table.
        QTest::newRow("sound player") << "none"
                                      << "";
        QTest::newRow("Info.plist of 5 MB") << "huge plist"
                                            << "Info.plist";
        QTest::newRow("Info.plist 300 arrays deep") << "deep plist"
                                                    << "Info.plist";
        QTest::newRow("binary Info.plist that holds itself") << "cyclic plist"
                                                             << "Info.plist";
        // A disk that would block any reader is refused without being read.
        QTest::newRow("disk that is a pipe") << "pipe disk"
                                             << "a.po";
        QTest::newRow("disk that is a folder") << "folder disk"
                                               << "a.po";
        QTest::newRow("disk that leads to a device") << "device disk"
                                                     << "a.po";
    }
    void everyFormJudgesAPlayerAlike()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        Setup s;
        s.exportPlayer({});
        const QString disk = s.path("P.app/Contents/Resources/a.po");
        const QString plist = s.path("P.app/Contents/Info.plist");
        if (breakage == "huge plist") {
            QByteArray keys;
            // One pair takes 36 bytes plus the digits of its number, so 160000 of them come to
            // about 6.6 million bytes, well past the size checked below. They go in before the
            // closing tag, which keeps the XML well formed.
            for (int i = 0; i < 160000; ++i)
                keys += "<key>Key" + QByteArray::number(i) + "</key><string>value</string>";
            QByteArray data = s.infoPlist();
            data.replace("</dict>", keys + "</dict>");
            QVERIFY(data.size() > 5 * 1000 * 1000);
            fixtures::writeFile(plist, data);
        } else if (breakage == "deep plist") {
            // The 300 arrays are opened and closed in balance, so the depth is the one thing
            // unusual about this plist.
            QByteArray data = s.infoPlist();
            data.replace("</dict>",
                         "<key>Deep</key>" + QByteArray("<array>").repeated(300) + QByteArray("</array>").repeated(300)
                             + "</dict>");
            fixtures::writeFile(plist, data);
        } else if (breakage == "cyclic plist") {
            // One array (object 0) whose only member is object 0.
            QByteArray data("bplist00");
            // The first byte, a1, means an array of one member, and 00 refers to object 0, the
            // array itself. A reader that follows references without keeping track would never
            // come to an end.
            data += QByteArray::fromHex("a100");             // the array, at offset 8
            // The table has one entry of one byte: object 0 starts at offset 8, right after the
            // eight letters of the header.
            data += QByteArray::fromHex("08");               // the offset table, at offset 10
            // The closing 32 bytes, with numbers in big-endian order. The last one, 0a, is 10,
            // where the offset table starts.
            data += QByteArray::fromHex("000000000000"       // unused
                                        "0101"               // offset and reference sizes
                                        "0000000000000001"   // objects
                                        "0000000000000000"   // top object
                                        "000000000000000a"); // offset table
            fixtures::writeFile(plist, data);
        } else if (breakage == "pipe disk") {
            files::remove(disk);
            QCOMPARE(::mkfifo(QFile::encodeName(disk).constData(), 0644), 0);
        } else if (breakage == "folder disk") {
            files::remove(disk);
            QVERIFY(QDir().mkdir(disk));
        } else if (breakage == "device disk") {
            files::remove(disk);
            // A link to a device that never reports an end of file: reading the disk whole through
            // it would not finish.
            QVERIFY(QFile::link("/dev/zero", disk));
        }

        const auto before = fixtures::treeState(s.path("P.app"));
        // The update comes last of the three because it changes a sound player, while the other
        // two only read it.
        QList<QStringList> forms = {
            {"--info", "P.app"}, {"--pack", "P.app", "P.zip"}, {"--update", "P.app", "--speed", "8"}};
        // A disk image is refused for a broken player alike, before its volume is planned.
        if (!message.isEmpty())
            forms.append({"--pack", "P.app", "P.dmg"});
        QStringList messages;
        for (const QStringList &form : forms) {
            const programs::Outcome r = s.run(form);
            // For the sound player success is all that is asked. The checks below are for
            // refusals, where an unchanged tree and equal messages are expected.
            if (message.isEmpty()) {
                QVERIFY2(r.exitCode == 0, qPrintable(form.first() + ": " + r.err));
                continue;
            }
            QVERIFY2(r.exitCode == 1, qPrintable(form.first() + " accepted it"));
            QVERIFY2(r.err.contains(message), qPrintable(form.first() + ": " + r.err));
            QCOMPARE(r.out, QString());
            QCOMPARE(fixtures::treeState(s.path("P.app")), before);
            messages.append(r.err);
        }
        if (!message.isEmpty()) {
            // Three forms plus the disk image. The texts must be equal as a whole, not just share
            // the part the table names, and no archive may have been started.
            QCOMPARE(messages.size(), 4);
            QCOMPARE(messages[1], messages[0]);
            QCOMPARE(messages[2], messages[0]);
            QCOMPARE(messages[3], messages[0]);
            QVERIFY(!QFileInfo::exists(s.path("P.zip")));
            QVERIFY(!QFileInfo::exists(s.path("P.dmg")));
        }
        // Holds for the sound player too, whose successful packing and update must leave no work
        // files either.
        QCOMPARE(s.workLeftovers(), QStringList());
    }
};

// Starts a QCoreApplication, so no display is needed; QImage works without one. The moc file has
// to be included here because the class with Q_OBJECT is defined in this source file and not in a
// header.
QTEST_GUILESS_MAIN(TestCommandLinePlayers)
#include "TestCommandLinePlayers.moc"
