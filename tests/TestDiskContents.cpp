// What is on a disk image: containers, sectors from bit streams, file
// systems, whether a disk starts, and hostile images.
#include "disk/DiskContents.h"
#include "platform/Error.h"
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/VolumeFixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

using namespace brindle;
using fixtures::volumes::ProDosFile;
using fixtures::volumes::ProDosVolume;

namespace {

// clang-format off
const int dosToPhysical[16] = {0, 13, 11, 9, 7, 5, 3, 1, 14, 12, 10, 8, 6, 4, 2, 15};
// Both tables map a 256-byte sector position in a track to a physical sector: dosToPhysical for
// DOS order, this one for ProDOS order, where a 512-byte block is two neighbouring positions. Each
// table holds the numbers 0 to 15 exactly once, and the search in proDosToDosOrder needs that to
// end.
const int proDosToPhysical[16] = {0, 2, 4, 6, 8, 10, 12, 14, 1, 3, 5, 7, 9, 11, 13, 15};
// clang-format on

// The same 140 KB disk with its sectors in DOS order instead of ProDOS order.
QByteArray proDosToDosOrder(const QByteArray &po)
{
    // A track is 16 sectors of 256 bytes, 4096 in all, so a 143,360-byte image gives 35 passes.
    // Bytes after the last whole track would stay zero.
    QByteArray out(po.size(), '\0');
    for (int track = 0; track < po.size() / 4096; ++track) {
        for (int d = 0; d < 16; ++d) {
            int p = 0;
            // The two orders meet at the physical sector. DOS sector 1 is physical 13, which
            // proDosToPhysical holds at index 14, so it takes its bytes from ProDOS position 14.
            // Sectors 0 and 15 stay where they are.
            while (proDosToPhysical[p] != dosToPhysical[d])
                ++p;
            std::memcpy(out.data() + track * 4096 + d * 256, po.constData() + track * 4096 + p * 256, 256);
        }
    }
    return out;
}

// Wraps sector data in a 64-byte 2IMG header and puts the comment after the data. The format is 0
// for DOS order, 1 for ProDOS order and 2 for nibbles. Nothing is checked against the data, so a
// caller must pass data already in the order it names; hostileImages_data patches the finished
// header to make it lie.
QByteArray twoImg(const QByteArray &data, int format, const QByteArray &comment = {}, uint32_t flags = 0)
{
    QByteArray header(64, '\0');
    // Header numbers are little-endian: 143,360 is 0x00023000 and is stored as 00 30 02 00. The
    // shift and mask give the same bytes on any host.
    const auto put32 = [&header](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    // Eight bytes are copied, so the final L is left behind: four for the 2IMG signature and four
    // for the creator, which twoImgHeader expects back as BRND.
    std::memcpy(header.data(), "2IMGBRNDL", 8);
    header[8] = 64;
    header[10] = 1;
    put32(12, uint32_t(format));
    put32(16, flags);
    // The block count has a meaning for ProDOS order alone: 143,360 / 512 = 280. The other formats
    // store 0 here.
    put32(20, format == 1 ? uint32_t(data.size() / 512) : 0);
    put32(24, 64);
    put32(28, uint32_t(data.size()));
    // The comment offset counts from the start of the file, for example 64 + 143,360 = 143,424.
    // With no comment, both its offset and its length are 0.
    put32(32, comment.isEmpty() ? 0 : uint32_t(64 + data.size()));
    put32(36, uint32_t(comment.size()));
    return header + data + comment;
}

// The base volume for many rows: PRODOS in the root and, by the fixture's defaults, 280 blocks
// with boot code in block 0. sectorOrders checks these names, types and their order exactly, and
// hostileImages_data counts the three entries, so a change here reaches several tests.
ProDosVolume startupVolume()
{
    ProDosVolume volume;
    volume.name = QStringLiteral("GAMES");
    volume.root = {
        {QStringLiteral("PRODOS"), 0xFF}, {QStringLiteral("BASIC.SYSTEM"), 0xFF}, {QStringLiteral("GAME"), 0x06}};
    return volume;
}

// An 800K volume that starts through SYSTEM/START.GS.OS and has no PRODOS file in its root, so a
// startable verdict has to come from looking inside the folder.
ProDosVolume gsosVolume()
{
    ProDosVolume volume;
    volume.totalBlocks = 1600;
    volume.name = QStringLiteral("SYSTEM.DISK");
    ProDosFile system{
        QStringLiteral("SYSTEM"), 0, {{QStringLiteral("START.GS.OS"), 0xB3}, {QStringLiteral("FINDER"), 0xB3}}};
    // ICONS has no children that would show it to be a folder, so it sets the folder flag itself.
    // SYSTEM gets by without the flag because it lists its contents.
    volume.root = {system, {QStringLiteral("ICONS"), 0, {}, true}};
    return volume;
}

} // namespace

// Qt Test calls the private slots in the order they are declared. A slot ending in _data is not a
// test itself: it fills the table for the slot of the same name without the suffix, which then
// runs once per row. The column names and types there must match the QFETCH lines here.
class TestDiskContents : public QObject {
    Q_OBJECT

private slots:
    void realImages_data();
    void realImages();
    void proDosStart_data();
    void proDosStart();
    void sectorOrders_data();
    void sectorOrders();
    void dos33Start();
    void fiveAndAQuarterInchStreams_data();
    void fiveAndAQuarterInchStreams();
    void threeAndAHalfInchStreams_data();
    void threeAndAHalfInchStreams();
    void damagedSectorsAreCountedNotGuessed_data();
    void damagedSectorsAreCountedNotGuessed();
    void twoImgHeader();
    void namesAsTheDiskStoresThem_data();
    void namesAsTheDiskStoresThem();
    void wozTrackZeroAndMeta_data();
    void wozTrackZeroAndMeta();
    void hostileImages_data();
    void hostileImages();
    void oneTrackInEverySlot_data();
    void oneTrackInEverySlot();
    void unreadablePaths();
};

void TestDiskContents::realImages_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<QString>("volumeName");
    QTest::addColumn<int>("startable"); // -1: not judged
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("side");
    QTest::addColumn<QString>("someFile");

