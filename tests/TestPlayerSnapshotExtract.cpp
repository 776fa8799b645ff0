/*
 * Checks how one entry of a snapshot folder is copied or expanded into a destination file. Each
 * test writes a snapshot through a callback that changes its description, reads it with
 * PlayerSnapshot::read() and then calls extract() for one name. Where a file or a metadata value
 * is altered in between, the order matters: it gets past read() and leaves the refusal to
 * extract(). Failing cases compare the error and also make sure that nothing was left at the
 * destination.
 */
#include "platform/Error.h"
#include "platform/Files.h"
#include "snapshot/PlayerSnapshot.h"
#include "support/Fixtures.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace brindle;
using fixtures::SnapshotDescription;
using fixtures::SnapshotJson;
using fixtures::StoredStream;

using Describe = fixtures::SnapshotChange;

namespace {

// 140 KiB of test data, shared by the rows below. Its size and hash are also what storedDisk()
// announces by default.
const QByteArray diskBytes = fixtures::patternBytes(143360, 99);
const QString invalidPayload = "The compressed snapshot payload is invalid.";
const QString tooLarge = "The expanded snapshot payload is too large.";

// The entry name ends the message, followed by a full stop. refusesDamagedPayloads() relies on
// that to find out which entry to extract.
QString damaged(const QString &name)
{
    return QStringLiteral("The compressed snapshot payload is damaged: %1.").arg(name);
}

// Game.po stored as `stored`, announced as diskBytes.
Describe storedDisk(const QByteArray &stored, qint64 size = diskBytes.size(),
                    QString hash = fixtures::sha256Hex(diskBytes))
{
    // Captured by value, because the callback runs after this function has returned and its
    // parameters are gone.
    return [=](SnapshotDescription &d) {
        d.disks = {{"Game.po", diskBytes}};
        d.storedStreams["Game.po"] = StoredStream{stored, size, hash};
    };
}

} // namespace

