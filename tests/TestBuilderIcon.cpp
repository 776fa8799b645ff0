/*
 * Feeds pictures to the builder by direct calls, drops, the clipboard and the picker, then
 * compares the resulting icon with the picture that went in. A square picture becomes the icon
 * within the call, while another shape opens the IconPicker and waits for useCrop or a closed
 * window. The outcome shows in a yes-or-no answer function, in the builder's iconData and in the
 * alerts recorded by the harness's desktop. Tests that search set BRINDLE_IMAGE_SEARCH_URL, which
 * belongs to the whole process, so they set it before the picker opens and remove it at their end.
 */
#include "app/window/Builder.h"
#include "iconpicker/IconPicker.h"
#include "platform/Files.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>

using namespace brindle;

namespace {

// A picture with a red left edge, so a crop moved to the left shows it.
QImage picture(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 90, 200));
    // The band is an eighth of the width: 640 pixels give 80, 512 give 64, and a width under 8
    // gives none. The painter is a temporary that ends with this statement, so painting is over
    // before the image is returned.
    QPainter(&image).fillRect(0, 0, width / 8, height, Qt::red);
    return image;
}

// Null when the builder holds no picker or an object of another type. Fetch it again after each
// new picture, since a later picture can replace the picker.
IconPicker *pickerOf(const Builder &builder)
{
    return qobject_cast<IconPicker *>(builder.iconPicker.data());
}

// Compares pixels, not PNG bytes. QImage's equality also compares the pixel format, so both sides
// are converted to one format first; data that does not decode gives a null image and so matches
// no real picture.
bool sameIcon(const QByteArray &png, const QImage &expected)
{
    return QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGBA8888)
        == expected.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