    QTest::newRow("2IMG DOS 3.3") << "2img-dos-140k-dos33-disk.2mg"
                                  << "DOS 3.3"
                                  << "DISK VOLUME 254" << 1 << ""
                                  << ""
                                  << "HELLO";
    QTest::newRow("2IMG ProDOS 800K") << "2img-prodos-800k-P8_SRC.2mg"
                                      << "ProDOS"
                                      << "P8.SRC" << 0 << ""
                                      << ""
                                      << "Readme.txt"; // GS/OS case bits
    // A 13-sector disk has no file system the reader names, and the expected answer is unknown
    // with the startable verdict left empty, not false. The reason text must still be filled in.
    QTest::newRow("13-sector raw") << "d13-dos32-blank.d13"
                                   << "unknown"
                                   << "" << -1 << ""
                                   << ""
                                   << "";
    QTest::newRow("DOS 3.3 raw") << "dos33-140k-new-init.do"
                                 << "DOS 3.3"
                                 << "DISK VOLUME 254" << 1 << ""
                                 << ""
                                 << "HELLO";
    QTest::newRow("DOS 3.3 40 tracks") << "dos33-40track-163840.do"
                                       << "DOS 3.3"
                                       << "DISK VOLUME 254" << 1 << ""
                                       << ""
                                       << "HELLO";
    // realImages expects no bad sectors for this row as well: a 13-sector track that is not
    // understood must not be reported as damage.
    QTest::newRow("13-sector nib") << "nib-dos321-aw-init.nib"
                                   << "unknown"
                                   << "" << -1 << ""
                                   << ""
                                   << "";
    QTest::newRow("ProDOS raw") << "prodos-140k-simple-dir-test.po"
                                << "ProDOS"
                                << "DIRTEST" << 0 << ""
                                << ""
                                << "SUBDIR1";
    QTest::newRow("WOZ 1 DOS master") << "woz1-525-dos33master.woz"
                                      << "DOS 3.3"
                                      << "DISK VOLUME 1" << 1 << ""
                                      << ""
                                      << "COPYA";
    // The title and side come from the metadata in the WOZ file, not from the volume. The last
    // column is empty, so no file name is looked for.
    QTest::newRow("WOZ 2 3.5-inch") << "woz2-35-iigs-clean-init.woz"
                                    << "ProDOS"
                                    << "UNTITLED" << 0 << "IIgs clean init"
                                    << "Disk 1"
                                    << "";
    QTest::newRow("WOZ 2 other file system") << "woz2-525-rdos33-save.woz"
                                             << "unknown"
                                             << "" << -1 << "Roadwar 2000 game save disk"
                                             << ""
                                             << "";
}

void TestDiskContents::realImages()
{
    QFETCH(QString, file);
    const QString path = fixtures::testData(QStringLiteral("disks/") + file);
    // The images are shared test data that may be absent. QSKIP ends the current row without a
    // failure, so a run without them still passes but has checked none of these disks.
    if (!QFile::exists(path))
        QSKIP("The shared disk images are not present.");
    QFETCH(QString, fileSystem);
    QFETCH(QString, volumeName);
    QFETCH(int, startable);
    QFETCH(QString, title);
    QFETCH(QString, side);
    QFETCH(QString, someFile);
    const DiskContents contents = diskContents::read(path);
    QCOMPARE(contents.fileSystem, fileSystem);
    QCOMPARE(contents.volumeName, volumeName);
    // First whether there is a verdict at all, then what it is. A failed QCOMPARE returns from the
    // function, so the optional is not read below when it is empty.
    QCOMPARE(contents.startable.has_value(), startable >= 0);
    if (startable >= 0)
        QCOMPARE(*contents.startable, startable == 1);
    QVERIFY(!contents.startableReason.isEmpty());
    QCOMPARE(contents.metaValue(QStringLiteral("title")), title);
    QCOMPARE(contents.metaValue(QStringLiteral("side")), side);
    // The list is joined into the failure message, so a missing name shows what was found instead.
    if (!someFile.isEmpty())
        QVERIFY2(contents.files.contains(someFile), qPrintable(contents.files.join(u',')));
    QCOMPARE(contents.badSectors, 0);
}

