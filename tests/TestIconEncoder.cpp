#include "bundle/PlayerExporter.h"
#include "pictures/IconEncoder.h"
#include "pictures/IconImage.h"
#include "pictures/PngEncoder.h"
#include "platform/Files.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace brindle;

using fixtures::encoded;
using fixtures::filled;

namespace {

const QList<QPair<QByteArray, int>> expectedElements{
    {"icp4", 16}, {"icp5", 32}, {"icp6", 64}, {"ic07", 128}, {"ic08", 256}, {"ic09", 512}, {"ic10", 1024},
};

quint32 bigEndian32(const QByteArray &data, qsizetype at)
{
    return quint32(uchar(data[at])) << 24 | quint32(uchar(data[at + 1])) << 16 | quint32(uchar(data[at + 2])) << 8
        | quint32(uchar(data[at + 3]));
}

struct IcnsElement {
    QByteArray type;
    QByteArray data;
};

// Reads an ICNS file strictly: header, then elements that exactly fill it.
QList<IcnsElement> parseIcns(const QByteArray &file)
{
    QList<IcnsElement> elements;
    if (file.size() < 8 || file.left(4) != "icns" || bigEndian32(file, 4) != quint32(file.size())) {
        QTest::qFail("bad ICNS header", __FILE__, __LINE__);
        return elements;
    }
    qsizetype at = 8;
    while (at < file.size()) {
        if (file.size() - at < 8)
            return QTest::qFail("truncated element header", __FILE__, __LINE__), elements;
        const quint32 length = bigEndian32(file, at + 4);
        if (length < 8 || length > quint32(file.size() - at))
            return QTest::qFail("element length out of range", __FILE__, __LINE__), elements;
        elements.append({file.mid(at, 4), file.mid(at + 8, length - 8)});
        at += length;
    }
    return elements;
}

// Checks the file holds exactly the seven PNG elements, each 8-bit RGBA of its size.
bool checkIcnsFile(const QString &path, QList<QImage> *images = nullptr)
{
    const QList<IcnsElement> elements = parseIcns(files::readAll(path));
    if (QTest::currentTestFailed())
        return false;
    if (elements.size() != expectedElements.size()) {
        QTest::qFail(qPrintable(QString("%1 elements").arg(elements.size())), __FILE__, __LINE__);
        return false;
    }
    for (qsizetype i = 0; i < elements.size(); ++i) {
        const QByteArray &png = elements[i].data;
        const int pixels = expectedElements[i].second;
        const QString where = QString("element %1 (%2)").arg(i).arg(QString::fromLatin1(elements[i].type));
        bool ok = elements[i].type == expectedElements[i].first && png.startsWith("\x89PNG\r\n\x1a\n")
            && png.mid(12, 4) == "IHDR" && bigEndian32(png, 16) == quint32(pixels)
            && bigEndian32(png, 20) == quint32(pixels) && png[24] == 8 /* bits */ && png[25] == 6 /* RGBA */;
        const QImage image = QImage::fromData(png, "PNG");
        ok = ok && image.width() == pixels && image.height() == pixels;
        if (!ok) {
            QTest::qFail(qPrintable(where + " is not an 8-bit RGBA PNG of its size"), __FILE__, __LINE__);
            return false;
        }
        if (images)
            images->append(image.convertToFormat(QImage::Format_RGBA8888));
    }
    return true;
}

} // namespace

