/*
 * Tests reading a player bundle and rebuilding it in place, on real files in temporary folders.
 * Most tests build a Setup, export an original player into it, change or damage that player, and
 * then call PlayerExporter::read or PlayerExporter::update. They judge the result by the manifest,
 * the start of the error text, or a before-and-after comparison of a folder tree. The signing
 * tool, the builder resource folder and the move fault injector are set for the whole process, so
 * cleanup resets them after each test row. Within a Setup, exportOriginal has to run before
 * anything that touches the player's files.
 */
#include "bundle/ManifestFile.h"
#include "bundle/PlayerExporter.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/Resources.h"
#include "platform/WorkFolder.h"
#include "snapshot/PlayerSnapshot.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

using namespace brindle;

namespace {

// A solid 64 by 64 picture, encoded. updateReplacesThePlayerInPlace expects these exact bytes back
// in PlayerIcon.png.
QByteArray pngOf(QColor colour)
{
    return fixtures::encoded(fixtures::filled(64, 64, colour));
}

// Anchored at both ends and upper case only: 8 digits, three groups of 4, then 12. A lower-case or
// braced identifier does not match, and neither does the empty string that stands in for an absent
// revision.
const QRegularExpression uuidForm("^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$");

// A folder with a builder resource folder (with or without its own
// PlayerTemplate.app), an original template, a recording signer and a
// players folder that holds the player under test.
struct Setup {
    // Owns everything on disk: the folder goes when the Setup goes out of scope. The other members
    // are only paths inside it.
    QTemporaryDir dir;
    QString builderTemplate;  // the builder's PlayerTemplate.app, when present
    QString originalTemplate; // what the player was first exported from
    // Each signer made by setSigner gets this same path, so recordedCalls finds the calls in one
    // place whichever status is in force.
    QString signLog;
    // Kept apart from the disk images, tools and log, so that a listing shows just the player and
    // whatever an update leaves beside it.
    QString players;
    // Only a path at first; the bundle exists once exportOriginal has run.
    QString app;

    // Prepares the folders, both templates and the signer, but exports no player. Without the
    // builder's template, builderTemplate stays empty. signStatus is the status that the signing
    // tool ends with.
    explicit Setup(bool withBuilderTemplate = true, int signStatus = 0)
    {
        const QString builderResources = dir.filePath("builder");
        QDir().mkpath(builderResources);
        // The two templates differ by a marker file, so a test can tell from the finished player
        // which one it was built from.
        if (withBuilderTemplate)
            builderTemplate = fixtures::makeTemplateBundle(builderResources + "/PlayerTemplate.app",
                                                           {.extraResources = {"FromBuilderTemplate.txt"}});
        // Set in both cases, so that without the builder's template the lookup goes to a folder
        // known to lack it.
        resources::setBuilderResourceDirForTesting(builderResources);
        originalTemplate = fixtures::makeTemplateBundle(dir.filePath("in/Original.app"),
                                                        {.extraResources = {"FromOriginalTemplate.txt"}});
        // Has to be assigned before setSigner, which hands this path to the tool it creates.
        signLog = dir.filePath("sign.log");
        setSigner(signStatus);
        players = dir.filePath("players");
        QDir().mkpath(players);
        app = players + "/Game.app";
    }
    // Makes a tool for the given status and points the environment variable at it for later
    // exports. The status is part of the file name, so status 0 and status 3 give tools/sign0 and
    // tools/sign3, and the later tool does not overwrite the earlier one.
    void setSigner(int status)
    {
        qputenv(
            "BRINDLE_CODESIGN",
            fixtures::makeRecordingTool(dir.filePath(QString("tools/sign%1").arg(status)), signLog, status).toUtf8());
    }
    // Images go under in/, outside the players folder, so making one never shows in a comparison
    // of that folder. The same name always gives the same path: exporting with A.po and then
    // updating with A.po uses one source file.
    QString disk(const QString &name, qint64 size = 143360)
    {
        return fixtures::makeDiskImage(dir.filePath("in/" + name), size, name.toUtf8());
    }
    // The original player: Old.po (and more disks) in slot 6, with a fixed identifier.
    void exportOriginal(const QStringList &diskNames = {"Old.po"})
    {
        QStringList disks;
        for (const QString &name : diskNames)
            disks.append(disk(name));
        // Only the disks and the startup slot are set. The fixed identifier gives the update tests
        // a known value to find again afterwards.
        PlayerExporter::exportPlayer({.settings = {.disks = disks, .startupSlot = 6},
                                      .templateBundle = originalTemplate,
                                      .destination = app,
                                      .bundleIdentifier = QString("com.example.game")});
    }
    // Ends in a slash, so callers append file names directly. The constructor can still write
    // resources:: for the namespace of the same name, because lookup of a name before :: ignores
    // functions.
    QString resources() const { return app + "/Contents/Resources/"; }
    // Decodes the file directly, without the checks on disks and snapshot that
    // PlayerExporter::read makes, so a test can load a manifest, alter it and write it back.
    PlayerManifest manifest() const { return PlayerManifest::decode(files::readAll(resources() + "Player.json")); }
    void writeManifest(const PlayerManifest &m) const
    {
        // Stores whatever the manifest holds, valid or not. readRejectsBrokenPlayers uses this to
        // save a version 2 manifest that read then refuses.
        files::writeAtomically(resources() + "Player.json", m.encode());
    }
    // Puts a snapshot of `snapshotDisks` into the player and says so in its manifest.
    void bundleSnapshot(const QStringList &snapshotDisks)
    {
        QList<fixtures::SnapshotDisk> disks;
        for (const QString &name : snapshotDisks)
            disks.append(fixtures::SnapshotDisk{name});
        fixtures::writeSnapshot(resources() + "Startup.a2snapshot",
                                {.disks = disks, .mounts = QList<DiskMount>{{0, {6, 0}}}});
        // Only the flag changes; the disk list stays as exportOriginal wrote it. The snapshot may
        // therefore disagree with it on purpose, as a snapshot of B.po does in a player of A.po
        // and B.po.
        PlayerManifest m = manifest();
        m.startupSnapshot = true;
        writeManifest(m);
    }
    std::optional<QString> identifier() const
    {
        // Read from the bundle on each call, so after an update it shows what the new player
        // carries and not what exportOriginal was given.
        return PropertyList::readFile(app + "/Contents/Info.plist").stringValue("CFBundleIdentifier");
    }
    // Creates the disk images and returns the arguments, but updates nothing: the caller passes
    // them to PlayerExporter::update, often after spoiling one field. Give two disk names, because
    // the names and mounts below are fixed for images 0 and 1.
    PlayerExporter::UpdateArguments update(const QStringList &diskNames = {"New.po", "Two.po"})
    {
        QStringList disks;
        for (const QString &name : diskNames)
            disks.append(disk(name));
        // A mount reads as image index, then slot and drive index. Both indexes count from zero,
        // so {1, {6, 1}} puts the second image in the second drive of slot 6, and {6, 0} is what
        // the error texts call drive 1.
        return {.app = app,
                .settings = {.disks = disks,
                             .diskNames = QStringList{"Side A", "Side B"},
                             .drives = QList<DriveAddress>{{6, 0}, {6, 1}},
                             .mounts = QList<DiskMount>{{0, {6, 0}}, {1, {6, 1}}},
                             .startupSlot = 6,
                             .speed = EmulationSpeed::twoPointEightMHz,
                             .expansionMemoryKB = 4096,
                             .startInFullScreen = true,
                             .icon = pngOf(Qt::darkGreen),
                             .startupSnapshot = std::nullopt,
                             .name = "Renamed Game"}};
    }
};

} // namespace