void TestDiskContents::proDosStart_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<int>("startable");
    QTest::addColumn<QString>("reason");

    QTest::newRow("PRODOS in the root") << fixtures::volumes::proDos(startupVolume()) << 1 << "PRODOS in the root";
    QTest::newRow("GS/OS") << fixtures::volumes::proDos(gsosVolume()) << 1 << "SYSTEM/START.GS.OS";
    // PRODOS is still in the root here, so the file alone must not make the disk startable: block
    // 0 has to hold boot code too.
    ProDosVolume noBoot = startupVolume();
    noBoot.bootBlock = false;
    QTest::newRow("empty block 0") << fixtures::volumes::proDos(noBoot) << 0 << "Block 0 holds no boot code";
    ProDosVolume data = startupVolume();
    // Removes PRODOS, the first entry of the root, and keeps BASIC.SYSTEM, GAME and the boot
    // block. Putting another entry first in startupVolume would make this row remove the wrong
    // file.
    data.root.removeFirst();
    QTest::newRow("data disk") << fixtures::volumes::proDos(data) << 0 << "No PRODOS file";
    ProDosVolume startInRoot = gsosVolume();
    // Replaces the whole root, so the SYSTEM folder is gone. The same file name in the wrong place
    // must not count as GS/OS, and the reason falls back to the missing PRODOS file.
    startInRoot.root = {{QStringLiteral("START.GS.OS"), 0xB3}};
    QTest::newRow("START.GS.OS outside SYSTEM") << fixtures::volumes::proDos(startInRoot) << 0 << "No PRODOS file";
}

void TestDiskContents::proDosStart()
{
    QFETCH(QByteArray, image);
    QFETCH(int, startable);
    QFETCH(QString, reason);
    const DiskContents contents = diskContents::readBytes(image, QStringLiteral("disk.po"));
    QCOMPARE(contents.fileSystem, QStringLiteral("ProDOS"));
    QVERIFY(contents.startable.has_value());
    QCOMPARE(*contents.startable, startable == 1);
    // A substring is compared, so the rest of the wording may change without breaking the row.
    QVERIFY2(contents.startableReason.contains(reason), qPrintable(contents.startableReason));
}

// One volume stored in seven ways. sectorOrders expects identical results from all of them, so a
// wrong sector mapping shows up as a lost directory or wrong names.
void TestDiskContents::sectorOrders_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");

    const QByteArray po = fixtures::volumes::proDos(startupVolume());
    QTest::newRow(".po") << po << "disk.po";
    QTest::newRow(".do") << proDosToDosOrder(po) << "disk.do";
    // The extension .dsk does not settle the sector order, so the reader has to find it from the
    // contents. The same bytes as in the .po row must give the same volume.
    QTest::newRow(".dsk in ProDOS order") << po << "disk.dsk";
    QTest::newRow("2IMG ProDOS order") << twoImg(po, 1) << "disk.2mg";
    QTest::newRow("2IMG DOS order") << twoImg(proDosToDosOrder(po), 0) << "disk.2mg";
    // nibImage takes sectors in DOS order, as the DOS 3.3 images passed to it elsewhere are, so
    // the ProDOS volume is reordered before it is encoded.
    QTest::newRow(".nib") << fixtures::gcr::nibImage(proDosToDosOrder(po)) << "disk.nib";
    QTest::newRow("2IMG nibbles") << twoImg(fixtures::gcr::nibImage(proDosToDosOrder(po)), 2) << "disk.2mg";
}

void TestDiskContents::sectorOrders()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    const DiskContents contents = diskContents::readBytes(file, name);
    QCOMPARE(contents.fileSystem, QStringLiteral("ProDOS"));
    QCOMPARE(contents.volumeName, QStringLiteral("GAMES"));
    QCOMPARE(contents.files, QStringList({"PRODOS", "BASIC.SYSTEM", "GAME"}));
    QCOMPARE(contents.fileTypes, QStringList({"$FF", "$FF", "$06"}));
    QCOMPARE(contents.totalBlocks, 280);
    // The volume uses 7 of its 280 blocks, which leaves 273 free.
    QCOMPARE(contents.freeBlocks, 280 - 7);
    // Comparing the optional with true fails for an empty verdict as well as for false.
    QCOMPARE(contents.startable, true);
}

void TestDiskContents::dos33Start()
{
    const DiskContents withDos =
        diskContents::readBytes(fixtures::volumes::dos33({"HELLO", "GAME"}, true), QStringLiteral("a.do"));
    QCOMPARE(withDos.fileSystem, QStringLiteral("DOS 3.3"));
    QCOMPARE(withDos.volumeName, QStringLiteral("DISK VOLUME 254"));
    QCOMPARE(withDos.files, QStringList({"HELLO", "GAME"}));
    QCOMPARE(withDos.fileTypes, QStringList({"A", "A"}));
    // Four of the 35 tracks are marked as used, which leaves 31 * 16 = 496 free sectors. The
    // fixture's files take nothing more from the bitmap.
    QCOMPARE(withDos.freeSectors, (35 - 4) * 16);
    QCOMPARE(withDos.startable, true);

    const DiskContents dataDisk =
        diskContents::readBytes(fixtures::volumes::dos33({"DATA"}, false), QStringLiteral("b.do"));
    QCOMPARE(dataDisk.fileSystem, QStringLiteral("DOS 3.3"));
    QCOMPARE(dataDisk.startable, false);
    QVERIFY2(dataDisk.startableReason.contains(QStringLiteral("no boot code")), qPrintable(dataDisk.startableReason));

    // Boot code but the system tracks free for files: DOS is not there.
    QByteArray bootOnly = fixtures::volumes::dos33({"DATA"}, false);
    // Changing the first two bytes of the image gets it past the "no boot code" answer that b.do
    // received. The rest of the disk is unchanged, so the verdict now has to come from the system
    // tracks being marked free.
    bootOnly[0] = 0x01;
    bootOnly[1] = char(0xA5);
    const DiskContents noDos = diskContents::readBytes(bootOnly, QStringLiteral("c.do"));
    QCOMPARE(noDos.startable, false);
    QVERIFY2(noDos.startableReason.contains(QStringLiteral("DOS is not on them")), qPrintable(noDos.startableReason));
}

