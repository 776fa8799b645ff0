// Blank disk images, read back the way a disk tool reads them.
#include "disk/BlankDiskImage.h"
#include "disk/BlankDiskVolumes.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "support/DiskVolumeReader.h"
#include "support/Fixtures.h"
#include "support/SpecialFile.h"
#include "text/Text.h"

#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

#include <sys/stat.h>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

using namespace brindle;

// Lets the two enums be held in a QVariant, as test columns and QFETCH require. The macro
// specialises a Qt template, so it has to stand at global scope, outside the anonymous namespace
// below.
Q_DECLARE_METATYPE(BlankDiskImage)
Q_DECLARE_METATYPE(BlankDiskFormat)

namespace {

// Copies the constant into a byte array so that it can be compared directly with slices of image
// files.
QByteArray bootBlock()
{
    return QByteArray(reinterpret_cast<const char *>(blankDiskImage::proDOSBootBlock.data()),
                      qsizetype(blankDiskImage::proDOSBootBlock.size()));
}

// Clears `length` bytes at `at`; what remains of a blank image must be zero.
void clear(QByteArray &data, qsizetype at, qsizetype length)
{
    // The replacement has the same length as the part it covers, so the array keeps its size and
    // later offsets stay valid.
    data.replace(at, length, QByteArray(length, '\0'));
}

// An empty array also counts as all zero, so a length check has to come first wherever a short
// file is possible.
bool allZero(const QByteArray &data)
{
    return data.count('\0') == data.size();
}

// The 2IMG header of the 800 KB disk, field by field.
QByteArray expectedTwoImgHeader()
{
    // Starts from 64 zero bytes, so each field not set below is expected to be zero. Numbers are
    // stored low byte first: 0x40, 0x06 is 0x0640 = 1,600, and 0x00, 0x80, 0x0C is 0x0C8000 =
    // 819,200.
    QByteArray header(64, '\0');
    header.replace(0, 8, "2IMGKVRN");
    header[8] = 64;                                                // header length
    header[10] = 1;                                                // version
    header[12] = 1;                                                // ProDOS order
    header[20] = char(0x40), header[21] = 0x06;                    // 1,600 blocks
    header[24] = 64;                                               // data offset
    header[28] = 0x00, header[29] = char(0x80), header[30] = 0x0C; // 819,200 bytes
    return header;
}

} // namespace

