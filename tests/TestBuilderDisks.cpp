/*
 * These tests check what the window does when disks are chosen, dropped or listed again: the rows,
 * the slot and drives, the proposed player name and what each row tells about its disk. Rows
 * appear at once with their file names, while the contents are read on another thread and arrive
 * later. Tests of tool tips and marks therefore call waitForDiskRows() first, and those about the
 * time before the results look right after selectDisks(). Each test builds its own BuilderHarness,
 * whose scripted desktop answers panels and collects alerts.
 */
#include "app/window/Builder.h"

#include "app/DiskImageChoice.h"
#include "app/window/ElidedLineEdit.h"
#include "disk/BlankDiskImage.h"

#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/VolumeFixtures.h"

#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTest>

using namespace brindle;

// The tests read the window's widgets directly. Menus are compared by index, so inserting an entry
// before another one changes what the numbers here mean.
class TestBuilderDisks : public QObject {
    Q_OBJECT
private slots:
    void choosingDisksThroughThePanel()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QStringList chosen = {h.disk("Lode Runner.po", 819200), h.disk("Data.po"), h.disk("More.po")};
        // Each inner list is the answer to one panel, so the three files are picked together in a
        // single panel.
        h.desktop.openAnswers = {chosen};
        b.chooseDisks();
        // The reference points into the desktop's own list of panels. It is read only before the
        // second panel opens, because another entry may move the list's storage.
        const Desktop::OpenPanel &panel = h.desktop.openPanels.first();
        QVERIFY(panel.kind == Desktop::OpenPanel::Kind::files);
        QVERIFY(panel.allowsMultiple);
        QVERIFY(panel.offersAllFiles);
        // The comparison covers the order as well as the members, so an extension added to the
        // window's list must be added here in the same place.
        QCOMPARE(panel.extensions, QStringList({"woz", "dsk", "do", "po", "2mg", "2img", "hdv", "nib", "d13"}));
        QCOMPARE(b.disks(), chosen);
        QCOMPARE(b.slot->currentIndex(), 1); // an 800 KB first image starts from slot 5
        QCOMPARE(b.summary->text(), "3 disk images selected");
        QCOMPARE(b.appName->text(), "Lode Runner");
        // Drives are counted from 0 in an address, so {5, 0} is the first drive of slot 5. Only
        // the first of the three disks is mounted; the others are listed without a drive.
        QCOMPARE(b.configuredDrives(), (QList<DriveAddress>{{5, 0}}));
        QCOMPARE(b.mountChoices[0]->currentIndex(), 1);
        QCOMPARE(b.speed->currentText(), "2.8 MHz");

