/*
 * Feeds dropped files, picture data and pasted content to a Builder and checks the disk list,
 * icon, edited player and alerts that result. dropFiles turns paths into file URLs and passes them
 * to dropOnWindow, which sends the drag events directly to the window's central view, so no real
 * mouse is involved. Alerts, the picture clipboard and modal dialogs go through the harness's
 * desktop object, which lets a test read h.desktop.alerts after a drop. Each test has its own
 * harness, so disks and alerts don't carry over.
 */
#include "app/window/AppAbout.h"
#include "app/window/Builder.h"
#include "app/window/PlayerDropView.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"

#include <QAbstractButton>
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>

using namespace brindle;

namespace {

// Drags the files onto the builder window's content and drops them there.
bool dropOnWindow(Builder &builder, QMimeData &data)
{
    auto *view = qobject_cast<PlayerDropView *>(builder.window->centralWidget());
    // A central widget of another type ends in false, which fails the caller's QVERIFY instead of
    // crashing on a null view.
    if (!view)
        return false;
    // The enter event goes first, as in a real drag. Neither event owns the mime data, but
    // sendEvent returns only after handling, so data on the caller's stack lives long enough.
    QDragEnterEvent enter(QPoint(500, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &enter);
    QDropEvent drop(QPointF(500, 300), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(view, &drop);
    // True means that the view took the drop as a whole, not that every file was usable: a drop
    // containing notes.txt also returns true.
    return drop.isAccepted();
}

bool dropFiles(Builder &builder, const QStringList &paths)
{
    QMimeData data;
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls << QUrl::fromLocalFile(path);
    data.setUrls(urls);
    return dropOnWindow(builder, data);
}

QString fileName(const QString &path)
{
    return QFileInfo(path).fileName();
}

} // namespace

class TestBuilderDrops : public QObject {
    Q_OBJECT

private slots:
    void twoDisksOnAnEmptyListSelectTheFirstAndAppendTheSecond()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // The size makes this a 3.5-inch disk, and the first disk decides the startup slot, so it
        // must come before Data.po in the drop.
        const QString first = h.disk("Adventure.2mg", 819200);
        const QString second = h.disk("Data.po");
        QVERIFY(dropFiles(b, {first, second}));
        QCOMPARE(b.disks(), QStringList({first, second}));
        QCOMPARE(b.slot->currentIndex(), 1); // slot 5, from the 3.5-inch first disk
        // The name is the first disk's file name without its extension.
        QCOMPARE(b.appName->text(), QStringLiteral("Adventure"));
        QCOMPARE(b.mountChoices.size(), 2);
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void aThousandDisksArriveInOrderWithTheFirstStartingTheList()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QStringList drop;
        // Four-digit padding gives 0000 to 0999, so drop order and name order agree.
        for (int i = 0; i < 1000; ++i)
            drop << fixtures::writeFile(h.path(QStringLiteral("many/%1.po").arg(i, 4, 10, QChar('0'))),
                                        QByteArray(143360, '\0'));
        drop << drop.first(); // once more: already in the list
        QVERIFY(dropFiles(b, drop));
        // 1001 paths went in and 1000 disks come out: the repeated first path is skipped without
        // an alert.
        QCOMPARE(b.disks(), drop.mid(0, 1000));
        QCOMPARE(b.mountChoices.size(), 1000);
        QCOMPARE(b.mountChoices[1]->currentIndex(), 0); // appended: not mounted
        QCOMPARE(b.appName->text(), QStringLiteral("0000"));
        // The count is written in the locale's own style, such as "1,000", so the expected text is
        // built with QLocale too.
        QCOMPARE(b.summary->text(),
                 QStringLiteral("1000 disk images selected").replace("1000", QLocale().toString(1000)));
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void aDiskAlreadyInTheListChangesNothing()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString disk = h.disk("Game.po");
        b.selectDisks({disk});
        const QStringList before = visibleState(b);
        QVERIFY(dropFiles(b, {disk}));
        // The same file spelled with "/./" must also count as a duplicate, so a plain comparison
        // of path strings would not be enough.
        QVERIFY(dropFiles(b, {QFileInfo(disk).path() + "/./Game.po"}));
        QCOMPARE(visibleState(b), before);
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void unusableFilesEndInOneAlertByPath()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // A directory, despite its disk-like name, so it must end up in the alert.
        const QString folder = h.path("Folder.po");
        QVERIFY(QDir().mkpath(folder));
        const QString text = fixtures::writeFile(h.path("notes.txt"), "words");
        const QString player = h.path("Broken.app");
        // It has a Contents folder with nothing inside, which is enough to look like a player but
        // not to open as one.
        QVERIFY(QDir().mkpath(player + "/Contents"));
        const QString good = h.disk("Good.po");
        // Named as disks, but a text and a picture by their content: taken, and
        // their rows say what they are.
        const QString notes = fixtures::writeFile(h.path("notes.dsk"), "shopping list\n");
        const QString picture = fixtures::writeFile(h.path("fake.po"), "\x89PNG\r\n\x1a\n and pixels");
        QVERIFY(dropFiles(b, {folder, text, notes, good, picture, player}));
        // Accepted disks keep their drop order, with the unusable files between them left out.
        QCOMPARE(b.disks(), (QStringList{notes, good, picture}));
        // The marks read below belong to the finished rows, so the wait has to come first.
        QVERIFY(h.waitForDiskRows());
        for (int row : {0, 2}) {
            const QAction *mark = b.diskNameFields[row]->findChild<QAction *>("notADiskImageMark");
            QVERIFY2(mark && mark->isVisible(), qPrintable(b.disks()[row]));
            QVERIFY2(mark->toolTip().startsWith("Not a disk image: "), qPrintable(mark->toolTip()));
        }
        QVERIFY(!b.diskNameFields[1]->findChild<QAction *>("notADiskImageMark"));
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, QStringLiteral("Could not update player"));
        // The alert sorts by path instead: Broken.app, Folder.po, notes.txt, although they were
        // dropped as folder, text, player.
        QCOMPARE(h.desktop.alerts[0].informativeText,
                 "These files could not be handled:\n" + player + "\n" + folder + "\n" + text);
        QVERIFY(!b.editingPlayer);
    }

