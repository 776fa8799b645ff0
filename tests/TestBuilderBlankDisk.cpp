/*
 * These tests drive the window's blank disk command from the dialog through the save panel to the
 * finished file, with nobody at the screen. Setup holds a harness with a scripted desktop:
 * answer() stores what is to be done in the dialog, createAt() queues the path for the save panel,
 * starts the command and waits for the work to end. The answer must therefore be stored before the
 * command starts. Afterwards the tests compare the window's disk list, the alerts the desktop
 * collected and the files on disk.
 */
#include "app/window/BlankDiskDialog.h"
#include "app/window/Builder.h"
#include "platform/Files.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace brindle;

namespace {

// The dialog's answer: the choices to make in it, and whether to continue.
struct Choice {
    // An index into the dialog's capacity menu: 0 is 140 KB, 1 is 800 KB and 2 is 5 MB.
    int capacity = 1;
    // An index into the format menu, where 0 is ProDOS and 1 is DOS 3.3.
    int format = 0;
    std::optional<bool> addToPlayer; // none: leave the check box as it opens
    bool proceed = true;
};

// The two references point into the harness of the same object, so harness must stay the first
// member: members are initialized in the order they are declared. The stored dialog answer also
// keeps this object's address, so a Setup must stay where it was made.
struct Setup {
    BuilderHarness harness;
    ScriptedDesktop &desktop = harness.desktop;
    Builder &builder = *harness.builder;
    // This flag and the next are filled in while the dialog is open, because its widgets are out
    // of the tests' reach once the command has returned.
    bool formatMenuWhileOpen = false;
    bool addBoxEnabled = false;

    QString disk(const QString &name) { return harness.disk(name); }
    QString filePath(const QString &name) const { return harness.path(name); }
    // The person asks for a blank disk and saves it at `target`; true once
    // the work has ended.
    [[nodiscard]] bool createAt(const QString &target)
    {
        // The assignment replaces whatever was queued, so exactly one save panel is answered.
        desktop.saveAnswers = {target};
        builder.createBlankDisk();
        return harness.waitForWork();
    }

    void answer(const Choice &choice)
    {
        // The choice is captured by value since callers pass a temporary, which is gone by the
        // time the dialog opens.
        desktop.modal = [this, choice](QDialog &dialog) {
            // The cast is to a reference, so a dialog of another type throws std::bad_cast instead
            // of being answered with the wrong choices.
            auto &blank = dynamic_cast<BlankDiskDialog &>(dialog);
            formatMenuWhileOpen = builder.blankDiskFormatMenu == blank.formatMenu();
            addBoxEnabled = blank.addToPlayerBox()->isEnabled();
            // The capacity is set before the format because the format has to suit it: DOS 3.3
            // goes only on the 140 KB disk.
            blank.capacityMenu()->setCurrentIndex(choice.capacity);
            blank.formatMenu()->setCurrentIndex(choice.format);
            if (choice.addToPlayer)
                blank.addToPlayerBox()->setChecked(*choice.addToPlayer);
            // The choices are made even when the dialog is then rejected, so a cancelled dialog is
            // one whose settings had been changed.
            return int(choice.proceed ? QDialog::Accepted : QDialog::Rejected);
        };
    }
};

} // namespace

class TestBuilderBlankDisk : public QObject {
    Q_OBJECT

private slots:
    void suggestsTheNameOfTheChosenKind_data()
    {
        QTest::addColumn<int>("capacity");
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::newRow("140 KB ProDOS") << 0 << 0 << "Untitled.po" << qint64(143360);
        QTest::newRow("140 KB DOS 3.3") << 0 << 1 << "Untitled.do" << qint64(143360);
        QTest::newRow("800 KB") << 1 << 0 << "Untitled.2mg" << qint64(819264);
        QTest::newRow("5 MB") << 2 << 2 << "Untitled.hdv" << qint64(5242880);
    }
    void suggestsTheNameOfTheChosenKind()
    {
        QFETCH(int, capacity);
        QFETCH(int, format);
        QFETCH(QString, name);
        QFETCH(qint64, size);
        Setup s;
        s.answer({.capacity = capacity, .format = format, .addToPlayer = false});
        const QString target = s.filePath(name);
        QVERIFY(s.createAt(target));
        // The suggestion must be made exactly once. It comes from capacity and format together:
        // 140 KB gives .po for ProDOS but .do for DOS 3.3.
        QCOMPARE(s.desktop.suggestedNames, QStringList{name});
        QCOMPARE(s.desktop.saveTitles, QStringList{"Save Blank Disk Image"});
        // A name typed without an extension gets the format's own; a disk one stays.
        const QStringList extensions = s.desktop.savePanels.first().extensions;
        // The format's own extension has to come first in the list, so the order matters here and
        // not just the content.
        QCOMPARE(extensions.value(0), QFileInfo(name).suffix());
        QVERIFY(extensions.contains("dsk") && extensions.contains("woz"));
        QCOMPARE(s.desktop.savePanels.first().filterName, "Disk images");
        QCOMPARE(QFileInfo(target).size(), size);
        QVERIFY(s.builder.disks().isEmpty()); // the box was off: written, not added
        QVERIFY(s.desktop.alerts.isEmpty());
        QVERIFY(s.formatMenuWhileOpen);
        // The builder points to the dialog's format menu only while the dialog is open. Together
        // with the line above this checks both ends: set during the dialog, null after it.
        QVERIFY(!s.builder.blankDiskFormatMenu);
    }

