/*
 * Works a Builder through its own controls and checks that disk rows, drive counts, mount pop-ups,
 * startup slot and speed stay in step. Each test makes a fresh BuilderHarness, selects disks,
 * changes a pop-up with BuilderHarness::choose and reads the outcome back from the widgets. Item 0
 * of a mount pop-up means not mounted and item n means the n-th listed drive, so {1, 0} says disk
 * 0 is in the first drive and disk 1 in none. checkRows holds the size rules that a rebuild must
 * keep.
 */
#include "app/window/Builder.h"

#include "support/BuilderHarness.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace brindle;

namespace {

// Rows and pop-ups always match the disks and the listed drives.
void checkRows(const Builder &b)
{
    // A failing QCOMPARE returns from this helper only; the test is marked as failed, but the
    // calling test goes on with its next line.
    QCOMPARE(b.diskNameFields.size(), b.disks().size());
    QCOMPARE(b.mountChoices.size(), b.disks().size());
    QCOMPARE(b.listedDrives(), b.configuredDrives());
    // One item more than there are drives, because "Not initially mounted" takes index 0.
    for (const QComboBox *c : b.mountChoices)
        QCOMPARE(c->count(), 1 + b.listedDrives().size());
}

} // namespace

class TestBuilderDrives : public QObject {
    Q_OBJECT
private slots:
    void rowsAreBuiltFromTheTop()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.rebuildMounts();
        QCOMPARE(b.mountList->widget()->size(), QSize(540, 180));
        QVERIFY(b.mountChoices.isEmpty());
        QCOMPARE(b.speed->currentText(), "2.8 MHz"); // no disks: the speed stays

