/*
 * Makes players through the builder window, reads them back and saves changes to them, checking
 * the form, the scripted desktop and the files on disk. createPlayer is the one entry for work: it
 * exports a new player, or saves in place once loadPlayer has set editingPlayer. It only starts
 * the work, so answers for the panels are queued before it and results are read after waitForWork.
 * Failure tests record visibleState and the player's file tree beforehand and expect both
 * unchanged, with one alert to show for it.
 */
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "bundle/PlayerExporter.h"
#include "bundle/PlayerReader.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/SnapshotFixture.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace brindle;

namespace {

// Ends with a slash, so callers can append a file name directly.
QString resourcesOf(const QString &app)
{
    return app + "/Contents/Resources/";
}

PlayerManifest manifestOf(const QString &app)
{
    return PlayerManifest::decode(files::readAll(resourcesOf(app) + "Player.json"));
}

// Replaces the manifest alone and leaves the rest of the bundle as it was, so a test can make
// players that the window itself would not write.
void writeManifest(const QString &app, const PlayerManifest &m)
{
    files::writeAtomically(resourcesOf(app) + "Player.json", m.encode());
}

} // namespace

// Each test has its own harness, and with it its own scripted desktop. Most failures are staged
// from outside, by altering the exported bundle, the signing tool or the list of running programs.
class TestBuilderPlayers : public QObject {
    Q_OBJECT
private slots:
    // One round trip: settings are written to the manifest, read back into an emptied window,
    // changed and saved. The same values are checked at each stage, so a setting lost on the way
    // in or out shows up.
    void createOpenChangeAndSave()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("Lode Runner.po"), h.disk("Levels.po"), h.disk("Scores.po")});
        // The three boxes stand for slots 6, 5 and 7, as the manifest below shows. Two drives in
        // the first and third make four drives: 6/1, 6/2, 7/1 and 7/2.
        BuilderHarness::choose(b.driveCounts[0], 2);
        BuilderHarness::choose(b.driveCounts[2], 2);
        // Disk 1 remembers "no drive" from the single-drive rows; the person picks one.
        QCOMPARE(b.mountChoices[1]->currentIndex(), 0);
        // Entry 0 is "no drive" and the available drives follow in order, so 2 is the second drive
        // of slot 6, stored as {6, 1} because drives count from zero.
        BuilderHarness::choose(b.mountChoices[1], 2);
        BuilderHarness::choose(b.mountChoices[2], 3); // Scores in SmartPort Drive 1
        // The white space and the line break must be gone from the manifest, which holds "Level
        // Disk".
        b.diskNameFields[1]->setText("  Level Disk \n");
        BuilderHarness::choose(b.speed, 2);
        BuilderHarness::choose(b.memory, 5);
        b.fullScreen->setChecked(true);
        b.appName->setText("Lode Runner");
        const QString destination = h.path("out/Lode Runner.app");
        // The folder for the new player must exist before the scripted panel names a place in it.
        QDir().mkpath(h.path("out"));
        h.desktop.saveAnswers = {destination};
        const QStringList before = visibleState(b);
        b.createPlayer();
        QVERIFY(h.waitForWork());

        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        QCOMPARE(h.desktop.suggestedNames, QStringList({"Lode Runner.app"}));
        QCOMPARE(h.desktop.savePanels.first().extensions, QStringList({"app"})); // added to a bare typed name
        QCOMPARE(h.desktop.savePanels.first().filterName, "Players");
        // An existing app is never replaced, so the panel offers no replace.
        QCOMPARE(h.desktop.savePanels.first().existing, Desktop::SavePanel::Existing::refuse);
        QCOMPARE(h.desktop.savePanels.first().refusal, "That app already exists. Choose a new name or location.");
        QCOMPARE(h.desktop.savePanels.first().place, Desktop::Place::players);
        QCOMPARE(h.desktop.revealed, QStringList({destination}));
        // A new export is not opened for editing; the status line says where it
        // went, and the title no longer marks the form as unsaved.
        QStringList expected = before;
        // Just the summary and the title may differ from the state before. Comparing the whole
        // list catches any other control that the export might have changed.
        expected.replaceInStrings(QRegularExpression("^summary: .*"), "summary: Player created: " + destination);
        expected.replaceInStrings(QRegularExpression("^title: Brindle\\*$"), "title: Brindle");
        QCOMPARE(visibleState(b), expected);
        const PlayerManifest written = manifestOf(destination);
        QCOMPARE(written.diskFiles, QStringList({"Lode Runner.po", "Levels.po", "Scores.po"}));
        // A disk whose name was not edited keeps its file name as its title; the edited one
        // changes its title but not its file.
        QCOMPARE(written.diskNames, QStringList({"Lode Runner.po", "Level Disk", "Scores.po"}));
        QCOMPARE(written.bootSlot, 6);
        QCOMPARE(written.initialSpeed, EmulationSpeed::eightMHz);
        QCOMPARE(written.expansionMemoryKB, 3072);
        QCOMPARE(written.startInFullScreen, true);
        QCOMPARE(written.availableDrives, (QList<DriveAddress>{{6, 0}, {6, 1}, {7, 0}, {7, 1}}));
        // Each pair is a disk's place in the list and its drive: disk 2 chose entry 3, which is
        // the first drive of slot 7.
        QCOMPARE(written.initialMounts, (QList<DiskMount>{{0, {6, 0}}, {1, {6, 1}}, {2, {7, 0}}}));

        // Open it again: the window shows what the player holds.
        b.newPlayer();
        h.desktop.openAnswers = {{destination}};
        b.openPlayerPanel();
        QVERIFY(h.desktop.openPanels.last().kind == Desktop::OpenPanel::Kind::bundles);
        QCOMPARE(h.desktop.openPanels.last().extensions, QStringList({"app"}));
        QVERIFY(h.desktop.alerts.isEmpty());
        // From here on the button saves to this path and asks for no destination.
        QCOMPARE(b.editingPlayer, destination);
        QCOMPARE(shownTitle(*b.window), "Edit Lode Runner.app");
        QCOMPARE(b.heading->text(), "Edit this Apple IIGS player");
        QCOMPARE(b.summary->text(), "Editing Lode Runner.app");
        QCOMPARE(b.exportButton->text(), "Save");
        QCOMPARE(b.appName->text(), "Lode Runner");
        QCOMPARE(b.driveCounts[0]->currentIndex(), 2);
        QCOMPARE(b.driveCounts[1]->currentIndex(), 0);
        QCOMPARE(b.driveCounts[2]->currentIndex(), 2);
        QCOMPARE(b.slot->currentIndex(), 0);
        QCOMPARE(b.speed->currentText(), "8 MHz");
        // A speed read from the manifest counts as chosen, just as if a person had picked it.
        QVERIFY(b.hasChosenSpeed());
        QCOMPARE(b.memory->currentText(), "3 MB");
        QVERIFY(b.fullScreen->isChecked());
        // The disks now lie inside the player, so the save that follows reads its input from the
        // bundle it is about to replace.
        QCOMPARE(b.disks(),
                 QStringList({resourcesOf(destination) + "Lode Runner.po", resourcesOf(destination) + "Levels.po",
                              resourcesOf(destination) + "Scores.po"}));
        QCOMPARE(b.diskNameFields[1]->text(), "Level Disk");
        QCOMPARE(b.mountChoices[0]->currentIndex(), 1);
        QCOMPARE(b.mountChoices[1]->currentIndex(), 2);
        QCOMPARE(b.mountChoices[2]->currentIndex(), 3);
        // No icon was chosen before the export, so opening the player must not make one up.
        QVERIFY(!b.iconData());

        // Change it and save in place.
        BuilderHarness::choose(b.memory, 8);
        // The third disk's title is changed too, so both a setting and a disk name have to reach
        // the manifest.
        b.diskNameFields[2]->setText("High Scores");
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        QCOMPARE(h.desktop.saveAnswers.size(), 0);
        QCOMPARE(b.summary->text(), "Saved changes to Lode Runner.app");
        QCOMPARE(b.editingPlayer, destination);
        // Entry 8 is 8 MB, written as 8 * 1024 = 8192 KB; the earlier entry 5 was 3 MB, or 3072
        // KB.
        QCOMPARE(manifestOf(destination).expansionMemoryKB, 8192);
        QCOMPARE(manifestOf(destination).diskNames->value(2), "High Scores");
        QCOMPARE(b.diskNameFields[2]->text(), "High Scores");
    }

    // The Create Player panel offers the player as an archive too; the
    // chosen type's name makes that archive alone.
    void createPlayerAsAnArchive()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("Lode Runner.po")});
        b.appName->setText("Lode Runner");
        QDir().mkpath(h.path("out"));
        // The extension of the answered name selects the form: ".zip" here makes the archive in
        // place of an app folder.
        const QString archive = h.path("out/Lode Runner.zip");
        h.desktop.saveAnswers = {archive};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        const Desktop::SavePanel &panel = h.desktop.savePanels.first();
        QCOMPARE(panel.extensions, QStringList({"app"}));
        // The app is the panel's main type and the two archive forms are extra ones, each with a
        // refusal text of its own.
        QCOMPARE(panel.otherTypes.size(), 2);
        QCOMPARE(panel.otherTypes[0].filterName, "Zip archive");
        QCOMPARE(panel.otherTypes[0].extension, "zip");
        QCOMPARE(panel.otherTypes[1].filterName, "Disk image");
        QCOMPARE(panel.otherTypes[1].extension, "dmg");
        for (const Desktop::SavePanel::OtherType &type : panel.otherTypes)
            QCOMPARE(type.refusal, "That archive already exists.");
        QCOMPARE(b.summary->text(), "Player created: " + archive);
        QCOMPARE(h.desktop.revealed, QStringList({archive}));
        // The entry's path begins with the app's folder, so unpacking gives one app and not loose
        // contents.
        const PlayerManifest written =
            PlayerManifest::decode(fixtures::archiveEntry(archive, "Lode Runner.app/Contents/Resources/Player.json"));
        QCOMPARE(written.diskFiles, QStringList({"Lode Runner.po"}));
        // The player that was packed must not remain beside the archive.
        QCOMPARE(fixtures::entries(h.path("out")), QStringList({"Lode Runner.zip"})); // no work left
    }

    // File > Share as Disk Image: the opened player, its edits saved first,
    // to a new .dmg; whatever is at the chosen name stays.
    void shareAsDiskImageOfTheOpenedPlayer()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("Lode Runner.po")});
        b.appName->setText("Lode Runner");
        QDir().mkpath(h.path("out"));
        const QString app = h.path("out/Lode Runner.app");
        h.desktop.saveAnswers = {app};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        // Nothing to share before a player is opened.
        b.shareAsDiskImage();
        QCOMPARE(h.desktop.savePanels.size(), 1);

        h.desktop.openAnswers = {{app}};
        b.openPlayerPanel();
        QCOMPARE(b.editingPlayer, app);
        // Left unsaved on purpose: sharing has to save it before packing, or the image would hold
        // the old name.
        b.diskNameFields[0]->setText("Renamed");
        const QString image = h.path("out/Lode Runner.dmg");
        // The scripted panel returns this taken name although it was asked to refuse it, so the
        // work itself must notice the file.
        fixtures::writeFile(image, "someone's file");
        h.desktop.saveAnswers = {image};
        b.shareAsDiskImage();
        // Sharing takes two pieces of work with a panel between them. This wait covers the save;
        // the one after the panel's checks covers the image.
        QVERIFY(h.waitForWork());
        QCOMPARE(manifestOf(app).diskNames->value(0), "Renamed"); // saved before it is shared
        // The panel opens once the save has ended, perhaps a little later through the event loop.
        // It is the second, after the one of createPlayer.
        QTRY_COMPARE(h.desktop.savePanels.size(), 2);
        const Desktop::SavePanel &panel = h.desktop.savePanels.last();
        QCOMPARE(panel.suggestedName, "Lode Runner.dmg");
        QCOMPARE(panel.extensions, QStringList({"dmg"}));
        QCOMPARE(panel.filterName, "Disk image");
        QCOMPARE(panel.existing, Desktop::SavePanel::Existing::refuse);
        QCOMPARE(panel.refusal, "That archive already exists.");
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts.first().text, "Could not make disk image");
        QCOMPARE(h.desktop.alerts.first().informativeText, "The archive \"" + image + "\" already exists.");
        // The content is compared as well, since a replaced or emptied file would still be there
        // by name.
        QCOMPARE(files::readAll(image), QByteArray("someone's file"));
        QCOMPARE(fixtures::entries(h.path("out")), QStringList({"Lode Runner.app", "Lode Runner.dmg"}));

        // To a free name it is made, said and shown.
        const QString shared = h.path("out/Shared.dmg");
        h.desktop.saveAnswers = {shared};
        b.shareAsDiskImage();
        QVERIFY(h.waitForWork());
        // Still the one alert from the refused attempt, so this one raised none.
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(b.summary->text(), "Disk image created: " + shared);
        QCOMPARE(h.desktop.revealed.last(), shared);
        // The image is tested with 7-Zip where that is installed; elsewhere the checks on the
        // file's presence and the messages have to do. Exit code 0 means that the archive passed.
        const QString sevenZip = QStandardPaths::findExecutable("7zz");
        if (!sevenZip.isEmpty()) {
            QProcess tested;
            tested.start(sevenZip, {"t", shared});
            QVERIFY(tested.waitForFinished(-1));
            QCOMPARE(tested.exitCode(), 0);
        }
        // The refused and the successful attempt together leave these three names, and no working
        // files.
        QCOMPARE(fixtures::entries(h.path("out")), QStringList({"Lode Runner.app", "Lode Runner.dmg", "Shared.dmg"}));
    }

    void loadingReadsWhatIsMissingAsDefaults()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString app = h.exportPlayer({h.disk("Game.po")}, "Game");
        QVERIFY(h.desktop.alerts.isEmpty());
        PlayerManifest m = manifestOf(app);
        // These fields are optional in the manifest. Clearing them gives a player that says
        // nothing about speed, memory, full screen or disk names.
        m.initialSpeed.reset();
        m.expansionMemoryKB.reset();
        m.startInFullScreen.reset();
        m.diskNames.reset();
        // The second drive is listed before the first, so the count of two must not depend on the
        // order in the manifest.
        m.availableDrives = QList<DriveAddress>{{6, 1}, {6, 0}};
        writeManifest(app, m);
        // The bundle name differs from the file name: the name field must show "Game Name" while
        // the title goes by "Game.app". The list names no icon either.
        files::writeAtomically(app + "/Contents/Info.plist",
                               "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>CFBundleName</key>"
                               "<string>Game Name</string><key>CFBundleExecutable</key><string>Player</string>"
                               "<key>CFBundleIdentifier</key><string>x.y</string></dict></plist>");
        // Sets values other than the defaults, so a load that merely skipped the missing fields
        // would leave them here and be caught.
        BuilderHarness::choose(b.speed, 3);
        b.fullScreen->setChecked(true);
        QVERIFY(b.loadPlayer(app, true));
        QCOMPARE(b.appName->text(), "Game Name");
        QCOMPARE(b.speed->currentText(), "1.0 MHz");
        QCOMPARE(b.memory->currentText(), "8 MB");
        QVERIFY(!b.fullScreen->isChecked());
        // Without stored titles the disk's file name stands in.
        QCOMPARE(b.diskNameFields[0]->text(), "Game.po");
        QCOMPARE(b.driveCounts[0]->currentIndex(), 2);
        QCOMPARE(shownTitle(*b.window), "Edit Game.app");
        // No icon in the player: the preview shows the player's desktop icon.
        QVERIFY(!b.iconData());
        QCOMPARE(b.iconPreview->pixmap().toImage().pixelColor(8, 8), QColor(Qt::magenta));
    }

    void aPlayerWithASnapshotLocksSpeedAndMemory()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectSnapshot(fixtures::writeSnapshot(h.path("Level.a2snapshot")));
        b.appName->setText("Snap");
        const QString app = h.path("Snap.app");
        h.desktop.saveAnswers = {app};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        // Copied before loading, because the load gives up the snapshot and its folder and the
        // path could not be read from the builder afterwards.
        const QString working = *b.snapshotDisksDirectory;
        QVERIFY(b.loadPlayer(app, true));
        // The unpacked disks of the previous snapshot are deleted when another player takes the
        // form.
        QVERIFY(!files::exists(working));
        QCOMPARE(b.startupSnapshot(), resourcesOf(app) + "Startup.a2snapshot");
        QCOMPARE(b.snapshotLabel->text(), "Bundled startup snapshot");
        // The window is not shown in this test, so isHidden is asked: it tells whether the button
        // itself was hidden, while plain visibility would be false in any case.
        QVERIFY(!b.snapshotClearButton->isHidden());
        // The snapshot brings its own speed and memory, so neither may be changed while it is
        // chosen.
        QVERIFY(!b.speed->isEnabled() && !b.memory->isEnabled());
        // New Player empties the window; with Alt held the button offers a test run.
        h.desktop.altHeld = true;
        b.newPlayer();
        QCOMPARE(b.exportButton->text(), "Run Now");
        h.desktop.altHeld = false;
        // On becoming active the window looks at the key again; without this call the button would
        // keep the wording for Alt.
        b.applicationDidBecomeActive();
        QStringList fresh = visibleState(b);
        QCOMPARE(shownTitle(*b.window), "Brindle");
        QCOMPARE(b.summary->text(), "Choose disks, or drop an existing player here to edit it.");
        QCOMPARE(b.exportButton->text(), "Create Player…");
        QVERIFY(b.snapshotClearButton->isHidden());
        QVERIFY(b.speed->isEnabled() && b.memory->isEnabled());
        QCOMPARE(b.speed->currentText(), "2.8 MHz");
        QCOMPARE(b.disks(), QStringList());
        QCOMPARE(b.mountList->widget()->height(), 180);
        // The speed shown is just the default again, not a choice, so a later export can tell the
        // two apart.
        QVERIFY(!b.editingPlayer && !b.hasChosenSpeed());
    }

    // An empty message means that the text is not compared; the row still demands one alert with
    // the usual title and an unchanged window.
    void aFailedLoadChangesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("not an app") << "extension"
                                    << "Choose an Ostrel player app.";
        QTest::newRow("disk missing") << "disk"
                                      << "This player is missing a bundled disk image.";
        QTest::newRow("broken Info.plist") << "plist"
                                           << "";
        // Refused as --info, --update and --pack refuse it, without blocking on it.
        QTest::newRow("disk that is a pipe") << "pipe"
                                             << "";
        // The path is not known until the test has exported the player, so %1 is filled in there.
        QTest::newRow("a pipe among the resources")
            << "resources pipe"
            << "The player holds \"%1/Contents/Resources/Pipe\", which is not a file, a folder or a link: it can be "
               "neither copied nor signed.";
    }
    void aFailedLoadChangesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        BuilderHarness h;
        Builder &b = *h.builder;
        QString app = h.exportPlayer({h.disk("Game.po")}, "Game");
        if (fault == "extension") {
            // Only the extension is lost; the contents stay a complete player, so the refusal must
            // rest on the name.
            QVERIFY(QDir().rename(app, h.path("Game.folder")));
            app = h.path("Game.folder");
        } else if (fault == "disk") {
            files::remove(resourcesOf(app) + "Game.po");
        } else if (fault == "pipe") {
            files::remove(resourcesOf(app) + "Game.po");
            // Opening a pipe for reading blocks until someone writes to it, so the loader has to
            // look at the kind of file first or this test would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(resourcesOf(app) + "Game.po").constData(), 0644), 0);
        } else if (fault == "resources pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(resourcesOf(app) + "Pipe").constData(), 0644), 0);
            // Fills in the player's path, now that it is known.
            message = message.arg(app);
        } else {
            // The XML breaks off inside a key, so the property list cannot be read.
            files::writeAtomically(app + "/Contents/Info.plist", "<plist><dict><key>");
        }
        // Gives the window something to lose: a failed load must keep the snapshot, its unpacked
        // disks and the locked controls.
        b.selectSnapshot(fixtures::writeSnapshot(h.path("Level.a2snapshot")));
        const QStringList before = visibleState(b);
        // With false the load fails without a word; with true it fails the same way and shows the
        // alert.
        QVERIFY(!b.loadPlayer(app, false));
        QVERIFY(h.desktop.alerts.isEmpty());
        QVERIFY(!b.loadPlayer(app, true));
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, "Could not open player");
        if (!message.isEmpty())
            QCOMPARE(h.desktop.alerts[0].informativeText, message);
        QCOMPARE(visibleState(b), before);
        // The working disks are deleted by a load that succeeds, so they must outlive one that
        // fails.
        QVERIFY(files::exists(*b.snapshotDisksDirectory));
        // The test is done with the unpacked disks and removes them itself.
        b.removeSnapshotWorkingDisks();
    }

    // Each row breaks one precondition of a player. The message must be the same for a real export
    // and for a test run.
    void checksComeBeforeAnyPanel_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<QString>("message");
        QTest::newRow("no disks") << "none"
                                  << "Choose a disk first.";
        QTest::newRow("bad name") << "name"
                                  << "Enter an app name without slashes, colons or control characters.";
        QTest::newRow("boot disk not mounted") << "unmounted"
                                               << "Mount a boot disk in drive 1 of the startup slot, and assign each "
                                                  "image to a separate drive.";
        QTest::newRow("no drives") << "no drives"
                                   << "Initial disks must use an available drive.";
        // Two disks never share a drive in the window (the second takes the
        // first one's place); a boot disk moved to drive 2 leaves drive 1 empty.
        QTest::newRow("the boot disk in drive 2")
            << "drive 2"
            << "Mount a boot disk in drive 1 of the startup slot, and assign each "
               "image to a separate drive.";
    }
    void checksComeBeforeAnyPanel()
    {
        QFETCH(QString, setup);
        QFETCH(QString, message);
        BuilderHarness h;
        Builder &b = *h.builder;
        // The "none" row leaves the window without disks; the others begin with two and then spoil
        // one thing.
        if (setup != "none")
            b.selectDisks({h.disk("A.po"), h.disk("B.po")});
        if (setup == "name")
            b.appName->setText("A/B");
        if (setup == "unmounted")
            BuilderHarness::choose(b.mountChoices[0], 0);
        if (setup == "no drives") {
            // Takes the drives of slot 6 away. The boot disk's choice is put on its first entry as
            // well, so the error is about missing drives.
            BuilderHarness::choose(b.driveCounts[0], 0);
            b.mountChoices[0]->setCurrentIndex(0);
        }
        if (setup == "drive 2") {
            // The second drive must exist before the boot disk can be moved to it.
            BuilderHarness::choose(b.driveCounts[0], 2);
            BuilderHarness::choose(b.mountChoices[0], 2);
        }
        // Runs once as Create Player and once with Alt held as a test run, since both go through
        // the same checks.
        for (bool alt : {false, true}) {
            h.desktop.alerts.clear();
            h.desktop.altHeld = alt;
            const QStringList before = visibleState(b);
            b.createPlayer();
            QVERIFY(h.waitForWork());
            QCOMPARE(h.desktop.alerts.size(), 1);
            QCOMPARE(h.desktop.alerts[0].informativeText, message);
            // No name was suggested, so the save panel did not open; the next line shows that no
            // player was started either.
            QVERIFY(h.desktop.suggestedNames.isEmpty());
            QVERIFY(h.desktop.starts.isEmpty());
            QCOMPARE(visibleState(b), before);
        }
    }

    void aSingleDriveIsTheBootSlot()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("A.po")});
        BuilderHarness::choose(b.driveCounts[0], 0);
        BuilderHarness::choose(b.driveCounts[1], 1);
        // The choice in the pop-up contradicts the drives on purpose. With one drive available,
        // its slot has to win, and 5 is what the manifest must hold.
        b.slot->setCurrentIndex(0); // the pop-up says slot 6, the only drive is in slot 5
        const QString app = h.path("A.app");
        h.desktop.saveAnswers = {app};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        QCOMPARE(manifestOf(app).bootSlot, 5);
    }

    void existingDestinationAndCancelledPanel()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString app = h.exportPlayer({h.disk("Game.po")}, "Game");
        const auto tree = fixtures::treeState(app);
        const QStringList before = visibleState(b);
        // The panel is scripted to give a name that is taken, as can happen when an app appears
        // after the panel has checked.
        h.desktop.saveAnswers = {app};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].informativeText, "That app already exists. Choose a new name or location.");
        QCOMPARE(fixtures::treeState(app), tree);
        QCOMPARE(visibleState(b), before);
        // An empty answer stands for Cancel in the panel. It is a person's choice and no error, so
        // the number of alerts stays at one.
        h.desktop.saveAnswers = {std::nullopt};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        // The single entry is from the export that made the player; neither attempt after it
        // showed anything.
        QCOMPARE(h.desktop.revealed.size(), 1);
    }

    // A save inside another app would break that app's signature: refused
    // before anything is written, naming the app.
    void savingInsideAnAppIsRefused()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString host = h.exportPlayer({h.disk("Game.po")}, "Host");
        const auto tree = fixtures::treeState(host);
        // The folder is there and the name is free, so just the surrounding app can be the reason
        // for the refusal.
        const QString inside = host + "/Contents/Resources/New.app";
        h.desktop.saveAnswers = {inside};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].informativeText,
                 QString("Could not write \"%1\": it would lie inside the app \"%2\", whose signature it would "
                         "break. Choose a place outside every app.")
                     .arg(inside, host));
        // The host's tree is compared whole, so that even a leftover working file inside it would
        // be noticed.
        QCOMPARE(fixtures::treeState(host), tree);
    }

    // An update killed between its two moves left the player at its backup:
    // opening the player puts it back first and opens it as it was.
    void openingPutsAnInterruptedUpdatesPlayerBack()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString app = h.exportPlayer({h.disk("Game.po")}, "Game");
        const auto tree = fixtures::treeState(app);
        // The settings are read from the player itself, so the update would change nothing if it
        // ran through.
        const PlayerSettings settings = playerReader::read(app).settings();
        // Without an exchange in one step the update has to move the old player aside and then the
        // new one in, which leaves a moment with no player at its path.
        files::setExchangeSupported(false);
        // Fails every move that ends at the player's path. Moving the old player away still works,
        // but neither the new nor the old one can be put there, as if the program had been killed
        // in between.
        files::setMoveFaultInjector([&](const QString &, const QString &to) { return to == app ? EIO : 0; });
        // The update is meant to fail, and errorOf takes its error so that the test can go on.
        fixtures::errorOf([&] { PlayerExporter::update({.app = app, .settings = settings}); });
        // Both switches act beyond this builder and are put back before the load, which needs a
        // working move to restore the player.
        files::setMoveFaultInjector({});
        files::setExchangeSupported(true);
        QVERIFY(!files::exists(app));
        QVERIFY(b.loadPlayer(app, true));
        QVERIFY(h.desktop.alerts.isEmpty());
        // Not just some player is back: the whole tree equals the one from before the update.
        QCOMPARE(fixtures::treeState(app), tree);
    }

    // The row for signing compares no text; the other two name what the person has to do.
    void savingARunningOrBrokenPlayerWritesNothing_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        QTest::newRow("player running") << "running"
                                        << "Quit this player before saving changes.";
        QTest::newRow("signing fails") << "sign"
                                       << "";
        // Replacing it would put a folder where the link was.
        QTest::newRow("opened through a link")
            << "link"
            << "This player is a symbolic link. Choose the player it leads to instead.";
    }
    void savingARunningOrBrokenPlayerWritesNothing()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString app = h.exportPlayer({h.disk("Game.po")}, "Game");
        // For the link the window opens another path, while the tree that must stay unchanged is
        // still that of the real player.
        const QString opened = fault == "link" ? h.path("Link.app") : app;
        if (fault == "link")
            QVERIFY(QFile::link(app, opened));
        QVERIFY(b.loadPlayer(opened, true));
        BuilderHarness::choose(b.memory, 2);
        b.appName->setText("Renamed");
        // An unrelated program stands first in the list, so the search has to go on past the first
        // entry to find the player.
        if (fault == "running")
            h.desktop.running = {"/usr/bin/sleep", app + "/Contents/MacOS/Player"};
        else if (fault == "sign")
            qputenv("BRINDLE_CODESIGN",
                    fixtures::makeRecordingTool(h.path("tools/failing"), h.path("fail.log"), 1).toUtf8());
        // Recorded after the edits, which live in the form until they are saved and have not
        // touched the player.
        const auto tree = fixtures::treeState(app);
        const QStringList before = visibleState(b);
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        if (!message.isEmpty())
            QCOMPARE(h.desktop.alerts[0].informativeText, message);
        QCOMPARE(fixtures::treeState(app), tree);
        // The refused save keeps the edits in the form, so they can be saved once the cause is
        // gone.
        QCOMPARE(visibleState(b), before);
        // A process of another bundle whose path merely starts alike is not this player.
        if (fault == "running") {
            h.desktop.alerts.clear();
            // The path becomes "Game.appx/…", which begins with the same characters as "Game.app".
            // A comparison of plain beginnings would take it for the player and refuse; this save
            // must go through.
            h.desktop.running = {app + "x/Contents/MacOS/Player"};
            b.createPlayer();
            QVERIFY(h.waitForWork());
            QVERIFY(h.desktop.alerts.isEmpty());
        }
    }

    void pendingPlayerOpensAfterLaunch()
    {
        QTemporaryDir dir;
        QString app;
        {
            // The harness that makes the player ends with this block. The player is moved to a
            // folder that outlives it, so it is still there to be opened.
            BuilderHarness maker;
            app = maker.exportPlayer({maker.disk("Game.po")}, "Game");
            QVERIFY(QDir().rename(app, dir.filePath("Game.app")));
            app = dir.filePath("Game.app");
        }
        BuilderHarness h; // fresh resources for the builder under test
        // A second builder on the same scripted desktop, since the pending player has to be set
        // before launching is finished.
        Builder second(h.desktop);
        second.pendingPlayer = app;
        second.applicationDidFinishLaunching();
        // The pending path is cleared once used, so it cannot be opened a second time.
        QVERIFY(!second.pendingPlayer);
        QCOMPARE(second.editingPlayer, app);
        QCOMPARE(second.summary->text(), "Editing Game.app");
    }
};

QTEST_MAIN(TestBuilderPlayers)
#include "TestBuilderPlayers.moc"
