/*
 * Checks which kind of drive a disk image belongs to and which paths are refused as no disk. Small
 * helpers assemble 2IMG and WOZ headers byte by byte, the tests write them to temporary files of a
 * chosen size, and the path then goes to detect or recognize. detect answers with a kind even for
 * missing, empty or damaged files, falling back on the name, while recognize returns an empty
 * optional for what it does not accept. The tests share no state, and those that write files use
 * their own temporary directory.
 */
#include "disk/DiskImageDevice.h"
#include "support/Fixtures.h"

#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace brindle;
using Kind = DiskImageDevice;

// Lets the enum, and the optional around it, be stored in Qt Test data columns and fetched again.
Q_DECLARE_METATYPE(DiskImageDevice)
Q_DECLARE_METATYPE(std::optional<DiskImageDevice>)

namespace {

// Low byte first on every host: 819200 (0xC8000) becomes 00 80 0C 00.
QByteArray le32(quint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// A 2IMG header: format, blocks, data offset, data length.
QByteArray twoImg(quint32 format, quint32 blocks, quint32 offset, quint32 length)
{
    // The fields add up to 32 bytes: the format lands at 12, the block count at 20, the data
    // offset at 24 and the data length at 28. Values are written as given, so rows can make them
    // contradict each other.
    QByteArray h = "2IMG" + QByteArray("TEST") + QByteArray(4, '\0') + le32(format) + QByteArray(4, '\0') + le32(blocks)
        + le32(offset) + le32(length);
    // Pads the 32 bytes to the full header size of 64.
    return h + QByteArray(64 - h.size(), '\0');
}

// The size field counts the data only, not the 8 bytes of name and size. The name must be four
// characters long for the layout to hold.
QByteArray chunk(const QByteArray &id, const QByteArray &data)
{
    return id + le32(quint32(data.size())) + data;
}

// A 60-byte INFO chunk in which the second byte, the disk type, decides the drive: 1 for
// 5.25-inch, 2 for 3.5-inch.
QByteArray info(char diskType)
{
    QByteArray data(60, '\0');
    data[0] = 2;
    data[1] = diskType;
    return chunk("INFO", data);
}

// The header is 12 bytes long: signature, four fixed bytes and a checksum left at 0. The first
// chunk therefore starts at byte 12.
QByteArray woz(const QByteArray &chunks, const QByteArray &magic = "WOZ2")
{
    return magic + QByteArray("\xFF\x0A\x0D\x0A", 4) + le32(0) + chunks;
}

} // namespace

class TestDiskImageDevice : public QObject {
    Q_OBJECT
private slots:
    // These files do not exist, so the answer can come from the name alone. The extension is
    // matched without regard to case, .2mg and .2img give 3.5-inch, and .po and .nib give
    // 5.25-inch.
    void withoutOpening_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<Kind>("kind");
        QTest::newRow("hdv") << "missing.hdv" << Kind::smartPortHardDisk;
        QTest::newRow("HDV") << "missing.HDV" << Kind::smartPortHardDisk;
        QTest::newRow("Hdv") << "missing.Hdv" << Kind::smartPortHardDisk;
        QTest::newRow("nib") << "missing.nib" << Kind::fivePointTwoFiveInch;
        QTest::newRow("missing 2mg") << "missing.2mg" << Kind::threePointFiveInch;
        QTest::newRow("missing 2img") << "missing.2IMG" << Kind::threePointFiveInch;
        QTest::newRow("missing po") << "missing.po" << Kind::fivePointTwoFiveInch;
    }
    void withoutOpening()
    {
        QFETCH(QString, name);
        QFETCH(Kind, kind);
        QCOMPARE(diskImageDevice::detect("/nonexistent/" + name), kind);
    }

