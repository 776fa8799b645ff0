/*
 * Checks the way from picture data to an icon: decoding within bounds of pixels and memory,
 * conversion to sRGB, camera orientation and the cut to a centred square. decode and decodeFile
 * report a Problem beside the image, while decodeOrThrow and centredIconPngFromFile raise an error
 * with a message, and some tests compare the two for the same input. The memory tests prepare
 * their input first, then reset the peak, decode and read the peak again, so that the preparation
 * is not measured. Flat colour bands show whether content has moved.
 */
#include "pictures/IconEncoder.h"
#include "pictures/IconImage.h"
#include "pictures/SquareCrop.h"
#include "platform/Files.h"
#include "support/Fixtures.h"
#include "support/LargePictures.h"
#include "support/Pictures.h"

#include <QBuffer>
#include <QColorSpace>
#include <QDir>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brindle;

// AddressSanitizer's shadow memory and quarantine make resident sizes say
// nothing about the decoder, so memory bounds are checked in normal builds.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool underAddressSanitizer = true;
#else
constexpr bool underAddressSanitizer = false;
#endif

using fixtures::encoded;

namespace {

// Red left half, blue right half.
fixtures::RowFiller halves(int width)
{
    // The width is captured by value because the returned function outlives this call. The row
    // number is ignored, as all rows are alike. An odd width gives the middle pixel to blue: of 5
    // pixels, 2 are red and 3 blue.
    return [width](int, unsigned char *rgb) {
        for (int x = 0; x < width; ++x) {
            const bool left = x < width / 2;
            rgb[3 * x] = left ? 255 : 0;
            rgb[3 * x + 1] = 0;
            rgb[3 * x + 2] = left ? 0 : 255;
        }
    };
}

// Alpha counts like the colours, so a transparent pixel does not pass for an opaque one. The
// tolerance applies to each channel by itself and is inclusive.
bool near(QColor a, QColor b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance && qAbs(a.alpha() - b.alpha()) <= tolerance;
}

// Three bands: red | green | blue, the outer two `margin` pixels wide.
QImage bands(int width, int height, int margin)
{
    // The margins are painted over the green: bands(640, 480, 80) is red in columns 0 to 79, green
    // in 80 to 559 and blue in 560 to 639.
    QImage image(width, height, QImage::Format_RGB32);
    QPainter p(&image);
    p.fillRect(0, 0, width, height, Qt::green);
    p.fillRect(0, 0, margin, height, Qt::red);
    p.fillRect(width - margin, 0, margin, height, Qt::blue);
    return image;
}

// Walks the chunks behind the 8 signature bytes. Length, type and checksum take 4 bytes each
// around the data, so the step is 12 plus the length: IHDR with 13 bytes of data starts at 8 and
// the next chunk at 33. A length that points past the end simply ends the walk.
QList<QByteArray> pngChunkTypes(const QByteArray &png)
{
    QList<QByteArray> types;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const quint32 length = quint32(uchar(png[at])) << 24 | quint32(uchar(png[at + 1])) << 16
            | quint32(uchar(png[at + 2])) << 8 | quint32(uchar(png[at + 3]));
        types.append(png.mid(at + 4, 4));
        at += 12 + qsizetype(length);
    }
    return types;
}

} // namespace

