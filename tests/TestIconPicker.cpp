/*
 * Drives the icon picker's real windows and web views against a local HTTP server and checks what
 * the user sees, what gets downloaded and what the callbacks report. Each test opens its own
 * picker, lets the event loop run until a status, a result list or a request count is reached,
 * then acts through the widgets or through scripts run in the web pages. The server and its
 * request record are shared by all tests, so earlier tests show up in later counts. Order matters
 * too: the crop-only test must come before any full picker, because a web engine once loaded would
 * stay mapped in the process.
 */
#include "iconpicker/IconPicker.h"
#include "pictures/IconImage.h"
#include "support/Fixtures.h"
#include "support/LargePictures.h"
#include "support/Pictures.h"
#include "support/TestHttpServer.h"

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

using namespace brindle;

namespace {

// Format_RGB32 has no alpha channel, so the picture is fully opaque. PNG keeps the colour exactly
// and allows exact pixel checks; JPEG is lossy, so tests on a JPEG need a tolerance.
QByteArray solid(int width, int height, QColor colour, const char *format = "PNG")
{
    return fixtures::encoded(fixtures::filled(width, height, colour, QImage::Format_RGB32), format);
}

// Reads the list of libraries mapped into this process, which on Linux is the file under /proc. A
// file that can't be opened counts as not loaded.
bool webEngineLoaded()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6WebEngineCore");
}

// Only the Base64 text, without the "data:" prefix. The page and the expected results each put the
// same prefix before it, so the two addresses compare equal character for character.
const QByteArray inlinePng = solid(90, 90, QColor(255, 128, 0)).toBase64();

// An image-results page as a search service might serve it: images of every
// size, a duplicate, a broken one, one added later by script.
QByteArray resultsPage()
{
    // The page ends up with twelve images, of which eight are expected as results: the second
    // a.png, tiny, narrow and missing fall away. Seven of the eight are in the markup; the eighth,
    // late.png, exists only after the 700 ms timer, so waiting for eight also proves that later
    // additions are noticed.
    return "<!DOCTYPE html><html><body><h1>Results</h1>"
           "<img src='/img/a.png'><img src='/img/tiny.png'><img src='/img/narrow.png'>"
           "<img src='/img/a.png'><img src='/img/b.jpg'><img src='/img/missing.png'>"
           "<img src='/img/huge.png'><img src='/img/slow.png'><img src='/img/flaky.png'>"
           "<img src='/img/claims.png'><img src='data:image/png;base64,"
        + inlinePng
        + "'>"
          "<script>setTimeout(function () { var i = document.createElement('img');"
          " i.src = '/img/late.png'; document.body.appendChild(i); }, 700);</script>"
          "</body></html>";
}

