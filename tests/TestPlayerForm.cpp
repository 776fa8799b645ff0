// The rules of the form, on PlayerForm itself: no window, no files.
#include "model/PlayerForm.h"
#include "platform/Error.h"

#include <QTest>

using namespace brindle;
using Change = PlayerForm::Change;
using Counts = driveConfiguration::DriveCounts;
using Choices = QList<std::optional<DriveAddress>>;

namespace {

// Disk kinds by name, as detection would give them: ".dsk" 5.25-inch,
// ".po" 3.5-inch, ".hdv" a hard disk.
qint64 slotOfName(const QString &path)
{
    // The comparison minds the case of the letters, and any ending other than these two gives slot
    // 6.
    if (path.endsWith(".po"))
        return 5;
    if (path.endsWith(".hdv"))
        return 7;
    return 6;
}

// A form together with a record of what it reported, so a test can check both the state and the
// notices.
struct Form {
    // The detection is passed in as a function, so made-up paths such as "/d/A.dsk" work without
    // any file behind them.
    PlayerForm form{slotOfName};
    QList<PlayerForm::Changes> heard;
    Form()
    {
        // The listener holds a pointer to this object, so a Form must stay where it was made and
        // not be copied or moved.
        form.setListener([this](PlayerForm::Changes changes) { heard.append(changes); });
    }
    PlayerForm::Changes allHeard() const
    {
        // Joins the flags of all reports, for tests that care what was reported but not in how
        // many steps.
        PlayerForm::Changes all;
        for (PlayerForm::Changes changes : heard)
            all |= changes;
        return all;
    }
};

// Gives the optional type directly, so that it can stand next to none in a list of Choices.
std::optional<DriveAddress> in(qint64 slot, qint64 drive)
{
    return DriveAddress{slot, drive};
}

// Stands for a disk that is in no drive.
const std::optional<DriveAddress> none;

// An empty result means that the settings passed the check.
QString errorOf(const PlayerForm &form)
{
    try {
        form.checkedSettings();
    } catch (const Error &error) {
        return error.description();
    }
    return QString();
}

} // namespace

// Qt Test keeps the table's values in QVariant, which needs these types declared. The macro has to
// stand outside any namespace.
Q_DECLARE_METATYPE(Counts)
Q_DECLARE_METATYPE(Choices)
Q_DECLARE_METATYPE(EmulationSpeed)

class TestPlayerForm : public QObject {
    Q_OBJECT
private slots:
    void aNewFormIsTheWindowsFirstChoice()
    {
        Form f;
        QCOMPARE(f.form.startupSlot(), 6);
        // The counts are in the order 5.25-inch, 3.5-inch, hard disk, which belong to slots 6, 5
        // and 7.
        QCOMPARE(f.form.driveCounts(), (Counts{1, 0, 0}));
        // This is not the speed that slot 6 gives once disks are selected, which is 1 MHz.
        QCOMPARE(f.form.speed(), EmulationSpeed::twoPointEightMHz);
        QCOMPARE(f.form.expansionMemoryKB(), 8192);
        QVERIFY(!f.form.hasChosenSpeed());
        QVERIFY(f.form.disks().isEmpty());
        // No rows are made until a rebuild: the drives on offer are none yet.
        QVERIFY(f.form.listedDrives().isEmpty());
        QCOMPARE(errorOf(f.form), QString("Choose a disk first."));
    }