// Works on the builder's and picker's own members, without the platform's dialogs. Each test makes
// its own BuilderHarness, so no icon, alert or picker carries over to the next.
class TestBuilderIcon : public QObject {
    Q_OBJECT
private slots:
    // Blank names fall back to the first disk's file name without its extension, so Adventure.po
    // gives "Adventure". A typed name wins, but loses the white space around it, line breaks
    // included.
    void searchName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("searched");
        QTest::newRow("empty name: the first disk") << ""
                                                    << "Adventure";
        QTest::newRow("only spaces: the first disk") << "   "
                                                     << "Adventure";
        QTest::newRow("the name, trimmed") << " My Game \n"
                                           << "My Game";
    }
    void searchName()
    {
        QFETCH(QString, name);
        QFETCH(QString, searched);
        BuilderHarness h;
        // Two disks, so that the fallback has to pick the first and not merely the one there is.
        h.builder->selectDisks({h.disk("Adventure.po"), h.disk("Second.po")});
        h.builder->appName->setText(name);
        QCOMPARE(h.builder->iconSearchName(), searched);
    }

    void withoutDisksNoPickerOpens()
    {
        BuilderHarness h;
        h.builder->chooseIcon();
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, QString("Could not update player"));
        QCOMPARE(h.desktop.alerts[0].informativeText, QString("Choose a disk first."));
        // The picker must not have been created at all; a hidden one would fail here too.
        QVERIFY(!h.builder->iconPicker);
    }

    void aSquarePictureBecomesTheIconAtOnce()
    {
        BuilderHarness h;
        const QImage square = picture(512, 512);
        QList<bool> answers;
        // The answer is read on the next line without running the event loop, so a square picture
        // has to be answered before the call returns.
        h.builder->selectIconImage(square, [&](bool taken) { answers << taken; });
        QCOMPARE(answers, QList<bool>{true});
        QVERIFY(h.builder->iconData());
        // The expected picture is enlarged with the same smooth scaling as the icon, because the
        // comparison is exact to the pixel.
        QVERIFY(sameIcon(*h.builder->iconData(),
                         square.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        QVERIFY(!h.builder->iconPicker); // no window
        // The red band keeps its share of an eighth in the preview: at 64 pixels wide it would
        // cover columns 0 to 7, so column 2 lies inside it.
        QCOMPARE(h.builder->iconPreview->pixmap().toImage().pixelColor(2, 30), QColor(Qt::red));

        answers.clear();
        // A null image is refused with "no" in the same call. The list was emptied first, so this
        // answer cannot be mistaken for the earlier one.
        h.builder->selectIconImage(QImage(), [&](bool taken) { answers << taken; });
        QCOMPARE(answers, QList<bool>{false});
    }

    void aWidePictureGoesThroughTheCropWindow()
    {
        BuilderHarness h;
        // Gives the builder an icon to lose. An empty answer function is allowed for callers that
        // do not care about the outcome.
        h.builder->selectIconImage(picture(512, 512), {});
        const QByteArray before = *h.builder->iconData();

        // Declined: false, and the icon stays.
        QList<bool> answers;
        h.builder->selectIconImage(picture(640, 480), [&](bool taken) { answers << taken; });
        IconPicker *picker = pickerOf(*h.builder);
        QVERIFY(picker && picker->window && picker->window->isVisible());
        // While the crop window is open the question is undecided, so no answer may have come yet.
        QVERIFY(answers.isEmpty());
        picker->window->close();
        QCOMPARE(answers, QList<bool>{false});
        QCOMPARE(*h.builder->iconData(), before);

        // Used: the icon is set before the answer comes.
        answers.clear();
        // Filled inside the answer function, which shows the order: if the answer came before the
        // icon was set, it would hold the old icon and the check below would fail.
        std::optional<QByteArray> iconWhenAnswered;
        h.builder->selectIconImage(picture(640, 480), [&](bool taken) {
            answers << taken;
            iconWhenAnswered = h.builder->iconData();
        });
        picker = pickerOf(*h.builder);
        // 1000 lies far beyond the picture's edge, and constrain brings it back to the limit.
        // Without the move, a centred 480-pixel square cut from 640 would begin at column 80, just
        // where the red band ends.
        picker->crop->offset = QPointF(1000, 0); // all the way right: the red edge shows
        picker->crop->constrain();
        picker->useCrop();
        QCOMPARE(answers, QList<bool>{true});
        QVERIFY(iconWhenAnswered && *iconWhenAnswered != before);
        // With the full height framed, 480 columns become 1024, so the 80 red ones become about
        // 170 and column 10 is well inside them.
        QCOMPARE(QImage::fromData(*h.builder->iconData()).pixelColor(10, 500), QColor(Qt::red));
        QCOMPARE(QImage::fromData(*h.builder->iconData()).size(), QSize(1024, 1024));
    }

    // Cancel closes either form of the picker with a picture framed, and the
    // builder keeps the icon it had.
    void cancelKeepsTheIcon_data()
    {
        QTest::addColumn<bool>("searching");
        QTest::newRow("crop window") << false;
        QTest::newRow("search window, offline") << true;
    }
    void cancelKeepsTheIcon()
    {
        QFETCH(bool, searching);
        BuilderHarness h;
        h.builder->selectDisks({h.disk("Adventure.po")});
        h.builder->selectIconImage(picture(512, 512), {});
        const QByteArray before = *h.builder->iconData();
        // The preview is recorded beside the PNG data, as the two are separate and either could
        // change alone.
        const QImage previewBefore = h.builder->iconPreview->pixmap().toImage();

        QList<bool> answers;
        if (searching) {
            // Nothing listens at a port just given up: the search fails at once.
            QTcpServer probe;
            // The system picks a free port, which is read before the probe closes and gives it up
            // again.
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 port = probe.serverPort();
            probe.close();
            qputenv("BRINDLE_IMAGE_SEARCH_URL", QString("http://127.0.0.1:%1/").arg(port).toUtf8());
            h.builder->chooseIcon();
            // The scripted file answer must be in place before chooseLocal asks for it.
            h.desktop.openAnswers = {{fixtures::writeFile(h.path("wide.png"), fixtures::encoded(picture(640, 480)))}};
            pickerOf(*h.builder)->chooseLocal();
        } else {
            h.builder->selectIconImage(picture(640, 480), [&](bool taken) { answers << taken; });
        }
        IconPicker *picker = pickerOf(*h.builder);
        QVERIFY(picker && picker->window && picker->window->isVisible());
        // Without a framed picture and an enabled button there would be nothing to cancel, and an
        // unchanged icon would prove little.
        QVERIFY(picker->crop->image);
        QVERIFY(picker->useCropButton->isEnabled());
        QTest::mouseClick(picker->cancelButton, Qt::LeftButton);
        QVERIFY(!picker->window->isVisible());
        QCOMPARE(*h.builder->iconData(), before);
        QCOMPARE(h.builder->iconPreview->pixmap().toImage(), previewBefore);
        // The search route passes no answer function, so its list stays empty.
        if (!searching)
            QCOMPARE(answers, QList<bool>{false});
        qunsetenv("BRINDLE_IMAGE_SEARCH_URL");
    }

    // A new picture replaces a crop window still open; its waiting drop hears "no".
    void aNewPickerClosesThePreviousOne()
    {
        BuilderHarness h;
        QList<bool> first;
        h.builder->selectIconImage(picture(640, 480), [&](bool taken) { first << taken; });
        // The second picture may delete the first window, not just close it. A QPointer turns null
        // in that case, so the check below can accept either outcome.
        QPointer<QWidget> firstWindow = pickerOf(*h.builder)->window;
        h.builder->selectIconImage(picture(300, 200), {});
        QCOMPARE(first, QList<bool>{false});
        QVERIFY(!firstWindow || !firstWindow->isVisible());
        QVERIFY(pickerOf(*h.builder)->window->isVisible());
    }

    void droppedPictures()
    {
        BuilderHarness h;
        const QString square = fixtures::writeFile(h.path("square.png"), fixtures::encoded(picture(512, 512)));
        h.builder->acceptDroppedFiles({square});
        QVERIFY(h.builder->iconData());
        QCOMPARE(QImage::fromData(*h.builder->iconData()).size(), QSize(1024, 1024));
        QVERIFY(h.desktop.alerts.isEmpty());
        QVERIFY(!h.builder->iconPicker);

        // A wide picture pauses the drop until its crop window closes; declined, it is listed.
        const QByteArray before = *h.builder->iconData();
        const QString wide = fixtures::writeFile(h.path("wide.png"), fixtures::encoded(picture(640, 480)));
        const QString disk = h.disk("Game.po");
        // The picture is named first in the drop, yet the disk must be taken without waiting for
        // the crop window.
        h.builder->acceptDroppedFiles({wide, disk});
        QCOMPARE(h.builder->disks(), QStringList{disk}); // disks come before the picture
        IconPicker *picker = pickerOf(*h.builder);
        QVERIFY(picker && picker->window->isVisible());
        // The drop is not finished, so its closing alert must not come before the window is
        // decided.
        QVERIFY(h.desktop.alerts.isEmpty());
        picker->window->close();
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].informativeText, "These files could not be handled:\n" + wide);
        QCOMPARE(*h.builder->iconData(), before);
    }

    void pastedPictures()
    {
        BuilderHarness h;
        h.desktop.clipboard.setData("image/png", fixtures::encoded(picture(640, 480)));
        h.builder->paste();
        IconPicker *picker = pickerOf(*h.builder);
        QVERIFY(picker && picker->window->isVisible());
        // The picker receives the pasted picture at its full size; scaling waits for the crop.
        QCOMPARE(picker->crop->image->size(), QSize(640, 480));
        picker->useCrop();
        QVERIFY(h.builder->iconData());

        // Even 64 pixels square counts as a usable icon: it is enlarged sixteen times to 1024 and
        // needs no crop window.
        h.desktop.clipboard.setData("image/png", fixtures::encoded(picture(64, 64)));
        h.builder->paste();
        QVERIFY(sameIcon(*h.builder->iconData(),
                         picture(64, 64).scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
    }

    // The whole way: search, pick a result, frame it, use it, export.
    void aSearchedIconReachesTheExportedPlayer()
    {
        TestHttpServer server;
        const QByteArray box = fixtures::encoded(picture(400, 300));
        // The page holds one image with a path relative to the server, so the search should list
        // exactly one result.
        server.route("/search", [](const TestHttpServer::Request &) {
            return TestHttpServer::Response{.body = "<html><body><img src='/box.png'></body></html>"};
        });
        server.route("/box.png", [box](const TestHttpServer::Request &) {
            return TestHttpServer::Response{.contentType = "image/png", .body = box};
        });
        qputenv("BRINDLE_IMAGE_SEARCH_URL", server.url("/search").toString().toUtf8());

        BuilderHarness h;
        const QString disk = h.disk("Adventure.po");
        h.builder->selectDisks({disk});
        h.builder->chooseIcon();
        IconPicker *picker = pickerOf(*h.builder);
        QVERIFY(picker);
        QCOMPARE(picker->query->text(), QString("Apple 2gs game Adventure"));
        // The result arrives through the web engine, so the test keeps the event loop running
        // until the grid is ready.
        QTRY_VERIFY_WITH_TIMEOUT(picker->gridReady && picker->pendingResults.size() == 1, 30000);
        bool clicked = false;
        // The script runs asynchronously and its reply sets a local variable by reference, so the
        // wait that follows must end before this function returns.
        picker->browser()->runInGrid("document.querySelector('button.result').click(); true",
                                     [&](const QVariant &) { clicked = true; });
        QTRY_VERIFY_WITH_TIMEOUT(clicked, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(picker->crop->image.has_value(), 20000);
        picker->zoomSlider->setValue(200);
        // The drag goes from x = 150 to 290 at the same height, so the offset must be exactly 290
        // - 150 = 140 across and 0 down. Zooming in first leaves the picture room to move that
        // far.
        QTest::mousePress(picker->crop, Qt::LeftButton, {}, QPoint(150, 150));
        QTest::mouseMove(picker->crop, QPoint(290, 150));
        QTest::mouseRelease(picker->crop, Qt::LeftButton, {}, QPoint(290, 150));
        QCOMPARE(picker->crop->offset, QPointF(140, 0));
        picker->useCrop();
        QVERIFY(h.builder->iconData());
        const QByteArray icon = *h.builder->iconData();

        const QString player = h.exportPlayer({disk}, "Adventure");
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        // The exported PNG must equal the builder's icon byte for byte.
        QCOMPARE(files::readAll(player + "/Contents/Resources/PlayerIcon.png"), icon);
        const QByteArray icns = files::readAll(player + "/Contents/Resources/Player.icns");
        QVERIFY(icns.startsWith("icns"));
        // "ic10" is the icns entry for the 1024-pixel size, so the large icon is present in the
        // container.
        QVERIFY(icns.contains("ic10"));
        qunsetenv("BRINDLE_IMAGE_SEARCH_URL");
    }
};

int main(int argc, char **argv)
{
    // As the window starts: the picker prepares the web engine's graphics itself.
    QApplication app(argc, argv);
    // Made after the application object, which Qt needs before widgets can be created.
    TestBuilderIcon test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestBuilderIcon.moc"