void TestDiskContents::fiveAndAQuarterInchStreams_data()
{
    QTest::addColumn<int>("version");
    QTest::addColumn<bool>("flux");
    QTest::newRow("WOZ 1") << 1 << false;
    QTest::newRow("WOZ 2") << 2 << false;
    // The flux row still expects version 2 in the result: 2.1 is a revision of WOZ 2 and has no
    // file signature of its own.
    QTest::newRow("WOZ 2.1 flux only") << 2 << true;
}

void TestDiskContents::fiveAndAQuarterInchStreams()
{
    QFETCH(int, version);
    QFETCH(bool, flux);
    fixtures::gcr::WozOptions options;
    options.version = version;
    options.asFlux = flux;
    // WOZ metadata puts a tab between key and value. The tab inside the notes value checks that a
    // line is split at its first tab and the remainder kept whole.
    options.meta = {{"title", "Marble Madness"}, {"side", "Disk 2"}, {"publisher", ""}, {"notes", "a\tb"}};
    const QByteArray woz = fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO", "MARBLE"}, true), options);
    const DiskContents contents = diskContents::readBytes(woz, QStringLiteral("m.woz"));
    QCOMPARE(contents.container, QStringLiteral("woz"));
    QVERIFY(contents.woz);
    QCOMPARE(contents.woz->wozVersion, version);
    // Disk type 1 is 5.25-inch and 2 is 3.5-inch, as threeAndAHalfInchStreams expects.
    QCOMPARE(contents.woz->diskType, 1);
    QCOMPARE(contents.woz->creator, QStringLiteral("Brindle tests"));
    QCOMPARE(contents.metaValue("title"), QStringLiteral("Marble Madness"));
    QCOMPARE(contents.metaValue("side"), QStringLiteral("Disk 2"));
    QVERIFY(contents.metaValue("publisher").isEmpty()); // empty values are left out
    QCOMPARE(contents.metaValue("notes"), QStringLiteral("a\tb"));
    QCOMPARE(contents.fileSystem, QStringLiteral("DOS 3.3"));
    QCOMPARE(contents.files, QStringList({"HELLO", "MARBLE"}));
    QCOMPARE(contents.startable, true);
    QCOMPARE(contents.badSectors, 0);
}

void TestDiskContents::threeAndAHalfInchStreams_data()
{
    QTest::addColumn<int>("blocks");
    QTest::addColumn<bool>("flux");
    QTest::newRow("800K") << 1600 << false;
    QTest::newRow("400K one side") << 800 << false;
    QTest::newRow("800K flux only") << 1600 << true;
}

void TestDiskContents::threeAndAHalfInchStreams()
{
    QFETCH(int, blocks);
    QFETCH(bool, flux);
    ProDosVolume volume = gsosVolume();
    // The contents stay the same while the size changes: 1600 blocks need both sides of the disk,
    // 800 fit on one.
    volume.totalBlocks = blocks;
    fixtures::gcr::WozOptions options;
    options.asFlux = flux;
    const DiskContents contents =
        diskContents::readBytes(fixtures::gcr::woz35(fixtures::volumes::proDos(volume), options), "s.woz");
    QCOMPARE(contents.woz->diskType, 2);
    QCOMPARE(contents.woz->sides, blocks == 1600 ? 2 : 1);
    QCOMPARE(contents.fileSystem, QStringLiteral("ProDOS"));
    QCOMPARE(contents.volumeName, QStringLiteral("SYSTEM.DISK"));
    // The list holds the root entries alone, folders included, while the file count below looks
    // inside folders and leaves the folders themselves out.
    QCOMPARE(contents.files, QStringList({"SYSTEM", "ICONS"}));
    QCOMPARE(contents.fileCount, 2); // START.GS.OS and FINDER inside SYSTEM
    // Nine blocks are in use at either size, so 1591 of 1600 or 791 of 800 must be free.
    QCOMPARE(contents.freeBlocks, blocks - 9);
    QCOMPARE(contents.startable, true);
    QVERIFY(contents.startableReason.startsWith(QStringLiteral("GS/OS")));
    QCOMPARE(contents.badSectors, 0);
}

void TestDiskContents::damagedSectorsAreCountedNotGuessed_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("fileSystem");

    const QByteArray dos = fixtures::volumes::dos33({"HELLO"}, true);
    fixtures::gcr::WozOptions vtoc;
    // A damaged entry is track, side, sector. With the VTOC unreadable the file system has to be
    // reported as unknown, even though the remaining sectors are good.
    vtoc.damaged = {{17, 0, 0}}; // the VTOC is physical sector 0 of track 17
    QTest::newRow("5.25-inch VTOC") << fixtures::gcr::woz525(dos, vtoc) << "unknown";
    fixtures::gcr::WozOptions data;
    // Track 5 holds neither the VTOC nor the catalog, so the disk is still recognised and the
    // damage appears in the count alone.
    data.damaged = {{5, 0, 3}};
    QTest::newRow("5.25-inch data sector") << fixtures::gcr::woz525(dos, data) << "DOS 3.3";
    QTest::newRow(".nib data sector") << fixtures::gcr::nibImage(dos, {{5, 0, 3}}) << "DOS 3.3";
    fixtures::gcr::WozOptions directory;
    directory.damaged = {{0, 0, 2}}; // block 2: the volume directory
    QTest::newRow("3.5-inch volume directory")
        << fixtures::gcr::woz35(fixtures::volumes::proDos(gsosVolume()), directory) << "unknown";
    fixtures::gcr::WozOptions far;
    // Track 40 lies in the zone of 10 sectors per track. One side has 16 * 12 + 16 * 11 + 8 * 10 =
    // 448 sectors before it, so side 1, sector 4 is block 2 * 448 + 10 + 4 = 910, far from the
    // volume directory at block 2.
    far.damaged = {{40, 1, 4}};
    QTest::newRow("3.5-inch far sector") << fixtures::gcr::woz35(fixtures::volumes::proDos(gsosVolume()), far)
                                         << "ProDOS";
}