    // The first disk alone decides. In the 3.5-inch row a .dsk file follows, yet the slot stays 5.
    // One drive is offered, so the first disk goes in and the rest stay out.
    void disksChooseSlotDrivesAndSpeed_data()
    {
        QTest::addColumn<QStringList>("disks");
        QTest::addColumn<qint64>("slot");
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<EmulationSpeed>("speed");
        QTest::newRow("5.25-inch") << QStringList{"/d/Karateka.dsk", "/d/Side B.dsk"} << qint64(6) << Counts{1, 0, 0}
                                   << Choices{in(6, 0), none} << EmulationSpeed::oneMHz;
        QTest::newRow("3.5-inch") << QStringList{"/d/Game.po", "/d/Extra.dsk", "/d/More.po"} << qint64(5)
                                  << Counts{0, 1, 0} << Choices{in(5, 0), none, none}
                                  << EmulationSpeed::twoPointEightMHz;
        QTest::newRow("hard disk") << QStringList{"/d/System.hdv"} << qint64(7) << Counts{0, 0, 1} << Choices{in(7, 0)}
                                   << EmulationSpeed::twoPointEightMHz;
    }
    void disksChooseSlotDrivesAndSpeed()
    {
        QFETCH(qint64, slot);
        QFETCH(Counts, counts);
        QFETCH(Choices, choices);
        QFETCH(EmulationSpeed, speed);
        QFETCH(QStringList, disks);
        Form f;
        f.form.selectDisks(disks);
        QCOMPARE(f.form.startupSlot(), slot);
        QCOMPARE(f.form.driveCounts(), counts);
        QCOMPARE(f.form.mountChoices(), choices);
        QCOMPARE(f.form.speed(), speed);
        QCOMPARE(f.form.diskNames().first(), disks.first().section('/', -1));
        // The names of disks keep their extension and the name of the player does not:
        // "/d/Karateka.dsk" gives "Karateka.dsk" and "Karateka".
        QCOMPARE(f.form.name(), disks.first().section('/', -1).section('.', 0, 0));
        QCOMPARE(*f.form.diskInStartupDrive(), 0);
        // All four kinds of change must have been reported, in any number of steps.
        QVERIFY(f.allHeard().testFlags(Change::disks | Change::rows | Change::drives | Change::startupSlot));
        QCOMPARE(errorOf(f.form), QString());
    }

    void theNameFollowsTheDisksUntilTyped()
    {
        Form f;
        f.form.selectDisks({"/d/Karateka.dsk"});
        f.form.selectDisks({"/d/Lode Runner.dsk"});
        QCOMPARE(f.form.name(), "Lode Runner");
        // From here on the name counts as typed, and selecting other disks no longer replaces it.
        f.form.setName("My Game");
        f.form.selectDisks({"/d/Other.dsk"});
        QCOMPARE(f.form.name(), "My Game");
        // Typed names of disks are forgotten with the disks they named.
        f.form.setDiskName(0, "Renamed");
        f.form.selectDisks({"/d/Third.dsk"});
        QCOMPARE(f.form.diskNames(), QStringList{"Third.dsk"});
    }

    void aNewStartupSlotResetsDrivesNotNames()
    {
        Form f;
        f.form.selectDisks({"/d/A.dsk", "/d/B.dsk", "/d/C.dsk"});
        f.form.setDiskName(1, "Side B");
        f.form.chooseSpeed(EmulationSpeed::eightMHz);
        // The slot brings its own standard set of drives, here one hard disk drive, and disk 0
        // moves into it. The name typed for disk 1 is not touched.
        f.form.chooseStartupSlot(7);
        QCOMPARE(f.form.driveCounts(), (Counts{0, 0, 1}));
        QCOMPARE(f.form.mountChoices(), (Choices{in(7, 0), none, none}));
        QCOMPARE(f.form.diskNames()[1], "Side B");
        // A chosen speed stays; without one the slot would have given 2.8 MHz.
        QCOMPARE(f.form.speed(), EmulationSpeed::eightMHz);
    }

