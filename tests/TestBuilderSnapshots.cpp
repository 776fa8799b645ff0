/*
 * Writes snapshot folders to disk, hands them to a Builder through the scripted open panel or a
 * direct call, and compares the widgets and disk list with the result expected. The table rows
 * vary mounts and memory, a broken folder must leave the visible state as it was, and later
 * selections must replace, keep or drop the unpacked disks. Every test runs in its own temporary
 * folder scope, and cleanup() fails it if a working folder remains, so each one ends with the
 * Builder holding none.
 */
#include "app/window/Builder.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>

using namespace brindle;

namespace {

// Positions follow the items of the slot combo: in the rows below, slot 5 is item 1 and fills the
// second count, slot 7 is item 2 and fills the third.
QList<int> counts(const Builder &b)
{
    return {b.driveCounts[0]->currentIndex(), b.driveCounts[1]->currentIndex(), b.driveCounts[2]->currentIndex()};
}

// The snapshot working folders in the temporary folder: UUID-named.
QStringList workFolders()
{
    QStringList found;
    // Anchored at both ends and upper case only, so a folder with a prefix before its UUID is not
    // counted.
    const QRegularExpression uuid("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
    for (const QString &name : QDir(QDir::tempPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        if (uuid.match(name).hasMatch())
            found << name;
    return found;
}

using Description = fixtures::SnapshotDescription;
using fixtures::SnapshotDisk;

} // namespace

// Lets a test table column store a Description and QFETCH read it back. The macro must stand at
// global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Description)

class TestBuilderSnapshots : public QObject {
    Q_OBJECT
private slots:
    void init() { m_temp = std::make_unique<fixtures::TemporaryFolderScope>(); }
    void cleanup()
    {
        // Listed before the reset, while the temporary folder is still in place. The comparison
        // comes last because a failing QCOMPARE returns at once and would skip the reset.
        const QStringList left = workFolders();
        m_temp.reset();
        QCOMPARE(left, QStringList());
    }

    void snapshotSettingsReachTheWindow_data()
    {
        QTest::addColumn<Description>("snapshot");
        QTest::addColumn<QList<int>>("driveCounts");
        QTest::addColumn<int>("slotItem");
        QTest::addColumn<QList<int>>("mounts");
        QTest::addColumn<QString>("memory");

        Description eightMB;
        QTest::newRow("memory from the machine state")
            << eightMB << QList<int>{1, 0, 0} << 0 << QList<int>{1} << "8 MB";

        Description smartPort;
        smartPort.disks = {SnapshotDisk("Hard.hdv"), SnapshotDisk("Extra.po")};
        // Each mount is {disk index, {slot, drive}}, with drives counted from 0. Drive 3 needs
        // four drives, so the count is 4 although two disks are mounted. A mount item is the drive
        // plus one, hence {1, 4}.
        smartPort.mounts = {{0, {7, 0}}, {1, {7, 3}}};
        smartPort.expansionMemoryKB = 4096;
        QTest::newRow("slot 7 drives 0 and 3") << smartPort << QList<int>{0, 0, 4} << 2 << QList<int>{1, 4} << "4 MB";

        Description diskOneInSlotFive;
        diskOneInSlotFive.disks = {SnapshotDisk("A.po"), SnapshotDisk("B.po")};
        // Disk 0 has no mount and gets item 0; disk 1 in drive 0 gets item 1, so one drive is
        // enough.
        diskOneInSlotFive.mounts = {{1, {5, 0}}};
        QTest::newRow("only disk 1 mounted, in slot 5")
            << diskOneInSlotFive << QList<int>{0, 1, 0} << 1 << QList<int>{0, 1} << "8 MB";

        Description noMounts;
        noMounts.disks = {SnapshotDisk("Big.img", {}, false, 819200)};
        noMounts.mounts = {};
        // The slot detected from the first disk stays; no drives at all.
        QTest::newRow("no mounts") << noMounts << QList<int>{0, 0, 0} << 1 << QList<int>{0} << "8 MB";
    }
    void snapshotSettingsReachTheWindow()
    {
        QFETCH(Description, snapshot);
        QFETCH(QList<int>, driveCounts);
        QFETCH(int, slotItem);
        QFETCH(QList<int>, mounts);
        QFETCH(QString, memory);
        BuilderHarness h;
        Builder &b = *h.builder;
        // A name already typed must give way to the snapshot's: "Game" is expected below.
        b.appName->setText("Typed by hand");
        const QString dir = fixtures::writeSnapshot(h.path("Level.a2snapshot"), snapshot);
        // The answer has to be queued before chooseSnapshot() opens the panel. The inner list
        // holds the paths picked in one panel.
        h.desktop.openAnswers = {{dir}};
        b.chooseSnapshot();
        QVERIFY(h.waitForWork());
        QVERIFY(h.desktop.openPanels.first().kind == Desktop::OpenPanel::Kind::bundles);
        QCOMPARE(h.desktop.openPanels.first().extensions, QStringList({"a2snapshot"}));
        QVERIFY(h.desktop.alerts.isEmpty());

        QCOMPARE(b.startupSnapshot(), dir);
        // For a child widget isHidden() reports an explicit hide, so the check does not depend on
        // the window being on screen.
        QVERIFY(!b.snapshotClearButton->isHidden());
        QCOMPARE(b.snapshotLabel->text(), "Level 3");
        QCOMPARE(b.snapshotLabel->toolTip(), dir);
        QCOMPARE(b.appName->text(), "Game");
        QVERIFY(!b.memory->isEnabled());
        QVERIFY(!b.speed->isEnabled());
        QCOMPARE(b.speed->toolTip(), "The startup snapshot restores its captured speed.");
        // The combo is disabled but still has to show the snapshot's memory, such as "4 MB" for
        // 4096 KB.
        QCOMPARE(b.memory->currentText(), memory);
        QCOMPARE(counts(b), driveCounts);
        QCOMPARE(b.slot->currentIndex(), slotItem);
        QCOMPARE(mountItems(b), mounts);
        // The disks are the unpacked copies in the working folder.
        QVERIFY(b.snapshotDisksDirectory);
        // Equal sizes are checked first, which keeps snapshot.disks[i] in range in the loop.
        QCOMPARE(b.disks().size(), snapshot.disks.size());
        for (int i = 0; i < b.disks().size(); ++i) {
            QCOMPARE(b.disks()[i], *b.snapshotDisksDirectory + "/" + snapshot.disks[i].name);
            QVERIFY(QFileInfo(b.disks()[i]).isFile());
        }
        // Copied now, because applicationWillTerminate() empties the optional and the path is
        // still needed to check that the folder is gone.
        const QString working = *b.snapshotDisksDirectory;
        b.applicationWillTerminate();
        QVERIFY(!files::exists(working));
        QVERIFY(!b.snapshotDisksDirectory);
    }

    void aFailingSnapshotChangesNothing_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::newRow("damaged entry") << "entry";
        QTest::newRow("not a snapshot") << "missing";
    }
    void aFailingSnapshotChangesNothing()
    {
        QFETCH(QString, damage);
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("Mine.po"), h.disk("Other.po")});
        b.appName->setText("Mine");
        const QString dir = h.path("Broken.a2snapshot");
        // For "missing" nothing is written, so the panel answers with a path that does not exist.
        // For "entry" a snapshot is written and one of its packed disks is then altered.
        if (damage == "entry")
            fixtures::writeSnapshot(
                dir, {.damage = [](const QString &d) { fixtures::flipByte(d + "/Disks/Game.po", 100); }});
        // Taken after the disks and name are set, so the comparison covers the user's own entries
        // too.
        const QStringList before = visibleState(b);
        h.desktop.openAnswers = {{dir}};
        b.chooseSnapshot();
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, "Could not update player");
        QVERIFY(!h.desktop.alerts[0].informativeText.isEmpty());
        QCOMPARE(visibleState(b), before);
        QVERIFY(!b.snapshotDisksDirectory);
    }

    void secondSnapshotReplacesTheFirst()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // selectSnapshot() has finished when it returns, so its results can be read without
        // waitForWork().
        b.selectSnapshot(fixtures::writeSnapshot(h.path("One.a2snapshot")));
        const QString first = *b.snapshotDisksDirectory;
        b.selectSnapshot(fixtures::writeSnapshot(h.path("Two.a2snapshot"), {.title = "Level 9"}));
        QVERIFY(!files::exists(first));
        QVERIFY(files::exists(*b.snapshotDisksDirectory));
        QCOMPARE(b.snapshotLabel->text(), "Level 9");
        // Counts the whole temporary folder, which also catches a working folder the Builder no
        // longer refers to.
        QCOMPARE(workFolders().size(), 1);
        // The second snapshot's folder is still in use here and must go before cleanup() looks for
        // leftovers.
        b.removeSnapshotWorkingDisks();
    }

    void clearingKeepsTheDisks()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectSnapshot(fixtures::writeSnapshot(h.path("One.a2snapshot")));
        const QStringList disks = b.disks();
        BuilderHarness::choose(b.memory, 0);
        QTest::mouseClick(b.snapshotClearButton, Qt::LeftButton);
        QVERIFY(!b.startupSnapshot());
        QVERIFY(b.snapshotClearButton->isHidden());
        QVERIFY(b.memory->isEnabled() && b.speed->isEnabled());
        QCOMPARE(b.speed->toolTip(), QString());
        QCOMPARE(b.snapshotLabel->text(), "No snapshot — normal startup");
        QCOMPARE(b.snapshotLabel->toolTip(), QString());
        QCOMPARE(b.disks(), disks);
        // The disk list still points into this folder, so it has to outlive the snapshot setting.
        QVERIFY(files::exists(*b.snapshotDisksDirectory));

        // Appending keeps the unpacked disks too; choosing new disks drops them.
        b.selectSnapshot(fixtures::writeSnapshot(h.path("Two.a2snapshot")));
        const QString working = *b.snapshotDisksDirectory;
        // Adding a disk ends the startup snapshot, but the first of the now two disks is still an
        // unpacked copy, so the folder stays.
        b.appendDroppedDisks({h.disk("Added.po")});
        QVERIFY(!b.startupSnapshot());
        QCOMPARE(b.disks().size(), 2);
        QVERIFY(files::exists(working));
        // Replacing the whole list leaves no disk in the working folder, and it is removed at
        // once.
        b.selectDisks({h.disk("Fresh.po")});
        QVERIFY(!files::exists(working));
        QVERIFY(!b.snapshotDisksDirectory);
    }

private:
    std::unique_ptr<fixtures::TemporaryFolderScope> m_temp;
};

// The Q_OBJECT class is defined in this .cpp, so the moc output must be included after it.
QTEST_MAIN(TestBuilderSnapshots)
#include "TestBuilderSnapshots.moc"
