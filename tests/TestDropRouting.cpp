/*
 * Checks how a list of dropped paths is sorted and routed, and how a drop view takes real drag
 * events. Routing tests write files into one shared temporary folder, pass paths through sortDrop
 * and process, and compare the calls and alerts that a Recorder collected. A picture can be
 * answered at once or later, which lets the tests look at a drop while it is paused. View tests
 * build mime data, send an enter and then a drop event, and look at what the callbacks received.
 */
#include "app/window/DropRouting.h"
#include "app/window/PlayerDropView.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"

#include <QDir>
#include <QDropEvent>
#include <QImage>
#include <QImageReader>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace brindle;

namespace {

// Lower case and without dots. The same list goes to kindOf, sortDrop and the handlers, so sorting
// and processing agree on what a disk image is.
const QStringList diskExtensions{"woz", "dsk", "do", "po", "2mg", "2img", "hdv", "nib", "d13"};

QByteArray pngOf(int width, int height)
{
    return fixtures::encoded(fixtures::filled(width, height, Qt::darkCyan, QImage::Format_RGB32));
}

// Bitwise CRC-32 in the reflected form that PNG chunks use. The mask `0u - (crc & 1u)` is all ones
// when the low bit is set and zero otherwise, so the polynomial is applied without a branch.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xffffffffu;
    for (char byte : bytes) {
        crc ^= quint8(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Overwrites four existing bytes, highest first: 100000 is 0x000186A0 and is stored as 00 01 86
// A0. The array must already reach at least to `at + 3`.
void putBigEndian(QByteArray &bytes, int at, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char(value >> (24 - 8 * i));
}

// A small PNG whose header, with a correct checksum, claims a large size.
QByteArray pngClaiming(quint32 width, quint32 height)
{
    QByteArray png = pngOf(1, 1);
    putBigEndian(png, 16, width); // IHDR data starts after signature, length and type
    putBigEndian(png, 20, height);
    // The checksum covers the chunk type and its data but not the length: 4 + 13 = 17 bytes from
    // offset 12, which puts the checksum itself at 29. It has to be computed after both sizes are
    // written.
    putBigEndian(png, 29, crc32(png.mid(12, 17)));
    return png;
}

// Records every call the routing makes, in order. Players open and snapshots
// are taken when their file names say "good"; pictures are answered by
// `pictureAnswers` in order, or held back until `answerHeldPicture`.
struct Recorder {
    QStringList calls;
    QStringList alerts;
    QList<bool> pictureAnswers;
    std::function<void(bool)> heldPicture;
    bool alive = true;

    // The lambdas capture `this`, so the Recorder must stay in place and outlive every handler and
    // held answer. That also means `alive` and `pictureAnswers` are read at the time of the call,
    // and a test may change them after process has returned.
    std::shared_ptr<dropRouting::Handlers> handlers()
    {
        auto h = std::make_shared<dropRouting::Handlers>();
        h->diskExtensions = diskExtensions;
        h->openPlayer = [this](const QString &path) {
            calls << "player " + QFileInfo(path).fileName();
            // False reports the player as unusable, and its path then turns up in the alert.
            return path.contains("good");
        };
        h->selectSnapshot = [this](const QString &path) {
            calls << "snapshot " + QFileInfo(path).fileName();
            return path.contains("good");
        };
        // One entry is recorded per call, not per disk, so the tests can see how disks were
        // grouped. It returns nothing, so this handler cannot report a disk as failed.
        h->appendDisks = [this](const QStringList &paths) {
            QStringList names;
            for (const QString &path : paths)
                names << QFileInfo(path).fileName();
            calls << "disks " + names.join(' ');
        };
        h->selectIcon = [this](const QImage &picture, std::function<void(bool)> done) {
            calls << QStringLiteral("picture %1x%2").arg(picture.width()).arg(picture.height());
            // With an answer queued, `done` runs inside this call; with none, it is kept and
            // process returns with the drop unfinished. Routing has to cope with both.
            if (pictureAnswers.isEmpty())
                heldPicture = done;
            else
                done(pictureAnswers.takeFirst());
        };
        h->showError = [this](const QString &message) { alerts << message; };
        h->alive = [this] { return alive; };
        return h;
    }

    void drop(const QStringList &paths)
    {
        // The last argument lists files already found unusable; a fresh drop has none.
        dropRouting::process(handlers(), dropRouting::sortDrop(paths, diskExtensions), {});
    }
};

QString heading()
{
    return QStringLiteral("These files could not be handled:\n");
}

// A drag that enters the view and is dropped on it, as the desktop delivers
// it: the drop goes to the widget that accepted the enter. Returns whether
// the drop was accepted, and with which action.
std::pair<bool, Qt::DropAction> dragAndDrop(QWidget &view, QMimeData &data)
{
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                          Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &enter);
    // An enter that is refused, or accepted with an action other than copy, ends here, so the view
    // gets no drop event and the result is false.
    if (!enter.isAccepted() || enter.dropAction() != Qt::CopyAction)
        return {false, enter.dropAction()};
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                    Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &drop);
    return {drop.isAccepted(), drop.dropAction()};
}

} // namespace