    void drivesCarryChoicesByRow_data()
    {
        QTest::addColumn<Counts>("before");
        QTest::addColumn<Choices>("chosen");
        QTest::addColumn<Counts>("after");
        QTest::addColumn<qint64>("slot");
        QTest::addColumn<Choices>("expected");
        // Each row starts from the counts in before, sets the choices in chosen, changes to the
        // counts in after, and expects a slot and the resulting choices.
        QTest::newRow("a drive that goes takes its disk out")
            << Counts{2, 0, 0} << Choices{in(6, 0), in(6, 1)} << Counts{1, 0, 0} << qint64(6)
            << Choices{in(6, 0), none};
        QTest::newRow("a new drive keeps every choice")
            << Counts{1, 0, 0} << Choices{in(6, 0), none} << Counts{1, 1, 0} << qint64(6) << Choices{in(6, 0), none};
        // No disk is in a drive at first. When exactly one drive is left, its slot becomes the
        // startup slot, here 5, and disk 0 is put in.
        QTest::newRow("a single drive decides the slot and takes disk 0")
            << Counts{0, 0, 0} << Choices{none, none} << Counts{0, 1, 0} << qint64(5) << Choices{in(5, 0), none};
        // Disk 1 already has the drive, so disk 0 must not push it out.
        QTest::newRow("a single drive held by another disk stays with it")
            << Counts{2, 0, 0} << Choices{none, in(6, 0)} << Counts{1, 0, 0} << qint64(6) << Choices{none, in(6, 0)};
    }
    void drivesCarryChoicesByRow()
    {
        QFETCH(Counts, before);
        QFETCH(Counts, after);
        QFETCH(qint64, slot);
        QFETCH(Choices, expected);
        Form f;
        f.form.selectDisks({"/d/A.dsk", "/d/B.dsk"});
        f.form.chooseDriveCounts(before);
        QFETCH(Choices, chosen);
        for (qsizetype row = 0; row < chosen.size(); ++row)
            f.form.setMountChoice(row, chosen[row]);
        // Makes sure that the start of the row was really reached, since setting one row can take
        // another disk out of its drive.
        QCOMPARE(f.form.mountChoices(), chosen);
        f.form.chooseDriveCounts(after);
        QCOMPARE(f.form.startupSlot(), slot);
        QCOMPARE(f.form.mountChoices(), expected);
        QCOMPARE(f.form.listedDrives(), f.form.configuredDrives());
    }

    void aSelectedCountWaitsForTheChange()
    {
        Form f;
        f.form.selectDisks({"/d/A.dsk", "/d/B.dsk"});
        // Kind 0 is the 5.25-inch drives. The select calls only record a value; drivesChanged then
        // rebuilds the list and the rows.
        f.form.selectDriveCount(0, 2);
        // Recorded, but the rows still offer what they offered.
        QCOMPARE(f.form.listedDrives(), (QList<DriveAddress>{{6, 0}}));
        f.form.drivesChanged();
        QCOMPARE(f.form.listedDrives(), (QList<DriveAddress>{{6, 0}, {6, 1}}));
        // A drive not offered is no drive.
        f.form.setMountChoice(1, DriveAddress{7, 3});
        QCOMPARE(f.form.mountChoices()[1], none);
    }

    void aDriveHoldsOneDisk()
    {
        Form f;
        f.form.selectDisks({"/d/A.dsk", "/d/B.dsk", "/d/C.dsk"});
        f.form.chooseDriveCounts({2, 0, 0});
        QCOMPARE(f.form.mountChoices(), (Choices{in(6, 0), none, none}));
        // Putting disk 2 where disk 0 is takes disk 0 out, and says so.
        QCOMPARE(f.form.setMountChoice(2, DriveAddress{6, 0}), std::optional<qsizetype>(0));
        QCOMPARE(f.form.mountChoices(), (Choices{none, none, in(6, 0)}));
        QCOMPARE(f.form.setMountChoice(1, DriveAddress{6, 1}), std::nullopt);
        // The check passes with disk 2 in the startup drive, so the boot disk need not be the
        // first one.
        QCOMPARE(errorOf(f.form), QString());
    }

    void theBootSlotFollowsASingleDrive()
    {
        Form f;
        f.form.selectDisks({"/d/A.dsk"});
        // Chosen slot 6, but the only drive is a 3.5-inch one.
        f.form.selectDriveCounts({0, 1, 0});
        f.form.drivesChanged();
        // Selecting a slot only records it, while choosing one also resets the drives. The
        // recorded 6 has no drive, so the boot slot stays with the only drive there is, in slot 5.
        f.form.selectStartupSlot(6);
        QCOMPARE(f.form.bootSlot(), 5);
        QCOMPARE(f.form.settings().bootSlot(), 5);
        QCOMPARE(f.form.startupDrive(), (DriveAddress{5, 0}));
        QCOMPARE(*f.form.diskInStartupDrive(), 0);
        QCOMPARE(manifestFor(f.form.checkedSettings()).bootSlot, 5);
    }