    void becomesTheThirdDiskUnmounted()
    {
        Setup s;
        s.builder.selectDisks({s.disk("a.po"), s.disk("b.po")});
        QCOMPARE(s.builder.mountChoices.size(), 2);
        // addToPlayer is left unset, so this also relies on the check box being ticked when the
        // dialog opens.
        s.answer({.capacity = 0});
        const QString target = s.filePath("Blank.po");
        QVERIFY(s.createAt(target));
        QCOMPARE(s.builder.disks().size(), 3);
        QCOMPARE(s.builder.disks().last(), target);
        QCOMPARE(s.builder.mountChoices.size(), 3);
        // Entry 0 of a mount menu means that the disk is in no drive. The new disk joins the list
        // without taking a drive from the two chosen before.
        QCOMPARE(s.builder.mountChoices.last()->currentIndex(), 0);
        QCOMPARE(s.builder.summary->text(), QStringLiteral("3 disk images selected"));
        QVERIFY(s.desktop.alerts.isEmpty());
    }

    void withNoDisksItBecomesTheSelection()
    {
        Setup s;
        s.answer({.capacity = 1});
        const QString target = s.filePath("Work.2mg");
        QVERIFY(s.createAt(target));
        QCOMPARE(s.builder.disks(), QStringList{target});
        QCOMPARE(s.builder.summary->text(), QStringLiteral("1 disk image selected"));
        QCOMPARE(s.builder.appName->text(), QStringLiteral("Work")); // the ordinary selection's name proposal
    }

    void refusesToReplaceAChosenDisk_data()
    {
        QTest::addColumn<bool>("throughLink");
        QTest::newRow("same path") << false;
        QTest::newRow("a link to it") << true;
    }
    // A chosen disk must be recognized as a file and not by the text of its path. Both rows use a
    // path that differs from the one in the list, so comparing strings would let the disk be
    // overwritten with an empty one.
    void refusesToReplaceAChosenDisk()
    {
        QFETCH(bool, throughLink);
        Setup s;
        const QString chosen = s.disk("keep.po");
        s.builder.selectDisks({chosen});
        const QByteArray before = files::readAll(chosen);
        QString target = chosen;
        if (throughLink) {
            target = s.filePath("link.po");
            QVERIFY(QFile::link(chosen, target));
        } else {
            // The added "/./" names the same file in another spelling.
            target = QFileInfo(chosen).path() + "/./keep.po";
        }
        s.answer({.capacity = 0});
        QVERIFY(s.createAt(target));
        QCOMPARE(s.desktop.alerts.size(), 1);
        QCOMPARE(s.desktop.alerts[0].text, QStringLiteral("Could not update player"));
        QCOMPARE(s.desktop.alerts[0].informativeText,
                 QStringLiteral("Choose a new file instead of replacing a disk selected in this player."));
        QCOMPARE(files::readAll(chosen), before);
        QCOMPARE(s.builder.disks(), QStringList{chosen});
    }

    void withASnapshotTheDiskIsWrittenButNotAdded()
    {
        Setup s;
        const QString disk = s.disk("a.po");
        s.builder.selectDisks({disk});
        s.builder.setStartupSnapshot(s.filePath("Start.a2snapshot"));
        s.answer({.capacity = 0, .addToPlayer = true}); // ticking a disabled box changes nothing
        const QString target = s.filePath("New.po");
        QVERIFY(s.createAt(target));
        // The flag starts out false, so it means something only if the dialog was really shown;
        // the written file, checked next, proves that it was.
        QVERIFY(!s.addBoxEnabled);
        QVERIFY(QFileInfo::exists(target));
        QCOMPARE(s.builder.disks(), QStringList{disk});
    }

    void cancellingChangesNothing_data()
    {
        QTest::addColumn<bool>("atDialog");
        QTest::newRow("dialog cancelled") << true;
        QTest::newRow("save panel cancelled") << false;
    }
    void cancellingChangesNothing()
    {
        QFETCH(bool, atDialog);
        Setup s;
        const QString disk = s.disk("a.po");
        s.builder.selectDisks({disk});
        // The state is taken after the disk was made and selected, so only the cancelled command
        // can cause a difference.
        const auto before = fixtures::treeState(QFileInfo(disk).path());
        s.answer({.capacity = 0, .proceed = !atDialog});
        if (!atDialog)
            s.desktop.saveAnswers = {std::nullopt};
        s.builder.createBlankDisk();
        QVERIFY(s.harness.waitForWork());
        // The count shows how far the command went: a cancelled dialog must not lead to a save
        // panel, while in the other row the panel was shown once and then dismissed.
        QCOMPARE(s.desktop.suggestedNames.size(), atDialog ? 0 : 1);
        QCOMPARE(fixtures::treeState(QFileInfo(disk).path()), before);
        QCOMPARE(s.builder.disks(), QStringList{disk});
        QVERIFY(s.desktop.alerts.isEmpty());
        QVERIFY(!s.builder.blankDiskFormatMenu);
    }

    void aFailedWriteIsShownAndChangesNothing()
    {
        Setup s;
        s.answer({.capacity = 0});
        const QString target = s.filePath("no/such/folder/New.po");
        QVERIFY(s.createAt(target));
        QCOMPARE(s.desktop.alerts.size(), 1);
        QVERIFY2(s.desktop.alerts[0].informativeText.contains(target), qPrintable(s.desktop.alerts[0].informativeText));
        // The disk joins the list only once it has been written, even though the box was left as
        // it opens.
        QVERIFY(s.builder.disks().isEmpty());
    }
};

QTEST_MAIN(TestBuilderBlankDisk)
#include "TestBuilderBlankDisk.moc"