    void aPlayerDroppedWithDisksOpensFirstAndTheDisksFollow()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString app = h.exportPlayer({h.disk("Inside.po")}, "Dropped");
        QVERIFY(QFileInfo::exists(app));
        QVERIFY(h.desktop.alerts.isEmpty());
        // Starts again from an empty builder, so that Inside.po can only come back through the
        // dropped player.
        b.newPlayer();
        const QString extra = h.disk("Extra.po");
        // The disk is deliberately first in the drop; it still has to land behind the player's own
        // disk.
        QVERIFY(dropFiles(b, {extra, app}));
        QCOMPARE(b.editingPlayer, std::optional<QString>(app));
        QCOMPARE(b.disks().size(), 2);
        // Only the name is compared, since the opened player's disk need not lie at the path it
        // was exported from.
        QCOMPARE(fileName(b.disks()[0]), QStringLiteral("Inside.po"));
        QCOMPARE(b.disks()[1], extra);
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void aDroppedPictureFileIsOfferedAsTheIcon()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString cover = h.path("cover.png");
        QVERIFY(fixtures::filled(40, 40, Qt::yellow, QImage::Format_RGB32).save(cover));
        // A square picture becomes the 1024 x 1024 icon at once; the second is ignored.
        const QString second = h.path("second.png");
        QVERIFY(fixtures::filled(50, 50, Qt::blue, QImage::Format_RGB32).save(second));
        // Clearing the icon first proves that the data found afterwards came from the drop.
        b.form.setIcon(std::nullopt);
        QVERIFY(dropFiles(b, {cover, second, h.disk("Along.po")}));
        QVERIFY(b.iconData());
        const QImage icon = QImage::fromData(*b.iconData(), "PNG");
        QCOMPARE(icon.size(), QSize(1024, 1024));
        // The solid colours tell the pictures apart: a yellow centre means cover.png won, blue
        // would mean second.png.
        QCOMPARE(QColor(icon.pixel(512, 512)), QColor(Qt::yellow));
        QCOMPARE(b.disks().size(), 1);
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void pictureDataDroppedOnTheWindowBecomesTheIcon()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QMimeData data;
        // Raw image data without any URL, so the icon has to be taken from the mime data itself.
        data.setImageData(fixtures::filled(20, 20, Qt::magenta, QImage::Format_RGB32));
        b.form.setIcon(std::nullopt);
        QVERIFY(dropOnWindow(b, data));
        QVERIFY(b.iconData());
        QCOMPARE(QColor(QImage::fromData(*b.iconData(), "PNG").pixel(10, 10)), QColor(Qt::magenta));
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void pastedPictureGoesToTheIconNotTheNameField()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // The clipboard offers a picture and a text together; the picture must win even while the
        // name field has the focus.
        h.desktop.clipboard.setData("image/png",
                                    fixtures::encoded(fixtures::filled(16, 16, Qt::green, QImage::Format_RGB32)));
        h.desktop.clipboard.setText("not this");
        b.appName->setFocus();
        QApplication::setActiveWindow(b.window);
        b.paste();
        QCOMPARE(b.appName->text(), QString());
        QVERIFY(b.iconData());
        QCOMPARE(QImage::fromData(*b.iconData(), "PNG").size(), QSize(1024, 1024));
        QVERIFY(h.desktop.alerts.isEmpty());

        h.desktop.alerts.clear();
        // Without a picture here, paste falls through to the focused field. That field reads the
        // application's clipboard, which is why the text is set there and not on h.desktop.
        h.desktop.clipboard.clear();
        QApplication::clipboard()->setText("Typed Name"); // a text paste is the field's own
        b.paste();
        QCOMPARE(b.appName->text(), QStringLiteral("Typed Name"));
        QVERIFY(h.desktop.alerts.isEmpty());
    }

    void aboutRunsThroughTheDesktopAndKeepsOneCreditsWindow()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        int alerts = 0;
        h.desktop.modal = [&](QDialog &dialog) {
            auto *box = qobject_cast<QMessageBox *>(&dialog);
            // Dialogs that are not message boxes are passed over uncounted, so alerts counts About
            // boxes alone.
            if (!box)
                return 0;
            ++alerts;
            // Clicking this button while the box is being handled is what brings up the credits
            // window.
            for (QAbstractButton *button : box->buttons())
                if (button->text() == QStringLiteral("More…"))
                    button->click();
            return 0;
        };
        b.showAbout();
        QWidget *credits = b.aboutPanel->creditsWindow();
        QVERIFY(credits);
        credits->close();
        b.showAbout();
        // The same pointer after closing shows that the window was only hidden and is shown again,
        // not built a second time.
        QCOMPARE(b.aboutPanel->creditsWindow(), credits);
        QVERIFY(credits->isVisible());
        // One About box for each of the two showAbout calls.
        QCOMPARE(alerts, 2);
        credits->close();
    }
};

QTEST_MAIN(TestBuilderDrops)
#include "TestBuilderDrops.moc"