void TestDiskContents::damagedSectorsAreCountedNotGuessed()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, fileSystem);
    // A .nib file has no signature, so the name must tell the reader what it is. WOZ images are
    // told apart here by their first bytes.
    const bool nib = !image.startsWith("WOZ");
    const DiskContents contents =
        diskContents::readBytes(image, nib ? QStringLiteral("d.nib") : QStringLiteral("d.woz"));
    // Exactly one: the damaged sector must be neither lost nor counted twice, whichever encoding
    // held it.
    QCOMPARE(contents.badSectors, 1);
    QCOMPARE(contents.fileSystem, fileSystem);
}

void TestDiskContents::twoImgHeader()
{
    const QByteArray comment = QByteArrayLiteral("Side A \xE2\x80\x94 boots into the game\n");
    // Three things share the flags word: bit 31 locks the disk, bit 8 says that a volume number is
    // given, and the low byte is that number. The value here is 0x80000111, with 17 as 0x11.
    const QByteArray image = twoImg(fixtures::volumes::dos33({"HELLO"}, true), 0, comment, 0x80000000u | 0x100u | 17);
    const DiskContents contents = diskContents::readBytes(image, QStringLiteral("x.2mg"));
    QCOMPARE(contents.container, QStringLiteral("2img"));
    QVERIFY(contents.twoImg);
    QCOMPARE(contents.twoImg->creator, QStringLiteral("BRND"));
    QCOMPARE(contents.twoImg->format, 0);
    QVERIFY(contents.twoImg->locked);
    QCOMPARE(contents.twoImg->volumeNumber, 17);
    // The comment is read as UTF-8, so three bytes become one dash, and the newline at its end is
    // dropped.
    QCOMPARE(contents.twoImg->comment, QString::fromUtf8("Side A \xE2\x80\x94 boots into the game"));
    QCOMPARE(contents.fileSystem, QStringLiteral("DOS 3.3"));

    const DiskContents unlocked =
        diskContents::readBytes(twoImg(fixtures::volumes::dos33({}, true), 0), QStringLiteral("y.2mg"));
    QVERIFY(!unlocked.twoImg->locked);
    // The flags are 0 here. Without bit 8 the low byte is no volume number, so the result must be
    // empty and not volume 0.
    QVERIFY(!unlocked.twoImg->volumeNumber);
    QVERIFY(unlocked.twoImg->comment.isEmpty());
}

void TestDiskContents::namesAsTheDiskStoresThem_data()
{
    using fixtures::volumes::proDosCaseBits;
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<QString>("volumeName");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("fileTypes");
    QTest::addColumn<QString>("comment");

    // "Café Ünï ƒ™π…" and "Grün" in the Mac's script.
    const QByteArray macName("Caf\x8E \x86n\x95 \xC4\xAA\xB9\xC9");
    // An HFS entry without a type is expected as TEXT, and a folder as DIR. The name mac.po
    // suggests ProDOS, so the file system has to be recognised from the contents.
    QTest::newRow("HFS names in the Mac's script")
        << fixtures::volumes::hfs(macName, {{"Read Me"}, {"Gr\x9Fn", false, "APPL"}, {"Stuff", true}}) << "mac.po"
        << "HFS" << QString::fromUtf8("Caf\u00E9 \u00DCn\u00EF \u0192\u2122\u03C0\u2026")
        << QStringList{"Read Me", QString::fromUtf8("Gr\u00FCn"), "Stuff"} << QStringList{"TEXT", "APPL", "DIR"} << "";

    ProDosVolume gsos;
    gsos.name = QStringLiteral("TEST.VOL");
    // The numbers are the positions of the lower-case letters, counted from 0. In TEST.VOL, 1, 2
    // and 3 are "est" and 6 and 7 are "ol", which gives Test.Vol. Position 4 is the full stop and
    // has no case.
    gsos.caseBits = proDosCaseBits({1, 2, 3, 6, 7});
    gsos.root = {{QStringLiteral("PRODOS"), 0xFF},
                 {QStringLiteral("SEEDLING.TXT"), 0x04, {}, false, proDosCaseBits({1, 2, 3, 4, 5, 6, 7, 10, 11})},
                 {QStringLiteral("LETTERS"), 0, {}, true, proDosCaseBits({0, 1, 2, 3, 4, 5, 6})}};
    QTest::newRow("ProDOS with GS/OS case bits")
        << fixtures::volumes::proDos(gsos) << "gsos.po"
        << "ProDOS"
        << "Test.Vol" << QStringList{"PRODOS", "Seedling.Txt", "letters"} << QStringList{"$FF", "$04", "DIR"} << "";

    ProDosVolume proDos8 = gsos;
    // Without bit 15 the word is ProDOS 8's version bytes, not case.
    proDos8.caseBits = 0x4001;
    // Every bit but bit 15 is set. A reader that did not check bit 15 first would return this name
    // in small letters.
    proDos8.root[1].caseBits = 0x7FFF;
    proDos8.root[2].caseBits = 0;
    QTest::newRow("ProDOS 8 names stay capitals")
        << fixtures::volumes::proDos(proDos8) << "p8.po"
        << "ProDOS"
        << "TEST.VOL" << QStringList{"PRODOS", "SEEDLING.TXT", "LETTERS"} << QStringList{"$FF", "$04", "DIR"} << "";

    // 0xE9 followed by a space is not valid UTF-8, so the text must be read in the Mac's script
    // instead, where 0xE9 is È and 0xA5 is a bullet. In Latin-1 the first would be é, so the row
    // also tells those two apart.
    QTest::newRow("2IMG comment not in UTF-8")
        << twoImg(fixtures::volumes::dos33({"HELLO"}, true), 0, QByteArray("Caf\xE9 comment\xA5\n")) << "c.2mg"
        << "DOS 3.3"
        << "DISK VOLUME 254" << QStringList{"HELLO"} << QStringList{"A"}
        << QString::fromUtf8("Caf\u00C8 comment\u2022");

    // DOS 3.3 pads names with spaces, so those at the end are dropped while a leading one belongs
    // to the name. A control character is shown as a caret and the character 0x40 higher: 0x08
    // becomes ^H and 0x07 becomes ^G.
    QTest::newRow("DOS 3.3 leading space and control characters")
        << fixtures::volumes::dos33({" LEADING SPACE", "CTRL\x08\x07X", "TRAILING  "}, true) << "d.do"
        << "DOS 3.3"
        << "DISK VOLUME 254" << QStringList{" LEADING SPACE", "CTRL^H^GX", "TRAILING"} << QStringList{"A", "A", "A"}
        << "";
}