        // A cancelled panel changes nothing.
        const QStringList before = visibleState(b);
        h.desktop.openAnswers = {{}};
        b.chooseDisks();
        // visibleState() gives the window's state as a list of texts, so one comparison covers the
        // disks and the settings together and a failure names the entry that differs.
        QCOMPARE(visibleState(b), before);
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    // The name alone decides the refusal: the content has the length of a 140 KB floppy and would
    // pass a check by size.
    void aFileNotNamedAsADiskIsRefused()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString disk = h.disk("Karateka.dsk");
        // A real floppy's size, but a picture's name.
        const QString other = fixtures::writeFile(h.path("cover.png"), QByteArray(143360, 'x'));
        const QStringList before = visibleState(b);
        // A good disk and a refused file are picked together. The unchanged state at the end shows
        // that the good one is not taken on its own: a selection is accepted whole or not at all.
        h.desktop.openAnswers = {{disk, other}};
        b.chooseDisks();
        // The panel was told to refuse it, and the window refuses it too.
        const Desktop::OpenPanel &panel = h.desktop.openPanels.first();
        // The check for a set function comes first, since calling an empty std::function throws.
        QVERIFY(panel.accepts && panel.accepts(disk) && !panel.accepts(other));
        QCOMPARE(panel.refusal, diskImageChoice::notADiskImageText());
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, "Could not update player");
        QCOMPARE(h.desktop.alerts[0].informativeText,
                 "Choose a disk image file: WOZ, 2IMG, or a raw image of a 5.25-inch or 3.5-inch floppy or a hard "
                 "disk.");
        QCOMPARE(visibleState(b), before);
    }

    void aDiskFileWhoseContentIsNoDiskIsTakenAndMarked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("why");
        // "shopping list" and its line break are 14 bytes, the number the message reports.
        QTest::newRow("a text named as a disk")
            << "notes.dsk" << QByteArray("shopping list\n")
            << "Not a disk image: 14 bytes are no floppy's size and not whole 512-byte blocks past 800 KB.";
        QTest::newRow("an empty file") << "empty.po" << QByteArray() << "Not a disk image: it is empty.";
    }
    // The counterpart of the refusal by name: with a disk's extension the file is taken whatever
    // it contains, no alert appears, and the finding is shown as a mark on its row.
    void aDiskFileWhoseContentIsNoDiskIsTakenAndMarked()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, why);
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString disk = h.disk("Karateka.dsk");
        const QString other = fixtures::writeFile(h.path(name), content);
        h.desktop.openAnswers = {{disk, other}};
        b.chooseDisks();
        QVERIFY(h.desktop.alerts.isEmpty());
        QCOMPARE(b.disks(), (QStringList{disk, other}));
        QVERIFY(h.waitForDiskRows());
        // Marks are found by their object name among the children of the name field. The first row
        // must have none, so the mark belongs to the one file and not to the whole selection.
        QVERIFY(!b.diskNameFields[0]->findChild<QAction *>("notADiskImageMark"));
        const QAction *mark = b.diskNameFields[1]->findChild<QAction *>("notADiskImageMark");
        QVERIFY(mark && mark->isVisible());
        QCOMPARE(mark->toolTip(), why);
    }

    void theNameFollowsTheDisksUntilTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("derived name follows") << ""
                                              << "Second";
        // Typing exactly what the window proposed counts as no choice of one's own. The window
        // goes by the text and not by the act of typing, so "First" gives way to "Second".
        QTest::newRow("name equal to the derived one follows") << "First"
                                                               << "Second";
        // A name that differs from the derived one belongs to the person, and a new selection must
        // not overwrite it.
        QTest::newRow("typed name stays") << "My Game"
                                          << "My Game";
    }
    void theNameFollowsTheDisksUntilTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, afterwards);
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("First.po")});
        QCOMPARE(b.summary->text(), "1 disk image selected");
        QCOMPARE(b.appName->text(), "First");
        if (!typed.isEmpty())
            b.appName->setText(typed);
        // The first of the new disks gives the name; the third file must have no influence on it.
        b.selectDisks({h.disk("Second.2mg", 819264), h.disk("Third.po")});
        QCOMPARE(b.appName->text(), afterwards);
    }

    void slotFollowsTheFirstDisk_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<int>("slotItem");
        QTest::newRow("140 KB") << qint64(143360) << 0;
        QTest::newRow("800 KB") << qint64(819200) << 1;
        QTest::newRow("32 MB") << qint64(33553920) << 2;
    }
    // Only the size of the first disk counts. Its extension .img says nothing about the medium, so
    // the slot cannot have been taken from the name, and Other.po is there to show that a second
    // disk does not sway the choice.
    void slotFollowsTheFirstDisk()
    {
        QFETCH(qint64, size);
        QFETCH(int, slotItem);
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("Game.img", size), h.disk("Other.po")});
        QCOMPARE(b.slot->currentIndex(), slotItem);
        // There is one drive count menu for each entry of the slot menu, in the same order, so one
        // index serves both.
        QCOMPARE(b.driveCounts[slotItem]->currentIndex(), 1);
        // Entry 0 of a mount menu is no drive and entry 1 the first drive. The first disk is
        // mounted and the second is not, whichever slot was picked.
        QCOMPARE(b.mountChoices[0]->currentIndex(), 1);
        QCOMPARE(b.mountChoices[1]->currentIndex(), 0);
    }

    // The tool tip takes its names from the same reader as --inspect.
    void rowsShowNamesAsTheDiskStoresThem()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // The name is given in the bytes of the Mac Roman character set, as an HFS volume stores
        // it: 8E is é, 86 is Ü and 95 is ï. Shown as Latin-1 or UTF-8 it would come out garbled.
        const QString mac =
            fixtures::writeFile(h.disk("Mac.po"), fixtures::volumes::hfs("Caf\x8E \x86n\x95", {{"Read Me"}}));
        fixtures::volumes::ProDosVolume gsos = fixtures::volumes::startableProDos(QStringLiteral("TEST.VOL"));
        // ProDOS stores names in capitals, with separate bits for the letters to be shown small.
        // Counted from 0, the places 1, 2, 3, 6 and 7 of TEST.VOL are E, S, T, O and L, which
        // gives Test.Vol.
        gsos.caseBits = fixtures::volumes::proDosCaseBits({1, 2, 3, 6, 7});
        const QString proDos = fixtures::writeFile(h.disk("GSOS.po"), fixtures::volumes::proDos(gsos));
        b.selectDisks({mac, proDos});
        QVERIFY(h.waitForDiskRows());
        // HFS volumes have no free count or start judgement to show.
        QCOMPARE(b.diskNameFields[0]->toolTip(), QString::fromUtf8("Mac.po\nCaf\u00E9 \u00DCn\u00EF (HFS)"));
        QVERIFY2(b.diskNameFields[1]->toolTip().startsWith(QStringLiteral("GSOS.po\nTest.Vol (ProDOS)\n")),
                 qPrintable(b.diskNameFields[1]->toolTip()));
    }

    void rowsTellWhatIsOnTheirDisks()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // A volume without files does not start. Of its 280 blocks 7 hold the boot blocks,
        // directory and bitmap, hence the 273 free in the tool tip.
        fixtures::volumes::ProDosVolume data;
        data.name = QStringLiteral("NOTES");
        const QString dataDisk = fixtures::writeFile(h.disk("Notes.po"), fixtures::volumes::proDos(data));
        const QString bootDisk = fixtures::writeFile(
            h.disk("Boots.po"), fixtures::volumes::proDos(fixtures::volumes::startableProDos(QStringLiteral("BOOTS"))));
        b.selectDisks({dataDisk, bootDisk});
        QVERIFY(h.waitForDiskRows());

        const QString tip = b.diskNameFields[0]->toolTip();
        QVERIFY2(tip.startsWith(QStringLiteral("Notes.po\nNOTES (ProDOS)\n273 blocks free\nDoes not start: ")),
                 qPrintable(tip));
        QVERIFY(b.diskNameFields[1]->toolTip().contains(QStringLiteral("Starts: ProDOS")));
        // The data disk is in the startup drive: its row carries the mark, the other none.
        const auto mark = [&](int row) { return b.diskNameFields[row]->findChild<QAction *>("doesNotStartMark"); };
        QVERIFY(mark(0));
        QVERIFY(mark(0)->isVisible());
        QVERIFY(mark(0)->toolTip().startsWith(QStringLiteral("This disk does not start: No PRODOS file")));
        // A disk that starts gets no mark at all, whereas below the first row keeps its mark and
        // merely hides it.
        QVERIFY(!mark(1));
        // Out of the startup drive, the mark goes; it never blocks anything.
        BuilderHarness::choose(b.mountChoices[0], 0);
        // The mark depends on the content and on the drive together: the disk still does not
        // start, but as it is no longer the startup disk this does not matter.
        QVERIFY(!mark(0)->isVisible());
    }

    // What is on the disks is read off the window's thread: the rows are
    // there at once with their file names, and fill in once the reads end.
    void rowsAreMadeBeforeTheirDisksAreRead()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        fixtures::volumes::ProDosVolume data;
        data.name = QStringLiteral("DATA");
        // All files share one volume, so the rows can differ only in their file names and any
        // mix-up between rows shows in the first line of a tip.
        const QByteArray volume = fixtures::volumes::proDos(data);
        QStringList disks;
        for (int i = 0; i < 16; ++i)
            disks << fixtures::writeFile(h.disk(QStringLiteral("Disk%1.po").arg(i)), volume);
        b.selectDisks(disks);
        QCOMPARE(b.diskNameFields.size(), 16);
        // Nothing between the selection and the checks below may run the event loop, or results
        // could already land and the rows would no longer show just their file names.
        QVERIFY(b.isReadingDisks());
        for (int i = 0; i < 16; ++i) {
            QCOMPARE(b.diskNameFields[i]->toolTip(), QStringLiteral("Disk%1.po").arg(i));
            QVERIFY(!b.diskNameFields[i]->findChild<QAction *>("doesNotStartMark"));
        }
        QVERIFY(h.waitForDiskRows());
        for (int i = 0; i < 16; ++i) {
            const QString tip = b.diskNameFields[i]->toolTip();
            QVERIFY2(tip.startsWith(QStringLiteral("Disk%1.po\nDATA (ProDOS)\n").arg(i)), qPrintable(tip));
            // Every row has the mark, since none of the disks starts. Whether it can be seen is
            // decided separately, as the next checks show.
            QVERIFY(b.diskNameFields[i]->findChild<QAction *>("doesNotStartMark"));
        }
        // Only the disk in the startup drive shows its mark.
        QVERIFY(b.diskNameFields[0]->findChild<QAction *>("doesNotStartMark")->isVisible());
        QVERIFY(!b.diskNameFields[1]->findChild<QAction *>("doesNotStartMark")->isVisible());

        // Known now, the same disks show everything as their rows are made.
        b.selectDisks(disks.mid(8));
        // What was read once is remembered: choosing eight of the same disks starts no new read,
        // and the rows are complete without waiting.
        QVERIFY(!b.isReadingDisks());
        QVERIFY(b.diskNameFields[0]->toolTip().startsWith(QStringLiteral("Disk8.po\nDATA (ProDOS)\n")));
        // Disk8.po was the ninth row before and had its mark hidden. As the first row it is in the
        // startup drive, so the mark is visible from the start.
        QVERIFY(b.diskNameFields[0]->findChild<QAction *>("doesNotStartMark")->isVisible());
    }

    // Rows made afresh for other disks while reads run take only what is
    // on their own disks.
    void aReadLandsOnlyOnRowsShowingItsDisk()
    {
        // The three files give results that are easy to tell apart: notes.dsk is no disk image,
        // Games.po is a volume that does not start and Boots.po is one that does. A result on the
        // wrong row would bring a wrong tip or a wrong mark.
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString notes = fixtures::writeFile(h.path("notes.dsk"), "shopping list\n");
        fixtures::volumes::ProDosVolume data;
        data.name = QStringLiteral("GAMES");
        const QString games = fixtures::writeFile(h.disk("Games.po"), fixtures::volumes::proDos(data));
        const QString boots = fixtures::writeFile(
            h.disk("Boots.po"), fixtures::volumes::proDos(fixtures::volumes::startableProDos(QStringLiteral("BOOTS"))));
        b.selectDisks({notes, games});
        // The case depends on reads still running when the second selection is made, so this is
        // checked before going on.
        QVERIFY(b.isReadingDisks());
        // Before anything arrives, the first row shows another disk and the
        // second row the first row's.
        b.selectDisks({boots, notes});
        QVERIFY(h.waitForDiskRows());
        QCOMPARE(b.disks(), (QStringList{boots, notes}));
        QVERIFY2(b.diskNameFields[0]->toolTip().startsWith(QStringLiteral("Boots.po\nBOOTS (ProDOS)\n")),
                 qPrintable(b.diskNameFields[0]->toolTip()));
        // The first row showed notes.dsk a moment ago. A result filed by row number instead of by
        // disk would put this mark on Boots.po.
        QVERIFY(!b.diskNameFields[0]->findChild<QAction *>("notADiskImageMark"));
        QVERIFY(!b.diskNameFields[0]->findChild<QAction *>("doesNotStartMark"));
        QCOMPARE(b.diskNameFields[1]->toolTip(), QStringLiteral("notes.dsk"));
        // notes.dsk was selected twice, so its result could be applied more than once. Counting
        // the marks, instead of finding just one, shows that it was not added twice.
        QCOMPARE(b.diskNameFields[1]->findChildren<QAction *>("notADiskImageMark").size(), 1);
        // Whatever of the first rows' reads came late has changed nothing.
        QTest::qWait(50);
        // The checks are repeated after the event loop has run for another 50 ms, because the wait
        // above ends when the current rows are filled, and a result for the first rows might come
        // after that.
        QVERIFY(b.diskNameFields[0]->toolTip().startsWith(QStringLiteral("Boots.po\n")));
        QCOMPARE(b.diskNameFields[1]->findChildren<QAction *>("notADiskImageMark").size(), 1);
    }

    // Closing the window while its disks are read waits for nothing a
    // person sees and leaves no read to land on a Builder that is gone.
    void aBuilderGoesWhileItsDisksAreRead()
    {
        // The test uses the builder only through the harness's pointer and keeps no reference to
        // it, since the builder is destroyed halfway through.
        BuilderHarness h;
        QStringList disks;
        // Sixteen files of 33553920 bytes are over 500 MB, enough for the reads to be still under
        // way when the window goes.
        for (int i = 0; i < 16; ++i)
            disks << h.disk(QStringLiteral("Hard%1.po").arg(i), 33553920);
        h.builder->selectDisks(disks);
        QVERIFY(h.builder->isReadingDisks());
        // Destroying the builder is the step under test: it must neither crash nor leave a running
        // read with a pointer to it. A late result would be delivered in the wait that follows.
        h.builder.reset();
        QTest::qWait(50); // any result posted meanwhile is delivered now, or was dropped
        QVERIFY(!h.builder);
    }

    // A name too long for its field shows whole above the tip, and the tip
    // then names the file once, whatever its container carries.
    void aShortenedRowNamesItsFileOnce_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("contents");
        QTest::newRow("2IMG") << "Marble Madness Construction Set and Tournament Edition.2mg"
                              << "(ProDOS)";
        QTest::newRow("WOZ titled as its file") << "Marble Madness Construction Set and Tournament Edition.woz"
                                                << "(DOS 3.3)";
    }
    // The file name can reach the tip from up to three places: the shortened text shown whole, the
    // file's own line and a title stored in the image. The test makes sure that they end up as
    // one.
    void aShortenedRowNamesItsFileOnce()
    {
        QFETCH(QString, name);
        QFETCH(QString, contents);
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString baseName = QFileInfo(name).completeBaseName();
        QString disk = h.path(name);
        if (name.endsWith(".2mg")) {
            // A blank 800 KB ProDOS disk is enough here, because only the container and the name
            // of the file system matter.
            blankDiskImage::write(BlankDiskImage::floppy35, disk, BlankDiskFormat::proDOS);
        } else {
            fixtures::gcr::WozOptions options;
            // The title stored in the WOZ is the file name without its extension, the case in
            // which a tip that listed both would repeat itself.
            options.meta = {{"title", baseName}};
            fixtures::writeFile(disk, fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options));
        }
        b.selectDisks({disk});
        QVERIFY(h.waitForDiskRows());
        auto *field = qobject_cast<ElidedLineEdit *>(b.diskNameFields.first());
        QVERIFY(field);
        // U+2026 is the ellipsis. Its presence proves that the name really was too long; with a
        // wider field the checks below would say nothing about shortened names.
        QVERIFY(field->shownText().contains(QChar(0x2026)));
        const QString tip = field->shownToolTip();
        QVERIFY2(tip.startsWith(name + "\n"), qPrintable(tip));
        // The base name is counted and not the full name, so a title without the extension would
        // be found as a second mention.
        QVERIFY2(tip.count(baseName) == 1, qPrintable(tip));
        QVERIFY2(tip.contains(contents), qPrintable(tip));

        // Renamed, the field's own text comes first, then the file's tip.
        field->setText("A name the person typed that is far too long to fit into the field");
        // shownToolTip() is what a person sees and toolTip() what the builder set. Once the text
        // is no longer the file name, both parts are needed: the typed text in full, then the line
        // that tells which file it stands for.
        QCOMPARE(field->shownToolTip(), field->text() + "\n" + field->toolTip());
        QVERIFY(field->toolTip().startsWith(name + "\n"));
    }

    // The mark inside a name field never covers the end of a shortened name.
    void aShortenedNameLeavesRoomForItsMark()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        fixtures::volumes::ProDosVolume data;
        data.name = QStringLiteral("NOTES");
        const QString disk =
            fixtures::writeFile(h.disk("Notes of a very long adventure that needs far more room than its field.po"),
                                fixtures::volumes::proDos(data));
        b.selectDisks({disk});
        QVERIFY(h.waitForDiskRows());
        auto *field = qobject_cast<ElidedLineEdit *>(b.diskNameFields.first());
        QVERIFY(field);
        const QAction *mark = field->findChild<QAction *>("doesNotStartMark");
        QVERIFY(mark && mark->isVisible());
        // QLineEdit shows an action through a small button that it creates as its own child. The
        // field itself is also among the action's associated objects, so the parent is compared to
        // pick out the button and not the field.
        const auto markButton = [&]() -> const QWidget * {
            for (const QObject *object : mark->associatedObjects()) {
                const auto *widget = qobject_cast<const QWidget *>(object);
                if (widget && widget->parentWidget() == field)
                    return widget;
            }
            return nullptr;
        };
        // isVisibleTo() asks whether the button would show if the field did, so the answer does
        // not depend on the window being on the screen.
        QVERIFY(markButton() && markButton()->isVisibleTo(field));
        const QString withMark = field->shownText();
        QVERIFY(withMark.contains(QChar(0x2026)));
        // The name is shortened in the middle and keeps its extension. That puts its end closest
        // to the mark, where an overlap would hide it.
        QVERIFY(withMark.endsWith(".po"));
        // The width of the shown text, measured in the field's own font, must end before the left
        // edge of the button. Both numbers are pixels within the field.
        QVERIFY2(field->fontMetrics().horizontalAdvance(withMark) < markButton()->x(),
                 qPrintable(QString("%1 reaches past the mark at %2")
                                .arg(field->fontMetrics().horizontalAdvance(withMark))
                                .arg(markButton()->x())));

        // Out of the startup drive the mark goes, and the name takes its room.
        BuilderHarness::choose(b.mountChoices[0], 0);
        // The action is hidden but not deleted, so the pointer taken earlier is still valid here.
        QVERIFY(!mark->isVisible());
        const QString withoutMark = field->shownText();
        QVERIFY(withoutMark.contains(QChar(0x2026)));
        // The name is still shortened without the mark, so a longer text can only come from the
        // room the mark gave up.
        QVERIFY2(withoutMark.size() > withMark.size(), qPrintable(withMark + " / " + withoutMark));
    }

    void useDiskTitlesNamesWhatTheDisksCarry()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // Both WOZ files hold the same DOS 3.3 disk and differ only in their metadata, so the
        // names below cannot come from the contents.
        const QByteArray dos = fixtures::volumes::dos33({"HELLO"}, true);
        fixtures::gcr::WozOptions first;
        first.meta = {{"title", "Marble Madness"}, {"side", "Disk 1"}};
        fixtures::gcr::WozOptions second;
        second.meta = {{"title", "Marble Madness"}, {"side", "Disk 2"}};
        const QString one = fixtures::writeFile(h.disk("mm1.woz"), fixtures::gcr::woz525(dos, first));
        const QString two = fixtures::writeFile(h.disk("mm2.woz"), fixtures::gcr::woz525(dos, second));
        const QString plain = h.disk("Extra.po");
        b.selectDisks({one, two, plain});
        // Choosing disks keeps its own proposals.
        QCOMPARE(b.appName->text(), QStringLiteral("mm1"));
        // Titles in the images are not used on their own: until useDiskTitles() is called the rows
        // carry the file names, although these images do have titles.
        QCOMPARE(b.diskNameFields[0]->text(), QStringLiteral("mm1.woz"));

        b.useDiskTitles();
        // The player takes the title alone, while the rows add the side after a dash, as two rows
        // called Marble Madness could not be told apart.
        QCOMPARE(b.appName->text(), QStringLiteral("Marble Madness"));
        QCOMPARE(b.diskNameFields[0]->text(), QStringLiteral("Marble Madness \u2014 Disk 1"));
        QCOMPARE(b.diskNameFields[1]->text(), QStringLiteral("Marble Madness \u2014 Disk 2"));
        // A disk without META is named by its file name's title.
        QCOMPARE(b.diskNameFields[2]->text(), QStringLiteral("Extra"));
    }

    void useDiskTitlesReadsFileNamesWithoutMeta_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("appName");
        QTest::addColumn<QStringList>("diskNames");
        // The year and the publisher in parentheses are dropped, and so is the total: "(Disk 1 of
        // 2)" becomes "Disk 1".
        QTest::newRow("TOSEC names") << QStringList{"Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po",
                                                    "Marble Madness (1985)(Electronic Arts)(Disk 2 of 2).po"}
                                     << "Marble Madness"
                                     << QStringList{"Marble Madness \u2014 Disk 1", "Marble Madness \u2014 Disk 2"};
        // An article after the comma moves to the front: "Bard's Tale II, The" becomes "The Bard's
        // Tale II" and "Zork, A" becomes "A Zork". The side inside the disk's parentheses is kept
        // and set off by a comma. The two titles differ, and the player is named after the first.
        QTest::newRow("trailing article")
            << QStringList{"Bard's Tale II, The (1988)(Electronic Arts)(Disk 1 of 2 "
                           "Side A).po",
                           "Zork, A (1983).po"}
            << "The Bard's Tale II" << QStringList{"The Bard's Tale II \u2014 Disk 1, Side A", "A Zork"};
    }

    // These are images without metadata, so everything has to come from the file names.
    void useDiskTitlesReadsFileNamesWithoutMeta()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, appName);
        QFETCH(QStringList, diskNames);
        BuilderHarness h;
        Builder &b = *h.builder;
        QStringList paths;
        for (const QString &file : files)
            paths.append(h.disk(file));
        b.selectDisks(paths);
        b.useDiskTitles();
        QCOMPARE(b.appName->text(), appName);
        QStringList shown;
        for (qsizetype i = 0; i < files.size(); ++i)
            shown.append(b.diskNameFields[i]->text());
        // The names are gathered first and compared as one list, so a failure shows which row is
        // wrong.
        QCOMPARE(shown, diskNames);
    }

    void anAddedDiskIsScrolledIntoView()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QStringList six;
        for (int i = 1; i <= 6; ++i)
            six << h.disk(QString("Disk %1.po").arg(i));
        b.selectDisks(six); // more rows than the list shows
        // The row's rectangle is moved into the coordinates of the list's viewport and must lie in
        // it entirely; a row that is cut off at the edge does not count as shown.
        const auto shown = [&b](const QWidget *row) {
            const QRect frame(row->mapTo(b.mountList->viewport(), QPoint(0, 0)), row->size());
            return b.mountList->viewport()->rect().contains(frame);
        };
        QVERIFY(shown(b.diskNameFields.first()));
        // The last row has to be out of view beforehand, or finding the added row in view would
        // prove no scrolling.
        QVERIFY(!shown(b.diskNameFields.last()));
        b.appendDroppedDisks({h.disk("Added.po")});
        QCOMPARE(b.diskNameFields.last()->text(), "Added.po");
        QVERIFY(shown(b.diskNameFields.last()));
    }

    void appendingSkipsKnownDisksAndKeepsChoices()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // Into an empty list: the disks become the list, with slot and name.
        b.appendDroppedDisks({h.disk("Big.hdv", 33553920), h.disk("Two.po")});
        QCOMPARE(b.disks().size(), 2);
        // An empty list treats a drop like a selection: the 32 MB image comes first and therefore
        // sets slot entry 2, as it does in slotFollowsTheFirstDisk().
        QCOMPARE(b.slot->currentIndex(), 2);
        QCOMPARE(b.appName->text(), "Big");

        // From here the settings are moved away from what the window proposed, so that a later
        // reset to the proposals would be noticed.
        BuilderHarness::choose(b.driveCounts[2], 3);
        BuilderHarness::choose(b.mountChoices[1], 3);
        BuilderHarness::choose(b.speed, 3);
        BuilderHarness::choose(b.slot, 2);
        // The drive count and the mount choice are made once more after the slot, so the state
        // compared below holds them whatever choosing a slot does to them.
        BuilderHarness::choose(b.driveCounts[2], 3);
        BuilderHarness::choose(b.mountChoices[1], 3);
        const QStringList before = visibleState(b);

        // Already listed, also through another spelling of the path: nothing changes.
        b.appendDroppedDisks({h.path("./Two.po"), h.path("sub/../Big.hdv")});
        // Both dropped paths lead to listed files by a detour, "./" in one and "sub/../" in the
        // other. Paths compared as plain text would have added the two disks again.
        QCOMPARE(visibleState(b), before);

        const QString third = h.disk("Three.po");
        // The new file appears twice in one drop, in two spellings. It must be added once, so the
        // entries of a drop are checked against each other and not only against the list.
        b.appendDroppedDisks({third, h.path("./Three.po")});
        QCOMPARE(b.disks().size(), 3);
        // The list keeps the path in the spelling that came first.
        QCOMPARE(b.disks()[2], third);
        QCOMPARE(b.summary->text(), "3 disk images selected");
        QCOMPARE(b.mountChoices[0]->currentIndex(), 1);
        // The mount, the speed and the slot chosen by hand survive an append to a list that has
        // disks. Only the new row starts from a default, without a drive.
        QCOMPARE(b.mountChoices[1]->currentIndex(), 3);
        QCOMPARE(b.mountChoices[2]->currentIndex(), 0);
        QCOMPARE(b.speed->currentText(), "Unlimited");
        QCOMPARE(b.slot->currentIndex(), 2);
        QCOMPARE(b.appName->text(), "Big");
    }
};

// The tests work with real widgets and so need the application object that this main creates
// before any of them runs.
QTEST_MAIN(TestBuilderDisks)
#include "TestBuilderDisks.moc"