// One object, and so one folder, serves all the tests. File names must therefore not clash between
// them, and a name meant to be missing must not be created elsewhere.
class TestDropRouting : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString disk(const QString &name) { return fixtures::makeDiskImage(m_dir.filePath(name), 143360); }
    QString picture(const QString &name, int w, int h)
    {
        return fixtures::writeFile(m_dir.filePath(name), pngOf(w, h));
    }
    // Stands in for players and snapshots, and also makes a folder that merely carries a disk
    // image's name.
    QString folder(const QString &name)
    {
        QDir().mkpath(m_dir.filePath(name));
        return m_dir.filePath(name);
    }

private slots:
    void kinds_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("kind");
        QTest::newRow("player") << "/a/Game.app" << int(dropRouting::Kind::player);
        QTest::newRow("player, capitals") << "/a/Game.APP" << int(dropRouting::Kind::player);
        QTest::newRow("snapshot") << "/a/Start.A2Snapshot" << int(dropRouting::Kind::snapshot);
        QTest::newRow("png") << "/a/cover.png" << int(dropRouting::Kind::picture);
        QTest::newRow("jpeg, capitals") << "/a/cover.JPG" << int(dropRouting::Kind::picture);
        QTest::newRow("tiff") << "/a/cover.tiff" << int(dropRouting::Kind::picture);
        QTest::newRow("woz") << "/a/disk.WOZ" << int(dropRouting::Kind::diskImage);
        QTest::newRow("2img") << "/a/disk.2img" << int(dropRouting::Kind::diskImage);
        QTest::newRow("text") << "/a/notes.txt" << int(dropRouting::Kind::other);
        // Only a suffix after a dot in the last path component counts, and it needs a name before
        // the dot. These three rows hold the near misses.
        QTest::newRow("no extension") << "/a/po" << int(dropRouting::Kind::other);
        QTest::newRow("hidden file named like an extension") << "/a/.po" << int(dropRouting::Kind::other);
        QTest::newRow("dot in the folder only") << "/a.app/file" << int(dropRouting::Kind::other);
    }
    void kinds()
    {
        QFETCH(QString, path);
        QFETCH(int, kind);
        QCOMPARE(int(dropRouting::kindOf(path, diskExtensions)), kind);
    }

    // Sorting goes by name and keeps the dropped order within each group. Nine paths go in and
    // eight come out: b.png moves to the end and d.jpg, the second picture, is left out.
    void sortsPlayersSnapshotsOthersThenTheFirstPicture()
    {
        const QStringList drop{"/d/a.po",  "/d/b.png",  "/d/P1.app", "/d/S1.a2snapshot", "/d/c.txt",
                               "/d/d.jpg", "/d/P2.app", "/d/e.2mg",  "/d/S2.a2snapshot"};
        QCOMPARE(dropRouting::sortDrop(drop, diskExtensions),
                 QStringList({"/d/P1.app", "/d/P2.app", "/d/S1.a2snapshot", "/d/S2.a2snapshot", "/d/a.po", "/d/c.txt",
                              "/d/e.2mg", "/d/b.png"}));
    }

    // A failure does not stop the drop: good.app still opens after broken.app. The alert follows
    // the order of processing, not of dropping, so the broken player comes first although it was
    // dropped fifth. Folder.po has a disk's name but is a folder, so it is listed and not
    // appended.
    void mixedDropRoutesInOrderWithOneAlert()
    {
        const QString badFolder = folder("Folder.po");
        const QString text = fixtures::writeFile(m_dir.filePath("notes.txt"), "hello");
        const QString brokenPlayer = folder("broken.app");
        Recorder r;
        r.drop({disk("one.po"), badFolder, text, folder("good.a2snapshot"), brokenPlayer, disk("two.dsk"),
                folder("good.app")});
        QCOMPARE(r.calls,
                 QStringList({"player broken.app", "player good.app", "snapshot good.a2snapshot", "disks one.po",
                              "disks two.dsk"}));
        QCOMPARE(r.alerts, QStringList({heading() + brokenPlayer + "\n" + badFolder + "\n" + text}));
    }

    void disksInARowAreAppendedTogether()
    {
        QStringList drop;
        for (int i = 0; i < 2000; ++i)
            drop << fixtures::writeFile(m_dir.filePath(QStringLiteral("many/%1.po").arg(i, 4, 10, QChar('0'))), "");
        Recorder r;
        r.drop(drop);
        QCOMPARE(r.calls.size(), 2); // the first may start the list; the rest follow in one go
        QCOMPARE(r.calls[0], QStringLiteral("disks 0000.po"));
        QVERIFY(r.calls[1].startsWith(QStringLiteral("disks 0001.po 0002.po ")));
        QVERIFY(r.calls[1].endsWith(QStringLiteral(" 1999.po")));
        // One space after "disks" and 1998 between the 1999 remaining names.
        QCOMPARE(r.calls[1].count(' '), 1999);
        QVERIFY(r.alerts.isEmpty());
    }

    void nothingUnusableMeansNoAlert()
    {
        Recorder r;
        r.drop({disk("quiet.po")});
        QCOMPARE(r.calls, QStringList({"disks quiet.po"}));
        QVERIFY(r.alerts.isEmpty());
    }

    // The differing sizes show which picture was offered. It comes after the disk although it was
    // dropped first, and leaving out the second one raises no alert.
    void firstPictureIsOfferedAndTheSecondIgnored()
    {
        Recorder r;
        r.pictureAnswers = {true};
        r.drop({picture("first.png", 40, 40), picture("second.png", 50, 50), disk("after.po")});
        QCOMPARE(r.calls, QStringList({"disks after.po", "picture 40x40"}));
        QVERIFY(r.alerts.isEmpty());
    }

    // The refusal arrives last, since the picture is sorted to the end, so its path follows x.txt
    // in the alert.
    void declinedPictureIsListed()
    {
        const QString cover = picture("declined.png", 64, 48);
        Recorder r;
        r.pictureAnswers = {false};
        r.drop({cover, fixtures::writeFile(m_dir.filePath("x.txt"), "x")});
        QCOMPARE(r.alerts, QStringList({heading() + m_dir.filePath("x.txt") + "\n" + cover}));
    }

    void dropWaitsForThePictureAndThenGoesOn()
    {
        // A picture among processed files (an earlier pass stopped at it).
        const QString cover = picture("wide.png", 64, 48);
        Recorder r;
        // Calls process directly because sortDrop would move the picture to the end and leave
        // nothing to wait. No answer is queued, so the picture is held.
        dropRouting::process(r.handlers(), {cover, disk("later.po"), m_dir.filePath("missing.po")},
                             {m_dir.filePath("earlier.txt")});
        QCOMPARE(r.calls, QStringList({"picture 64x48"}));
        QVERIFY(r.alerts.isEmpty()); // nothing said while the crop window is open
        QVERIFY(r.heldPicture);
        // The rest of the drop runs inside this call. The alert then joins the file carried in
        // from before with missing.po, which was never written.
        r.heldPicture(true);
        QCOMPARE(r.calls, QStringList({"picture 64x48", "disks later.po"}));
        QCOMPARE(r.alerts,
                 QStringList({heading() + m_dir.filePath("earlier.txt") + "\n" + m_dir.filePath("missing.po")}));
        r.heldPicture(false); // a second answer changes nothing
        QCOMPARE(r.alerts.size(), 1);
    }

    void pausedDropEndsSilentlyWhenTheBuilderIsGone()
    {
        Recorder r;
        dropRouting::process(r.handlers(), {picture("p.png", 10, 20), m_dir.filePath("x.txt")}, {});
        // Must be set before the answer: a resumed drop would otherwise list the declined picture
        // and x.txt.
        r.alive = false;
        r.heldPicture(false);
        QCOMPARE(r.calls.size(), 1);
        QVERIFY(r.alerts.isEmpty());
    }

    void hostilePicturesEndInTheAlert_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Eight signature bytes, seven of filler and the literal's closing zero make 16.
        QTest::newRow("broken") << QByteArray("\x89PNG\r\n\x1a\n broken", 16);
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("claims 100000 x 100000 pixels") << pngClaiming(100000, 100000);
    }
    void hostilePicturesEndInTheAlert()
    {
        QFETCH(QByteArray, content);
        const QString path =
            fixtures::writeFile(m_dir.filePath(QString("bad-%1.png").arg(QTest::currentDataTag())), content);
        // Shows that the forged header is readable, so this row tests the claimed size and not a
        // checksum error.
        if (QByteArray(QTest::currentDataTag()).startsWith("claims")) // the header itself reads well
            QCOMPARE(QImageReader(path).size(), QSize(100000, 100000));
        Recorder r;
        r.drop({path});
        QCOMPARE(r.calls, QStringList());
        QCOMPARE(r.alerts, QStringList({heading() + path}));
    }

    void thousandsOfFilesMakeOneReadableAlert()
    {
        QStringList drop;
        for (int i = 0; i < 5000; ++i)
            drop << QStringLiteral("/nowhere/file%1.txt").arg(i);
        Recorder r;
        r.drop(drop);
        QCOMPARE(r.alerts.size(), 1);
        const QStringList lines = r.alerts.first().split('\n');
        // The heading, 30 paths and a closing line that counts the other 5000 - 30 = 4970.
        QCOMPARE(lines.size(), 1 + 30 + 1);
        QCOMPARE(lines[1], QStringLiteral("/nowhere/file0.txt"));
        // The number is formatted by the default locale, so digit grouping may differ between
        // machines.
        QCOMPARE(lines.last(), "and " + QLocale().toString(4970) + " more");
    }

    void pathsWithControlCharactersStayOneLine()
    {
        const QString odd = QStringLiteral("/tmp/two\nlines\tand\x1b.txt");
        const QString invalid = QFile::decodeName(QByteArray("/tmp/bad\xff\xfe name.po")); // not UTF-8
        Recorder r;
        r.drop({odd, invalid});
        QCOMPARE(r.alerts.size(), 1);
        const QStringList lines = r.alerts.first().split('\n');
        QCOMPARE(lines.size(), 3);
        // Each control character becomes its visible symbol at U+2400 plus its code, so newline
        // (0x0A) shows as U+240A. A raw newline would have split the path and broken the count of
        // three lines.
        QCOMPARE(lines[1], QStringLiteral("/tmp/two\u240Alines\u2409and\u241B.txt"));
        // What the undecodable bytes turn into is left open; only the readable ends are compared.
        QVERIFY(lines[2].startsWith("/tmp/bad"));
        QVERIFY(lines[2].endsWith(" name.po"));
    }

    // --- The drop view, with real drop events --------------------------------

    void dropViewTakesFileUrlsFirst()
    {
        PlayerDropView view;
        QStringList files;
        int pictures = 0;
        view.openFiles = [&](const QStringList &paths) { files = paths; };
        view.openImage = [&](const QImage &) { ++pictures; };
        QMimeData data;
        data.setUrls(
            {QUrl::fromLocalFile("/x/Game.app"), QUrl("https://example.org/a.po"), QUrl::fromLocalFile("/x/disk.po")});
        data.setData("image/png", pngOf(8, 8));
        QCOMPARE(dragAndDrop(view, data), std::make_pair(true, Qt::CopyAction));
        QCOMPARE(files, QStringList({"/x/Game.app", "/x/disk.po"}));
        QCOMPARE(pictures, 0);
    }

    void dropViewTakesPictureData_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "image/png";
        QTest::newRow("tiff") << "image/tiff";
        QTest::newRow("image variant") << "";
    }
    void dropViewTakesPictureData()
    {
        QFETCH(QString, format);
        PlayerDropView view;
        QSize received;
        bool filesCalled = false;
        view.openFiles = [&](const QStringList &) { filesCalled = true; };
        view.openImage = [&](const QImage &picture) { received = picture.size(); };
        QMimeData data;
        const QImage image = fixtures::filled(12, 7, Qt::red, QImage::Format_RGB32);
        // The last row offers a ready QImage instead of encoded bytes, so both ways of carrying a
        // picture are covered.
        if (format.isEmpty()) {
            data.setImageData(image);
        } else {
            data.setData(format, fixtures::encoded(image, format == "image/png" ? "PNG" : "TIFF"));
        }
        // A web address is not a local file, so it must not keep the view from using the picture.
        data.setUrls({QUrl("https://example.org/only-a-web-address.png")});
        QVERIFY(dragAndDrop(view, data).first);
        QCOMPARE(received, QSize(12, 7));
        QVERIFY(!filesCalled);
    }

    void dropViewRefusesWhatItCannotUse()
    {
        PlayerDropView view;
        int calls = 0;
        view.openFiles = [&](const QStringList &) { ++calls; };
        view.openImage = [&](const QImage &) { ++calls; };
        QMimeData data;
        data.setText("just words");
        // The format is announced but the bytes do not decode, so the announcement alone must not
        // get the drop accepted.
        data.setData("image/png", QByteArray("not a png at all"));
        QVERIFY(!dragAndDrop(view, data).first);
        QCOMPARE(calls, 0);
    }

    // Both callbacks stay unset, so the view has to accept the files without calling them.
    void dropViewWithoutCallbacksStillAccepts()
    {
        PlayerDropView view;
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/x/disk.po")});
        QCOMPARE(dragAndDrop(view, data), std::make_pair(true, Qt::CopyAction));
    }
};

// Supplies main and the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(TestDropRouting)
#include "TestDropRouting.moc"