// A page that tries to reach the picker on its own and to disturb the collector.
QByteArray hostilePage()
{
    // The three images differ only in their query part, so they share the route of /img/a.png and
    // yet count as three addresses. The script writes its findings into the body's dataset because
    // the document is shared between script worlds, while variables on window are not.
    return "<!DOCTYPE html><html><body><img src='/img/a.png'>"
           "<img src=\"/img/a.png?');window.pwned=1;//\">"
           "<img src='/img/a.png?\\\");window.pwned=2;(\"&lt;/script&gt;'>"
           "<script>"
           "document.body.dataset.channel = typeof qt;"
           "window.collectImages = function () { document.body.dataset.replaced = 'yes'; };"
           "try { window.webkit.messageHandlers.iconResults.postMessage({query: 'x', urls: ['http://evil/']}); }"
           " catch (e) { document.body.dataset.posted = 'no'; }"
           "</script></body></html>";
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and some tests rely on it:
// theLastPickWins expects exactly one download of slow.png in the whole record, so no test before
// it may pick that picture.
class TestIconPicker : public QObject {
    Q_OBJECT

    TestHttpServer server;
    // Holds the files offered as local choices; the directory is deleted together with the test
    // object. Tests use different file names in it, so they don't overwrite each other's files.
    QTemporaryDir dir;

    // Keeps every call in a list instead of a flag, so a callback that fires twice fails the
    // comparison. The picker's callbacks hold a reference to it, so declare the Outcome before the
    // picker: locals are destroyed in reverse order.
    struct Outcome {
        QList<QByteArray> completions;
        QList<bool> closes;
    };

    // A full picker for "My Game" against the test server (or a whole local
    // address), its outcome recorded.
    std::unique_ptr<IconPicker> openPicker(Outcome &outcome, const QByteArray &searchPath = "/search")
    {
        qputenv("BRINDLE_IMAGE_SEARCH_URL",
                searchPath.startsWith("http:") ? searchPath : server.url(searchPath).toString().toUtf8());
        auto picker = std::make_unique<IconPicker>();
        // Set before show(), so that no close can go unrecorded.
        picker->cropClosed = [&outcome](bool accepted) { outcome.closes.append(accepted); };
        picker->show("My Game", [&outcome](const QByteArray &png) { outcome.completions.append(png); });
        return picker;
    }

    // Turns the asynchronous script call into a blocking one by running the event loop until the
    // answer arrives. After 20 seconds without an answer it warns and returns an invalid QVariant,
    // which reads as an empty string or false in the callers' checks.
    static QVariant run(IconPicker &picker, const QString &script, bool inGrid = true)
    {
        // A separate flag is needed because a script may rightly answer with undefined, which
        // can't be told from a result that has not come yet.
        bool done = false;
        QVariant result;
        auto keep = [&](const QVariant &value) {
            result = value;
            done = true;
        };
        if (inGrid)
            picker.browser()->runInGrid(script, keep);
        else
            picker.browser()->runInSearch(script, keep);
        if (!QTest::qWaitFor([&] { return done; }, 20000))
            qWarning("script did not answer: %s", qPrintable(script));
        return result;
    }

    // The grid's results as "address|label", in order.
    static QStringList gridResults(IconPicker &picker)
    {
        // The page joins everything into one JSON string, so only a plain string has to cross from
        // the script to C++. If no answer comes, the empty text parses to an empty array and the
        // list is empty, which the polling callers simply try again.
        const QString json = run(picker,
                                 "JSON.stringify(Array.from(document.querySelectorAll('button.result'))"
                                 ".map(b => b.querySelector('img').getAttribute('src') + '|' +"
                                 " b.getAttribute('aria-label')))")
                                 .toString();
        QStringList list;
        for (const QJsonValue &v : QJsonDocument::fromJson(json.toUtf8()).array())
            list.append(v.toString());
        return list;
    }

    static QStringList gridAddresses(IconPicker &picker)
    {
        QStringList addresses;
        for (const QString &entry : gridResults(picker))
            addresses.append(entry.section('|', 0, -2));
        return sorted(addresses);
    }

    // Takes a copy, so the caller's list keeps the page order that other checks compare.
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    // Matches on the end of the address, so the server's changing port doesn't matter. The path is
    // pasted into a script string as it is and so must contain no quote or backslash. The button
    // has to be in the grid already, which is why tests wait for the grid first.
    static void click(IconPicker &picker, const QString &path)
    {
        run(picker,
            QString("Array.from(document.querySelectorAll('button.result'))"
                    ".find(b => b.querySelector('img').getAttribute('src').endsWith('%1')).click(); true")
                .arg(path));
    }

    // Posts as the page's own script would, through the grid's channel.
    static void postPick(IconPicker &picker, const QJsonValue &body)
    {
        // A JSON document holds an array or an object at its top level, not a bare value, so the
        // value is wrapped in an array and the brackets are cut off again: 42 becomes [42] and
        // then 42. The JSON encoding also escapes quotes, so that any address reaches pick() as
        // one argument.
        run(picker,
            "pick("
                + QString::fromUtf8(QJsonDocument(QJsonArray{body}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)
                + "); true");
    }

    // A results message as the search view hands it on.
    static void postResults(IconPicker &picker, const QJsonValue &body)
    {
        // Goes through the base interface and leaves the search page out, so a test can choose
        // both the query and the types in the message.
        static_cast<IconSearchEvents &>(picker).scriptMessage("iconResults", body);
    }

    // The web views fetch the same pictures from the same server to display them. Those requests
    // are left out here, so the count covers only what the picker fetched outside the web engine.
    int downloads() const
    {
        return int(std::count_if(server.requests.begin(), server.requests.end(),
                                 [](const auto &r) { return !r.fromWebEngine(); }));
    }

    QString status(IconPicker &picker) { return picker.status->text(); }

    // Looks at the picker's own list, which can be ahead of the grid; a test that clicks a result
    // must wait for the grid as well. Returns false after 30 seconds.
    bool waitForResults(IconPicker &picker, int count)
    {
        return QTest::qWaitFor([&] { return picker.pendingResults.size() >= count; }, 30000);
    }

private slots:
    // Qt Test calls this once before the first test, so every route exists before a picker asks
    // for it.
    void initTestCase()
    {
        server.route("/search",
                     [](const TestHttpServer::Request &) { return TestHttpServer::Response{.body = resultsPage()}; });
        server.route("/empty", [](const TestHttpServer::Request &) {
            return TestHttpServer::Response{.body = "<html><body><img src='/img/tiny.png'></body></html>"};
        });
        server.route("/hostile",
                     [](const TestHttpServer::Request &) { return TestHttpServer::Response{.body = hostilePage()}; });
        // Registers one path with two answers: the web engine gets one picture, the picker's own
        // download gets another response. This is how an image can look fine in the results and
        // still fail once it is picked.
        auto picture = [this](const QByteArray &path, QByteArray forEngine,
                              std::function<TestHttpServer::Response()> forDownload) {
            // Both answers are captured by value, because the handler is called long after this
            // function has returned.
            server.route(path, [forEngine, forDownload](const TestHttpServer::Request &request) {
                if (request.fromWebEngine())
                    return TestHttpServer::Response{.contentType = "image/png", .body = forEngine};
                return forDownload();
            });
        };
        // Builds the download answer for a body that is sent as it is, after a delay in
        // milliseconds if one is given.
        auto plain = [](QByteArray body, int delay = 0) {
            return [body, delay] {
                return TestHttpServer::Response{.contentType = "image/png", .body = body, .delayMilliseconds = delay};
            };
        };
        const QByteArray a = solid(120, 120, Qt::red);
        picture("/img/a.png", a, plain(a));
        picture("/img/tiny.png", solid(40, 40, Qt::gray), plain(solid(40, 40, Qt::gray)));
        // Wide enough but only 60 pixels high, so it shows that the shorter side counts too. The
        // smallest side among the pictures expected as results is 90, in late.png and the inline
        // picture.
        picture("/img/narrow.png", solid(200, 60, Qt::gray), plain(solid(200, 60, Qt::gray)));
        const QByteArray b = solid(160, 100, Qt::blue, "JPEG");
        picture("/img/b.jpg", b, plain(b));
        const QByteArray late = solid(130, 90, Qt::green);
        picture("/img/late.png", late, plain(late));
        // A valid picture followed by 40 MB of padding.
        const QByteArray yellow = solid(100, 100, Qt::yellow);
        // 40 << 20 is 41,943,040 bytes. The picture in front of the padding is valid, so the
        // refusal this test expects has to come from the amount of data and not from the picture
        // itself.
        picture("/img/huge.png", yellow, plain(yellow + QByteArray(40 << 20, '\0')));
        const QByteArray magenta = solid(100, 100, Qt::magenta);
        // Tests that outwait this answer pause for 3000 ms; raise that pause along with this
        // delay, or they would finish before the late answer arrives and prove nothing.
        picture("/img/slow.png", magenta, plain(magenta, 2500));
        picture("/img/flaky.png", solid(100, 100, Qt::cyan),
                [] { return TestHttpServer::Response{.status = 404, .contentType = "text/plain", .body = "gone"}; });
        // The header claims 60000 × 60000, or 3.6 billion pixels, while the web engine is given an
        // ordinary picture so that the address still becomes a result.
        picture("/img/claims.png", solid(100, 100, Qt::darkGreen), plain(fixtures::pngClaiming(60000, 60000)));
        picture("/img/truncated.png", solid(100, 100, Qt::darkGreen), plain(fixtures::pngClaiming(13000, 11538)));
        // The starting point for cropOnlyWindow: linking the picker into the program has not
        // loaded the engine.
        QVERIFY(!webEngineLoaded());
    }

    // The crop-only window needs no web engine at all.
    void cropOnlyWindow()
    {
        QImage picture(640, 480, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        // The temporary painter is destroyed at the end of this statement, which finishes the
        // painting before the picture is handed to the picker.
        QPainter(&picture).fillRect(0, 0, 80, 480, Qt::red);
        Outcome outcome;
        IconPicker picker;
        picker.cropClosed = [&](bool accepted) { outcome.closes.append(accepted); };
        picker.showCrop(picture, [&](const QByteArray &png) { outcome.completions.append(png); });
        QVERIFY(picker.window && picker.window->isVisible());
        QCOMPARE(picker.window->size(), QSize(380, 450));
        QCOMPARE(picker.window->windowTitle(), QString("Choose Player Icon"));
        // No line edit means no search field, and the two buttons counted next are Cancel and the
        // one that uses the crop.
        QVERIFY(picker.window->findChildren<QLineEdit *>().isEmpty());
        QCOMPARE(picker.window->findChildren<QPushButton *>().size(), 2);
        QVERIFY(picker.cancelButton && picker.cancelButton->isVisible());
        QVERIFY(picker.useCropButton->isEnabled());
        QVERIFY(!picker.cancelButton->geometry().intersects(picker.useCropButton->geometry()));
        // The square is centred across the window: 40 + 300 + 40 makes its width of 380.
        QCOMPARE(picker.crop->geometry(), QRect(40, 40, 300, 300));
        QCOMPARE(picker.crop->image->size(), QSize(640, 480));
        QVERIFY(!webEngineLoaded());

        // Drag the picture fully right: the red left edge comes into view.
        picker.crop->offset = QPointF(1000, 0);
        // An offset of 1000 is far more than the picture can move. Setting it directly skips the
        // mouse handling, so constrain() has to be called here to bring it back to where the
        // picture's left edge meets the square.
        picker.crop->constrain();
        picker.useCrop();
        QCOMPARE(outcome.completions.size(), 1);
        // Comparing the whole list shows that using the crop closes the window once, with true,
        // and that no second close reporting false follows.
        QCOMPARE(outcome.closes, QList<bool>{true});
        QVERIFY(!picker.window->isVisible());
        const QImage icon = QImage::fromData(outcome.completions[0]);
        QCOMPARE(icon.size(), QSize(1024, 1024));
        // With the picture's full height in the square, the 80-pixel strip takes 80/480 of the
        // icon's width, about 170 of 1024 columns. Column 5 is well inside it, away from any
        // blending at the strip's edge.
        QCOMPARE(icon.pixelColor(5, 500), QColor(Qt::red));

        // Closing or cancelling without using the crop reports false and hands over nothing.
        for (const bool cancel : {false, true}) {
            Outcome declined;
            IconPicker second;
            second.cropClosed = [&](bool accepted) { declined.closes.append(accepted); };
            second.showCrop(picture, [&](const QByteArray &png) { declined.completions.append(png); });
            if (cancel)
                QTest::mouseClick(second.cancelButton, Qt::LeftButton);
            else
                second.window->close();
            // Both ways out must report exactly one false; a button that reported by itself and
            // then again through the window's close would give two entries.
            QCOMPARE(declined.closes, QList<bool>{false});
            QVERIFY(declined.completions.isEmpty());
            QVERIFY(!second.window->isVisible());
        }
        QVERIFY(!webEngineLoaded());
    }

    void searchShowsQualifyingResultsInPageOrder()
    {
        Outcome outcome;
        auto picker = openPicker(outcome);
        // The counterpart to the checks in cropOnlyWindow: it shows that the library name searched
        // for is right and that the earlier negatives meant something.
        QVERIFY(webEngineLoaded());
        QCOMPARE(picker->query->text(), QString("Apple 2gs game My Game"));
        // Read straight after show(), before the test lets the event loop run, so no result can
        // have replaced the text yet.
        QCOMPARE(status(*picker), QString("Searching images on 127.0.0.1…"));
        QVERIFY(picker->isAwaitingResults);

        // The picker keeps the page's order; the grid adds each address once,
        // as it first arrives.
        const QString base = server.url("").toString();
        // huge, slow, flaky and claims belong here although picking them goes slowly or fails: the
        // web engine receives a good picture for each, and nothing is downloaded until a pick.
        const QStringList expected{
            base + "/img/a.png",
            base + "/img/b.jpg",
            base + "/img/huge.png",
            base + "/img/slow.png",
            base + "/img/flaky.png",
            base + "/img/claims.png",
            "data:image/png;base64," + inlinePng,
            base + "/img/late.png",
        };
        // Compares the order as well as the contents. late.png comes last because the script
        // appends it to the end of the page.
        QTRY_COMPARE_WITH_TIMEOUT(picker->pendingResults, expected, 30000);
        QTRY_COMPARE_WITH_TIMEOUT(gridAddresses(*picker), sorted(expected), 30000);
        for (const QString &entry : gridResults(*picker))
            QVERIFY2(QRegularExpression("\\|Select image [1-8]$").match(entry).hasMatch(), qPrintable(entry));
        QCOMPARE(status(*picker), QString("Click an image result, or choose a local image."));
        QVERIFY(!picker->isAwaitingResults);
        QCOMPARE(run(*picker, "document.getElementById('searching').hidden").toBool(), true);

        // The search request carried the three query items.
        const auto search = std::find_if(server.requests.begin(), server.requests.end(),
                                         [](const auto &r) { return r.path == "/search"; });
        QVERIFY(search != server.requests.end());
        const QUrlQuery items(QString::fromUtf8(search->query));
        // The spaces travel encoded in the address, so the value must be fully decoded before it
        // can equal the text in the search field.
        QCOMPARE(items.queryItemValue("q", QUrl::FullyDecoded), QString("Apple 2gs game My Game"));
        QCOMPARE(items.queryItemValue("iax"), QString("images"));
        QCOMPARE(items.queryItemValue("ia"), QString("images"));
        QCOMPARE(items.queryItems().size(), 3);

        // Results of an earlier query are dropped after a new search.
        picker->query->setText("Apple 2gs game Other");
        // The new search must clear the old results and reset the status before it returns, since
        // the two checks that follow run without waiting.
        picker->searchImages();
        QCOMPARE(status(*picker), QString("Searching images on 127.0.0.1…"));
        QVERIFY(picker->pendingResults.isEmpty());
        // This message is well formed and differs from an accepted one only in its query, so
        // dropping it must rest on comparing that query with the current one.
        postResults(*picker,
                    QJsonObject{{"query", "Apple 2gs game My Game"}, {"urls", QJsonArray{base + "/img/old.png"}}});
        // The server ignores the query and serves the same page again, so the new search ends with
        // the same eight addresses.
        QVERIFY(waitForResults(*picker, 8));
        QVERIFY(!picker->pendingResults.contains(base + "/img/old.png"));
        QTRY_COMPARE_WITH_TIMEOUT(gridAddresses(*picker), sorted(expected), 30000);
    }

    void aClickedResultIsDownloadedCroppedAndUsed()
    {
        Outcome outcome;
        auto picker = openPicker(outcome);
        QVERIFY(waitForResults(*picker, 8));
        // The grid fills separately from the picker's list and may still be adding late.png, so
        // seven of the eight results are enough here.
        QTRY_VERIFY_WITH_TIMEOUT(picker->gridReady && gridResults(*picker).size() >= 7, 30000);
        click(*picker, "/img/b.jpg");
        QTRY_COMPARE_WITH_TIMEOUT(status(*picker), QString("Drag and zoom, then use this crop."), 20000);
        QCOMPARE(picker->crop->image->size(), QSize(160, 100));
        QCOMPARE(picker->zoomSlider->value(), 100);

        picker->zoomSlider->setValue(250);
        // The slider counts in percent: 100 is the unscaled start and 250 gives a zoom of 2.5.
        QCOMPARE(picker->crop->zoom, 2.5);
        picker->useCrop();
        QCOMPARE(outcome.completions.size(), 1);
        QCOMPARE(outcome.closes, QList<bool>{true});
        const QImage icon = QImage::fromData(outcome.completions[0]);
        QCOMPARE(icon.size(), QSize(1024, 1024));
        const QColor c = icon.pixelColor(512, 512);
        // b.jpg is a JPEG, whose blue may come back slightly changed, so the centre pixel is
        // checked against ranges instead of an exact colour.
        QVERIFY2(c.blue() > 200 && c.red() < 40, qPrintable(c.name()));
        QVERIFY(!picker->window->isVisible());
    }

    void theLastPickWins()
    {
        Outcome outcome;
        auto picker = openPicker(outcome);
        QVERIFY(waitForResults(*picker, 8));
        QTRY_VERIFY_WITH_TIMEOUT(picker->gridReady && gridResults(*picker).size() >= 7, 30000);
        click(*picker, "/img/slow.png");
        QTRY_COMPARE_WITH_TIMEOUT(status(*picker), QString("Loading selected image…"), 10000);
        // Waits until the slow download has really reached the server; otherwise the second pick
        // might come first and there would be no late answer to ignore. The web engine's own loads
        // of this picture are not part of the count.
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/img/slow.png", false), 1, 10000);
        click(*picker, "/img/a.png");
        QTRY_COMPARE_WITH_TIMEOUT(status(*picker), QString("Drag and zoom, then use this crop."), 20000);
        QCOMPARE(picker->crop->image->pixelColor(5, 5), QColor(Qt::red));
        // The slow answer is due later; it changes nothing.
        QTest::qWait(3000);
        // The slow picture is magenta, so a late answer that replaced the crop would show up in
        // this pixel.
        QCOMPARE(picker->crop->image->pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(status(*picker), QString("Drag and zoom, then use this crop."));
    }

    void closingDuringADownloadChangesNothing()
    {
        Outcome outcome;
        auto picker = openPicker(outcome);
        QVERIFY(waitForResults(*picker, 8));
        QTRY_VERIFY_WITH_TIMEOUT(picker->gridReady && gridResults(*picker).size() >= 7, 30000);
        // An earlier test has already downloaded this picture, so the wait below looks for one
        // more request than there were before.
        const int slowRequests = server.requestsFor("/img/slow.png", false);
        click(*picker, "/img/slow.png");
        QTRY_COMPARE_WITH_TIMEOUT(server.requestsFor("/img/slow.png", false), slowRequests + 1, 10000);
        picker->window->close();
        QCOMPARE(outcome.closes, QList<bool>{false});
        QTest::qWait(3000); // past the slow answer
        QVERIFY(outcome.completions.isEmpty());
        // The same check as before the pause: the answer that arrives after closing must not add a
        // second report.
        QCOMPARE(outcome.closes, QList<bool>{false});
        QVERIFY(!picker->crop->image);
        QVERIFY(!picker->browser()); // the web views are let go
    }

    void downloadsThatAreNotUsablePictures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("message");
        // Shared by the two rows where the download itself is refused. The third arrives complete
        // and is turned down for its claimed size, which has its own message.
        const QString couldNot = "Could not load that image. Try another result or a local file.";
        QTest::newRow("40 MB") << "/img/huge.png" << couldNot;
        QTest::newRow("not found") << "/img/flaky.png" << couldNot;
        QTest::newRow("claims 3.6 gigapixels") << "/img/claims.png" << iconImage::tooLargeMessage();
    }
    void downloadsThatAreNotUsablePictures()
    {
        QFETCH(QString, path);
        QFETCH(QString, message);
        Outcome outcome;
        auto picker = openPicker(outcome);
        QVERIFY(waitForResults(*picker, 8));
        QTRY_VERIFY_WITH_TIMEOUT(picker->gridReady && gridResults(*picker).size() >= 7, 30000);
        click(*picker, path);
        QTRY_COMPARE_WITH_TIMEOUT(status(*picker), message, 20000);
        QVERIFY(!picker->crop->image);
        QVERIFY(!picker->useCropButton->isEnabled());
        // Called directly, because a click on the disabled button would do nothing; this shows
        // that useCrop() itself also refuses to go on without a picture.
        picker->useCrop();
        QCOMPARE(status(*picker), QString("Choose an image first."));
        QVERIFY(outcome.completions.isEmpty());
    }

    // What a page posts is untrusted: wrong types are ignored, addresses
    // reach the grid only as data, only web addresses are fetched.
    void hostileMessagesAreIgnored()
    {
        Outcome outcome;
        auto picker = openPicker(outcome);
        QVERIFY(waitForResults(*picker, 8));
        QTRY_VERIFY_WITH_TIMEOUT(picker->gridReady && gridResults(*picker).size() >= 7, 30000);
        const QStringList before = picker->pendingResults;
        // Using the current query in the messages below makes them pass the query comparison, so
        // what is left to reject them is the type or the emptiness of their list.
        const QString q = picker->searchQuery;
        for (const QJsonValue &body : {QJsonValue("text"), QJsonValue(QJsonArray{"a"}),
                                       QJsonValue(QJsonObject{{"query", 5}, {"urls", QJsonArray{"http://a/"}}}),
                                       QJsonValue(QJsonObject{{"query", q}, {"urls", "http://a/"}}),
                                       QJsonValue(QJsonObject{{"query", q}, {"urls", QJsonArray{1, 2}}}),
                                       QJsonValue(QJsonObject{{"query", q}, {"urls", QJsonArray{}}})})
            postResults(*picker, body);
        // Leaves time for anything the messages may have queued, so that an unchanged list is not
        // merely one checked too early.
        QTest::qWait(300);
        QCOMPARE(picker->pendingResults, before);

        // Picks of the wrong type change nothing, not even the request counter.
        const qint64 request = picker->requestID;
        const QString shown = status(*picker);
        for (const QJsonValue &body : {QJsonValue(42), QJsonValue(QJsonObject{{"url", "http://a/"}}), QJsonValue(true)})
            postPick(*picker, body);
        QTest::qWait(300);
        QCOMPARE(picker->requestID, request);

        // Addresses that are not fetched: bad Base64, other schemes.
        const int requests = downloads();
        // Each of these is a string and so the right type for a pick, unlike the values before;
        // what keeps them from being fetched is the address itself.
        for (const QString &address : {QString("data:image/png;base64,iVBOR!!w0KGgo="), QString("file:///etc/passwd"),
                                       QString("ftp://127.0.0.1/a.png"), QString("javascript:alert(1)"),
                                       QString("data:text/html,<script>alert(1)</script>"), QString("http:///nohost")})
            postPick(*picker, address);
        // The counter goes up once for every string picked, even when its address is then refused,
        // so six picks add exactly six. Reaching that number also shows that all six have arrived
        // before the downloads are counted.
        QTRY_COMPARE_WITH_TIMEOUT(picker->requestID, request + 6, 10000);
        QTest::qWait(300);
        QCOMPARE(downloads(), requests);
        QCOMPARE(status(*picker), shown);
        QVERIFY(!picker->crop->image);

        // Addresses that try to break out of their string stay addresses.
        const QStringList nasty{base() + "/img/a.png?\");window.pwned=1;(\"",
                                base() + "/img/a.png?'</script><script>window.pwned=2</script>",
                                base() + "/img/a.png?\\\u2028\\\");window.pwned=3;//"};
        // Quotes, a closing script tag and U+2028, which JavaScript treats as a line end, would
        // each cut a string short if an address were pasted into script or markup. The query is
        // the current one, so the addresses are accepted and do reach the grid.
        postResults(*picker, QJsonObject{{"query", q}, {"urls", QJsonArray::fromStringList(nasty)}});
        // The eight results of the page stay, and the three new addresses are added to them.
        QTRY_COMPARE_WITH_TIMEOUT(gridResults(*picker).size(), 8 + 3, 20000);
        QCOMPARE(run(*picker, "typeof window.pwned").toString(), QString("undefined"));
        const QStringList shownAddresses = gridAddresses(*picker);
        for (const QString &address : nasty)
            QVERIFY2(shownAddresses.contains(address), qPrintable(address));

        // A valid inline picture loads at once, without a download.
        postPick(*picker, QString("data:image/png;base64," + solid(64, 32, Qt::darkCyan).toBase64()));
        // At 64 by 32 this picture is lower than the 60-pixel one left out of the search results,
        // yet it loads: that size rule applies to collecting results, not to a pick.
        QTRY_COMPARE_WITH_TIMEOUT(status(*picker), QString("Drag and zoom, then use this crop."), 10000);
        QCOMPARE(picker->crop->image->size(), QSize(64, 32));
        QCOMPARE(downloads(), requests);
    }

    void aHostilePageCannotReachThePicker()
    {
        Outcome outcome;
        auto picker = openPicker(outcome, "/hostile");
        QVERIFY(waitForResults(*picker, 3));
        QCOMPARE(picker->pendingResults.value(0), base() + "/img/a.png");
        QCOMPARE(picker->pendingResults.size(), 3);
        QTRY_COMPARE_WITH_TIMEOUT(gridAddresses(*picker), sorted(picker->pendingResults), 20000);
        QCOMPARE(run(*picker, "typeof window.pwned").toString(), QString("undefined"));
        // Asks in the search page, not in the grid. The page's own script stored typeof qt there,
        // and "undefined" means that it saw no channel object to send messages through.
        QCOMPARE(run(*picker, "document.body.dataset.channel", false).toString(), QString("undefined"));
        QCOMPARE(run(*picker, "document.body.dataset.posted", false).toString(), QString("no"));
        // The page replaced its own collectImages, not the collector's.
        QCOMPARE(run(*picker, "collectImages(); document.body.dataset.replaced || 'untouched'", false).toString(),
                 QString("untouched"));
    }

    void searchStatuses_data()
    {
        QTest::addColumn<QString>("searchAddress");
        QTest::addColumn<QString>("message");
        QTest::newRow("no qualifying images") << "/empty"
                                              << "If no images appear, try another search or choose a local image.";
        QTest::newRow("service unreachable")
            << closedPortAddress()
            << "Search unavailable: 127.0.0.1 refused the connection. Try again or choose a local image.";
    }
    // Runs once for each row above, with no completion callback, since neither row gets as far as
    // a picture.
    void searchStatuses()
    {
        QFETCH(QString, searchAddress);
        QFETCH(QString, message);
        Outcome outcome;
        qputenv("BRINDLE_IMAGE_SEARCH_URL",
                searchAddress.startsWith("/") ? server.url(searchAddress.toUtf8()).toString().toUtf8()
                                              : searchAddress.toUtf8());
        IconPicker picker;
        picker.show("My Game", {});
        QTRY_COMPARE_WITH_TIMEOUT(status(picker), message, 30000);
        // The service that can't be reached must end the wait. With the empty page the picker may
        // go on waiting, because a page can still add images after it has loaded.
        QVERIFY(!picker.isAwaitingResults || message.startsWith("If no"));
        // A failed search is told once, in the status: the grid stops saying
        // that it searches and shows no message of its own.
        if (message.startsWith("Search unavailable")) {
            QTRY_VERIFY_WITH_TIMEOUT(run(picker, "document.getElementById('searching').hidden").toBool(), 20000);
            // innerText leaves out text that is not displayed, so the hidden searching note does
            // not count and any other visible message would.
            QCOMPARE(run(picker, "document.body.innerText.trim()").toString(), QString());
            QCOMPARE(status(picker), message);
        }
    }

    // Where the picker searches is said while it searches; it is the
    // service's host, whatever the address configured.
    void theStatusNamesTheSearchService()
    {
        qputenv("BRINDLE_IMAGE_SEARCH_URL", "https://images.example.org/find?kind=pictures");
        QCOMPARE(IconPicker::searchServiceName(), QString("images.example.org"));
        qunsetenv("BRINDLE_IMAGE_SEARCH_URL");
        // With the variable unset the name must come from the built-in address. Comparing the two
        // functions avoids repeating that address here, so it can change without touching this
        // test.
        QCOMPARE(IconPicker::searchServiceName(), IconPicker::searchServiceAddress().host());
        QVERIFY(!IconPicker::searchServiceName().isEmpty());
        // The window itself: against the test server, while the search runs.
        Outcome outcome;
        auto picker = openPicker(outcome, "/empty");
        QCOMPARE(status(*picker), QString("Searching images on 127.0.0.1…"));
    }

    // "Use This Crop" is there only for a picture to crop.
    void theCropButtonWaitsForAPicture()
    {
        Outcome outcome;
        // The address starts with "http:", so openPicker uses it whole and the search fails at the
        // connection, leaving only local files as a source of pictures.
        auto picker = openPicker(outcome, closedPortAddress().toUtf8());
        QVERIFY(picker->useCropButton);
        QVERIFY(!picker->useCropButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(status(*picker).startsWith("Search unavailable"), 30000);
        QVERIFY(!picker->useCropButton->isEnabled());

        // The name ends in .png but the content is plain text, so the button staying disabled
        // shows that the content is what counts.
        QString chosen = fixtures::writeFile(dir.filePath("not-a-picture.png"), "text");
        // Takes the place of the file dialog. It reads chosen by reference, so assigning a new
        // path is enough to change the next choice.
        picker->chooseLocalFile = [&](QWidget *) { return chosen; };
        picker->chooseLocal();
        QVERIFY(!picker->useCropButton->isEnabled());

        chosen = fixtures::writeFile(dir.filePath("chosen.png"), solid(200, 150, Qt::darkGreen));
        picker->chooseLocal();
        QVERIFY(picker->useCropButton->isEnabled());
        QTest::mouseClick(picker->useCropButton, Qt::LeftButton);
        QCOMPARE(outcome.completions.size(), 1);
        QCOMPARE(outcome.closes, QList<bool>{true});
    }

    // Cancel closes the full picker and hands over nothing, even with a picture framed.
    void cancelHandsOverNothing()
    {
        Outcome outcome;
        // The empty page yields no results, so the picture that gets framed can only be the local
        // one chosen below.
        auto picker = openPicker(outcome, "/empty");
        const QString chosen = fixtures::writeFile(dir.filePath("framed.png"), solid(200, 150, Qt::darkBlue));
        picker->chooseLocalFile = [&](QWidget *) { return chosen; };
        picker->chooseLocal();
        QVERIFY(picker->useCropButton->isEnabled());
        QVERIFY(picker->cancelButton->isVisible());
        QVERIFY(!picker->cancelButton->geometry().intersects(picker->useCropButton->geometry()));
        QTest::mouseClick(picker->cancelButton, Qt::LeftButton);
        QVERIFY(!picker->window->isVisible());
        QCOMPARE(outcome.closes, QList<bool>{false});
        QVERIFY(outcome.completions.isEmpty());
    }

    void localFiles()
    {
        Outcome outcome;
        auto picker = openPicker(outcome, "/empty");
        QString chosen;
        picker->chooseLocalFile = [&](QWidget *) { return chosen; };
        // Local choices share the request counter with the picks from the grid; the checks below
        // compare against this value.
        const qint64 request = picker->requestID;

        chosen = fixtures::writeFile(dir.filePath("notes.txt"), "not a picture");
        picker->chooseLocal();
        QVERIFY(!picker->crop->image);
        QCOMPARE(picker->requestID, request);

        chosen.clear(); // cancelled
        picker->chooseLocal();
        QCOMPARE(picker->requestID, request);

        chosen = fixtures::writeFile(dir.filePath("huge.png"), fixtures::pngClaiming(60000, 60000));
        picker->chooseLocal();
        QCOMPARE(status(*picker), iconImage::tooLargeMessage());

        chosen = fixtures::writeFile(dir.filePath("box.png"), solid(300, 200, Qt::darkRed));
        picker->chooseLocal();
        // Only one of the four choices counts: the text file, the cancelled dialog and the
        // oversized picture leave the counter alone, so it is exactly one higher.
        QCOMPARE(picker->requestID, request + 1);
        // A usable local picture also ends the wait for the search, although the empty page has
        // not given a single result.
        QVERIFY(!picker->isAwaitingResults);
        QCOMPARE(picker->crop->image->size(), QSize(300, 200));
        QCOMPARE(status(*picker), QString("Drag and zoom, then use this crop."));
    }

private:
    // Ends without a slash, so paths such as "/img/a.png" can be appended directly.
    QString base() const { return server.url("").toString(); }

    // A local address where nothing listens: a port just given up.
    static QString closedPortAddress()
    {
        // Listening without naming a port lets the system pick a free one. It is closed again
        // before the address is returned, so a connection there is refused at once and the test
        // need not wait for a timeout.
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost))
            qWarning("no local port to give up");
        const quint16 port = probe.serverPort();
        probe.close();
        return QString("http://127.0.0.1:%1/").arg(port);
    }
};

int main(int argc, char **argv)
{
    // As the window starts: the picker prepares the web engine's graphics itself.
    QApplication app(argc, argv);
    // Created after the application object and destroyed before it, as the windows opened by the
    // tests need a living QApplication.
    TestIconPicker test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestIconPicker.moc"