    void byContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<Kind>("kind");
        // Raw sizes are tracks times sectors times 256: 35 * 16 gives 143360, 35 * 13 gives 116480
        // and 40 * 16 gives 163840.
        QTest::newRow("140K raw") << "a.po" << qint64(143360) << QByteArray() << Kind::fivePointTwoFiveInch;
        QTest::newRow("13-sector raw") << "a.d13" << qint64(116480) << QByteArray() << Kind::fivePointTwoFiveInch;
        QTest::newRow("40-track raw") << "a.do" << qint64(163840) << QByteArray() << Kind::fivePointTwoFiveInch;
        QTest::newRow("400K raw") << "a.po" << qint64(409600) << QByteArray() << Kind::threePointFiveInch;
        QTest::newRow("800K raw") << "a.po" << qint64(819200) << QByteArray() << Kind::threePointFiveInch;
        QTest::newRow("32M raw") << "a.po" << qint64(32 * 1024 * 1024) << QByteArray() << Kind::smartPortHardDisk;
        // 20000 bytes fit no known disk, so the extension decides, just as it does for missing
        // files. The empty files below behave the same way.
        QTest::newRow("20000 2mg") << "a.2mg" << qint64(20000) << QByteArray() << Kind::threePointFiveInch;
        QTest::newRow("20000 dsk") << "a.dsk" << qint64(20000) << QByteArray() << Kind::fivePointTwoFiveInch;
        QTest::newRow("empty 2mg") << "a.2mg" << qint64(0) << QByteArray() << Kind::threePointFiveInch;
        QTest::newRow("empty dsk") << "a.dsk" << qint64(0) << QByteArray() << Kind::fivePointTwoFiveInch;
        // The nibble format wins over the length, which alone would mean an 800K disk.
        QTest::newRow("2IMG nibble") << "a.2mg" << qint64(64 + 819200) << twoImg(2, 1600, 64, 819200)
                                     << Kind::fivePointTwoFiveInch;
        // With a data length of 0 the block count is used: 1600 * 512 = 819200, which the file can
        // just hold.
        QTest::newRow("2IMG blocks, enough data")
            << "a.po" << qint64(64 + 819200) << twoImg(1, 1600, 64, 0) << Kind::threePointFiveInch;
        // One byte less and the claimed blocks no longer fit, so the header is not followed.
        QTest::newRow("2IMG blocks, short data")
            << "a.po" << qint64(64 + 819199) << twoImg(1, 1600, 64, 0) << Kind::fivePointTwoFiveInch;
        // 8391680 is 0x00800C00; with its four bytes reversed it is 0x000C8000, or 819200.
        QTest::newRow("2IMG byte-swapped 800K")
            << "a.dsk" << qint64(64 + 819200) << twoImg(0, 0, 64, 8391680) << Kind::threePointFiveInch;
        // 16,390 blocks make the byte-swapped length too, and are read the same way.
        QTest::newRow("2IMG byte-swapped block count")
            << "a.po" << qint64(64 + 819200) << twoImg(1, 16390, 64, 0) << Kind::threePointFiveInch;
        // An offset of 16 would place the data inside the 64-byte header. The header is not
        // believed, and the name gives 3.5-inch although the length says 140K.
        QTest::newRow("2IMG offset 16") << "a.2mg" << qint64(64 + 143360) << twoImg(0, 0, 16, 143360)
                                        << Kind::threePointFiveInch;
        QTest::newRow("2IMG short header") << "a.2mg" << qint64(20) << QByteArray("2IMG") << Kind::threePointFiveInch;
        QTest::newRow("2IMG length, not file size")
            << "a.2mg" << qint64(819264) << twoImg(1, 0, 64, 819200) << Kind::threePointFiveInch;
        // The length in the header counts, not the 2000000 bytes of the file; the .2mg name alone
        // would have given 3.5-inch.
        QTest::newRow("2IMG 140K in big file")
            << "a.2mg" << qint64(2000000) << twoImg(0, 0, 64, 143360) << Kind::fivePointTwoFiveInch;
        QTest::newRow("2IMG length 0 DOS order")
            << "a.dsk" << qint64(64 + 143360) << twoImg(0, 280, 64, 0) << Kind::fivePointTwoFiveInch;
        QTest::newRow("WOZ 3.5") << "a.woz" << qint64(2000) << woz(info(2)) << Kind::threePointFiveInch;
        QTest::newRow("WOZ1 5.25") << "a.woz" << qint64(2000) << woz(info(1), "WOZ1") << Kind::fivePointTwoFiveInch;
        // INFO need not come first: the search has to step over the other chunks by their sizes.
        QTest::newRow("WOZ 3.5 after other chunks")
            << "a.woz" << qint64(3000) << woz(chunk("META", "a=b") + chunk("XTRA", QByteArray(40, 'x')) + info(2))
            << Kind::threePointFiveInch;
        // The WOZ signature outranks the .2mg name, and without a disk type the answer is
        // 5.25-inch.
        QTest::newRow("WOZ without INFO")
            << "a.2mg" << qint64(3000) << woz(chunk("TMAP", QByteArray(160, 0))) << Kind::fivePointTwoFiveInch;
        // META claims 5000 bytes in a file of 300, so the search ends there and never reaches the
        // INFO chunk that says 3.5-inch.
        QTest::newRow("WOZ chunk too long")
            << "a.2mg" << qint64(300) << woz(chunk("META", "x").left(4) + le32(5000) + info(2))
            << Kind::fivePointTwoFiveInch;
        // The INFO chunk header and the disk type byte are the last 10 bytes of the file.
        QTest::newRow("WOZ INFO at the very end")
            << "a.woz" << qint64(22) << woz(info(2)).left(22) << Kind::threePointFiveInch;
        // The disk type byte itself is cut off, so the answer falls back to 5.25-inch.
        QTest::newRow("WOZ INFO one byte short")
            << "a.woz" << qint64(21) << woz(info(2)).left(21) << Kind::fivePointTwoFiveInch;
        QTest::newRow("WOZ with 12 bytes") << "a.woz" << qint64(12) << woz({}) << Kind::fivePointTwoFiveInch;
    }
    void byContent()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QByteArray, header);
        QFETCH(Kind, kind);
        QTemporaryDir dir;
        // The file is first made at least as long as its header; a smaller size is applied
        // afterwards by cutting it.
        const QString path = fixtures::makeDiskImage(dir.filePath(name), qMax(size, qint64(header.size())), header);
        if (size < header.size()) // a file shorter than its header: cut it
            QFile::resize(path, size);
        QCOMPARE(diskImageDevice::detect(path), kind);
    }

    void realImages_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Kind>("kind");
        for (const char *name :
             {"woz1-525-dos33master.woz", "woz1-525-wozardry-valid1.woz", "woz2-525-wozardry-valid2.woz",
              "woz2-525-rdos33-save.woz", "2img-dos-140k-dos33-disk.2mg", "dos33-140k-new-init.do",
              "prodos-140k-simple-dir-test.po", "nib-dos321-aw-init.nib", "d13-dos32-blank.d13",
              "dos33-40track-163840.do"})
            QTest::newRow(name) << QString(name) << Kind::fivePointTwoFiveInch;
        QTest::newRow("800K 2IMG") << "2img-prodos-800k-P8_SRC.2mg" << Kind::threePointFiveInch;
    }
    void realImages()
    {
        QFETCH(QString, file);
        QFETCH(Kind, kind);
        const QString path = fixtures::testData("disks/" + file);
        // An empty path means that the shared images are absent, and the row is skipped.
        if (path.isEmpty())
            QSKIP("reference disk images are not present (../shared/testdata/disks)");
        QCOMPARE(diskImageDevice::detect(path), kind);
        // A real image is never refused as no disk.
        QCOMPARE(diskImageDevice::recognize(path), std::optional(kind));
    }

    // The last column is optional: an empty value means that the file must be refused, even where
    // detect would name a kind from the extension.
    void recognizedByContent_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QByteArray>("header");
        QTest::addColumn<std::optional<Kind>>("kind");
        // Data columns need the exact type, so the empty value is a typed optional rather than
        // std::nullopt.
        const auto none = std::optional<Kind>();
        QTest::newRow("140K raw") << "a.dsk" << qint64(143360) << QByteArray()
                                  << std::optional(Kind::fivePointTwoFiveInch);
        QTest::newRow("800K raw") << "a.po" << qint64(819200) << QByteArray()
                                  << std::optional(Kind::threePointFiveInch);
        // 65535 blocks of 512 bytes, one block less than the 32M row in byContent_data.
        QTest::newRow("32M raw") << "a.po" << qint64(33553920) << QByteArray()
                                 << std::optional(Kind::smartPortHardDisk);
        QTest::newRow("800K 2IMG") << "a.2mg" << qint64(819264) << twoImg(1, 1600, 64, 819200)
                                   << std::optional(Kind::threePointFiveInch);
        QTest::newRow("WOZ") << "a.woz" << qint64(3000) << woz(info(1)) << std::optional(Kind::fivePointTwoFiveInch);
        // 35 tracks of 6656 bytes each. The refused row further down has one byte more, so it no
        // longer divides into whole tracks.
        QTest::newRow("NIB of 35 tracks")
            << "a.nib" << qint64(232960) << QByteArray() << std::optional(Kind::fivePointTwoFiveInch);
        QTest::newRow("hdv of whole blocks")
            << "a.hdv" << qint64(512 * 300) << QByteArray() << std::optional(Kind::smartPortHardDisk);
        // What a person might type by mistake.
        QTest::newRow("a small picture") << "fake.png" << qint64(5000) << QByteArray("\x89PNG\r\n\x1a\n") << none;
        QTest::newRow("a text named as a disk") << "notes.dsk" << qint64(14) << QByteArray("shopping list\n") << none;
        QTest::newRow("an empty disk name") << "empty.po" << qint64(0) << QByteArray() << none;
        // 1953 whole blocks make 999936 bytes, which leaves 65 over.
        QTest::newRow("a large file of no whole blocks") << "big.po" << qint64(1000001) << QByteArray() << none;
        QTest::newRow("a 2IMG header claiming more than the file")
            << "a.2mg" << qint64(1000) << twoImg(1, 1600, 64, 819200) << none;
        QTest::newRow("a NIB of a broken track") << "a.nib" << qint64(232961) << QByteArray() << none;
        // One block and 488 bytes: the .hdv name does not help when the size is not a multiple of
        // 512.
        QTest::newRow("an hdv of a broken block") << "a.hdv" << qint64(1000) << QByteArray() << none;
    }
    void recognizedByContent()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        QFETCH(QByteArray, header);
        QFETCH(std::optional<Kind>, kind);
        QTemporaryDir dir;
        const QString path = fixtures::makeDiskImage(dir.filePath(name), size, header);
        QCOMPARE(diskImageDevice::recognize(path), kind);
    }

    // Both names look like disks, and detect would even call a missing .hdv a hard disk, but
    // recognize requires an actual file.
    void foldersAndMissingFilesAreNoDisks()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("Folder.po"));
        QCOMPARE(diskImageDevice::recognize(dir.filePath("Folder.po")), std::nullopt);
        QCOMPARE(diskImageDevice::recognize(dir.filePath("missing.hdv")), std::nullopt);
    }

    void startupSlots()
    {
        QCOMPARE(diskImageDevice::startupSlot(Kind::fivePointTwoFiveInch), 6);
        QCOMPARE(diskImageDevice::startupSlot(Kind::threePointFiveInch), 5);
        QCOMPARE(diskImageDevice::startupSlot(Kind::smartPortHardDisk), 7);
    }

    // Counts this process's open descriptors through /proc, as Linux provides it. Listing the
    // directory opens a descriptor too, but it does so in both counts and cancels out.
    void leavesNoOpenFile()
    {
        QTemporaryDir dir;
        const QString path = fixtures::makeDiskImage(dir.filePath("a.woz"), 3000, woz(chunk("META", "x") + info(2)));
        auto openFiles = [] { return QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(); };
        const qsizetype before = openFiles();
        // Repeating the call makes a leak plain: one descriptor left open each time would raise
        // the count by 50. The image has a chunk before INFO, so the chunk search is exercised as
        // well.
        for (int i = 0; i < 50; ++i)
            diskImageDevice::detect(path);
        QCOMPARE(openFiles(), before);
    }
};

QTEST_GUILESS_MAIN(TestDiskImageDevice)
#include "TestDiskImageDevice.moc"