// Images are written to a temporary folder and then judged by the separate reader in the fixtures,
// not by the code that made them. The reader itself is checked against real disks, so the two
// groups of tests support each other.
class TestBlankDiskImage : public QObject {
    Q_OBJECT
private slots:
    void kinds_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<BlankDiskImage>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<QString>("extension");
        QTest::newRow("floppy525") << 0 << BlankDiskImage::floppy525 << "5.25-inch floppy — 140 KB" << qint64(143360)
                                   << 280 << "po";
        // These bytes are the disk data alone, 1,600 x 512; the 64-byte header appears only in the
        // size of the written file.
        QTest::newRow("floppy35") << 1 << BlankDiskImage::floppy35 << "3.5-inch floppy — 800 KB" << qint64(819200)
                                  << 1600 << "2mg";
        QTest::newRow("5 MB") << 2 << BlankDiskImage::smartportHardDisk5Mb << "SmartPort hard disk — 5 MB"
                              << qint64(5242880) << 10240 << "hdv";
        QTest::newRow("10 MB") << 3 << BlankDiskImage::smartportHardDisk10Mb << "SmartPort hard disk — 10 MB"
                               << qint64(10485760) << 20480 << "hdv";
        QTest::newRow("20 MB") << 4 << BlankDiskImage::smartportHardDisk20Mb << "SmartPort hard disk — 20 MB"
                               << qint64(20971520) << 40960 << "hdv";
        // ProDOS keeps the block count in 16 bits, so the largest volume has 65,535 blocks. That
        // makes this disk 512 bytes shorter than a full 32 MB.
        QTest::newRow("32 MB") << 5 << BlankDiskImage::smartportHardDisk32Mb << "SmartPort hard disk — 32 MB"
                               << qint64(33553920) << 65535 << "hdv";
    }
    void kinds()
    {
        QFETCH(int, index);
        QFETCH(BlankDiskImage, kind);
        QFETCH(QString, title);
        QFETCH(qint64, bytes);
        QFETCH(int, blocks);
        QFETCH(QString, extension);
        // Checked before the table is indexed below. The index column also fixes the order of the
        // kinds, which the dialog's capacity menu is expected to share.
        QCOMPARE(blankDiskImage::allCases.size(), size_t(6));
        QVERIFY(blankDiskImage::allCases[size_t(index)] == kind);
        QCOMPARE(blankDiskImage::title(kind), title);
        QCOMPARE(blankDiskImage::imageBytes(kind), bytes);
        QCOMPARE(blankDiskImage::proDOSBlocks(kind), blocks);
        QCOMPARE(blankDiskImage::fileExtension(kind, BlankDiskFormat::proDOS), extension);
        QCOMPARE(blankDiskImage::fileExtension(kind, BlankDiskFormat::unformatted), extension);
        // The extension for DOS 3.3 is "do" even for kinds that cannot hold it; whether a pair is
        // allowed is answered by supports() alone.
        QCOMPARE(blankDiskImage::fileExtension(kind, BlankDiskFormat::dos33DataDisk), QString("do"));
        QVERIFY(blankDiskImage::supports(kind, BlankDiskFormat::proDOS));
        QVERIFY(blankDiskImage::supports(kind, BlankDiskFormat::unformatted));
        QCOMPARE(blankDiskImage::supports(kind, BlankDiskFormat::dos33DataDisk), kind == BlankDiskImage::floppy525);
    }

    void formats()
    {
        // The order matters as well as the content: the dialog tests address the formats by the
        // positions 0, 1 and 2.
        QVERIFY(blankDiskFormat::allCases
                == (std::array{BlankDiskFormat::proDOS, BlankDiskFormat::dos33DataDisk, BlankDiskFormat::unformatted}));
        QCOMPARE(blankDiskFormat::title(BlankDiskFormat::proDOS), QString("ProDOS"));
        QCOMPARE(blankDiskFormat::title(BlankDiskFormat::dos33DataDisk), QString("DOS 3.3 — data disk"));
        QCOMPARE(blankDiskFormat::title(BlankDiskFormat::unformatted), QString("Unformatted"));
    }

    // Every supported kind and format, checked by size, extension and structure.
    void writesEveryCombination_data()
    {
        QTest::addColumn<BlankDiskImage>("kind");
        QTest::addColumn<BlankDiskFormat>("format");
        QTest::addColumn<qint64>("fileSize");
        QTest::addColumn<QString>("extension");
        QTest::addColumn<int>("freeBlocks");
        QTest::addColumn<int>("bitmapBlocks");
        struct Kind {
            const char *name;
            BlankDiskImage kind;
            qint64 fileSize;
            const char *extension;
            int freeBlocks;
            int bitmapBlocks;
        };
        // One bitmap block covers 4,096 blocks, rounded up, and six blocks precede the bitmap. For
        // 5 MB, 10,240 / 4,096 = 2.5 gives 3 bitmap blocks, and 10,240 - 6 - 3 = 10,231 are free.
        // For 20 MB, 40,960 / 4,096 is exactly 10, which leaves 40,944.
        const Kind kinds[] = {
            {"140 KB", BlankDiskImage::floppy525, 143360, "po", 273, 1},
            {"800 KB", BlankDiskImage::floppy35, 819264, "2mg", 1593, 1},
            {"5 MB", BlankDiskImage::smartportHardDisk5Mb, 5242880, "hdv", 10231, 3},
            {"10 MB", BlankDiskImage::smartportHardDisk10Mb, 10485760, "hdv", 20469, 5},
            {"20 MB", BlankDiskImage::smartportHardDisk20Mb, 20971520, "hdv", 40944, 10},
            {"32 MB", BlankDiskImage::smartportHardDisk32Mb, 33553920, "hdv", 65513, 16},
        };
        for (const Kind &k : kinds) {
            QTest::addRow("%s ProDOS", k.name) << k.kind << BlankDiskFormat::proDOS << k.fileSize
                                               << QString(k.extension) << k.freeBlocks << k.bitmapBlocks;
            // The two zeros are fillers, since the unformatted branch only checks that the data is
            // zero. The DOS 3.3 row has them too, because its branch states its own figures.
            QTest::addRow("%s unformatted", k.name)
                << k.kind << BlankDiskFormat::unformatted << k.fileSize << QString(k.extension) << 0 << 0;
        }
        QTest::newRow("140 KB DOS 3.3") << BlankDiskImage::floppy525 << BlankDiskFormat::dos33DataDisk << qint64(143360)
                                        << "do" << 0 << 0;
    }
    void writesEveryCombination()
    {
        QFETCH(BlankDiskImage, kind);
        QFETCH(BlankDiskFormat, format);
        QFETCH(qint64, fileSize);
        QFETCH(QString, extension);
        QFETCH(int, freeBlocks);
        QFETCH(int, bitmapBlocks);

        QCOMPARE(blankDiskImage::fileExtension(kind, format), extension);
        QTemporaryDir dir;
        // The space in the base name is deliberate input: the ProDOS branch expects it back as
        // BLANK.DISK.
        const QString path = dir.filePath("Blank Disk." + extension);
        blankDiskImage::write(kind, path, format);
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Blank Disk." + extension});
        QByteArray file = files::readAll(path);
        QCOMPARE(qint64(file.size()), fileSize);

        // Finds where the disk data starts: 64 in the 2IMG file and 0 in the raw images. The
        // reader gets the whole file and has to cope with both.
        const qsizetype offset = fixtures::diskDataOffset(file);
        if (kind == BlankDiskImage::floppy35) {
            QCOMPARE(file.left(64), expectedTwoImgHeader());
            QCOMPARE(offset, qsizetype(64));
        } else {
            QCOMPARE(offset, qsizetype(0));
        }
        // A copy without any header, so one set of block offsets fits all kinds. The branches
        // below zero the parts they have verified and then require the remainder to be blank.
        QByteArray data = file.mid(offset);

        switch (format) {
        case BlankDiskFormat::proDOS: {
            const fixtures::ProDosVolume volume = fixtures::readProDosVolume(file);
            QVERIFY2(volume.error.isEmpty(), qPrintable(volume.error));
            QCOMPARE(volume.name, QByteArray("BLANK.DISK"));
            QCOMPARE(volume.totalBlocks, blankDiskImage::proDOSBlocks(kind));
            QCOMPARE(volume.freeBlocks, freeBlocks);
            QCOMPARE(volume.bitmapBlock, 6);
            QCOMPARE(volume.bitmapBlocks, bitmapBlocks);
            // The bitmap begins at block 6 and the first free block follows it directly: 7 on the
            // floppies, 22 on the 32 MB disk. With the last free block at the end of the volume,
            // this pins down the whole free range.
            QCOMPARE(volume.firstFreeBlock, 6 + bitmapBlocks);
            QCOMPARE(volume.lastFreeBlock, volume.totalBlocks - 1);
            // The bitmap is made of whole blocks and so has more bits than the volume has blocks.
            // On the 140 KB disk only 280 of 4,096 bits are meaningful, and the surplus must not
            // be marked free.
            QVERIFY(!volume.freeBitsPastEnd);
            QCOMPARE(volume.directoryBlocks, (QList<int>{2, 3, 4, 5}));
            QCOMPARE(volume.fileCount, 0);
            QCOMPARE(data.left(512), bootBlock());
            // The directory starts at block 2, byte 1,024, with four bytes of links before the
            // volume header. Offset 34 is therefore byte 30 of that header.
            QCOMPARE(uchar(data[1024 + 34]), uchar(0xC3)); // access
            QVERIFY(allZero(data.mid(1024 + 20, 14)));     // no dates, versions 0
            // Nothing else is written: block 1, the directory entries and
            // everything past the bitmap stay zero.
            clear(data, 0, 512);
            // Covers the four link bytes and the 39-byte volume header. Any entry after them would
            // be left in place and fail the final check.
            clear(data, 1024, 43);
            // Directory blocks 3 to 5 hold nothing but their links to the previous and next block,
            // two bytes each.
            for (int block = 3; block <= 5; ++block)
                clear(data, block * 512, 4);
            clear(data, 6 * 512, bitmapBlocks * 512);
            QVERIFY(allZero(data));
            break;
        }
        case BlankDiskFormat::dos33DataDisk: {
            const fixtures::Dos33Disk disk = fixtures::readDos33Disk(file);
            QVERIFY2(disk.error.isEmpty(), qPrintable(disk.error));
            QCOMPARE(disk.catalogTrack, 17);
            QCOMPARE(disk.catalogSector, 15);
            QCOMPARE(disk.volumeNumber, 254);
            // The catalog chain runs downwards on track 17, with sectors numbered through the
            // whole disk: from 17 x 16 + 15 = 287 to 273. Sector 0 of that track, number 272, is
            // the VTOC.
            QList<int> chain;
            for (int sector = 15; sector >= 1; --sector)
                chain.append(17 * 16 + sector);
            QCOMPARE(disk.catalogSectors, chain);
            QCOMPARE(disk.files, 0);
            QCOMPARE(disk.freeSectors, 496);
            QCOMPARE(disk.tracksInUse, (QList<int>{0, 1, 2, 17}));
            // Track 17, sector 0: 17 x 16 x 256 = 69,632. The free-sector map starts at 0x38 with
            // four bytes for each of the 35 tracks, so the used part cleared below is 56 + 140 =
            // 196 bytes.
            const qsizetype vtoc = 69632;
            QCOMPARE(uchar(data[vtoc + 0x00]), uchar(0x04));
            QCOMPARE(uchar(data[vtoc + 0x03]), uchar(3));
            QCOMPARE(uchar(data[vtoc + 0x27]), uchar(122));
            QCOMPARE(uchar(data[vtoc + 0x30]), uchar(17));
            QCOMPARE(uchar(data[vtoc + 0x31]), uchar(1));
            // Only the VTOC and the catalog links are written; no DOS on tracks 0 to 2.
            clear(data, vtoc, 0x38 + 4 * 35);
            // The first three bytes of a catalog sector include the track and sector of the next
            // one. With no files, the remaining 253 bytes must already be zero.
            for (int sector = 1; sector <= 15; ++sector)
                clear(data, (17 * 16 + sector) * 256, 3);
            QVERIFY(allZero(data));
            break;
        }
        case BlankDiskFormat::unformatted: QVERIFY(allZero(data)); break;
        }
    }

    // Our empty DOS 3.3 catalog is the one DOS itself makes, less HELLO.
    void dos33MatchesARealInitDisk()
    {
        REQUIRE_TESTDATA(realPath, "disks/dos33-140k-new-init.do");
        const QByteArray real = files::readAll(realPath);
        const fixtures::Dos33Disk realDisk = fixtures::readDos33Disk(real);
        QVERIFY2(realDisk.error.isEmpty(), qPrintable(realDisk.error));
        QCOMPARE(realDisk.files, 1);
        // Two fewer than on our blank disk: 496 - 2, the sectors that HELLO occupies.
        QCOMPARE(realDisk.freeSectors, 494);
        QCOMPARE(realDisk.catalogSectors.size(), 15);

        QTemporaryDir dir;
        blankDiskImage::write(BlankDiskImage::floppy525, dir.filePath("d.do"), BlankDiskFormat::dos33DataDisk);
        const QByteArray ours = files::readAll(dir.filePath("d.do"));
        const qsizetype vtoc = 69632;
        // Works on a copy of the real VTOC from which the traces of HELLO are then removed. All
        // 256 bytes can be compared that way, not just chosen fields.
        QByteArray realVtoc = real.mid(vtoc, 256);
        // HELLO moved the last allocated track to 18 and took two of its sectors.
        QCOMPARE(uchar(realVtoc[0x30]), uchar(18));
        realVtoc[0x30] = 17;
        // Each track has four bytes in the free map, so track 18 starts at 0x38 + 72. Setting its
        // first byte to 0xFF marks eight sectors as free again, among them the two that HELLO
        // took.
        realVtoc[0x38 + 4 * 18] = char(0xFF);
        QCOMPARE(ours.mid(vtoc, 256), realVtoc);
        for (int sector = 1; sector <= 15; ++sector) {
            const qsizetype at = (17 * 16 + sector) * 256;
            // Only the links are compared, because the real catalog also holds the entry for HELLO
            // and ours has none.
            QCOMPARE(ours.mid(at, 3), real.mid(at, 3));
        }
    }

    // The reader gives the figures real volumes are known to have, so its
    // acceptance of our images means something.
    void readerAgreesWithRealProDosVolumes_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("totalBlocks");
        QTest::addColumn<int>("freeBlocks");
        QTest::newRow("800 KB 2IMG") << "disks/2img-prodos-800k-P8_SRC.2mg" << QByteArray("P8.SRC") << 1600 << 862;
        QTest::newRow("140 KB raw") << "disks/prodos-140k-simple-dir-test.po" << QByteArray("DIRTEST") << 280 << 223;
    }
    void readerAgreesWithRealProDosVolumes()
    {
        QFETCH(QString, relative);
        QFETCH(QByteArray, name);
        QFETCH(int, totalBlocks);
        QFETCH(int, freeBlocks);
        // An empty result means the reference image is not there, and the row is skipped instead
        // of failing.
        const QString path = fixtures::testData(relative);
        if (path.isEmpty())
            QSKIP("reference disk images are not present (../shared/testdata)");
        const QByteArray file = files::readAll(path);
        const fixtures::ProDosVolume volume = fixtures::readProDosVolume(file);
        QVERIFY2(volume.error.isEmpty(), qPrintable(volume.error));
        QCOMPARE(volume.name, name);
        QCOMPARE(volume.totalBlocks, totalBlocks);
        QCOMPARE(volume.freeBlocks, freeBlocks);
        // Our blank images have no files, so only these volumes show that the reader counts
        // entries at all.
        QVERIFY(volume.fileCount > 0);
        if (file.startsWith("2IMG")) {
            // Same header as ours but for the creator code.
            QByteArray header = file.left(64);
            // Overwrites the four bytes after the "2IMG" mark, then requires the other 60 to
            // match. This ties the expected header to a disk that our code did not write.
            header.replace(4, 4, "KVRN");
            QCOMPARE(header, expectedTwoImgHeader());
        }
    }

    void volumeNames_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("volumeName");
        // The rows together give the naming rule: drop the last extension, use capitals, turn
        // other characters into periods, put a D in front if the first character is not a letter,
        // and cut the result to 15 characters.
        QTest::newRow("space") << "My Game.po" << QByteArray("MY.GAME");
        QTest::newRow("leading digit") << "2048.po" << QByteArray("D2048");
        QTest::newRow("20 letters") << "abcdefghijklmnopqrst.po" << QByteArray("ABCDEFGHIJKLMNO");
        // The D counts towards the limit, so only 14 of the 18 digits remain. Cutting to 15 before
        // adding the D would give a name of 16.
        QTest::newRow("18 digits") << "123456789012345678.hdv" << QByteArray("D12345678901234");
        // Three marks become three periods, and a name must begin with a letter, so the D is added
        // here too.
        QTest::newRow("punctuation only") << "!!!.po" << QByteArray("D...");
        QTest::newRow("20 accented letters") << QString(20, QChar(0xE9)) + ".po" << QByteArray("D..............");
        // The single letter Ü gives two periods, matching its two bytes in UTF-8. The name then
        // starts with a period and so gets the D.
        QTest::newRow("accents inside") << QString::fromUtf8("Über Spiel.2mg") << QByteArray("D..BER.SPIEL");
        // The inner period belongs to the name and is kept.
        QTest::newRow("last extension only") << "disk.backup.po" << QByteArray("DISK.BACKUP");
        QTest::newRow("no extension") << "Games" << QByteArray("GAMES");
    }
    void volumeNames()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, volumeName);
        QTemporaryDir dir;
        // Takes the name from a real file path and reads it back from the image, so the stored
        // length is tested along with the letters.
        blankDiskImage::write(BlankDiskImage::floppy525, dir.filePath(fileName), BlankDiskFormat::proDOS);
        const fixtures::ProDosVolume volume = fixtures::readProDosVolume(files::readAll(dir.filePath(fileName)));
        QVERIFY2(volume.error.isEmpty(), qPrintable(volume.error));
        QCOMPARE(volume.name, volumeName);
    }

    void emptyNameIsUntitled()
    {
        // Calls the naming step directly, without writing a file. With nothing to convert, the
        // result is a fixed fallback and not a lone D.
        QCOMPARE(blankDiskImage::detail::proDOSVolumeName(QString()), QByteArray("UNTITLED"));
    }

    void dos33OnlyOnFloppy525_data()
    {
        QTest::addColumn<BlankDiskImage>("kind");
        // Builds the rows from the list of kinds, so a kind added later is expected to refuse DOS
        // 3.3 without a change here.
        for (const BlankDiskImage kind : blankDiskImage::allCases) {
            if (kind != BlankDiskImage::floppy525)
                QTest::addRow("%s", qPrintable(blankDiskImage::title(kind))) << kind;
        }
    }
    void dos33OnlyOnFloppy525()
    {
        QFETCH(BlankDiskImage, kind);
        QTemporaryDir dir;
        const QString earlier = fixtures::writeFile(dir.filePath("earlier.do"), "earlier content");
        // Runs once for a path that does not exist and once for an existing file. The refusal must
        // neither create the first nor alter the second.
        for (const QString &path : {dir.filePath("new.do"), earlier}) {
            try {
                blankDiskImage::write(kind, path, BlankDiskFormat::dos33DataDisk);
                QFAIL("DOS 3.3 was accepted on a disk other than the 140 KB floppy");
            } catch (const Error &error) {
                // The domain and code separate an unsupported pair from a failed write, which the
                // tests below expect in the platform domain.
                QCOMPARE(error.domain(), QString("BlankDiskImage"));
                QCOMPARE(error.code(), 1);
                QCOMPARE(error.description(), QString("DOS 3.3 requires a 140 KB 5.25-inch disk."));
            }
        }
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"earlier.do"});
        QCOMPARE(files::readAll(earlier), QByteArray("earlier content"));
    }

    void replacesAnEarlierFile_data()
    {
        QTest::addColumn<qint64>("earlierSize");
        // The larger file would reveal old bytes left after the end of the new image, the smaller
        // one a size taken over from the old file.
        QTest::newRow("larger") << qint64(1 << 20);
        QTest::newRow("smaller") << qint64(100);
    }
    void replacesAnEarlierFile()
    {
        QFETCH(qint64, earlierSize);
        QTemporaryDir dir;
        const QString path = fixtures::makeDiskImage(dir.filePath("Old.po"), earlierSize);
        blankDiskImage::write(BlankDiskImage::floppy525, path, BlankDiskFormat::proDOS);
        const QByteArray file = files::readAll(path);
        QCOMPARE(file.size(), qsizetype(143360));
        const fixtures::ProDosVolume volume = fixtures::readProDosVolume(file);
        QVERIFY2(volume.error.isEmpty(), qPrintable(volume.error));
        // Expected from "Old.po", so the new volume is named after the path even where a file is
        // being replaced.
        QCOMPARE(volume.name, QByteArray("OLD"));
        QCOMPARE(volume.freeBlocks, 273);
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Old.po"});
    }

    void failedWriteNamesThePath_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("parent is a file") << "file";
        QTest::newRow("folder without write permission") << "readonly";
    }
    void failedWriteNamesThePath()
    {
        QFETCH(QString, setup);
        QTemporaryDir dir;
        QString path;
        QString earlier;
        if (setup == "missing") {
            path = dir.filePath("missing/Disk.po");
        } else if (setup == "file") {
            fixtures::writeFile(dir.filePath("plain"), "not a folder");
            path = dir.filePath("plain/Disk.po");
        } else {
            // Root may write to the folder whatever its permission bits say, so the expected
            // failure would not occur.
            if (::geteuid() == 0)
                QSKIP("running as root: permission bits do not stop writes (the file-size limit case covers this)");
            QDir().mkpath(dir.filePath("locked"));
            earlier = fixtures::writeFile(dir.filePath("locked/Disk.po"), "earlier content");
            path = earlier;
            // Only the folder loses its write permission; the file in it keeps its own.
            // Overwriting the file in place could still succeed, whereas creating a temporary file
            // beside it cannot, so the row depends on the image being written by replacement.
            QFile::setPermissions(dir.filePath("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        const QMap<QString, QString> before = fixtures::treeState(dir.path());
        try {
            blankDiskImage::write(BlankDiskImage::floppy525, path, BlankDiskFormat::proDOS);
            QFAIL("the write did not fail");
        } catch (const Error &error) {
            QCOMPARE(error.domain(), Error::platformDomain);
            // The full path must appear in the message, so that the user can tell which
            // destination failed.
            QVERIFY2(error.description().contains(path), qPrintable(error.description()));
        }
        // Gives the folder its write permission back so that the temporary directory can be
        // removed. In the other two rows there is no such folder, and the ignored result makes the
        // call harmless.
        QFile::setPermissions(dir.filePath("locked"),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(fixtures::treeState(dir.path()), before);
    }

    // A blank hard disk is a hole after its first blocks: little disk space,
    // the same bytes as a disk written in full.
    void largeDisksAreWrittenSparse()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Work.hdv");
        blankDiskImage::write(BlankDiskImage::smartportHardDisk32Mb, path, BlankDiskFormat::proDOS);
        struct stat info { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_size, qint64(33553920));
        const QByteArray file = files::readAll(path);
        const fixtures::ProDosVolume volume = fixtures::readProDosVolume(file);
        QVERIFY2(volume.error.isEmpty(), qPrintable(volume.error));
        // Blocks 0 to 5 and the 16 bitmap blocks are in use, 22 in all. The same 22 marks where
        // the zero tail begins in the next check.
        QCOMPARE(volume.freeBlocks, 65535 - 22);
        QCOMPARE(file.mid(22 * 512), QByteArray(33553920 - 22 * 512, '\0'));
        // st_blocks counts units of 512 bytes whatever the block size of the file system. If more
        // than half of the image is really allocated, holes are taken to be unsupported and only
        // the space check is skipped; the content has been checked by then.
        if (info.st_blocks * 512 > 33553920 / 2)
            QSKIP("this file system keeps no holes");
        // Allows up to 1 MB of allocated space, far above the 22 blocks of 512 bytes in use, to
        // leave room for file systems that allocate in larger units.
        QVERIFY2(info.st_blocks * 512 <= 1 << 20, qPrintable(QString::number(info.st_blocks)));
    }

    // Only a file at the destination is replaced (the save panel's overwrite).
    void refusesWhatIsNotAFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("pipe") << "pipe";
        QTest::newRow("device") << "device";
    }
    void refusesWhatIsNotAFile()
    {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        const QString path = dir.filePath("Disk.po");
        const QByteArray native = QFile::encodeName(path);
        // Stays empty for the folder row. For a pipe or device it holds the helper object until
        // the end of the test, so the node is still there for the second lstat.
        std::optional<fixtures::SpecialFile> special;
        if (kind == "folder")
            QVERIFY(QDir().mkpath(path));
        else
            special.emplace(path, kind == "pipe" ? fixtures::SpecialFile::pipe : fixtures::SpecialFile::device);
        // Only the device row may be skipped. A pipe needs no privileges, so failing to make one
        // is a test failure in the next check.
        if (kind == "device" && !special->made())
            QSKIP("making a device node needs root");
        QVERIFY(!special || special->made());
        struct stat before { };
        // lstat looks at the directory entry without opening it, whereas opening a pipe could
        // block until another process opens the other end.
        QCOMPARE(::lstat(native.constData(), &before), 0);
        const QString error =
            fixtures::errorOf([&] { blankDiskImage::write(BlankDiskImage::floppy525, path, BlankDiskFormat::proDOS); });
        QVERIFY2(error.startsWith(QStringLiteral("Could not write \"%1\": ").arg(path)), qPrintable(error));
        // A folder is reported with the system's own error text, the pipe and the device with
        // wording that says they are not a file.
        QVERIFY2(error.contains(kind == "folder" ? "Is a directory" : "not a file"), qPrintable(error));
        struct stat after { };
        QCOMPARE(::lstat(native.constData(), &after), 0);
        // st_mode includes the file type as well as the permissions, so a pipe replaced by a
        // regular file would show here. The next line compares the device number for the same
        // reason.
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Disk.po"});
    }

    // A write cut short (here by the file-size limit, which stops root too)
    // leaves the earlier file as it was and no temporary file behind.
    void interruptedWriteKeepsTheEarlierFile()
    {
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir.filePath("Disk.2mg"), "earlier content");
        // By default this signal ends the process when a file grows past its limit. Ignoring it
        // turns the event into an ordinary write error that the code under test can report.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit saved{};
        QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit limited = saved;
        // 64 KB is far below the 819,264 bytes of the image. Only the soft limit is lowered,
        // because an unprivileged process can raise that again up to the hard limit.
        limited.rlim_cur = 64 * 1024;
        QCOMPARE(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        QString failure;
        // There is no QFAIL inside this block, because it would return with the limit still in
        // force for the tests that follow. If nothing is thrown, the text stays empty and the path
        // check below fails.
        try {
            blankDiskImage::write(BlankDiskImage::floppy35, path, BlankDiskFormat::proDOS);
        } catch (const Error &error) {
            failure = error.description();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QVERIFY2(failure.contains(path), qPrintable("error: " + failure));
        QCOMPARE(files::readAll(path), QByteArray("earlier content"));
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Disk.2mg"});
    }

    // Each text is found under its own key in the BlankDisk table; "ProDOS" is never looked up.
    void textsComeFromTheBlankDiskTable()
    {
        // With folders given, the search covers just these two and not PATH.
        const QString lrelease = QStandardPaths::findExecutable("lrelease", {"/usr/lib/qt6/bin", "/usr/bin"});
        if (lrelease.isEmpty())
            QSKIP("lrelease (package qt6-l10n-tools) is not installed");
        // Entries as lupdate writes them: the default is the source, the key the comment.
        const QList<std::pair<QByteArray, QByteArray>> entries{
            {"floppy525", "5.25-inch floppy — 140 KB"},
            {"floppy35", "3.5-inch floppy — 800 KB"},
            {"smartportHardDisk5Mb", "SmartPort hard disk — 5 MB"},
            {"smartportHardDisk10Mb", "SmartPort hard disk — 10 MB"},
            {"smartportHardDisk20Mb", "SmartPort hard disk — 20 MB"},
            {"smartportHardDisk32Mb", "SmartPort hard disk — 32 MB"},
            {"dos33DataDisk", "DOS 3.3 — data disk"},
            {"unformatted", "Unformatted"},
            {"incompatibleFormat", "DOS 3.3 requires a 140 KB 5.25-inch disk."},
            {"proDOS", "ProDOS"},
            {"ProDOS", "ProDOS"}};
        QByteArray ts =
            "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE TS>\n<TS version=\"2.1\" language=\"de\">\n"
            "<context><name>BlankDisk</name>\n";
        // Each translation is its key in brackets, so a result such as [floppy35] shows which key
        // was used and not merely that some translation was found.
        for (const auto &[key, defaultText] : entries)
            ts += "<message><source>" + defaultText + "</source><comment>" + key + "</comment><translation>[" + key
                + "]</translation></message>\n";
        // A third trap for ProDOS, this time an entry without a key.
        ts += "<message><source>ProDOS</source><translation>[ProDOS]</translation></message>\n";
        ts += "</context>\n</TS>\n";
        QTemporaryDir dir;
        fixtures::writeFile(dir.filePath("brindle_de.ts"), ts);
        QProcess release;
        // Compiles the text into the binary .qm form that Qt loads at run time. The "de" in the
        // name goes with the German locale passed to loadTables() below.
        release.start(lrelease, {"-silent", dir.filePath("brindle_de.ts"), "-qm", dir.filePath("brindle_de.qm")});
        QVERIFY(release.waitForFinished() && release.exitCode() == 0);

        // The tables outlast this test, so the texts are only collected for now. A comparison that
        // failed before the reset below would return early and leave the other tests with
        // translated texts.
        text::loadTables(dir.path(), QLocale(QLocale::German));
        QStringList titles;
        for (const BlankDiskImage kind : blankDiskImage::allCases)
            titles.append(blankDiskImage::title(kind));
        for (const BlankDiskFormat format : blankDiskFormat::allCases)
            titles.append(blankDiskFormat::title(format));
        QString failure;
        try {
            // An unsupported pair is used on purpose, as its refusal is the way to obtain the
            // error text.
            blankDiskImage::write(BlankDiskImage::floppy35, dir.filePath("d.do"), BlankDiskFormat::dos33DataDisk);
        } catch (const Error &error) {
            failure = error.description();
        }
        text::loadTables(QString(), QLocale::c()); // back to the defaults for the other tests

        // The six kinds come first and then the three formats, in the order of their lists. ProDOS
        // appears without brackets, which shows that none of the traps was used.
        QCOMPARE(titles,
                 (QStringList{"[floppy525]", "[floppy35]", "[smartportHardDisk5Mb]", "[smartportHardDisk10Mb]",
                              "[smartportHardDisk20Mb]", "[smartportHardDisk32Mb]", "ProDOS", "[dos33DataDisk]",
                              "[unformatted]"}));
        QCOMPARE(failure, QString("[incompatibleFormat]"));
    }

    void bootBlockShape()
    {
        const QByteArray block = bootBlock();
        // These checks use no reference file, so the boot block gets a basic test even where the
        // test data is absent.
        QVERIFY(block.startsWith(QByteArray::fromHex("0138B003")));
        QVERIFY(allZero(block.right(14)));
        QByteArray message("UNABLE TO LOAD PRODOS");
        // The cast to an unsigned type comes first so that a negative char is not sign-extended.
        // For example, "U" is 0x55 and becomes 0xD5.
        for (char &c : message)
            c = char(uchar(c) | 0x80); // shown on the text screen in high-bit ASCII
        QVERIFY(block.contains(message));
        // Unlike the message above, this name is in plain ASCII with the high bit clear, so the
        // two searches cannot match the same bytes.
        QVERIFY(block.contains(QByteArray::fromHex("2650524F444F53"))); // the entry it looks for: PRODOS
    }

    void bootBlockMatchesRealDisks()
    {
        REQUIRE_TESTDATA(path, "prodos-boot-block.bin");
        QCOMPARE(bootBlock(), files::readAll(path));
        // A second, optional source: skipping the 64 header bytes and taking 512 gives block 0 of
        // a real volume, which must equal our constant.
        const QString realDisk = fixtures::testData("disks/2img-prodos-800k-P8_SRC.2mg");
        if (!realDisk.isEmpty())
            QCOMPARE(files::readAll(realDisk).mid(64, 512), bootBlock());
    }
};

// These tests need no widgets, only files, locales and a child process, so a QCoreApplication is
// enough and no display is required.
QTEST_GUILESS_MAIN(TestBlankDiskImage)
#include "TestBlankDiskImage.moc"