    void theSpeedFollowsTheSlotUntilChosen()
    {
        Form f;
        f.form.selectDisks({"/d/A.dsk"});
        QCOMPARE(f.form.speed(), EmulationSpeed::oneMHz);
        f.form.chooseStartupSlot(5);
        QCOMPARE(f.form.speed(), EmulationSpeed::twoPointEightMHz);
        // A snapshot fixes it, chosen or not.
        f.form.setStartupSnapshot(QString("/s/Level.a2snapshot"));
        QVERIFY(f.form.speedAndMemoryFixed());
        f.form.chooseStartupSlot(6);
        QCOMPARE(f.form.speed(), EmulationSpeed::twoPointEightMHz);
        f.form.clearSnapshot();
        f.form.chooseSpeed(EmulationSpeed::unlimited);
        f.form.chooseStartupSlot(6);
        QCOMPARE(f.form.speed(), EmulationSpeed::unlimited);
        // A new player follows the disks again.
        f.form.reset();
        QVERIFY(!f.form.hasChosenSpeed());
        f.form.selectDisks({"/d/A.dsk"});
        QCOMPARE(f.form.speed(), EmulationSpeed::oneMHz);
    }

    void addedDisksKeepEveryChoice()
    {
        Form f;
        f.form.selectDisks({"/d/A.dsk", "/d/B.dsk"});
        f.form.chooseDriveCounts({2, 0, 0});
        // Puts disk 1 in the startup drive and leaves disk 0 out, which differs from what the form
        // would choose by itself. A reset of the choices would therefore show.
        f.form.setMountChoice(0, none);
        f.form.setMountChoice(1, DriveAddress{6, 0});
        f.form.setStartupSnapshot(QString("/s/Level.a2snapshot"));
        // Paths are compared after cleaning, so "/d/../d/B.dsk" is the known "/d/B.dsk". A new
        // path given twice is kept once.
        const QStringList kept = f.form.newDisksAmong({"/d/A.dsk", "/d/../d/B.dsk", "/d/C.dsk", "/d/C.dsk"});
        QCOMPARE(kept, QStringList{"/d/C.dsk"});
        f.form.appendDisks(kept);
        QCOMPARE(f.form.disks(), (QStringList{"/d/A.dsk", "/d/B.dsk", "/d/C.dsk"}));
        QCOMPARE(f.form.mountChoices(), (Choices{none, in(6, 0), none}));
        // The snapshot is given up; its disks stay.
        QVERIFY(!f.form.startupSnapshot());
        // Its .po ending would mean slot 5, but neither the slot nor the drives react to an added
        // disk.
        f.form.appendUnmountedDisk("/d/Blank.po");
        QCOMPARE(f.form.mountChoices().last(), none);
        QCOMPARE(f.form.diskNames().last(), "Blank.po");
    }

    void aSnapshotBringsItsMachine_data()
    {
        QTest::addColumn<QList<DiskMount>>("mounts");
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<qint64>("slot");
        QTest::addColumn<Choices>("choices");
        // The count must reach the highest drive in use. Drive 3 is the fourth one, so there are
        // four hard disk drives although only two hold a disk.
        QTest::newRow("hard disks 1 and 4") << QList<DiskMount>{{0, {7, 0}}, {1, {7, 3}}} << Counts{0, 0, 4}
                                            << qint64(7) << Choices{in(7, 0), in(7, 3)};
        // Disk 1 boots and disk 0 is in no drive, so the mounts decide and not the order of the
        // disks.
        QTest::newRow("only disk 1, in slot 5")
            << QList<DiskMount>{{1, {5, 0}}} << Counts{0, 1, 0} << qint64(5) << Choices{none, in(5, 0)};
        // Without mounts there are no drives, and the slot comes from the first disk, a .dsk file,
        // which gives 6.
        QTest::newRow("no mounts: the first disk's slot")
            << QList<DiskMount>{} << Counts{0, 0, 0} << qint64(6) << Choices{none, none};
    }
    void aSnapshotBringsItsMachine()
    {
        QFETCH(QList<DiskMount>, mounts);
        QFETCH(Counts, counts);
        QFETCH(qint64, slot);
        QFETCH(Choices, choices);
        Form f;
        f.form.setName("Typed");
        f.form.takeSnapshot({.path = "/s/Level.a2snapshot",
                             .disks = {"/w/A.dsk", "/w/B.dsk"},
                             .gameName = "Captured",
                             .expansionMemoryKB = 4096,
                             .mounts = mounts});
        QCOMPARE(f.form.driveCounts(), counts);
        QCOMPARE(f.form.startupSlot(), slot);
        QCOMPARE(f.form.mountChoices(), choices);
        // The name in the snapshot replaces even a typed one.
        QCOMPARE(f.form.name(), "Captured");
        QCOMPARE(f.form.expansionMemoryKB(), 4096);
        QCOMPARE(f.form.startupSnapshot(), QString("/s/Level.a2snapshot"));
        QVERIFY(f.form.speedAndMemoryFixed());
        // Giving up the snapshot frees speed and memory, but the disks it brought stay.
        f.form.clearSnapshot();
        QVERIFY(!f.form.speedAndMemoryFixed());
        QCOMPARE(f.form.disks().size(), 2);
    }