        QStringList five;
        for (int i = 0; i < 5; ++i)
            five << h.disk(QString("D%1.po").arg(i));
        b.selectDisks(five);
        QVERIFY(h.waitForDiskRows());
        checkRows(b);
        QWidget *container = b.mountList->widget();
        QCOMPARE(container->size(), QSize(540, 210)); // taller than the list: it scrolls
        // Row i's bottom edge is 210 - 42 (i + 1) + 7 from the container's bottom.
        for (int i = 0; i < 5; ++i) {
            const QRect popUp = b.mountChoices[i]->geometry();
            // This reduces to y = 42 i + 7: row 0 starts at 7, row 4 at 175 and ends at 203, which
            // leaves 7 pixels below it.
            QCOMPARE(popUp, QRect(296, 210 - (210 - 42 * (i + 1) + 7) - 28, 234, 28));
            QCOMPARE(b.diskNameFields[i]->x(), 10);
            // The name field ends at 10 + 278 = 288, 8 pixels before the pop-up at 296, which
            // itself ends 10 pixels short of the 540 wide container.
            QCOMPARE(b.diskNameFields[i]->width(), 278);
            QCOMPARE(b.diskNameFields[i]->geometry().center().y(), popUp.center().y());
            QCOMPARE(b.diskNameFields[i]->text(), QString("D%1.po").arg(i));
            QCOMPARE(b.diskNameFields[i]->toolTip(), QString("D%1.po").arg(i));
        }
        QCOMPARE(itemTitles(b.mountChoices[0]), QStringList({"Not initially mounted", "5.25-inch Drive 1"}));
    }

    void startupSlotResetsTheDrives_data()
    {
        // slotItem is the index in the slot pop-up, where 0, 1 and 2 stand for slots 6, 5 and 7.
        // The counts run in another order: 5.25-inch, 3.5-inch, SmartPort.
        QTest::addColumn<int>("slotItem");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QString>("speed");
        QTest::newRow("slot 7") << 2 << QList<int>{0, 0, 1} << QStringList{"Not initially mounted", "SmartPort Drive 1"}
                                << "2.8 MHz";
        QTest::newRow("slot 5") << 1 << QList<int>{0, 1, 0} << QStringList{"Not initially mounted", "3.5-inch Drive 1"}
                                << "2.8 MHz";
        QTest::newRow("slot 6") << 0 << QList<int>{1, 0, 0} << QStringList{"Not initially mounted", "5.25-inch Drive 1"}
                                << "1.0 MHz";
    }
    void startupSlotResetsTheDrives()
    {
        QFETCH(int, slotItem);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, titles);
        QFETCH(QString, speed);
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("A.po"), h.disk("B.po"), h.disk("C.po")});
        // Two 5.25-inch drives with disk 2 in the second one give the slot choice something to
        // undo.
        BuilderHarness::choose(b.driveCounts[0], 2);
        BuilderHarness::choose(b.mountChoices[2], 2);
        BuilderHarness::choose(b.slot, slotItem);
        QCOMPARE((QList<int>{b.driveCounts[0]->currentIndex(), b.driveCounts[1]->currentIndex(),
                             b.driveCounts[2]->currentIndex()}),
                 counts);
        checkRows(b);
        QCOMPARE(itemTitles(b.mountChoices[0]), titles);
        // The single drive goes to disk 0, although disk 2 was the one mounted by hand.
        QCOMPARE(mountItems(b), (QList<int>{1, 0, 0}));
        QCOMPARE(b.speed->currentText(), speed);
    }

    void chosenSpeedIsKept()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("A.po")});
        QCOMPARE(b.speed->currentText(), "1.0 MHz");
        BuilderHarness::choose(b.speed, 2);
        QVERIFY(b.hasChosenSpeed());
        BuilderHarness::choose(b.slot, 2);
        // Slot 7 alone would give 2.8 MHz, as the table above shows; the hand-picked speed wins.
        QCOMPARE(b.speed->currentText(), "8 MHz");
        // A startup snapshot also keeps the speed where it is, chosen or not.
        b.newPlayer();
        b.selectDisks({h.disk("A.po")});
        QVERIFY(!b.hasChosenSpeed());
        b.setStartupSnapshot(h.path("S.a2snapshot"));
        BuilderHarness::choose(b.slot, 2);
        QCOMPARE(b.speed->currentText(), "1.0 MHz");
    }

    void aDiskPutWhereAnotherIsTakesItsPlace()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("A.po"), h.disk("B.po")});
        // Selecting the disks had put A.po into drive 1, so this choice has to push it out, and
        // the summary tells the user.
        BuilderHarness::choose(b.mountChoices[1], 1);
        QCOMPARE(mountItems(b), (QList<int>{0, 1}));
        QCOMPARE(b.summary->text(), "A.po was taken out of 5.25-inch Drive 1.");
    }

    void driveChoicesTravelByRow()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("A.po"), h.disk("B.po")});
        BuilderHarness::choose(b.driveCounts[0], 2);
        // A fresh rebuild with two drives: each disk into its own drive.
        b.mountChoices.clear();
        // With the list of pop-ups emptied there are no earlier choices to carry over, so disk i
        // gets drive i + 1 as long as drives last.
        b.rebuildMounts();
        QCOMPARE(mountItems(b), (QList<int>{1, 2}));
        // A typed name must outlive the rebuilds that the next drive changes cause.
        b.diskNameFields[1]->setText("Side B");
        // 2 -> 1 drives: disk 1 loses its drive, disk 0 keeps drive 1, the name stays.
        BuilderHarness::choose(b.driveCounts[0], 1);
        checkRows(b);
        QCOMPARE(mountItems(b), (QList<int>{1, 0}));
        QCOMPARE(b.diskNameFields[1]->text(), "Side B");
        // Adding a 3.5-inch drive keeps the choices; the new drive is offered last.
        BuilderHarness::choose(b.driveCounts[1], 1);
        QCOMPARE(itemTitles(b.mountChoices[1]),
                 QStringList({"Not initially mounted", "5.25-inch Drive 1", "3.5-inch Drive 1"}));
        QCOMPARE(mountItems(b), (QList<int>{1, 0}));
        BuilderHarness::choose(b.mountChoices[1], 2);
        // SmartPort drives are listed after the others, so disk 1's item 2 still means 3.5-inch
        // Drive 1. The twelve new ones take items 3 to 14.
        BuilderHarness::choose(b.driveCounts[2], 12);
        QCOMPARE(mountItems(b), (QList<int>{1, 2}));
        QCOMPARE(b.mountChoices[1]->itemText(14), "SmartPort Drive 12");
        // A new set of disks replaces the names.
        b.selectDisks({h.disk("C.po"), h.disk("D.po")});
        QCOMPARE(b.diskNameFields[1]->text(), "D.po");
    }

    void aSingleDriveDecidesTheStartupSlot()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("A.po"), h.disk("B.po")});
        BuilderHarness::choose(b.mountChoices[0], 0);
        BuilderHarness::choose(b.driveCounts[0], 0);
        QVERIFY(b.configuredDrives().isEmpty());
        QCOMPARE(mountItems(b), (QList<int>{0, 0}));
        // With no drive left there is nothing to decide a startup slot, so slot 6 stays selected.
        QCOMPARE(b.slot->currentIndex(), 0);
        // 0, 0, 0 and then one 3.5-inch drive: slot 5 starts, disk 0 gets the drive.
        BuilderHarness::choose(b.driveCounts[1], 1);
        QCOMPARE(b.slot->currentIndex(), 1);
        QCOMPARE(mountItems(b), (QList<int>{1, 0}));
        // Held by disk 1, the single drive is not taken from it.
        BuilderHarness::choose(b.mountChoices[0], 0);
        BuilderHarness::choose(b.mountChoices[1], 1);
        b.rebuildMounts();
        QCOMPARE(mountItems(b), (QList<int>{0, 1}));
        checkRows(b);
    }
};

// The test class is declared in a .cpp file, so the moc file has to be included after it for its
// Q_OBJECT code to be built.
QTEST_MAIN(TestBuilderDrives)
#include "TestBuilderDrives.moc"