void TestDiskContents::namesAsTheDiskStoresThem()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, name);
    QFETCH(QString, fileSystem);
    QFETCH(QString, volumeName);
    QFETCH(QStringList, files);
    QFETCH(QStringList, fileTypes);
    QFETCH(QString, comment);
    const DiskContents contents = diskContents::readBytes(image, name);
    QCOMPARE(contents.fileSystem, fileSystem);
    QCOMPARE(contents.volumeName, volumeName);
    QCOMPARE(contents.files, files);
    QCOMPARE(contents.fileTypes, fileTypes);
    // Rows without a 2IMG header have no comment field, so they compare an empty string with the
    // empty column.
    QCOMPARE(contents.twoImg ? contents.twoImg->comment : QString(), comment);
    // A replacement character would mean that some byte of the name was decoded in the wrong
    // script.
    QVERIFY(!contents.volumeName.contains(QChar::ReplacementCharacter));
}

void TestDiskContents::wozTrackZeroAndMeta_data()
{
    QTest::addColumn<bool>("trackZeroOnlyAtQuarter");
    QTest::addColumn<int>("version");
    QTest::newRow("track 0 at 0.00") << false << 2;
    QTest::newRow("track 0 only at 0.25, WOZ 2") << true << 2;
    QTest::newRow("track 0 only at 0.25, WOZ 1") << true << 1;
}

void TestDiskContents::wozTrackZeroAndMeta()
{
    QFETCH(bool, trackZeroOnlyAtQuarter);
    QFETCH(int, version);
    fixtures::gcr::WozOptions options;
    options.version = version;
    options.trackZeroOnlyAtQuarter = trackZeroOnlyAtQuarter;
    options.meta = {{"title", "Quarter"}, {"side", ""}};
    const DiskContents contents =
        diskContents::readBytes(fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options), "q.woz");
    // The catalog on track 17 reads either way.
    QCOMPARE(contents.fileSystem, QStringLiteral("DOS 3.3"));
    QCOMPARE(contents.files, QStringList{"HELLO"});
    QCOMPARE(contents.badSectors, 0);
    // A track with no stream at its own position is missing, not bad: its 16 sectors go into this
    // count and badSectors stays 0. The stream at 0.25 must not stand in for track 0.
    QCOMPARE(contents.missingSectors, trackZeroOnlyAtQuarter ? 16 : 0);
    QCOMPARE(contents.startable, !trackZeroOnlyAtQuarter);
    if (trackZeroOnlyAtQuarter)
        QCOMPARE(contents.startableReason, QStringLiteral("Track 0 cannot be read."));
    // An empty value and an absent key both read as an empty string, so hasMeta is what tells them
    // apart: side is present but empty, publisher was never written.
    QVERIFY(contents.hasMeta(QStringLiteral("side")));
    QCOMPARE(contents.metaValue(QStringLiteral("side")), QString());
    QVERIFY(!contents.hasMeta(QStringLiteral("publisher")));
}