    void anOpenedPlayerIsShownAsItIs()
    {
        Form f;
        // Disk B is in no drive although one is free, and the speed is not the usual one for slot
        // 5. Opening must not correct either of them.
        const PlayerSettings opened{
            .disks = {"/p/Game.app/Contents/Resources/A.po", "/p/Game.app/Contents/Resources/B.po"},
            .diskNames = QStringList{"Front", "Back"},
            .drives = QList<DriveAddress>{{5, 0}, {5, 1}},
            .mounts = QList<DiskMount>{{0, {5, 0}}},
            .startupSlot = 5,
            .speed = EmulationSpeed::eightMHz,
            .expansionMemoryKB = 1024,
            .startInFullScreen = true,
            .name = QString("Game"),
        };
        f.form.open(opened);
        // The stored speed counts as chosen, so a later change of slot will not replace it.
        QVERIFY(f.form.hasChosenSpeed());
        QCOMPARE(f.form.settings(), opened);
    }

    void theCheckNamesTheFirstProblem_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Counts>("counts");
        QTest::addColumn<Choices>("choices");
        QTest::addColumn<QString>("error");
        // The only row without a fault, which shows that the others fail through what they change.
        QTest::newRow("sound") << "Game" << Counts{1, 0, 0} << Choices{in(6, 0)} << QString();
        QTest::newRow("a slash in the name") << "A/B" << Counts{1, 0, 0} << Choices{in(6, 0)}
                                             << "Enter an app name without slashes, colons or control characters.";
        QTest::newRow("no disk in the startup drive")
            << "Game" << Counts{1, 0, 0} << Choices{none}
            << "Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.";
        QTest::newRow("no drives") << "Game" << Counts{0, 0, 0} << Choices{none}
                                   << "Initial disks must use an available drive.";
    }
    void theCheckNamesTheFirstProblem()
    {
        QFETCH(QString, name);
        QFETCH(Counts, counts);
        QFETCH(QString, error);
        Form f;
        f.form.selectDisks({"/d/A.dsk"});
        f.form.setName(name);
        // A single drive takes disk 0 by itself, so the choices have to be set afterwards for the
        // row with an empty startup drive to come about.
        f.form.chooseDriveCounts(counts);
        QFETCH(Choices, choices);
        for (qsizetype row = 0; row < choices.size(); ++row)
            f.form.setMountChoice(row, choices[row]);
        QCOMPARE(errorOf(f.form), error);
    }

    void nothingIsReportedForNoChange()
    {
        Form f;
        f.form.selectDisks({"/d/A.dsk"});
        // Selecting the disks has reported changes of its own, which must not count below.
        f.heard.clear();
        f.form.setName(f.form.name());
        f.form.setDiskName(0, f.form.diskNames()[0]);
        f.form.setMountChoice(0, f.form.mountChoices()[0]);
        f.form.selectSpeed(f.form.speed());
        QVERIFY(f.heard.isEmpty());
        f.form.setDiskName(0, "Side A");
        // Exactly one report, of one kind, for one changed name.
        QCOMPARE(f.heard, QList<PlayerForm::Changes>{Change::rowChoice});
        // Names are trimmed only as settings.
        f.form.setDiskName(0, "  Side A  ");
        QCOMPARE(f.form.settings().diskNames->first(), "Side A");
    }
};

QTEST_APPLESS_MAIN(TestPlayerForm)
#include "TestPlayerForm.moc"