// Every test works in its own QTemporaryDir, so rows share no files and can run alone or in any
// order.
class TestPlayerSnapshotExtract : public QObject {
    Q_OBJECT
private slots:
    void recreatesEntries_data()
    {
        QTest::addColumn<Describe>("describe");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // Asks for 3145733 bytes, just over 3 MiB. The odd size cannot be divided evenly into
        // blocks of a power of two, so the last one is a partial block.
        const QByteArray bigState =
            fixtures::machineState(3 * (1 << 20) + 5, fixtures::templateCoreIdentity(), 9437184);
        // QTest matches a value's own type against the column, so the lambda has to be turned into
        // a Describe first.
        QTest::newRow("plain disk") << Describe([](SnapshotDescription &d) {
            d.disks = {{"Game.po", diskBytes}};
        }) << "Game.po" << diskBytes;
        // The empty change keeps the fixture's defaults, which include the preview image.
        QTest::newRow("plain preview") << Describe([](SnapshotDescription &) {}) << "Preview.png"
                                       << fixtures::tinyPng();
        QTest::newRow("plain machine state")
            << Describe([bigState](SnapshotDescription &d) { d.machineState = bigState; }) << "Machine.state"
            << bigState;
        QTest::newRow("compressed disk") << Describe([](SnapshotDescription &d) {
            d.disks = {{"Game.po", diskBytes, true}};
        }) << "Game.po" << diskBytes;
        QTest::newRow("compressed state in several blocks") << Describe([bigState](SnapshotDescription &d) {
            d.machineState = bigState;
            d.compressMachineState = true;
        }) << "Machine.state" << bigState;
        // The expected value is wrapped in QByteArray, because QTest stores a bare string literal
        // as a QString, which would not match the column.
        QTest::newRow("compressed one-byte disk") << Describe([](SnapshotDescription &d) {
            d.disks = {{"Tiny.po", "x", true}};
        }) << "Tiny.po" << QByteArray("x");
        // Having compressed payloads in a snapshot must not make extract() expand the entries that
        // are stored plainly.
        QTest::newRow("plain disk beside a compressed state") << Describe([](SnapshotDescription &d) {
            d.disks = {{"Game.po", diskBytes}};
            d.compressMachineState = true;
        }) << "Game.po" << diskBytes;
    }
    void recreatesEntries()
    {
        QFETCH(Describe, describe);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        QTemporaryDir root;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), describe);
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        // A folder of its own, so that listing it shows just what extract() has put there.
        const QString out = root.filePath("out");
        QDir().mkpath(out);
        snapshot.extract(name, dir, out + "/" + name);
        QCOMPARE(files::readAll(out + "/" + name), expected);
        QCOMPARE(fixtures::entries(out), QStringList{name}); // no temporary file left beside it
        // readAll() follows links, so the content check above would also pass for a link back into
        // the snapshot.
        QVERIFY(!QFileInfo(out + "/" + name).isSymLink());
    }

    void refusesDamagedPayloads_data()
    {
        QTest::addColumn<Describe>("describe");
        QTest::addColumn<QString>("message");
        const QByteArray stream = fixtures::storedLzfseStream(diskBytes, 65536);
        // Size and hash keep their defaults and announce the full 143360 bytes, while the stream
        // yields 143359.
        QTest::newRow("expands one byte short")
            << storedDisk(fixtures::storedLzfseStream(diskBytes.chopped(1))) << damaged("Game.po");
        QTest::newRow("expands one byte long")
            << storedDisk(fixtures::storedLzfseStream(diskBytes + "x")) << damaged("Game.po");
        // Here the stream is good and the announcement is wrong: 143361 bytes promised, 143360
        // delivered.
        QTest::newRow("announced size one more") << storedDisk(stream, diskBytes.size() + 1) << damaged("Game.po");
        // Stream and size agree, so the hash is the one thing left that can refuse this payload.
        QTest::newRow("right length, wrong hash")
            << storedDisk(stream, diskBytes.size(), fixtures::sha256Hex("other")) << damaged("Game.po");
        // The digits are the same, so this passes only if case is ignored. The comparison has to
        // be exact.
        QTest::newRow("hash in upper case")
            << storedDisk(stream, diskBytes.size(), fixtures::sha256Hex(diskBytes).toUpper()) << damaged("Game.po");
        // The last four bytes of a stream are the marker "bvx$". All data is present without it,
        // yet the stream counts as incomplete.
        QTest::newRow("stream without its end marker") << storedDisk(stream.chopped(4)) << damaged("Game.po");
        QTest::newRow("stream cut inside a block") << storedDisk(stream.left(stream.size() / 2)) << damaged("Game.po");
        // replace() works in place, so it gets a copy and the shared stream stays intact.
        QTest::newRow("unknown block magic")
            << storedDisk(QByteArray(stream).replace(0, 4, "bvx9")) << damaged("Game.po");
        QTest::newRow("plain bytes listed as compressed") << storedDisk(diskBytes) << damaged("Game.po");
        // In an uncompressed LZFSE block the magic is followed by a 32-bit length. Four bytes of
        // 0xFF claim 4294967295 bytes, while only 143364 follow, so the length must be compared
        // with the input before it is used.
        QTest::newRow("block claiming 4 GB")
            << storedDisk(QByteArray("bvx-\xff\xff\xff\xff", 8) + diskBytes + "bvx$") << damaged("Game.po");
        // An empty file is refused by its stored size, with a message that names no entry, before
        // any expansion is tried.
        QTest::newRow("empty stored file") << storedDisk({}) << invalidPayload;
        // Cutting one byte off the stream leaves three bytes of the end marker.
        QTest::newRow("compressed state damaged") << Describe([](SnapshotDescription &d) {
            const QByteArray state = fixtures::machineState(4096, fixtures::templateCoreIdentity(), 9437184);
            d.storedStreams["Machine.state"] =
                StoredStream{fixtures::storedLzfseStream(state).chopped(1), state.size(), fixtures::sha256Hex(state)};
        }) << damaged("Machine.state");
    }
    void refusesDamagedPayloads()
    {
        QFETCH(Describe, describe);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), describe);
        // Kept outside the try block, so that an error from read() cannot be taken for the refusal
        // expected from extract().
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir); // intact as stored
        // The rows carry no entry name, so it is taken from the end of the message. The message
        // for an empty file names none and falls to Game.po, which is right for that row.
        const QString name = message.endsWith("Machine.state.") ? "Machine.state" : "Game.po";
        const QString out = root.filePath("out");
        QDir().mkpath(out);
        try {
            snapshot.extract(name, dir, out + "/" + name);
            QFAIL("a damaged payload was extracted");
        } catch (const Error &e) {
            QCOMPARE(e.description(), message);
            QCOMPARE(e.domain(), QStringLiteral("Tamber"));
        }
        // Neither a partial result nor a temporary file may stay behind after a refusal.
        QCOMPARE(fixtures::entries(out), QStringList());
    }

    void refusesStoredFilesOverTheLimit()
    {
        QTemporaryDir root;
        // A stream holding nothing but its end marker. read() accepts it because it does not
        // expand the payload.
        const QString dir = fixtures::writeChangedSnapshot(root.path(), storedDisk("bvx$"));
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        // The file grows past 64 MiB after reading, as a sparse file.
        QVERIFY(QFile::resize(dir + "/Disks/Game.po", PlayerSnapshot::maximumExpandedSize + 1));
        try {
            snapshot.extract("Game.po", dir, root.filePath("Game.po"));
            QFAIL("an oversized stream was read");
        } catch (const Error &e) {
            // The message is the one for a bad stored file, not tooLarge, which is about the
            // announced expanded size.
            QCOMPARE(e.description(), invalidPayload);
        }
        QVERIFY(!files::exists(root.filePath("Game.po")));
    }

    void refusesAnnouncedSizesOutOfRange_data()
    {
        QTest::addColumn<qint64>("size");
        // The casts matter: a plain 0 would be an int and not match the qint64 column.
        QTest::newRow("zero") << qint64(0);
        QTest::newRow("negative") << qint64(-1);
        QTest::newRow("64 MiB + 1") << PlayerSnapshot::maximumExpandedSize + 1;
    }
    void refusesAnnouncedSizesOutOfRange()
    {
        // read() refuses such metadata; a value changed afterwards must not allocate either.
        QFETCH(qint64, size);
        QTemporaryDir root;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [](SnapshotDescription &d) {
            d.disks = {{"Game.po", diskBytes, true}};
        });
        // Not const, because the announced size is overwritten in the map below. The stored stream
        // itself stays good.
        PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        (*snapshot.compressedPayloads)["Game.po"].size = size;
        try {
            snapshot.extract("Game.po", dir, root.filePath("Game.po"));
            QFAIL("an out-of-range size was accepted");
        } catch (const Error &e) {
            // One message covers the whole range check, so zero and negative sizes are reported as
            // too large as well.
            QCOMPARE(e.description(), tooLarge);
        }
        QVERIFY(!files::exists(root.filePath("Game.po")));
    }

    void existingDestination()
    {
        QTemporaryDir root;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [](SnapshotDescription &d) {
            // One entry that is copied and one that is expanded, since the two treat an existing
            // destination differently.
            d.disks = {{"Plain.po", diskBytes}, {"Packed.po", diskBytes, true}};
        });
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        const QString plain = fixtures::writeFile(root.filePath("Plain.po"), "old");
        try {
            snapshot.extract("Plain.po", dir, plain);
            QFAIL("a copy replaced an existing file");
        } catch (const Error &e) {
            // The two-argument form of arg() fills both places in one pass, so a path containing
            // "%2" would not be substituted again.
            QCOMPARE(
                e.description(),
                QStringLiteral("Could not copy \"%1\" to \"%2\": File exists").arg(dir + "/Disks/Plain.po", plain));
        }
        QCOMPARE(files::readAll(plain), QByteArray("old"));
        // An expanded entry is written atomically, replacing what was there.
        const QString packed = fixtures::writeFile(root.filePath("Packed.po"), "old");
        snapshot.extract("Packed.po", dir, packed);
        QCOMPARE(files::readAll(packed), diskBytes);
    }

    void locatesOnlyItsOwnEntries_data()
    {
        QTest::addColumn<QString>("name");
        // This file does exist in the snapshot folder. It is refused because it is not one of the
        // entries.
        QTest::newRow("the metadata") << "Snapshot.json";
        QTest::newRow("a path upwards") << "../Secret.po";
        QTest::newRow("an absolute path") << "/etc/passwd";
        QTest::newRow("an unlisted disk") << "Unlisted.po";
        QTest::newRow("empty") << "";
    }
    void locatesOnlyItsOwnEntries()
    {
        QFETCH(QString, name);
        QTemporaryDir root;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [](SnapshotDescription &d) {
            // Adds a file to Disks that the metadata does not list. read() still accepts the
            // snapshot, so the refusal has to come from extract().
            d.damage = [](const QString &dir) { fixtures::writeFile(dir + "/Disks/Unlisted.po", "x"); };
        });
        fixtures::writeFile(root.filePath("Secret.po"), "secret");
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        try {
            snapshot.extract(name, dir, root.filePath("out.bin"));
            QFAIL("a name outside the entries was extracted");
        } catch (const Error &e) {
            // The requested name is quoted unchanged, so the empty name gives "damaged: ." with
            // nothing before the full stop.
            QCOMPARE(e.description(), QStringLiteral("The snapshot is incomplete or damaged: %1.").arg(name));
        }
        QVERIFY(!files::exists(root.filePath("out.bin")));
    }

    void refusesALinkPutInPlaceAfterReading()
    {
        QTemporaryDir root;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [](SnapshotDescription &d) {
            d.disks = {{"Game.po", diskBytes}};
        });
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        QFile::remove(dir + "/Disks/Game.po");
        // writeFile() returns the path it wrote, which serves as the link's target. The link takes
        // the name of a listed disk, so the name check alone would let it through.
        QFile::link(fixtures::writeFile(root.filePath("Secret.po"), "secret"), dir + "/Disks/Game.po");
        QVERIFY_THROWS_EXCEPTION(Error, snapshot.extract("Game.po", dir, root.filePath("out.po")));
        QVERIFY(!files::exists(root.filePath("out.po")));
    }

    void expandsReferenceStreams_data()
    {
        QTest::addColumn<QString>("vector");
        QTest::newRow("800 KB disk") << "disk_800k";
        QTest::newRow("mixed 1 MiB in five blocks") << "mixed_1m";
        QTest::newRow("text, small-block kind") << "text_3k";
    }
    void expandsReferenceStreams()
    {
        QFETCH(QString, vector);
        const QString stream = fixtures::testData("lzfse/" + vector + ".lzfse");
        const QString raw = fixtures::testData("lzfse/" + vector + ".raw");
        // Both files are needed, the stream as input and the raw bytes as expected result, so the
        // test is skipped if either is missing.
        if (stream.isEmpty() || raw.isEmpty())
            QSKIP("reference data lzfse/ is not present (../shared/testdata)");
        const QByteArray rawBytes = files::readAll(raw);
        QTemporaryDir root;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [&](SnapshotDescription &d) {
            // The raw bytes describe the disk, and the stored stream with their size and hash
            // takes its place in the folder.
            d.disks = {{"Disk.po", rawBytes}};
            d.storedStreams["Disk.po"] =
                StoredStream{files::readAll(stream), rawBytes.size(), fixtures::sha256Hex(rawBytes)};
        });
        // There is no try block, so any Error leaves the function and fails the row.
        PlayerSnapshot::read(dir).extract("Disk.po", dir, root.filePath("Disk.po"));
        QCOMPARE(files::readAll(root.filePath("Disk.po")), rawBytes);
    }
};

QTEST_GUILESS_MAIN(TestPlayerSnapshotExtract)
#include "TestPlayerSnapshotExtract.moc"
