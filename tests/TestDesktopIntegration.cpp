#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString buildShare = QStringLiteral(BRINDLE_BINARY_DIR "/share");

// How many different colours a picture has: a failed rendering is blank.
int colours(const QImage &image)
{
    QSet<QRgb> seen;
    const QImage small = image.scaled(64, 64);
    for (int y = 0; y < small.height(); ++y)
        for (int x = 0; x < small.width(); ++x)
            seen.insert(small.pixel(x, y));
    return int(seen.size());
}

} // namespace

class TestDesktopIntegration : public QObject {
    Q_OBJECT

private slots:
    void artworkIsRenderedAtItsSizes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("transparentCorner");
        QTest::newRow("window picture") << "brindle/BuilderIcon.png" << 1520 << false;
        QTest::newRow("player icon") << "brindle/PlayerIcon.png" << 1024 << true;
        for (int side : {16, 24, 32, 48, 64, 128, 256, 512})
            QTest::addRow("launcher %d", side)
                << QStringLiteral("icons/hicolor/%1x%1/apps/brindle.png").arg(side) << side << true;
    }
    void artworkIsRenderedAtItsSizes()
    {
        QFETCH(QString, path);
        QFETCH(int, side);
        QFETCH(bool, transparentCorner);
        const QImage image(buildShare + "/" + path);
        QVERIFY2(!image.isNull(), qPrintable(path));
        QCOMPARE(image.size(), QSize(side, side));
        QVERIFY(colours(image) > 20);
        // Icons are tiles with rounded corners; the window picture fills its square.
        QCOMPARE(qAlpha(image.pixel(0, 0)) == 0, transparentCorner);
        QCOMPARE(qAlpha(image.pixel(side / 2, side / 2)), 255);
    }

    void desktopEntryIsValidAndOpensDisks()
    {
        const QString entry = QStringLiteral(BRINDLE_SOURCE_DIR "/resources/brindle.desktop");
        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QStringList lines = text.split('\n');
        QVERIFY(lines.contains("Exec=brindle %f")); // one path: a disk image
        QVERIFY(lines.contains("Icon=brindle"));
        // Disk images, never every folder.
        QVERIFY(lines.contains(
            "MimeType=application/x-apple2-woz;application/x-apple2-2img;application/x-apple2-disk-image;"));
        QVERIFY(lines.contains("Type=Application"));
        const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
        if (validator.isEmpty())
            QSKIP("desktop-file-validate is not installed (Debian package desktop-file-utils)");
        QProcess check;
        check.start(validator, {entry});
        QVERIFY(check.waitForFinished(30000));
        QCOMPARE(QString::fromUtf8(check.readAll()), QString());
        QCOMPARE(check.exitCode(), 0);
    }

    // The types the entry declares are the ones the package teaches the
    // desktop, by magic bytes where the format has them.
    void diskTypesAreKnownToTheDesktop()
    {
        const QString updater = QStandardPaths::findExecutable("update-mime-database");
        if (updater.isEmpty())
            QSKIP("update-mime-database is not installed (Debian package shared-mime-info)");
        QTemporaryDir database;
        QVERIFY(QDir().mkpath(database.filePath("packages")));
        QVERIFY(QFile::copy(QStringLiteral(BRINDLE_SOURCE_DIR "/resources/brindle-mime.xml"),
                            database.filePath("packages/brindle.xml")));
        QProcess update;
        update.setProcessChannelMode(QProcess::MergedChannels);
        update.start(updater, {database.path()});
        QVERIFY(update.waitForFinished(60000));
        QVERIFY2(update.exitCode() == 0, update.readAll().constData());
        for (const char *type : {"x-apple2-woz", "x-apple2-2img", "x-apple2-disk-image"})
            QVERIFY2(QFileInfo::exists(database.filePath(QString("application/%1.xml").arg(type))), type);
        QFile globs(database.filePath("globs2"));
        QVERIFY(globs.open(QIODevice::ReadOnly));
        const QByteArray patterns = globs.readAll();
        for (const char *pattern : {"*.woz", "*.2mg", "*.2img", "*.dsk", "*.do", "*.po", "*.hdv", "*.nib", "*.d13"})
            QVERIFY2(patterns.contains(":application/x-apple2-") && patterns.contains(QByteArray(":") + pattern),
                     pattern);
        QFile magic(database.filePath("magic"));
        QVERIFY(magic.open(QIODevice::ReadOnly));
        const QByteArray rules = magic.readAll();
        QVERIFY(rules.contains("WOZ1") && rules.contains("WOZ2") && rules.contains("2IMG"));
    }

    void installPutsTheProgramInTheLauncher()
    {
        QTemporaryDir prefix;
        QProcess install;
        install.setProcessChannelMode(QProcess::MergedChannels);
        install.start("cmake", {"--install", BRINDLE_BINARY_DIR, "--prefix", prefix.path()});
        QVERIFY(install.waitForFinished(120000));
        QVERIFY2(install.exitCode() == 0, install.readAll().constData());
        for (const char *file :
             {"bin/brindle", "share/applications/brindle.desktop", "share/icons/hicolor/48x48/apps/brindle.png",
              "share/icons/hicolor/512x512/apps/brindle.png", "share/icons/hicolor/scalable/apps/brindle.svg",
              "share/brindle/BuilderIcon.png", "share/brindle/PlayerIcon.png", "share/brindle/LICENSE.txt",
              "share/mime/packages/brindle.xml"})
            QVERIFY2(QFileInfo(prefix.filePath(file)).isFile(), qPrintable(file));
    }
};

QTEST_MAIN(TestDesktopIntegration)
#include "TestDesktopIntegration.moc"