void TestDiskContents::hostileImages_data()
{
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fileSystem");
    QTest::addColumn<int>("files"); // root entries listed, -1 to skip

    const QByteArray po = fixtures::volumes::proDos(startupVolume());
    QByteArray rootLoop = po;
    // Bytes 2 and 3 of a directory block link to the next one. The row expects 3 entries, so a
    // block already visited must end the walk without being listed again.
    rootLoop[2 * 512 + 2] = 2; // the volume directory's next block is itself
    QTest::newRow("directory chain into itself") << rootLoop << "a.po"
                                                 << "ProDOS" << 3;

    ProDosVolume nested = startupVolume();
    nested.root.append({QStringLiteral("DEEP"), 0, {}, true});
    QByteArray folderLoop = fixtures::volumes::proDos(nested);
    // The folder's only entry is a folder whose key block is the folder itself.
    const qsizetype folder = fixtures::volumes::proDosFolderBlock(0) * 512;
    // The folder block starts with 4 bytes of links and a header entry of 0x27 bytes, so its first
    // file entry is at 4 + 0x27. In 0xD4 the high half marks a subdirectory and the low half is
    // the name length, 4. The name follows, and the key block number is 0x11 bytes into the entry.
    folderLoop[folder + 4 + 0x27] = char(0xD4);
    std::memcpy(folderLoop.data() + folder + 4 + 0x28, "LOOP", 4);
    folderLoop[folder + 4 + 0x27 + 0x11] = char(fixtures::volumes::proDosFolderBlock(0));
    // A second entry leads back to block 2, the volume directory, so there is a loop through the
    // root besides the one within the folder. The 4 files expected are the root entries alone: the
    // three of startupVolume and DEEP.
    folderLoop[folder + 4 + 0x27 * 2] = char(0xD4);
    std::memcpy(folderLoop.data() + folder + 4 + 0x27 * 2 + 1, "ROOT", 4);
    folderLoop[folder + 4 + 0x27 * 2 + 0x11] = 2;
    QTest::newRow("folders that contain themselves") << folderLoop << "b.po"
                                                     << "ProDOS" << 4;

    QByteArray catalogLoop = fixtures::volumes::dos33({"HELLO"}, true);
    // Sector 15 of track 17 begins at (17 * 16 + 15) * 256 = 73,472 in a DOS-order image. Bytes 1
    // and 2 of a catalog sector name the track and sector of the next one.
    catalogLoop[(17 * 16 + 15) * 256 + 1] = 17;
    catalogLoop[(17 * 16 + 15) * 256 + 2] = 15;         // the first catalog sector points at itself
    catalogLoop[(17 * 16 + 15) * 256 + 0x0B + 35] = 19; // and holds a second entry
    QTest::newRow("catalog chain into itself") << catalogLoop << "c.do"
                                               << "DOS 3.3" << 2;

    QByteArray huge = twoImg(po, 1);
    // The length at offset 28 becomes 4,294,967,295 while 143,360 bytes follow the header. The
    // expected result is unknown: the data is not cut to what is there and read anyway.
    huge[28] = char(0xFF);
    huge[29] = char(0xFF);
    huge[30] = char(0xFF);
    huge[31] = char(0xFF); // a 4 GB data length
    QTest::newRow("2IMG claiming 4 GB") << huge << "d.2mg"
                                        << "unknown" << -1;

    QByteArray farOffset = twoImg(po, 1);
    // Bytes 24 to 27 now give 0x7F0000F0, an offset of about 2.1 billion that is still positive as
    // a signed 32-bit number, so a test for negative values would not catch it.
    farOffset[24] = char(0xF0);
    farOffset[27] = char(0x7F);
    QTest::newRow("2IMG data offset past the end") << farOffset << "e.2mg"
                                                   << "unknown" << -1;

    QByteArray wozChunk = fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true));
    // The WOZ header takes 12 bytes and the chunk name 4 more, so bytes 16 to 19 are the size of
    // the first chunk.
    for (int i = 16; i < 20; ++i)
        wozChunk[i] = char(0xFF); // INFO claims 4 GB
    QTest::newRow("WOZ chunk claiming 4 GB") << wozChunk << "f.woz"
                                             << "unknown" << -1;

    QByteArray wozTracks = fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true));
    // Skips the chunk name and its size, 4 bytes each, to reach the first track entry. A WOZ 2
    // entry has 8 bytes: start block, block count and a 32-bit bit count. Start block 0xFFFF means
    // byte 65,535 * 512 = 33,553,920.
    const qsizetype trks = wozTracks.indexOf("TRKS") + 8;
    for (int t = 0; t < 35; ++t) {
        wozTracks[trks + t * 8] = char(0xFF);
        wozTracks[trks + t * 8 + 1] = char(0xFF); // bits far past the end
        wozTracks[trks + t * 8 + 7] = char(0x7F); // and two billion of them
    }
    QTest::newRow("WOZ tracks past the end") << wozTracks << "g.woz"
                                             << "unknown" << -1;

    QByteArray volumeCount = po;
    // The block total is 0x25 bytes into the volume header, which follows the 4 link bytes of
    // block 2. The directory itself is intact, so the three files must still be listed.
    volumeCount[2 * 512 + 4 + 0x25] = char(0xFF);
    volumeCount[2 * 512 + 4 + 0x26] = char(0xFF); // 65,535 blocks on a 280-block image
    QTest::newRow("ProDOS volume larger than the image") << volumeCount << "h.po"
                                                         << "ProDOS" << 3;

    QByteArray hfsLoop = fixtures::volumes::hfs("LOOP", {{"A"}, {"B"}});
    const qsizetype leaf = (16 + 4 + 1) * 512;
    // HFS numbers are big-endian, so the low byte of the 4-byte link is the last one, at offset 3.
    // The leaf is node 1 and now names itself as the next node.
    hfsLoop[leaf + 3] = 1; // the leaf's next node is itself
    // Record offsets are 2 bytes each and run backwards from the end of the node, so the fifth is
    // at 512 - 10 = 502. It now reads 0x01FF = 511, the last byte of the node, and the raised
    // record count makes the reader reach it. A and B must still be found.
    hfsLoop[leaf + 512 - 2 * 5] = char(0x01);
    hfsLoop[leaf + 512 - 2 * 5 + 1] = char(0xFF); // a fifth record offset past the offsets
    hfsLoop[leaf + 11] = 5;
    QTest::newRow("HFS leaf chain into itself") << hfsLoop << "k.po"
                                                << "HFS" << 2;

    QByteArray hfsBlockSize = fixtures::volumes::hfs("ODD", {{"A"}});
    // The volume is still reported as HFS, but nothing may be listed from it, because such blocks
    // do not line up with 512-byte sectors.
    hfsBlockSize[2 * 512 + 0x17] = 0x01; // allocation blocks of 513 bytes
    QTest::newRow("HFS allocation block size not of whole blocks") << hfsBlockSize << "l.po"
                                                                   << "HFS" << 0;

    QTest::newRow("empty file") << QByteArray() << "i.po"
                                << "unknown" << -1;
    // These 8 bytes pass for a WOZ 2 file but end before the checksum and the first chunk.
    QTest::newRow("WOZ signature only") << QByteArray("WOZ2\xFF\n\r\n") << "j.woz"
                                        << "unknown" << -1;
}