class TestIconEncoder : public QObject {
    Q_OBJECT
private slots:
    // The fast encoder's files read back pixel for pixel, whatever the
    // number of bands the rows were deflated in.
    void pngEncoderRoundTrips_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("one pixel") << QSize(1, 1);
        QTest::newRow("one band") << QSize(37, 63);
        QTest::newRow("three bands, odd width") << QSize(101, 200);
        QTest::newRow("icon size, eight bands") << QSize(1024, 1024);
        QTest::newRow("one row, wide") << QSize(3000, 1);
    }
    void pngEncoderRoundTrips()
    {
        QFETCH(QSize, size);
        QImage image(size, QImage::Format_RGBA8888);
        QRandomGenerator random(uint(size.width() * 7 + size.height()));
        for (int y = 0; y < size.height(); ++y) {
            uchar *row = image.scanLine(y);
            for (int x = 0; x < size.width() * 4; ++x)
                row[x] = uchar(x % 7 == 0 ? random.bounded(256) : (x + y) & 0xFF); // noise, runs and alpha
        }
        const QByteArray png = brindle::pngEncoder::encode(image);
        QVERIFY(png.startsWith("\x89PNG\r\n\x1a\n"));
        QImage back;
        QVERIFY(back.loadFromData(png, "PNG"));
        QCOMPARE(back.size(), size);
        QCOMPARE(back.convertToFormat(QImage::Format_RGBA8888), image);
    }

    void writesSevenSizes_data()
    {
        QTest::addColumn<QByteArray>("input");
        QImage gradient(300, 300, QImage::Format_RGBA8888);
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x)
                gradient.setPixelColor(x, y, QColor(x * 255 / 299, y * 255 / 299, 128, 255 - x / 3));
        QImage big(1024, 1024, QImage::Format_RGBA8888);
        big.fill(QColor(20, 120, 220));
        QTest::newRow("square 1024 PNG") << encoded(big);
        QTest::newRow("square 300 PNG with alpha") << encoded(gradient);
        QTest::newRow("one pixel") << encoded(filled(1, 1, Qt::red));
        QTest::newRow("2:1 PNG") << encoded(gradient.scaled(300, 150));
        QTest::newRow("JPEG") << encoded(gradient.convertToFormat(QImage::Format_RGB32), "JPEG");
        QTest::newRow("BMP") << encoded(gradient.convertToFormat(QImage::Format_RGB32), "BMP");
        QTest::newRow("16-bit PNG") << encoded(gradient.convertToFormat(QImage::Format_RGBA64));
        QTest::newRow("grey PNG") << encoded(gradient.convertToFormat(QImage::Format_Grayscale8));
        QTest::newRow("indexed PNG") << encoded(gradient.convertToFormat(QImage::Format_Indexed8));
    }
    void writesSevenSizes()
    {
        QFETCH(QByteArray, input);
        QTemporaryDir dir;
        const QString path = dir.filePath("Player.icns");
        IconEncoder::writeICNS(input, path);
        QVERIFY(checkIcnsFile(path));
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Player.icns"});
    }

    // PNG bytes just encoded from an opaque picture are not decoded again
    // for the icon file: what it holds must not differ by a bit from the
    // icon file made of the same bytes arriving from elsewhere.
    void iconFileOfBytesJustEncodedIsTheSame_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<bool>("otherEncodedSince");
        QImage photo(1024, 1024, QImage::Format_RGB32);
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x)
                photo.setPixel(x, y, qRgb((x * 7) & 255, (y * 3) & 255, (x ^ y) & 255));
        QImage gradient(600, 600, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 600; ++x)
                gradient.setPixelColor(x, y, QColor(x * 255 / 599, y * 255 / 599, 90, 255 - x / 3));
        QTest::newRow("opaque 1024") << photo << false;
        QTest::newRow("opaque 600") << photo.scaled(600, 600) << false;
        QTest::newRow("opaque, another picture encoded since") << photo << true;
        QTest::newRow("with transparency") << gradient << false;
    }
    void iconFileOfBytesJustEncodedIsTheSame()
    {
        QFETCH(QImage, picture);
        QFETCH(bool, otherEncodedSince);
        const QByteArray png = iconImage::pngData(picture);
        if (otherEncodedSince)
            QVERIFY(!iconImage::pngData(filled(64, 64, Qt::green)).isEmpty());
        const QByteArray justEncoded = IconEncoder::encodeICNS(png);
        const QByteArray fromElsewhere = IconEncoder::encodeICNS(QByteArray(png.constData(), png.size()));
        QTemporaryDir dir;
        QVERIFY(checkIcnsFile(fixtures::writeFile(dir.filePath("Player.icns"), justEncoded)));
        QCOMPARE(justEncoded, fromElsewhere);
    }

    void stretchesNeitherCroppingNorPadding()
    {
        // 256 x 128: a green stripe at the left edge, red, then blue; a white band on top.
        QImage wide(256, 128, QImage::Format_RGBA8888);
        wide.fill(Qt::blue);
        {
            QPainter p(&wide);
            p.fillRect(0, 0, 32, 128, Qt::green);
            p.fillRect(32, 0, 96, 128, Qt::red);
            p.fillRect(0, 0, 256, 16, Qt::white);
        }
        QTemporaryDir dir;
        IconEncoder::writeICNS(encoded(wide), dir.filePath("i.icns"));
        QList<QImage> images;
        QVERIFY(checkIcnsFile(dir.filePath("i.icns"), &images));
        const QImage icon = images[2]; // 64 x 64
        QCOMPARE(icon.pixelColor(3, 40), QColor(Qt::green));
        QCOMPARE(icon.pixelColor(20, 40), QColor(Qt::red));
        QCOMPARE(icon.pixelColor(48, 40), QColor(Qt::blue));
        QCOMPARE(icon.pixelColor(63, 40), QColor(Qt::blue));
        QCOMPARE(icon.pixelColor(48, 3), QColor(Qt::white));
        QCOMPARE(icon.pixelColor(48, 63), QColor(Qt::blue));
        for (int x = 0; x < 64; ++x) {
            QCOMPARE(icon.pixelColor(x, 0).alpha(), 255);
            QCOMPARE(icon.pixelColor(x, 63).alpha(), 255);
        }
    }

    void smallSizesAverageInsteadOfAliasing()
    {
        // Black and white noise: every small pixel must be the mean grey of its area,
        // whereas sampling a few source pixels would leave it near black or white.
        QImage noise(1024, 1024, QImage::Format_RGBA8888);
        QRandomGenerator random(7);
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x)
                noise.setPixelColor(x, y, random.bounded(2) ? Qt::white : Qt::black);
        QTemporaryDir dir;
        IconEncoder::writeICNS(encoded(noise), dir.filePath("i.icns"));
        QList<QImage> images;
        QVERIFY(checkIcnsFile(dir.filePath("i.icns"), &images));
        for (int index : {0, 1}) {
            const QImage &icon = images[index];
            for (int y = 0; y < icon.height(); ++y) {
                for (int x = 0; x < icon.width(); ++x) {
                    const QColor c = icon.pixelColor(x, y);
                    QVERIFY2(qAbs(c.red() - 128) <= 24 && c.red() == c.green() && c.alpha() == 255,
                             qPrintable(QString("%1 px at %2,%3: %4").arg(icon.width()).arg(x).arg(y).arg(c.name())));
                }
            }
        }
    }

    void transparentPixelsBringNoColour()
    {
        // Columns of opaque blue and of fully transparent red: the mix is half-transparent blue.
        QImage stripes(1024, 1024, QImage::Format_RGBA8888);
        for (int y = 0; y < 1024; ++y)
            for (int x = 0; x < 1024; ++x)
                stripes.setPixelColor(x, y, x % 2 ? QColor(0, 0, 255, 255) : QColor(255, 0, 0, 0));
        QTemporaryDir dir;
        IconEncoder::writeICNS(encoded(stripes), dir.filePath("i.icns"));
        QList<QImage> images;
        QVERIFY(checkIcnsFile(dir.filePath("i.icns"), &images));
        const QColor c = images[0].pixelColor(8, 8);
        QVERIFY2(qAbs(c.alpha() - 128) <= 3 && c.red() <= 8 && c.blue() >= 245, qPrintable(c.name(QColor::HexArgb)));

        IconEncoder::writeICNS(encoded(filled(64, 64, Qt::transparent)), dir.filePath("clear.icns"));
        images.clear();
        QVERIFY(checkIcnsFile(dir.filePath("clear.icns"), &images));
        QCOMPARE(images[6].pixelColor(500, 500).alpha(), 0);
    }

    void invalidDataWritesNothing_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("existingFile");
        const QByteArray png = encoded(filled(32, 32, Qt::red));
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("text") << QByteArray("this is not a picture") << false;
        QTest::newRow("noise") << QByteArray(4000, char(0xA5)) << false;
        QTest::newRow("PNG signature only") << png.left(8) << false;
        QTest::newRow("PNG header without pixels") << png.left(33) << false;
        QTest::newRow("text over an existing icon") << QByteArray("nope") << true;
    }
    void invalidDataWritesNothing()
    {
        QFETCH(QByteArray, input);
        QFETCH(bool, existingFile);
        QTemporaryDir dir;
        const QString path = dir.filePath("Player.icns");
        if (existingFile)
            fixtures::writeFile(path, "old icon");
        QCOMPARE(fixtures::errorOf([&] { IconEncoder::writeICNS(input, path); }),
                 QString("The icon image is invalid."));
        QCOMPARE(fixtures::entries(dir.path()), existingFile ? QStringList{"Player.icns"} : QStringList{});
        if (existingFile)
            QCOMPARE(files::readAll(path), QByteArray("old icon"));
    }

    void replacesAnExistingFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Player.icns");
        fixtures::writeFile(path, QByteArray(8 << 20, 'x'));
        IconEncoder::writeICNS(encoded(filled(8, 8, Qt::yellow)), path);
        QVERIFY(checkIcnsFile(path));
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Player.icns"});
    }

    void writeErrorsArePassedOn()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("missing/Player.icns");
        const QString error =
            fixtures::errorOf([&] { IconEncoder::writeICNS(encoded(filled(8, 8, Qt::yellow)), path); });
        QVERIFY2(error.contains(path), qPrintable(error));
        QVERIFY(!files::exists(dir.filePath("missing")));
    }

    void anIndependentReaderListsTheElements()
    {
        const QString icns2png = QStandardPaths::findExecutable("icns2png");
        if (icns2png.isEmpty())
            QSKIP("icns2png is not installed (Debian package icnsutils)");
        QTemporaryDir dir;
        const QString path = dir.filePath("Player.icns");
        IconEncoder::writeICNS(encoded(filled(200, 200, Qt::darkCyan)), path);
        QProcess process;
        process.start(icns2png, {"-l", path});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitCode(), 0);
        const QString listing = QString::fromUtf8(process.readAllStandardOutput());
        QStringList types;
        QRegularExpression line("^\\s*'(....)' (\\d+)x(\\d+)", QRegularExpression::MultilineOption);
        for (auto it = line.globalMatch(listing); it.hasNext();) {
            const auto match = it.next();
            types.append(match.captured(1));
            // This reader knows the pixel sizes of the three largest types only.
            if (match.captured(2) != "0") {
                const int expected = expectedElements[types.size() - 1].second;
                QCOMPARE(match.captured(2).toInt(), expected);
                QCOMPARE(match.captured(3).toInt(), expected);
            }
        }
        QCOMPARE(types, (QStringList{"icp4", "icp5", "icp6", "ic07", "ic08", "ic09", "ic10"}));
        QVERIFY2(listing.contains("7 elements total"), qPrintable(listing));
    }

    // The exporter writes both icon files before it signs the bundle.
    void exportWritesBothIconFilesBeforeSigning()
    {
        QTemporaryDir dir;
        const QString templateBundle = fixtures::makeTemplateBundle(dir.filePath("Template.app"));
        const QString log = dir.filePath("sign.log");
        // A signer that records which icon files the bundle holds when it is signed.
        const QString signer = fixtures::writeFile(
            dir.filePath("sign"),
            "#!/bin/sh\ncd \"$4/Contents/Resources\" && ls PlayerIcon.png Player.icns >> '" + log.toUtf8() + "'\n");
        QFile::setPermissions(signer, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("BRINDLE_CODESIGN", signer.toUtf8());
        const QByteArray icon = encoded(filled(1024, 1024, QColor(200, 30, 90)));
        const QString disk = fixtures::makeDiskImage(dir.filePath("Game.po"), 143360);
        PlayerExporter::exportPlayer({.settings = {.disks = {disk}, .startupSlot = 6, .icon = icon},
                                      .templateBundle = templateBundle,
                                      .destination = dir.filePath("Game.app")});
        qunsetenv("BRINDLE_CODESIGN");
        const QString resources = dir.filePath("Game.app/Contents/Resources/");
        QCOMPARE(files::readAll(resources + "PlayerIcon.png"), icon);
        QVERIFY(checkIcnsFile(resources + "Player.icns"));
        QCOMPARE(files::readAll(log), QByteArray("Player.icns\nPlayerIcon.png\n")); // as ls sorts them
    }

    void exportWithoutIconKeepsTheTemplateIcons()
    {
        QTemporaryDir dir;
        const QString templateBundle = fixtures::makeTemplateBundle(
            dir.filePath("Template.app"), {.extraResources = {"PlayerIcon.png", "Player.icns"}});
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(dir.filePath("sign"), dir.filePath("log"), 0).toUtf8());
        PlayerExporter::exportPlayer(
            {.settings = {.disks = {fixtures::makeDiskImage(dir.filePath("Game.po"), 143360)}, .startupSlot = 6},
             .templateBundle = templateBundle,
             .destination = dir.filePath("Game.app")});
        qunsetenv("BRINDLE_CODESIGN");
        const QString resources = dir.filePath("Game.app/Contents/Resources/");
        QCOMPARE(files::readAll(resources + "PlayerIcon.png"), QByteArray("PlayerIcon.png"));
        QCOMPARE(files::readAll(resources + "Player.icns"), QByteArray("Player.icns"));
    }

    void exportWithAnInvalidIconLeavesNothing()
    {
        QTemporaryDir dir;
        const QString templateBundle = fixtures::makeTemplateBundle(dir.filePath("in/Template.app"));
        const QString log = dir.filePath("log");
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(dir.filePath("in/sign"), log, 0).toUtf8());
        QDir().mkpath(dir.filePath("out"));
        const QString error = fixtures::errorOf([&] {
            PlayerExporter::exportPlayer(
                {.settings = {.disks = {fixtures::makeDiskImage(dir.filePath("in/Game.po"), 143360)},
                              .startupSlot = 6,
                              .icon = QByteArray("GIF89a?")},
                 .templateBundle = templateBundle,
                 .destination = dir.filePath("out/Game.app")});
        });
        qunsetenv("BRINDLE_CODESIGN");
        QCOMPARE(error, QString("The icon image is invalid."));
        QCOMPARE(fixtures::entries(dir.filePath("out")), QStringList{});
        QVERIFY(fixtures::recordedCalls(log).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestIconEncoder)
#include "TestIconEncoder.moc"
