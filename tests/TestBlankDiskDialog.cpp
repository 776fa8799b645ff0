/*
 * Drives the blank disk dialog through its own menus and reads back which formats are enabled, the
 * chosen kind and format, the suggested file name and the check box. Menu positions are used as
 * plain numbers: capacities run from 0 (140 KB) and 1 (800 KB) to the hard disks at 2 to 5, and
 * formats are 0 for ProDOS, 1 for DOS 3.3 and 2 for unformatted. Reordering either menu therefore
 * changes what the rows mean. The constructor argument tells the dialog whether a startup snapshot
 * is set.
 */
#include "app/window/BlankDiskDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

using namespace brindle;

namespace {

// QComboBox has no query for a single item's enabled state, so this goes through the standard item
// model behind it. A different model type or an index without an item also gives false.
bool itemEnabled(const QComboBox *menu, int index)
{
    auto *model = qobject_cast<const QStandardItemModel *>(menu->model());
    return model && model->item(index) && model->item(index)->isEnabled();
}

} // namespace

// The dialog is never shown. Setting a menu's index from code must be enough to update it, so it
// cannot rely on signals that Qt sends only for a user's choice.
class TestBlankDiskDialog : public QObject {
    Q_OBJECT

private slots:
    void opensAt800KbProDosWithDos33Disabled()
    {
        BlankDiskDialog dialog(false);
        QCOMPARE(dialog.capacityMenu()->count(), 6);
        QCOMPARE(dialog.capacityMenu()->currentIndex(), 1);
        QCOMPARE(dialog.capacityMenu()->currentText(), blankDiskImage::title(BlankDiskImage::floppy35));
        QCOMPARE(dialog.formatMenu()->count(), 3);
        QCOMPARE(dialog.formatMenu()->currentIndex(), 0);
        QVERIFY(itemEnabled(dialog.formatMenu(), 0));
        QVERIFY(!itemEnabled(dialog.formatMenu(), 1));
        QVERIFY(itemEnabled(dialog.formatMenu(), 2));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("New Blank Disk Image"));
        QCOMPARE(dialog.continueButton()->text(), QStringLiteral("Continue…"));
    }

    void formatFollowsTheCapacity_data()
    {
        QTest::addColumn<int>("firstCapacity");
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("thenCapacity");
        QTest::addColumn<int>("expectedFormat");
        QTest::addColumn<bool>("dos33Enabled");
        QTest::newRow("140 KB enables DOS 3.3") << 0 << 1 << 0 << 1 << true;
        // Moving from 140 KB to a hard disk disables item 1 while it is selected, so the selection
        // has to fall back to item 0.
        QTest::newRow("DOS 3.3 then a hard disk: back to ProDOS") << 0 << 1 << 4 << 0 << false;
        QTest::newRow("DOS 3.3 then 800 KB: back to ProDOS") << 0 << 1 << 1 << 0 << false;
        QTest::newRow("unformatted stays on every size") << 0 << 2 << 5 << 2 << false;
        QTest::newRow("ProDOS stays") << 3 << 0 << 0 << 0 << true;
    }
    void formatFollowsTheCapacity()
    {
        QFETCH(int, firstCapacity);
        QFETCH(int, format);
        QFETCH(int, thenCapacity);
        QFETCH(int, expectedFormat);
        QFETCH(bool, dos33Enabled);
        BlankDiskDialog dialog(false);
        // The dialog opens at 800 KB, where DOS 3.3 is disabled. The first capacity is set before
        // the format so that DOS 3.3 can be on offer; the second capacity change is the step under
        // test.
        dialog.capacityMenu()->setCurrentIndex(firstCapacity);
        dialog.formatMenu()->setCurrentIndex(format);
        dialog.capacityMenu()->setCurrentIndex(thenCapacity);
        QCOMPARE(dialog.formatMenu()->currentIndex(), expectedFormat);
        QCOMPARE(itemEnabled(dialog.formatMenu(), 1), dos33Enabled);
        // Whatever the path, the dialog never yields a pair the writer refuses.
        QVERIFY(blankDiskImage::supports(dialog.kind(), dialog.format()));
    }

    void ruleWithoutAFormatMenuDoesNothing()
    {
        QComboBox capacity;
        capacity.addItem("x");
        BlankDiskDialog::applyEnablingRule(capacity, nullptr); // no menu: nothing to crash on
        // A combo box without items has the current index -1, which matches no disk kind. The rule
        // must then leave the format at 1 and not reset it to 0.
        QComboBox empty;
        QComboBox format;
        format.addItems({"a", "b", "c"});
        format.setCurrentIndex(1);
        BlankDiskDialog::applyEnablingRule(empty, &format); // no capacity chosen
        QCOMPARE(format.currentIndex(), 1);
    }

    void suggestedNames_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::newRow("140 KB ProDOS") << 0 << 0 << "Untitled.po";
        QTest::newRow("140 KB DOS 3.3") << 0 << 1 << "Untitled.do";
        // Only DOS 3.3 changes the extension of a 140 KB image; an unformatted one is named like a
        // ProDOS one.
        QTest::newRow("140 KB unformatted") << 0 << 2 << "Untitled.po";
        QTest::newRow("800 KB") << 1 << 0 << "Untitled.2mg";
        QTest::newRow("hard disk") << 5 << 0 << "Untitled.hdv";
        QTest::newRow("hard disk unformatted") << 2 << 2 << "Untitled.hdv";
    }
    void suggestedNames()
    {
        QFETCH(int, capacity);
        QFETCH(int, format);
        QFETCH(QString, name);
        BlankDiskDialog dialog(false);
        dialog.capacityMenu()->setCurrentIndex(capacity);
        dialog.formatMenu()->setCurrentIndex(format);
        QCOMPARE(dialog.suggestedFileName(), name);
    }

    void checkBoxFollowsTheSnapshot_data()
    {
        QTest::addColumn<bool>("snapshot");
        QTest::newRow("no snapshot") << false;
        QTest::newRow("snapshot set") << true;
    }
    // A set snapshot both disables and unticks the box, and the tooltip then gives the reason.
    // addToPlayer() must agree with the box.
    void checkBoxFollowsTheSnapshot()
    {
        QFETCH(bool, snapshot);
        BlankDiskDialog dialog(snapshot);
        QCheckBox *box = dialog.addToPlayerBox();
        QCOMPARE(box->text(), QStringLiteral("Add to this player's disks"));
        QCOMPARE(box->isEnabled(), !snapshot);
        QCOMPARE(box->isChecked(), !snapshot);
        QCOMPARE(box->toolTip(),
                 snapshot ? QStringLiteral("Clear the startup snapshot before changing its disk set.") : QString());
        QCOMPARE(dialog.addToPlayer(), !snapshot);
    }
};

// Widgets need a QApplication, which this macro creates, unlike the guiless variant.
QTEST_MAIN(TestBlankDiskDialog)
#include "TestBlankDiskDialog.moc"