// Qt Test runs each private slot as a test, apart from cleanup and the _data slots. A _data slot
// fills a table, and the slot with the same base name then runs once for each of its rows.
class TestPlayerUpdate : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this after every test row, failed ones included. The settings outlive the
    // Setup that made them, so without the reset the next test could be pointed at a tool or
    // folder that has already been deleted.
    void cleanup()
    {
        qunsetenv("BRINDLE_CODESIGN");
        files::setMoveFaultInjector(nullptr);
        resources::setBuilderResourceDirForTesting(QString());
    }

    void readReturnsTheManifestAndWritesNothing_data()
    {
        QTest::addColumn<QString>("bundleName");
        QTest::newRow("Game.app") << "Game.app";
        // The extension has to be recognised whatever its case.
        QTest::newRow("Game.APP") << "Game.APP";
        QTest::newRow("path ending in a slash") << "Game.app/";
    }
    void readReturnsTheManifestAndWritesNothing()
    {
        QFETCH(QString, bundleName);
        Setup s;
        s.exportOriginal({"Old.po", "Extra.po"});
        // Only the Game.APP row moves the bundle: the comparison is case-sensitive, and
        // "Game.app/" already names the exported one.
        if (!bundleName.startsWith("Game.app"))
            files::moveNoReplace(s.app, s.players + "/" + bundleName);
        // Covers the whole temporary folder, not just the players, and is taken after the rename,
        // so any difference can only come from read.
        const auto before = fixtures::treeState(s.dir.path());
        const PlayerManifest manifest = PlayerExporter::read(s.players + "/" + bundleName);
        QCOMPARE(fixtures::treeState(s.dir.path()), before);
        QCOMPARE(manifest.diskFiles, (QStringList{"Old.po", "Extra.po"}));
        // The manifest returned has to equal a plain decoding of Player.json, with nothing filled
        // in or adjusted on the way.
        QCOMPARE(
            manifest,
            PlayerManifest::decode(files::readAll(s.players + "/" + bundleName + "/Contents/Resources/Player.json")));
    }

    void readRejectsBrokenPlayers_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("error"); // a prefix of the description
        QTest::newRow("not an app") << "bundle extension"
                                    << "Choose an Ostrel player app.";
        QTest::newRow("no extension") << "no extension"
                                      << "Choose an Ostrel player app.";
        QTest::newRow("Player.json missing") << "no manifest"
                                             << "Could not read \"";
        // The text is left empty here because the test takes it from the decoder itself.
        QTest::newRow("Player.json undecodable") << "bad json"
                                                 << "";
        QTest::newRow("Player.json is a pipe") << "pipe manifest"
                                               << "Could not read \"";
        QTest::newRow("Player.json leads to a device") << "device manifest"
                                                       << "Could not read \"";
        QTest::newRow("Player.json far too large") << "huge manifest"
                                                   << "Could not read \"";
        QTest::newRow("manifest version 2") << "version 2"
                                            << "The player machine configuration is invalid.";
        QTest::newRow("manifest breaks a rule") << "bad memory"
                                                << "Choose a supported expansion RAM size.";
        QTest::newRow("a listed disk was deleted") << "deleted disk"
                                                   << "This player is missing a bundled disk image.";
        QTest::newRow("snapshot of other disks") << "other snapshot disks"
                                                 << "The bundled startup snapshot uses different disks.";
        // A placeholder: the test replaces it with what PlayerSnapshot::read reports for the same
        // path. The damaged row below works the same way.
        QTest::newRow("snapshot missing") << "no snapshot"
                                          << "(the snapshot reader's error)";
        QTest::newRow("snapshot damaged") << "damaged snapshot"
                                          << "(the snapshot reader's error)";
    }
    // Applies one kind of damage to a sound two-disk player, then checks that read fails with the
    // expected text and leaves the files as they were. Some branches also work out the expected
    // text, since it belongs to another component.
    void readRejectsBrokenPlayers()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, error);
        Setup s;
        s.exportOriginal({"A.po", "B.po"});
        QString app = s.app;
        const QString snapshot = s.resources() + "Startup.a2snapshot";
        if (breakage == "bundle extension" || breakage == "no extension") {
            // The bundle's contents stay sound; only the extension is changed or dropped.
            app = s.players + (breakage == "no extension" ? "/Game" : "/Game.bundle");
            files::moveNoReplace(s.app, app);
        } else if (breakage == "no manifest") {
            files::remove(s.resources() + "Player.json");
        } else if (breakage == "pipe manifest") {
            // Opening a pipe for reading would wait for a writer forever.
            files::remove(s.resources() + "Player.json");
            QCOMPARE(::mkfifo(QFile::encodeName(s.resources() + "Player.json").constData(), 0644), 0);
        } else if (breakage == "device manifest") {
            files::remove(s.resources() + "Player.json");
            // /dev/zero supplies bytes without end, so a reader that simply read to the end of the
            // file would never return.
            QVERIFY(QFile::link("/dev/zero", s.resources() + "Player.json"));
        } else if (breakage == "huge manifest") {
            // Resizing keeps the valid JSON at the front and lengthens the file to one byte past
            // the limit.
            QVERIFY(QFile::resize(s.resources() + "Player.json", manifestFile::sizeLimit + 1));
        } else if (breakage == "bad json") {
            files::writeAtomically(s.resources() + "Player.json", "{\"version\": 1,");
            // Decodes the same broken text to learn the message. Only the first 20 characters are
            // kept, so the wording after them may differ.
            error = fixtures::errorOf([&] { PlayerManifest::decode("{\"version\": 1,"); }).left(20);
        } else if (breakage == "version 2" || breakage == "bad memory") {
            // Both manifests are well-formed JSON that breaks a single rule: the version is 2, or
            // the expansion memory is 1000 KB.
            PlayerManifest m = s.manifest();
            if (breakage == "version 2")
                m.version = 2;
            else
                m.expansionMemoryKB = 1000;
            s.writeManifest(m);
        } else if (breakage == "deleted disk") {
            files::remove(s.resources() + "B.po");
        } else if (breakage == "other snapshot disks") {
            // A snapshot's disks have to match the player's first disks in order. Here the player
            // starts with A.po and the snapshot with B.po, so it is refused although the player
            // does hold a B.po.
            s.bundleSnapshot({"B.po"});
        } else if (breakage == "no snapshot") {
            // The manifest promises a snapshot, but none was ever put in the bundle.
            PlayerManifest m = s.manifest();
            m.startupSnapshot = true;
            s.writeManifest(m);
            error = fixtures::errorOf([&] { PlayerSnapshot::read(snapshot); });
        } else if (breakage == "damaged snapshot") {
            // The snapshot does match the player's first disk, so the changed byte is the only
            // thing left to object to.
            s.bundleSnapshot({"A.po"});
            // Alters the copy inside the snapshot; the player's own A.po stays intact.
            fixtures::flipByte(snapshot + "/Disks/A.po", 100);
            error = fixtures::errorOf([&] { PlayerSnapshot::read(snapshot); });
        }
        // Every string starts with the empty string, so an empty expectation would let the check
        // below pass on any result. This also catches a reader that reported no error where one
        // was due.
        QVERIFY(!error.isEmpty());
        // Taken after the damage, so it records the broken player that read has to leave alone.
        const auto before = fixtures::treeState(s.dir.path());
        const QString actual = fixtures::errorOf([&] { PlayerExporter::read(app); });
        QVERIFY2(actual.startsWith(error), qPrintable(actual));
        QCOMPARE(fixtures::treeState(s.dir.path()), before);
    }

    void readChecksTheBundledSnapshot_data()
    {
        QTest::addColumn<QStringList>("playerDisks");
        QTest::addColumn<QStringList>("snapshotDisks");
        QTest::newRow("same disks") << QStringList{"A.po"} << QStringList{"A.po"};
        // The snapshot may cover fewer disks than the player: B.po alone matches the start of
        // B.po, A.po.
        QTest::newRow("player has more disks after them") << QStringList{"B.po", "A.po"} << QStringList{"B.po"};
    }
    // First shows that the player and its snapshot are accepted, then changes only the core
    // identity, so the second result can be put down to that one file.
    void readChecksTheBundledSnapshot()
    {
        QFETCH(QStringList, playerDisks);
        QFETCH(QStringList, snapshotDisks);
        Setup s;
        s.exportOriginal(playerDisks);
        s.bundleSnapshot(snapshotDisks);
        // errorOf gives an empty string when the call throws nothing.
        QCOMPARE(fixtures::errorOf([&] { PlayerExporter::read(s.app); }), QString());

        // The core check runs against the player itself.
        fixtures::writeFile(s.resources() + "Snapshot-Core-ID.txt", QByteArray(64, 'D') + "\n");
        // The identity is now 64 letters D, which the snapshot was not made with. read has to
        // report the same text as checkCore does when run on this bundle.
        const QString coreError = fixtures::errorOf([&] { PlayerExporter::read(s.app); });
        QCOMPARE(coreError,
                 fixtures::errorOf([&] { PlayerSnapshot::checkCore(s.resources() + "Startup.a2snapshot", s.app); }));
        // Two empty strings would also compare equal, so the comparison proves something only if
        // an error was really reported.
        QVERIFY(!coreError.isEmpty());
    }

    void updateReplacesThePlayerInPlace_data()
    {
        QTest::addColumn<bool>("withBuilderTemplate");
        QTest::addColumn<QString>("pathSuffix");
        QTest::newRow("from the builder's template") << true << "";
        QTest::newRow("the player as its own template") << false << "";
        QTest::newRow("path ending in a slash") << false << "/";
    }
    // Updates a one-disk player to a two-disk one with every setting given, then checks the bundle
    // piece by piece. The last part tells the template used from the files that came across.
    void updateReplacesThePlayerInPlace()
    {
        QFETCH(bool, withBuilderTemplate);
        QFETCH(QString, pathSuffix);
        Setup s(withBuilderTemplate);
        s.exportOriginal({"Old.po"});
        const PlayerManifest old = s.manifest();
        // A file that belongs to no template. If it survives, the old player itself served as the
        // template.
        fixtures::writeFile(s.resources() + "LeftByTheOldPlayer.txt", "old");
        // Exporting the original was signed too, so only the increase over this count belongs to
        // the update.
        const qsizetype signsBefore = fixtures::recordedCalls(s.signLog).size();

        auto arguments = s.update({"New.po", "Two.po"});
        arguments.app += pathSuffix; // the work folders still go beside the bundle
        PlayerExporter::update(arguments);

        // The listing includes hidden names, so a forgotten work folder would show here.
        QCOMPARE(fixtures::entries(s.players), QStringList{"Game.app"});
        // The identifier comes from the old player and is kept, even though the name changes.
        QCOMPARE(s.identifier(), std::optional<QString>("com.example.game"));
        const PropertyList plist = PropertyList::readFile(s.app + "/Contents/Info.plist");
        QCOMPARE(plist.stringValue("CFBundleName"), std::optional<QString>("Renamed Game"));
        // Reading through PlayerExporter also puts the new bundle through all the checks that read
        // makes.
        const PlayerManifest m = PlayerExporter::read(s.app);
        // Each update has to give the configuration a fresh revision, so the old value may not
        // carry over.
        QVERIFY(m.configurationRevision != old.configurationRevision);
        QVERIFY(uuidForm.match(m.configurationRevision.value_or("")).hasMatch());
        QCOMPARE(m.diskFiles, (QStringList{"New.po", "Two.po"}));
        QCOMPARE(m.diskNames, std::optional<QStringList>({"Side A", "Side B"}));
        QCOMPARE(m.initialMounts, std::optional<QList<DiskMount>>({{0, {6, 0}}, {1, {6, 1}}}));
        QCOMPARE(m.availableDrives, std::optional<QList<DriveAddress>>({{6, 0}, {6, 1}}));
        QCOMPARE(m.initialSpeed, std::optional<EmulationSpeed>(EmulationSpeed::twoPointEightMHz));
        QCOMPARE(m.startInFullScreen, std::optional<bool>(true));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(4096));
        // The flag is written out as false, not left absent.
        QCOMPARE(m.startupSnapshot, std::optional<bool>(false));
        QCOMPARE(files::readAll(s.resources() + "New.po"), files::readAll(arguments.settings.disks[0]));
        QCOMPARE(files::readAll(s.resources() + "PlayerIcon.png"), *arguments.settings.icon);
        // An icon file in Apple's format begins with these four letters.
        QVERIFY(files::readAll(s.resources() + "Player.icns").startsWith("icns"));
        // The old player's disks never reach the new one, whichever template it came from.
        QVERIFY(!files::exists(s.resources() + "Old.po"));
        // Copying a template has to keep the execute permission and keep framework links as links.
        // Plain copies of the contents would lose both.
        QVERIFY(QFileInfo(s.app + "/Contents/MacOS/Player").isExecutable());
        QVERIFY(QFileInfo(s.app + "/Contents/Frameworks/Core.framework/Versions/Current").isSymLink());
        // With the builder's template, nothing from the old bundle comes across. Without it the
        // old player is copied, so both its template's marker and the stray file are still there,
        // though its disks are not.
        if (withBuilderTemplate) {
            QVERIFY(files::exists(s.resources() + "FromBuilderTemplate.txt"));
            QVERIFY(!files::exists(s.resources() + "FromOriginalTemplate.txt"));
            QVERIFY(!files::exists(s.resources() + "LeftByTheOldPlayer.txt"));
        } else {
            QVERIFY(files::exists(s.resources() + "FromOriginalTemplate.txt"));
            QVERIFY(files::exists(s.resources() + "LeftByTheOldPlayer.txt"));
        }
        // Signed once more, in a staging bundle beside the player.
        const QList<QStringList> calls = fixtures::recordedCalls(s.signLog);
        // Each recorded call is a list of arguments whose last entry is the signed bundle's path.
        // The 36 characters in the pattern are 32 hexadecimal digits and 4 hyphens. The folder
        // path is escaped because it may contain characters with a meaning in a pattern.
        QCOMPARE(calls.size(), signsBefore + 1);
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(s.players) + "/\\.a2-export-[0-9A-F-]{36}\\.app$")
                     .match(calls.last().last())
                     .hasMatch(),
                 qPrintable(calls.last().last()));
    }

    void updateOfTheBuilderTemplatePathIsFoundInItsResources()
    {
        // The builder's template is looked up in the resource folder in force at the time.
        Setup s(true);
        s.exportOriginal();
        // The builder's template still exists in its old folder, but the lookup now goes to one
        // that was never created. The update has to fall back on the player itself and not
        // remember the earlier folder.
        resources::setBuilderResourceDirForTesting(s.dir.filePath("elsewhere"));
        PlayerExporter::update(s.update());
        QVERIFY(files::exists(s.resources() + "FromOriginalTemplate.txt"));
        QVERIFY(!files::exists(s.resources() + "FromBuilderTemplate.txt"));
    }

    // The rows prefixed "export:" spoil the new settings or the signing. The others spoil the
    // existing player, so they fail on its own contents or identifier.
    void failedUpdatesLeaveTheOldPlayer_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("error"); // a prefix of the description
        QTest::newRow("not an app") << "not an app"
                                    << "Choose an Ostrel player app.";
        QTest::newRow("unsound player") << "deleted disk"
                                        << "This player is missing a bundled disk image.";
        QTest::newRow("snapshot of other disks") << "other snapshot disks"
                                                 << "The bundled startup snapshot uses different disks.";
        QTest::newRow("no CFBundleIdentifier") << "no identifier"
                                               << "This player has no application identifier.";
        QTest::newRow("identifier is not text") << "number identifier"
                                                << "This player has no application identifier.";
        QTest::newRow("Info.plist is an array") << "array plist"
                                                << "This player has no application identifier.";
        QTest::newRow("Info.plist malformed") << "bad plist"
                                              << "The property list \"";
        QTest::newRow("Info.plist missing") << "no plist"
                                            << "Could not read \"";
        QTest::newRow("export: name with a colon")
            << "colon name"
            << "Enter an app name without slashes, colons or control characters.";
        QTest::newRow("export: missing disk") << "missing disk"
                                              << "Could not read \"";
        QTest::newRow("export: invalid icon") << "bad icon"
                                              << "The icon image is invalid.";
        QTest::newRow("export: signing fails") << "sign fails"
                                               << "Could not sign the exported player.";
        QTest::newRow("export: rules")
            << "no boot disk"
            << "Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.";
    }
    // Spoils either the player or the arguments, runs the update, and requires the expected error
    // and an unchanged players folder.
    void failedUpdatesLeaveTheOldPlayer()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, error);
        Setup s;
        s.exportOriginal({"A.po", "B.po"});
        PlayerExporter::UpdateArguments arguments = s.update();
        const QString plist = s.app + "/Contents/Info.plist";
        // Wraps a body in a valid property list frame, so each row controls just the root element:
        // a dictionary, or an array that has no keys at all.
        const auto plistWith = [](const QByteArray &body) {
            return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>\n";
        };
        if (breakage == "not an app") {
            arguments.app = s.players + "/Game.bundle";
            files::moveNoReplace(s.app, arguments.app);
        } else if (breakage == "deleted disk") {
            files::remove(s.resources() + "B.po");
        } else if (breakage == "other snapshot disks") {
            s.bundleSnapshot({"B.po"});
        } else if (breakage == "no identifier") {
            files::writeAtomically(plist, plistWith("<dict><key>CFBundleName</key><string>Game</string></dict>"));
        } else if (breakage == "number identifier") {
            // The key is present, but its value is a number, so looking it up as text finds
            // nothing.
            files::writeAtomically(plist, plistWith("<dict><key>CFBundleIdentifier</key><integer>7</integer></dict>"));
        } else if (breakage == "array plist") {
            files::writeAtomically(plist, plistWith("<array><string>com.example.game</string></array>"));
        } else if (breakage == "bad plist") {
            // Stops in the middle of an element, so this one fails in parsing and not in the
            // lookup of the identifier.
            files::writeAtomically(plist, "<?xml version=\"1.0\"?><plist><dict><key>");
        } else if (breakage == "no plist") {
            files::remove(plist);
        } else if (breakage == "colon name") {
            arguments.settings.name = "Game: Part 2";
        } else if (breakage == "missing disk") {
            // update already created the image, so the arguments name a path whose file is now
            // gone.
            files::remove(arguments.settings.disks[1]);
        } else if (breakage == "bad icon") {
            arguments.settings.icon = QByteArray("not a picture");
        } else if (breakage == "sign fails") {
            // Switched only now, because exportOriginal needs a signer that succeeds.
            s.setSigner(3);
        } else if (breakage == "no boot disk") {
            // Puts the first image in the second drive and mounts nothing else, which leaves the
            // first drive of the startup slot empty.
            arguments.settings.mounts = QList<DiskMount>{{0, {6, 1}}};
        }
        // Only the players folder is compared: the signer's log lies outside it, and a signing
        // attempt may rightly change that.
        const auto before = fixtures::treeState(s.players);
        const QString actual = fixtures::errorOf([&] { PlayerExporter::update(arguments); });
        QVERIFY2(actual.startsWith(error), qPrintable(actual));
        QCOMPARE(fixtures::treeState(s.players), before); // hidden work folders would show here
    }

    // The new player is swapped in; where the file system cannot swap, it is
    // moved in after the old one is moved aside, and put back on failure.
    void failedMovesNeverLoseThePlayer_data()
    {
        QTest::addColumn<int>("swapError");            // what the swap fails with; 0: it works
        QTest::addColumn<QStringList>("failingMoves"); // sources, by kind: app, update, backup
        QTest::addColumn<QString>("reported");         // the start of the error
        QTest::addColumn<QString>("oldPlayerAt");      // where the old player is afterwards
        // The test replaces %app and %folder in the expected text, since the temporary paths are
        // not known when this table is filled. EIO is a real failure and ends the update at once,
        // with no fallback to separate moves.
        QTest::newRow("swapping") << int(EIO) << QStringList{} << "Could not replace \"%app\": "
                                  << "app";
        // EINVAL means that the file system cannot swap, so this row and those below go on to the
        // separate moves.
        QTest::newRow("no swap: moving the old player aside")
            << int(EINVAL) << QStringList{"app"} << "Could not move \"%app\" to"
            << "app";
        QTest::newRow("no swap: moving the new player in")
            << int(EINVAL) << QStringList{"update"} << "Could not move \"%folder/.a2-update-"
            << "app";
        // The error reported is still that of moving the new player in, not that of the failed
        // attempt to put the old one back.
        QTest::newRow("no swap: moving in and putting back")
            << int(EINVAL) << QStringList{"update", "backup"} << "Could not move \"%folder/.a2-update-"
            << "backup";
    }
    // Makes chosen moves fail through the injector, records each attempt, and checks three things:
    // the error, the exact order of the moves, and where the old player ended up.
    void failedMovesNeverLoseThePlayer()
    {
        QFETCH(int, swapError);
        QFETCH(QStringList, failingMoves);
        QFETCH(QString, reported);
        QFETCH(QString, oldPlayerAt);
        Setup s;
        s.exportOriginal();
        // Compared later with whichever path holds the old player, to show that it is whole.
        const auto oldPlayer = fixtures::treeState(s.app);
        // Sorts a path by its file name, because work names contain a random part. The export's
        // .a2-export- bundle has no kind of its own and counts as other.
        const auto kindOf = [&](const QString &from) {
            const QString name = QFileInfo(from).fileName();
            return from == s.app                 ? QString("app")
                : name.startsWith(".a2-update-") ? QString("update")
                : name.startsWith(".a2-backup-") ? QString("backup")
                                                 : QString("other");
        };
        QStringList attempted;
        // The swap and the later plain move have the same source and target. This flag tells them
        // apart: the first such attempt is the swap, the second the fallback.
        bool swapTried = false;
        // Consulted for each move; zero lets it go ahead and any other value is the error it fails
        // with. The function refers to local variables of this test, so it has to be removed
        // before they go out of scope.
        files::setMoveFaultInjector([&](const QString &from, const QString &to) {
            const QString kind = kindOf(from);
            attempted.append(kind + " -> " + (to == s.app ? QString("app") : kindOf(to)));
            if (kind == "update" && to == s.app && !swapTried) {
                swapTried = true;
                return swapError;
            }
            if (!failingMoves.contains(kind))
                return 0;
            // Each kind fails with an error number of its own.
            return kind == "backup" ? EXDEV : kind == "update" ? EIO : EACCES;
        });
        const QString error = fixtures::errorOf([&] { PlayerExporter::update(s.update()); });
        // Removed here because the recovery further down has to move files without interference.
        files::setMoveFaultInjector(nullptr);

        reported.replace("%app", s.app).replace("%folder", s.players);
        QVERIFY2(error.startsWith(reported), qPrintable(error));
        // The export's own move of its staging bundle comes first, then the swap.
        QStringList expectedMoves{"other -> update", "update -> app"};
        // With EIO the list ends after the swap. With EINVAL and a failing "app" it has three
        // moves, because the old player never left its place. With a failing "update" it has five:
        // staging, swap, old player aside, new player in, old player back.
        if (swapError == EINVAL) {
            expectedMoves.append("app -> backup");
            if (!failingMoves.contains("app"))
                expectedMoves << "update -> app"
                              << "backup -> app";
        }
        QCOMPARE(attempted, expectedMoves);

        const QStringList left = fixtures::entries(s.players);
        if (oldPlayerAt == "app") {
            QCOMPARE(left, QStringList{"Game.app"});
            QCOMPARE(fixtures::treeState(s.app), oldPlayer);
        } else {
            // Both moves failed: the old player waits, whole, at the backup
            // path, with the lock file that names the player's path.
            QCOMPARE(left.size(), 2);
            // Just the backup and its lock are left, so the new player's .a2-update- folder has
            // been cleared away although moving it in failed.
            QVERIFY2(QRegularExpression("^\\.a2-backup-[0-9A-F-]{36}\\.app$").match(left[0]).hasMatch(),
                     qPrintable(left[0]));
            QCOMPARE(left[1], left[0] + ".lock");
            QCOMPARE(fixtures::treeState(s.players + "/" + left[0]), oldPlayer);
            // The next job in the folder puts it back.
            removeStaleWork(s.players);
            // Recovery also removes the lock file, so the folder looks as it did before the
            // update.
            QCOMPARE(fixtures::entries(s.players), QStringList{"Game.app"});
            QCOMPARE(fixtures::treeState(s.app), oldPlayer);
        }
    }

    // Updates twice: first to add a snapshot, then to check that an update without one removes it.
    void updateWithAStartupSnapshot()
    {
        Setup s;
        s.exportOriginal();
        PlayerExporter::UpdateArguments arguments = s.update({"A.po", "B.po"});
        // Covers only A.po, the first of the player's two disks, which is enough for a match.
        arguments.settings.startupSnapshot = fixtures::writeSnapshot(
            s.dir.filePath("in/Level.a2snapshot"),
            {.disks = {fixtures::SnapshotDisk{"A.po"}}, .mounts = QList<DiskMount>{{0, {6, 0}}}});
        PlayerExporter::update(arguments);
        const PlayerManifest m = PlayerExporter::read(s.app);
        QCOMPARE(m.startupSnapshot, std::optional<bool>(true));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(8192)); // the snapshot's own memory size
        // The snapshot has to arrive file for file as it was given.
        QCOMPARE(fixtures::treeState(s.resources() + "Startup.a2snapshot"),
                 fixtures::treeState(*arguments.settings.startupSnapshot));

        // Updating it again without a snapshot drops the bundled one (the player is its own template).
        resources::setBuilderResourceDirForTesting(s.dir.filePath("elsewhere"));
        PlayerExporter::update(s.update({"A.po", "B.po"}));
        // The folder and the flag have to go together. The old player was the template here, so
        // its snapshot would otherwise be copied along.
        QVERIFY(!files::exists(s.resources() + "Startup.a2snapshot"));
        QCOMPARE(PlayerExporter::read(s.app).startupSnapshot, std::optional<bool>(false));
    }

    // The real program exports a player from the real template; update then
    // rebuilds it with and without the builder's own template.
    void updateOfAPlayerMadeByTheProgram_data()
    {
        QTest::addColumn<bool>("withBuilderTemplate");
        QTest::addColumn<bool>("withSnapshot");
        QTest::newRow("with the builder's template") << true << false;
        QTest::newRow("the player as its own template") << false << false;
        QTest::newRow("snapshot, with the builder's template") << true << true;
        QTest::newRow("snapshot, the player as its own template") << false << true;
    }
    // Uses no Setup, so neither a made-up template nor a recording signer is involved. The export
    // runs in the program's own process and the update in this one.
    void updateOfAPlayerMadeByTheProgram()
    {
        QFETCH(bool, withBuilderTemplate);
        QFETCH(bool, withSnapshot);
        // The environment variable takes precedence over the path fixed at build time. If it is
        // set but empty, the path is empty too and the test is skipped.
        const QString brindle = qEnvironmentVariable("BRINDLE_EXECUTABLE", BRINDLE_BINARY_DIR "/bin/brindle");
        const QString realTemplate = QStringLiteral(BRINDLE_TEMPLATE_BUNDLE);
        if (brindle.isEmpty() || !QFileInfo(brindle).isExecutable() || !files::exists(realTemplate))
            QSKIP("the brindle program or its template player is not built");
        QTemporaryDir dir;
        const QString disk = fixtures::makeDiskImage(dir.filePath("Lode Runner.po"), 143360);
        const QString app = dir.filePath("Lode Runner.app");
        QProcess process;
        // Passes the program's output through to the test's own, where a failed export can be
        // diagnosed.
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        QStringList command{"--export", disk, "--template", realTemplate, "--output", app};
        std::optional<QString> snapshot;
        if (withSnapshot) {
            // A snapshot of this disk taken by the real template's core.
            const QByteArray core = files::readAll(realTemplate + "/Contents/Resources/Snapshot-Core-ID.txt").trimmed();
            // The identity has to be the template's own, without the file's trailing line break,
            // or the core check in read would refuse the snapshot.
            snapshot = fixtures::writeSnapshot(dir.filePath("in/Level.a2snapshot"),
                                               {.disks = {fixtures::SnapshotDisk{"Lode Runner.po"}},
                                                .mounts = QList<DiskMount>{{0, {6, 0}}},
                                                .coreIdentity = core});
            command << "--snapshot" << *snapshot;
        }
        process.start(brindle, command);
        // Also fails when the program could not be started. The exit code means something only
        // once the process has ended.
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 0);
        const PlayerManifest exported = PlayerExporter::read(app);
        // The command line sets no identifier, so the one the program chose is noted here and
        // compared after the update.
        const auto identifier = PropertyList::readFile(app + "/Contents/Info.plist").stringValue("CFBundleIdentifier");
        QVERIFY(identifier.has_value());
        QCOMPARE(exported.startupSnapshot, std::optional<bool>(withSnapshot));

        // The lookup wants the folder that holds the template, hence the parent path. The other
        // folder is never created, which makes the player its own template.
        resources::setBuilderResourceDirForTesting(withBuilderTemplate ? QFileInfo(realTemplate).absolutePath()
                                                                       : dir.filePath("no-resources"));
        const QString second = fixtures::makeDiskImage(dir.filePath("Side B.po"), 143360, "B");
        PlayerExporter::update({.app = app,
                                .settings = {.disks = {disk, second},
                                             .diskNames = QStringList{"Front", "Back"},
                                             .drives = QList<DriveAddress>{{6, 0}, {6, 1}},
                                             .mounts = QList<DiskMount>{{0, {6, 0}}, {1, {6, 1}}},
                                             .startupSlot = 6,
                                             .speed = EmulationSpeed::oneMHz,
                                             .expansionMemoryKB = 8192,
                                             .startInFullScreen = false,
                                             .icon = pngOf(Qt::red),
                                             .startupSnapshot = snapshot,
                                             .name = "Lode Runner II"}});
        // The folder also holds disk images and perhaps a snapshot folder, so the list is cut down
        // to hidden names and app bundles. A work folder left behind would appear next to the
        // player.
        QCOMPARE(fixtures::entries(dir.path()).filter(QRegularExpression("^\\.|\\.app$")),
                 QStringList{"Lode Runner.app"});
        const PlayerManifest updated = PlayerExporter::read(app);
        QCOMPARE(updated.startupSnapshot, std::optional<bool>(withSnapshot));
        QCOMPARE(files::exists(app + "/Contents/Resources/Startup.a2snapshot"), withSnapshot);
        QCOMPARE(updated.diskFiles, (QStringList{"Lode Runner.po", "Side B.po"}));
        QVERIFY(updated.configurationRevision != exported.configurationRevision);
        const PropertyList plist = PropertyList::readFile(app + "/Contents/Info.plist");
        // The name changes, but the identifier chosen at export stays.
        QCOMPARE(plist.stringValue("CFBundleIdentifier"), identifier);
        QCOMPARE(plist.stringValue("CFBundleName"), std::optional<QString>("Lode Runner II"));

        // The updated player's own program reads its new configuration.
        const QString executable = app + "/Contents/MacOS/" + plist.stringValue("CFBundleExecutable").value_or("");
        QProcess player;
        player.start(executable, {});
        // Run without arguments, the player is expected to print its configuration and exit by
        // itself within 30 seconds.
        QVERIFY(player.waitForFinished(30000));
        const QString shown = QString::fromUtf8(player.readAllStandardOutput());
        // The second disk exists only since the update, so seeing its name shows that the new
        // configuration was read and not the exported one.
        QVERIFY2(shown.contains("Side B.po") && !shown.contains("missing"), qPrintable(shown));
        QVERIFY2(shown.contains(withSnapshot ? "Startup snapshot: yes" : "Startup snapshot: no"), qPrintable(shown));
    }
};

// Starts the tests with a core application only, so no display is needed. The include after it
// brings in the code that moc generates for a Q_OBJECT class defined in a source file.
QTEST_GUILESS_MAIN(TestPlayerUpdate)
#include "TestPlayerUpdate.moc"