class TestIconImage : public QObject {
    Q_OBJECT
private slots:
    // Camera-sized pictures decode scaled down, without ever holding their
    // full size; the picture's content lands where it belongs.
    void largePicturesDecodeScaledWithBoundedMemory_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QSize>("decoded");
        QTest::newRow("100 MP PNG") << "png" << QSize(10000, 10000) << QSize(4096, 4096);
        // The shorter side comes down to 4096 and the longer one follows: 12000 * 4096 / 9000 =
        // 5461, rounded down.
        QTest::newRow("108 MP JPEG") << "jpeg" << QSize(12000, 9000) << QSize(5461, 4096);
        QTest::newRow("48 MP JPEG") << "jpeg" << QSize(8000, 6000) << QSize(5461, 4096);
        QTest::newRow("7000 x 7000 PNG") << "png" << QSize(7000, 7000) << QSize(4096, 4096);
        // The shorter side is below 4096 already, so here the bound of 32 million pixels decides:
        // at 16 to 1 it allows 22627 x 1414, about 31.99 million.
        QTest::newRow("100 MP panorama PNG") << "png" << QSize(40000, 2500) << QSize(22627, 1414);
        QTest::newRow("small PNG stays as it is") << "png" << QSize(900, 300) << QSize(900, 300);
    }
    void largePicturesDecodeScaledWithBoundedMemory()
    {
        QFETCH(QString, format);
        QFETCH(QSize, size);
        QFETCH(QSize, decoded);
        QTemporaryDir dir;
        const QString path = dir.filePath("picture." + format);
        if (format == "png")
            fixtures::writeLargePng(path, size.width(), size.height(), halves(size.width()));
        else
            fixtures::writeLargeJpeg(path, size.width(), size.height(), halves(size.width()));

        // The file is written before this, so the writer's memory does not count. Where the peak
        // cannot be reset, the result is false and the memory check is left out, while the checks
        // of the picture still run.
        const bool measured = fixtures::resetPeakResident();
        const qint64 before = fixtures::peakResidentBytes();
        const iconImage::Decoded result = iconImage::decodeFile(path);
        const qint64 used = fixtures::peakResidentBytes() - before;

        QCOMPARE(int(result.problem), int(iconImage::Problem::None));
        QCOMPARE(result.image.size(), decoded);
        QCOMPARE(result.image.format(), QImage::Format_ARGB32_Premultiplied);
        // The samples lie at a quarter and three quarters of the width, far from the seam in the
        // middle where scaling mixes red and blue. The tolerance of 8 allows for JPEG losses.
        const int y = decoded.height() / 2;
        QVERIFY(near(result.image.pixelColor(decoded.width() / 4, y), Qt::red, 8));
        QVERIFY(near(result.image.pixelColor(decoded.width() * 3 / 4, y), Qt::blue, 8));
        // The working picture is at most 32 MP (128 MB); the full 100 MP one would be 400 MB.
        if (measured && !underAddressSanitizer)
            QVERIFY2(used < 300 << 20, qPrintable(QString("%1 MB").arg(used >> 20)));
    }

    // Pictures of every format within the megapixel limit: each is either
    // decoded scaled or refused before it is decoded, and an accepted one
    // never takes the process past 300 MB. The 14000 x 14000 greyscale PNG
    // is 190 KB on disk and took 1.1 GB when it was decoded at full size.
    void everyFormatStaysWithinMemory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("problem");
        const int none = int(iconImage::Problem::None);
        const int refused = int(iconImage::Problem::TooLargeForFormat);
        // 14000 x 14000 is 196 million pixels, fewer than the 200 MP JPEG accepted below, so the
        // refusal depends on the format and not on the size alone.
        QTest::newRow("greyscale PNG bomb") << "png-grey8" << QSize(14000, 14000) << refused;
        QTest::newRow("1-bit greyscale PNG bomb") << "png-grey1" << QSize(14000, 14000) << refused;
        QTest::newRow("16-bit RGB PNG bomb") << "png-rgb16" << QSize(10000, 10000) << refused;
        QTest::newRow("palette PNG bomb") << "png-palette" << QSize(14000, 14000) << refused;
        QTest::newRow("interlaced RGB PNG bomb") << "png-rgb8-interlaced" << QSize(14000, 14000) << refused;
        QTest::newRow("BMP bomb") << "bmp" << QSize(14000, 14000) << refused;
        // The same size as the refused rows, but accepted, because this kind can be scaled down
        // while it is read.
        QTest::newRow("RGB PNG, decoded scaled") << "png-rgb8" << QSize(14000, 14000) << none;
        QTest::newRow("grey and alpha PNG, decoded scaled") << "png-greyalpha8" << QSize(14000, 14000) << none;
        QTest::newRow("16-bit greyscale PNG at the limit") << "png-grey16" << QSize(4000, 4000) << none;
        QTest::newRow("16-bit RGBA PNG at the limit") << "png-rgba16" << QSize(4000, 4000) << none;
        QTest::newRow("palette PNG at the limit") << "png-palette" << QSize(4000, 4000) << none;
        QTest::newRow("interlaced PNG at the limit") << "png-rgb8-interlaced" << QSize(4000, 4000) << none;
        QTest::newRow("BMP at the limit") << "bmp" << QSize(4000, 4000) << none;
        QTest::newRow("TIFF at the limit") << "tiff" << QSize(4000, 4000) << none;
        QTest::newRow("WebP at the limit") << "webp" << QSize(4000, 4000) << none;
        QTest::newRow("200 MP JPEG") << "jpeg" << QSize(16000, 12500) << none;
    }
    void everyFormatStaysWithinMemory()
    {
        QFETCH(QString, kind);
        QFETCH(QSize, size);
        QFETCH(int, problem);
        QTemporaryDir dir;
        // The name has no suffix, so only the content tells the decoder which format it has.
        const QString path = dir.filePath("picture");
        const int w = size.width(), h = size.height();
        // colourType and bitDepth are the values of the PNG header. The depth is per sample:
        // png-rgb16 has three samples of 16 bits, so 10000 x 10000 pixels would take 600 MB
        // unscaled.
        struct PngKind {
            const char *name;
            int colourType, bitDepth;
            bool interlaced;
        };
        const PngKind pngKinds[] = {
            {"png-grey8", 0, 8, false},  {"png-grey1", 0, 1, false},      {"png-grey16", 0, 16, false},
            {"png-rgb16", 2, 16, false}, {"png-rgba16", 6, 16, false},    {"png-palette", 3, 8, false},
            {"png-rgb8", 2, 8, false},   {"png-greyalpha8", 4, 8, false}, {"png-rgb8-interlaced", 2, 8, true}};
        bool written = false;
        for (const PngKind &png : pngKinds) {
            if (kind == png.name) {
                fixtures::writeBlankPng(path, w, h, png.colourType, png.bitDepth, png.interlaced);
                written = true;
            }
        }
        if (kind == "bmp") {
            fixtures::writeBlankBmp(path, w, h);
        } else if (kind == "jpeg") {
            fixtures::writeLargeJpeg(path, w, h, halves(w));
        } else if (!written) {
            // Kinds that no branch above has written, here TIFF and WebP, need a Qt plugin that
            // may not be installed, so their rows are skipped rather than failed.
            if (!QImageWriter::supportedImageFormats().contains(kind.toLatin1()))
                QSKIP(qPrintable(kind + " is not supported by this Qt's image plugins"));
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QImageWriter writer(path, kind.toLatin1());
            QVERIFY2(writer.write(picture), qPrintable(writer.errorString()));
        }

        const bool measured = fixtures::resetPeakResident();
        const iconImage::Decoded result = iconImage::decodeFile(path);
        // This is the peak of the whole process, not the growth since a starting value, and it is
        // read before the second decoding below can add to it.
        const qint64 peak = fixtures::peakResidentBytes();
        QCOMPARE(int(result.problem), problem);
        // The image is null exactly when a problem is reported, so a refusal never comes with half
        // a picture.
        QCOMPARE(result.image.isNull(), problem != int(iconImage::Problem::None));
        if (problem == int(iconImage::Problem::TooLargeForFormat))
            QCOMPARE(fixtures::errorOf([&] { iconImage::centredIconPngFromFile(path); }),
                     iconImage::tooLargeForFormatMessage());
        if (measured && !underAddressSanitizer)
            QVERIFY2(peak < 300 << 20, qPrintable(QString("peak %1 MB").arg(peak >> 20)));
    }

    void absurdClaimsAreRefusedWithoutAllocating_data()
    {
        QTest::addColumn<QSize>("claimed");
        QTest::addColumn<int>("problem");
        QTest::newRow("300 MP") << QSize(20000, 15000) << int(iconImage::Problem::TooLarge);
        // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits, so a pixel count taken in 32 bits
        // would let this claim through.
        QTest::newRow("4 gigapixels") << QSize(65536, 65536) << int(iconImage::Problem::TooLarge);
        // Only 700,000 pixels, so it is the length of the side that is refused here.
        QTest::newRow("a side of 70000") << QSize(70000, 10) << int(iconImage::Problem::TooLarge);
        // Within the limits but with the data missing: not a picture, and
        // decoded scaled, so nothing near the claimed 600 MB is allocated.
        QTest::newRow("150 MP, truncated") << QSize(13000, 11538) << int(iconImage::Problem::NotAPicture);
    }
    void absurdClaimsAreRefusedWithoutAllocating()
    {
        QFETCH(QSize, claimed);
        QFETCH(int, problem);
        const QByteArray png = fixtures::pngClaiming(claimed.width(), claimed.height());
        // The data itself is under 1 MB, so a large rise in memory can only come from believing
        // the claimed size.
        QVERIFY(png.size() < 1 << 20);
        const bool measured = fixtures::resetPeakResident();
        const qint64 before = fixtures::peakResidentBytes();
        const iconImage::Decoded result = iconImage::decode(png);
        const qint64 used = fixtures::peakResidentBytes() - before;
        QCOMPARE(int(result.problem), problem);
        QVERIFY(result.image.isNull());
        if (measured && !underAddressSanitizer)
            QVERIFY2(used < 200 << 20, qPrintable(QString("%1 MB").arg(used >> 20)));
        const QString expected =
            problem == int(iconImage::Problem::TooLarge) ? iconImage::tooLargeMessage() : iconImage::invalidMessage();
        QCOMPARE(fixtures::errorOf([&] { iconImage::decodeOrThrow(png); }), expected);
    }

    void tooLargeSaysSo()
    {
        // The test above tells the two refusals apart by their messages, which proves something
        // only while the texts differ.
        QVERIFY(iconImage::tooLargeMessage().contains("too large"));
        QVERIFY(iconImage::tooLargeMessage() != iconImage::invalidMessage());
    }

    void notPicturesAreNotPictures_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("<html>not a picture</html>");
        QTest::newRow("PNG signature only") << QByteArray("\x89PNG\r\n\x1a\n", 8);
        // PNG does not allow a width of zero, so this is bad data and not an empty picture.
        QTest::newRow("zero width") << fixtures::pngClaiming(0, 10);
    }
    void notPicturesAreNotPictures()
    {
        QFETCH(QByteArray, data);
        QCOMPARE(int(iconImage::decode(data).problem), int(iconImage::Problem::NotAPicture));
    }

    // What a file panel lets a person pick may be no file: the picker must
    // neither wait for a writer of a pipe nor read an endless device.
    void placesThatAreNoFilesAreNotPictures_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe named cover.png") << "pipe";
        QTest::newRow("the zero device") << "device";
        QTest::newRow("a folder named cover.png") << "folder";
    }
    void placesThatAreNoFilesAreNotPictures()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.filePath("cover.png");
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            path = "/dev/zero";
        // Opening a pipe for reading waits until a writer appears, so the decoding runs on its own
        // thread, where the test can give up on it after 10 seconds.
        auto decoded = std::async(std::launch::async, [path] { return iconImage::decodeFile(path).problem; });
        if (decoded.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            // The future of std::async waits for its thread when it is destroyed. Leaving the test
            // while the reader is still blocked in open would therefore hang the program.
            if (kind == "pipe") {
                // A writer that goes at once lets the waiting open end.
                const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY);
                if (fd >= 0)
                    ::close(fd);
            }
            QFAIL("decoding did not end");
        }
        QCOMPARE(int(decoded.get()), int(iconImage::Problem::NotAPicture));
    }

    // Pixels are converted into sRGB and no profile travels on.
    void profilesAreConvertedToSrgb()
    {
        QImage wide(64, 64, QImage::Format_RGB32);
        const QColor adobe(40, 180, 90);
        wide.fill(adobe);
        wide.setColorSpace(QColorSpace::AdobeRgb);
        const QByteArray tagged = encoded(wide);
        // setColorSpace only tags the pixels and does not change them. If the encoded file had
        // lost the tag, the rest of the test would prove nothing about conversion.
        QVERIFY(pngChunkTypes(tagged).contains("iCCP"));

        const QImage picture = iconImage::decodeOrThrow(tagged);
        QVERIFY(!picture.colorSpace().isValid());
        const QColor expected =
            QColorSpace(QColorSpace::AdobeRgb).transformationToColorSpace(QColorSpace::SRgb).map(adobe);
        QVERIFY2(near(picture.pixelColor(10, 10), expected, 2),
                 qPrintable(picture.pixelColor(10, 10).name() + " vs " + expected.name()));
        QVERIFY(!near(expected, adobe, 10)); // the conversion is visible

        // The encoder's icons carry the converted pixels and no profile.
        QTemporaryDir dir;
        IconEncoder::writeICNS(tagged, dir.filePath("i.icns"));
        const QByteArray icns = files::readAll(dir.filePath("i.icns"));
        const qsizetype first = icns.indexOf("\x89PNG");
        // The length of the element is read from the 4 bytes before the signature, so the
        // signature must have been found and cannot stand at the very start.
        QVERIFY(first > 0);
        // The first PNG is cut out so that its chunks can be walked. The stored length includes
        // the 8 bytes of type and length in front of the data, hence the - 8.
        const QByteArray element =
            icns.mid(first,
                     qsizetype(quint32(uchar(icns[first - 4])) << 24 | quint32(uchar(icns[first - 3])) << 16
                               | quint32(uchar(icns[first - 2])) << 8 | quint32(uchar(icns[first - 1])))
                         - 8);
        QVERIFY(!pngChunkTypes(element).contains("iCCP"));
        // The search over the whole file covers the other sizes, which are not cut out.
        QVERIFY(!icns.contains("iCCP"));
        QVERIFY(near(QImage::fromData(element).pixelColor(8, 8), expected, 2));
    }

    void theEncoderTakesLargePictures()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("big.png");
        fixtures::writeLargePng(path, 7000, 7000, halves(7000));
        // The encoder gets the bytes and not the path, so 49 million pixels must also be accepted
        // from memory.
        IconEncoder::writeICNS(files::readAll(path), dir.filePath("Player.icns"));
        QVERIFY(files::readAll(dir.filePath("Player.icns")).startsWith("icns"));
    }

    void cameraOrientationIsApplied()
    {
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "JPEG");
        // The writer stores the rotation as a note in the file and leaves the pixels at 200 x 100.
        // A reader that ignored the note would return that size, while turning it clockwise gives
        // 100 x 200 with the red left edge on top.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        QVERIFY(writer.write(bands(200, 100, 20)));
        const QImage picture = iconImage::decodeOrThrow(data);
        QCOMPARE(picture.size(), QSize(100, 200));
        QVERIFY(near(picture.pixelColor(50, 5), Qt::red, 40)); // the left edge is now on top
    }

    // The icon as the crop view first shows a picture: the centre square,
    // scaled to 1024 pixels.
    void centredIconIsTheMiddleSquare_data()
    {
        QTest::addColumn<QImage>("picture");
        // The middle square is 480 wide and starts at (640 - 480) / 2 = 80, exactly where the
        // green begins. The margins of the other rows are chosen in the same way, so a correct cut
        // shows only green.
        QTest::newRow("640 x 480, margins cut") << bands(640, 480, 80);
        QTest::newRow("480 x 640, margins cut") << bands(640, 480, 80).transformed(QTransform().rotate(90));
        QTest::newRow("5000 x 3000") << bands(5000, 3000, 1000);
    }
    void centredIconIsTheMiddleSquare()
    {
        QFETCH(QImage, picture);
        const QImage icon = squareCrop::centredIcon(picture);
        QCOMPARE(icon.size(), QSize(1024, 1024));
        QCOMPARE(icon.format(), QImage::Format_RGBA8888);
        // Both diagonals are sampled right into the corners. A cut that is off by one pixel takes
        // in some red or blue, which scaling from 480 to 1024 spreads over about two columns, so
        // it shows at 0 or 1023.
        for (int at : {0, 3, 512, 1020, 1023}) {
            QVERIFY2(near(icon.pixelColor(at, at), Qt::green, 2), qPrintable(QString::number(at)));
            QVERIFY(near(icon.pixelColor(1023 - at, at), Qt::green, 2));
        }
    }

    void centredIconOfASquareIsItsResampling()
    {
        QImage picture(512, 512, QImage::Format_ARGB32_Premultiplied);
        for (int y = 0; y < 512; ++y)
            for (int x = 0; x < 512; ++x)
                picture.setPixelColor(x, y, QColor(x / 2, y / 2, (x ^ y) & 255, 255 - y / 4));
        const QImage icon = squareCrop::centredIcon(picture);
        const QImage expected = picture.scaled(1024, 1024, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_RGBA8888);
        // Nothing is cut from a square, so the icon must equal Qt's smooth scaling to the last
        // bit, rounding included. Alpha runs from 255 at the top to 128 at the bottom, which also
        // brings the handling of transparency into the comparison.
        QCOMPARE(icon, expected);
    }

    void centredIconPngFromFile()
    {
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir.filePath("box.png"), encoded(bands(640, 480, 80)));
        const QByteArray png = iconImage::centredIconPngFromFile(path);
        QVERIFY(png.startsWith("\x89PNG"));
        // Byte 25 is the colour type in the PNG header. The source picture has no alpha channel,
        // yet the icon must still be written as RGBA.
        QCOMPARE(png[25], char(6)); // RGBA
        const QImage icon = QImage::fromData(png, "PNG");
        QCOMPARE(icon.size(), QSize(1024, 1024));
        // The left edge is green only if the red margin was cut away.
        QVERIFY(near(icon.pixelColor(0, 512), Qt::green, 2));

        // Said of the file named, which may be one of many a batch was given.
        QCOMPARE(fixtures::errorOf(
                     [&] { iconImage::centredIconPngFromFile(fixtures::writeFile(dir.filePath("x.png"), "nope")); }),
                 QString("The icon image \"%1\" is invalid: it is not a picture, or it is damaged.")
                     .arg(dir.filePath("x.png")));
        // For a file that does not exist only the path is looked for, not the whole wording.
        const QString missing = fixtures::errorOf([&] { iconImage::centredIconPngFromFile(dir.filePath("none.png")); });
        QVERIFY2(missing.contains(dir.filePath("none.png")), qPrintable(missing));
    }
};

// Decoding, scaling and painting on a QImage need no display, so a plain QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestIconImage)
#include "TestIconImage.moc"