void TestDiskContents::hostileImages()
{
    QFETCH(QByteArray, image);
    QFETCH(QString, name);
    QFETCH(QString, fileSystem);
    QFETCH(int, files);
    // The call stands outside any error check, so a thrown error fails the row: bad contents must
    // give a result with a reason, unlike the unreadable paths in unreadablePaths.
    const DiskContents contents = diskContents::readBytes(image, name);
    QCOMPARE(contents.fileSystem, fileSystem);
    if (files >= 0)
        QCOMPARE(contents.files.size(), files);
    QVERIFY(!contents.startableReason.isEmpty());
    // The extra check is tied to the file name in the row for the oversized ProDOS volume.
    // Renaming that row's file would drop the check without a failure.
    if (name == QLatin1String("h.po"))
        QVERIFY(!contents.freeBlocks); // the bitmap would lie past the end
}

void TestDiskContents::oneTrackInEverySlot_data()
{
    QTest::addColumn<bool>("asFlux");
    QTest::addColumn<int>("trackBytes");
    QTest::newRow("bit stream of 1 MB") << false << (1 << 20);
    // 8 * 1024 bytes are 65,536 bits, while a revolution at 300 turns a minute and 4 microseconds
    // a bit holds about 50,000. The row is just over the limit, where the other rows are far over
    // it.
    QTest::newRow("bit stream just past a revolution") << false << 8 * 1024;
    QTest::newRow("flux timings of 1 MB") << true << (1 << 20);
}

// A track claiming more bits than a drive holds reads as the revolution it
// starts with: the same disk as that track stored once in every slot.
void TestDiskContents::oneTrackInEverySlot()
{
    QFETCH(bool, asFlux);
    QFETCH(int, trackBytes);
    const QByteArray dos = fixtures::volumes::dos33({"HELLO"}, true);
    // A length of 0 stores the track at its normal size, which gives the result that the long
    // image must match.
    const QByteArray onceImage = fixtures::gcr::wozOneTrackEverywhere(dos, 0, asFlux);
    const QByteArray longImage = fixtures::gcr::wozOneTrackEverywhere(dos, trackBytes, asFlux);
    // Makes sure that the long track is really in the file. Otherwise the test could pass because
    // the stream ran past the end, which is a different case.
    QVERIFY(longImage.size() > trackBytes);
    const DiskContents once = diskContents::readBytes(onceImage, QStringLiteral("once.woz"));
    const DiskContents amplified = diskContents::readBytes(longImage, QStringLiteral("long.woz"));
    // Every track reads as track 0, whole: its sectors were decoded, not skipped.
    QCOMPARE(once.badSectors, 0);
    // Without this, two images that both failed to decode would agree with each other and the
    // comparisons below would prove nothing.
    QCOMPARE(once.missingSectors, 0);
    QCOMPARE(amplified.container, QStringLiteral("woz"));
    QCOMPARE(amplified.badSectors, once.badSectors);
    QCOMPARE(amplified.missingSectors, once.missingSectors);
    // The expected values come from the short image and not from constants, because track 17 also
    // holds track 0 here and the usual DOS 3.3 catalog is not where it should be.
    QCOMPARE(amplified.fileSystem, once.fileSystem);
    QCOMPARE(amplified.volumeName, once.volumeName);
    QCOMPARE(amplified.files, once.files);
    QCOMPARE(amplified.startable, once.startable);
    QCOMPARE(amplified.startableReason, once.startableReason);
}

void TestDiskContents::unreadablePaths()
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("missing.po"));
    // A path that cannot be read raises an error, and errorOf hands back its message. The missing
    // file and the directory must be told apart by their text.
    QVERIFY(fixtures::errorOf([&] { diskContents::read(missing); }).contains(QStringLiteral("Could not read")));
    QVERIFY(fixtures::errorOf([&] { diskContents::read(dir.path()); }).contains(QStringLiteral("Is a directory")));
    const QString po =
        fixtures::writeFile(dir.filePath(QStringLiteral("a.po")), fixtures::volumes::proDos(startupVolume()));
    // The same folder and call with a real file, which shows that the two errors came from the
    // paths themselves.
    QCOMPARE(diskContents::read(po).volumeName, QStringLiteral("GAMES"));
}

// The GUI-less main is enough because nothing here draws. The class with Q_OBJECT is declared in a
// .cpp file, so its moc output has to be included below, after the declaration, or the slots would
// not link.
QTEST_GUILESS_MAIN(TestDiskContents)
#include "TestDiskContents.moc"
