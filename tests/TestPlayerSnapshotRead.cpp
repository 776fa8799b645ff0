/*
 * Tests that PlayerSnapshot::read() and PlayerSnapshot::digest() return the right data for good
 * input and throw the right Error for bad input. Table rows hold a Build function instead of a
 * finished snapshot: accepts() and rejects() make a temporary folder for the row, run the function
 * in it and read the path it returns. Most builders start from a valid default snapshot and alter
 * a part of it, so the outcome can be traced to that change. Rejection rows add the expected error
 * text, where %1 waits for a path known only after the build.
 */
#include "model/PlayerManifest.h"
#include "platform/Error.h"
#include "snapshot/PlayerSnapshot.h"
#include "support/Fixtures.h"
#include "support/SnapshotFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace brindle;
using fixtures::SnapshotDescription;
using fixtures::SnapshotJson;

// Builds a snapshot (or something in its place) under a root folder and
// returns the path to read.
using Build = std::function<QString(const QString &root)>;
// Lets Qt's meta-type system store the function type, which addColumn<Build>() and QFETCH rely on.
// The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(Build)

namespace {

// The expected texts are compared in full with Error::description(). These five hold no %1, which
// rejects() takes as the sign that the error must belong to the "Tamber" domain.
const QString notOwnFolders = "Snapshots must contain their own disk directory, without symbolic links.";
const QString notOrdinary = "The snapshot metadata must be an ordinary file.";
const QString tooLarge = "The snapshot metadata is too large.";
const QString invalid = "The snapshot metadata is invalid or uses an unsupported format.";
const QString compressedInvalid = "The compressed snapshot metadata is invalid.";

// Here %1 is filled at once with the entry name, so no placeholder is left: damaged("Game.po")
// ends in "damaged: Game.po." and counts as a "Tamber" error in rejects().
QString damaged(const QString &name)
{
    return QStringLiteral("The snapshot is incomplete or damaged: %1.").arg(name);
}

// Joined with + so that %1 survives until rejects() puts the path in; arg() would fill it with the
// reason instead. Pass `why` without a full stop, as one is added here.
QString notJson(const QString &why)
{
    return "The data \"%1/Snapshot.json\" couldn't be read because it isn't in the correct format: " + why + ".";
}

QString snapshotPath(const QString &root)
{
    return root + "/Game.a2snapshot";
}

// Base of the builders below. The description is created inside the returned function, so `change`
// starts from the defaults on every run and nothing is written while the tables are being filled.
// `change` is captured by value because the returned function outlives this call.
Build described(std::function<void(SnapshotDescription &)> change)
{
    return [change](const QString &root) {
        SnapshotDescription d;
        change(d);
        return fixtures::writeSnapshot(snapshotPath(root), d);
    };
}

Build edited(std::function<void(SnapshotJson &)> edit)
{
    return described([edit](SnapshotDescription &d) { d.editMetadata = edit; });
}

// `damage` receives the folder after Snapshot.json has been written, which padMetadata() depends
// on. The hashes are recorded by then, so a byte changed here no longer matches its hash.
Build damagedBy(std::function<void(const QString &dir)> damage)
{
    return described([damage](SnapshotDescription &d) { d.damage = damage; });
}

// The metadata with its disk files replaced; hashes and mounts follow, so
// that only the names can be at fault.
Build withDiskNames(QStringList names)
{
    return described([names](SnapshotDescription &d) {
        d.damage = [names](const QString &dir) {
            // Gives the names files with the bytes of Game.po, so that one hash fits them. Names
            // that cannot be a new file in Disks (empty, ".", "..", with a slash or a NUL) are
            // passed over and appear in the metadata alone. Game.po already exists as the source.
            // For a repeated name the second copy finds its target in place and returns false,
            // which can be ignored.
            for (const QString &name : names) {
                if (!name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains(QChar(0))
                    && name != "Game.po")
                    QFile::copy(dir + "/Disks/Game.po", dir + "/Disks/" + name);
            }
        };
        d.editMetadata = [names](SnapshotJson &j) {
            // Copied out as a string first, because j["hashes"] is replaced below.
            const std::string firstHash = j["hashes"]["Game.po"];
            // The hashes must cover exactly the disks plus these two entries, as the rows for an
            // extra and a missing hash show. For the single name "A.po" the result has three keys:
            // A.po, Machine.state and Preview.png.
            SnapshotJson hashes = {{"Machine.state", j["hashes"]["Machine.state"]},
                                   {"Preview.png", j["hashes"]["Preview.png"]}};
            // An explicit array, so that an empty name list is written as [] and not as null. The
            // row without disks then tests the number of disks, not the type of the member.
            SnapshotJson files = SnapshotJson::array();
            for (const QString &name : names) {
                files.push_back(name.toStdString());
                hashes[name.toStdString()] = firstHash;
            }
            j["diskFiles"] = files;
            j["hashes"] = hashes;
            // Mounts refer to disks by index, and an index kept from the default could lie outside
            // the new list. With no names, no index would be valid.
            j["mounts"] = SnapshotJson::array();
        };
    });
}

// A mount reads {disk index, {slot, drive}}. `diskCount` sets the valid indexes, 0 to diskCount -
// 1: with the default of 1, index 1 is just out of range. Rows that mean to break another rule
// with index 1 must ask for at least 2 disks.
Build withMounts(QList<DiskMount> mounts, int diskCount = 1)
{
    return described([mounts, diskCount](SnapshotDescription &d) {
        d.disks.clear();
        // File names count from 1 while indexes count from 0, so index 0 is "Disk 1.po".
        for (int i = 0; i < diskCount; ++i)
            d.disks.append({QStringLiteral("Disk %1.po").arg(i + 1), {}, false, 4096});
        d.mounts = mounts;
    });
}

// Pads the written metadata with trailing spaces to exactly `size` bytes.
void padMetadata(const QString &dir, qint64 size)
{
    QFile file(dir + "/Snapshot.json");
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the metadata");
    const QByteArray json = file.readAll();
    file.close();
    // qFatal() ends the whole test program. Going on without the exact size would let a row pass
    // or fail for a reason other than the limit it is meant to test.
    if (json.size() > size)
        qFatal("the metadata is already larger");
    // JSON allows white space after the value, so the padded file still decodes and its size alone
    // decides. Metadata of 600 bytes padded to 1,048,575 gets 1,047,975 spaces.
    fixtures::writeFile(dir + "/Snapshot.json", json + QByteArray(size - json.size(), ' '));
}

} // namespace

// Qt Test calls the private slots itself and pairs a slot with the one of the same name plus
// _data, running it once per row. The class has no fields, so rows share nothing, and the
// QTemporaryDir of a row removes its folder when the slot returns.
class TestPlayerSnapshotRead : public QObject {
    Q_OBJECT
private slots:
    void readsAnIntactSnapshot()
    {
        QTemporaryDir root;
        SnapshotDescription d;
        // The two disks differ in name style, size, drive and temporary state, so that values
        // swapped between them would show up in the comparisons below.
        d.disks = {{"Lode Runner (1983).2mg"}, {"Data Disk.po", {}, false, 819200}};
        d.mounts = {{0, {5, 0}}, {1, {7, 15}}};
        d.temporaryDiskFiles = QStringList{"Data Disk.po"};
        d.expansionMemoryKB = 4096;
        d.compressMachineState = true;
        const QString dir = fixtures::writeSnapshot(snapshotPath(root.path()), d);
        const auto before = fixtures::treeState(root.path());

        const PlayerSnapshot s = PlayerSnapshot::read(dir);
        QCOMPARE(s.version, 2);
        QCOMPARE(s.id, QStringLiteral("6F1C2A4E-8B3D-4C5E-9A7F-0123456789AB"));
        QCOMPARE(s.title, QStringLiteral("Level 3"));
        QCOMPARE(s.gameName, QStringLiteral("Game"));
        QCOMPARE(s.createdAt, 756864000.5);
        QCOMPARE(s.diskFiles, (QStringList{"Lode Runner (1983).2mg", "Data Disk.po"}));
        QCOMPARE(s.mounts, (QList<DiskMount>{{0, {5, 0}}, {1, {7, 15}}}));
        QCOMPARE(s.temporaryDiskFiles, std::optional<QStringList>(QStringList{"Data Disk.po"}));
        QCOMPARE(s.expansionMemoryKB, std::optional<qint64>(4096));
        // Two disks plus Machine.state and Preview.png.
        QCOMPARE(s.hashes.size(), size_t(4));
        QCOMPARE(s.hashes.at("Data Disk.po"), PlayerSnapshot::digest(dir + "/Disks/Data Disk.po"));
        // Just the machine state was stored compressed, so it is the one payload. Its size is that
        // of the expanded bytes, not of the stored file.
        QVERIFY(s.compressedPayloads && s.compressedPayloads->size() == 1);
        QCOMPARE(s.compressedPayloads->at("Machine.state").size, 4096);
        QCOMPARE(fixtures::treeState(root.path()), before); // reading writes nothing
    }

    void accepts_data()
    {
        QTest::addColumn<Build>("build");
        QTest::newRow("version 1") << edited([](SnapshotJson &j) { j["version"] = 1; });
        // The largest size accepted, one byte below 1 MiB; the row with 1,048,576 bytes in
        // rejects_data() is the other side of the limit.
        QTest::newRow("metadata of 1,048,575 bytes")
            << damagedBy([](const QString &dir) { padMetadata(dir, 1048575); });
        QTest::newRow("mount in slot 7 drive 15") << withMounts({{0, {7, 15}}});
        QTest::newRow("one disk in each kind of drive") << withMounts({{0, {6, 1}}, {1, {5, 0}}, {2, {7, 0}}}, 3);
        QTest::newRow("no mounts") << withMounts({});
        // The lambda is called on the spot and yields D0.po to D255.po. One more name, in
        // rejects_data(), is too many.
        QTest::newRow("256 disks") << withDiskNames([] {
            QStringList names;
            for (int i = 0; i < 256; ++i)
                names.append(QStringLiteral("D%1.po").arg(i));
            return names;
        }());
        // 67,108,864 is 64 * 1024 * 1024, the highest size allowed. Only the declared number
        // changes, not the stored bytes, so read() is expected to succeed without the two
        // agreeing.
        QTest::newRow("expanded size of 64 MiB") << described([](SnapshotDescription &d) {
            d.compressMachineState = true;
            d.editMetadata = [](SnapshotJson &j) { j["compressedPayloads"]["Machine.state"]["size"] = 67108864; };
        });
        // Entries are found through the metadata, not by listing the folder, so even a dangling
        // link in Disks must not matter.
        QTest::newRow("unlisted files beside the entries") << damagedBy([](const QString &dir) {
            fixtures::writeFile(dir + "/Disks/Unlisted.po", "x");
            fixtures::writeFile(dir + "/Notes.txt", "x");
            QFile::link("/nonexistent", dir + "/Disks/dangling");
        });
        QTest::newRow("unknown metadata keys") << edited([](SnapshotJson &j) { j["future"] = {1, 2}; });
        // An explicit null has to be as good as leaving the optional member out.
        QTest::newRow("null optional values") << edited([](SnapshotJson &j) {
            j["temporaryDiskFiles"] = nullptr;
            j["expansionMemoryKB"] = nullptr;
            j["compressedPayloads"] = nullptr;
        });
        QTest::newRow("lower-case id, integral date") << edited([](SnapshotJson &j) {
            j["id"] = "6f1c2a4e-8b3d-4c5e-9a7f-0123456789ab";
            j["createdAt"] = 0;
        });
        QTest::newRow("unicode names") << withDiskNames({"Éa ü 日本.po"});
        QTest::newRow("trailing slash on the path")
            << Build([](const QString &root) { return fixtures::writeSnapshot(snapshotPath(root)) + "/"; });
    }
    void accepts()
    {
        QFETCH(Build, build);
        QTemporaryDir root;
        const QString path = build(root.path());
        try {
            const PlayerSnapshot s = PlayerSnapshot::read(path);
            QVERIFY(!s.diskFiles.isEmpty());
        } catch (const Error &e) {
            // Reports the description of the Error, which tells more than an exception escaping
            // from the slot.
            QFAIL(qPrintable(e.description()));
        }
    }

    void rejects_data()
    {
        QTest::addColumn<Build>("build");
        QTest::addColumn<QString>("message"); // %1 stands for the snapshot path

        // Layout
        QTest::newRow("missing snapshot") << Build([](const QString &root) { return root + "/Gone.a2snapshot"; })
                                          << "Could not read \"%1\": No such file or directory";
        QTest::newRow("snapshot is a file")
            << Build([](const QString &root) { return fixtures::writeFile(root + "/File.a2snapshot", "{}"); })
            << notOwnFolders;
        // The target is a complete snapshot, so the link itself is the one reason to refuse it.
        QTest::newRow("snapshot is a link to a valid snapshot") << Build([](const QString &root) {
            fixtures::writeSnapshot(root + "/Real.a2snapshot");
            QFile::link(root + "/Real.a2snapshot", root + "/Link.a2snapshot");
            return root + "/Link.a2snapshot";
        }) << notOwnFolders;
        QTest::newRow("Disks missing") << damagedBy([](const QString &dir) {
            QDir(dir + "/Disks").removeRecursively();
        }) << "Could not read \"%1/Disks\": No such file or directory";
        // The real folder moves up beside the snapshot with its files intact, so their contents
        // cannot be the cause.
        QTest::newRow("Disks is a link to a folder") << damagedBy([](const QString &dir) {
            QDir().rename(dir + "/Disks", dir + "/../RealDisks");
            QFile::link(dir + "/../RealDisks", dir + "/Disks");
        }) << notOwnFolders;
        QTest::newRow("Disks is a file") << damagedBy([](const QString &dir) {
            QDir(dir + "/Disks").removeRecursively();
            fixtures::writeFile(dir + "/Disks", "");
        }) << notOwnFolders;
        QTest::newRow("metadata missing")
            << damagedBy([](const QString &dir) { QFile::remove(dir + "/Snapshot.json"); })
            << "Could not read \"%1/Snapshot.json\": No such file or directory";
        QTest::newRow("metadata is a folder") << damagedBy([](const QString &dir) {
            QFile::remove(dir + "/Snapshot.json");
            QDir().mkpath(dir + "/Snapshot.json");
        }) << notOrdinary;
        QTest::newRow("metadata is a link to good metadata") << damagedBy([](const QString &dir) {
            QFile::rename(dir + "/Snapshot.json", dir + "/Real.json");
            // The relative target is resolved from the folder of the link, so it points to the
            // Real.json just renamed.
            QFile::link("Real.json", dir + "/Snapshot.json");
        }) << notOrdinary;
        QTest::newRow("metadata of 1,048,576 bytes")
            << damagedBy([](const QString &dir) { padMetadata(dir, 1048576); }) << tooLarge;
        QTest::newRow("metadata of 5 MB")
            << damagedBy([](const QString &dir) { padMetadata(dir, 5000000); }) << tooLarge;

        // Decoding
        QTest::newRow("not JSON") << damagedBy([](const QString &dir) {
            fixtures::writeFile(dir + "/Snapshot.json", "{\"version\": 2,");
        }) << notJson("it is not valid JSON");
        QTest::newRow("an array") << damagedBy([](const QString &dir) {
            fixtures::writeFile(dir + "/Snapshot.json", "[]");
        }) << notJson("it is not a JSON object");
        QTest::newRow("title missing") << edited([](SnapshotJson &j) { j.erase("title"); })
                                       << notJson("the required member \"title\" is missing");
        QTest::newRow("id not a UUID") << edited([](SnapshotJson &j) { j["id"] = "not-a-uuid"; })
                                       << notJson("\"id\" is not a UUID");
        QTest::newRow("version as text") << edited([](SnapshotJson &j) { j["version"] = "2"; })
                                         << notJson("\"version\" is not an integer");
        QTest::newRow("createdAt as text") << edited([](SnapshotJson &j) { j["createdAt"] = "2024-01-01"; })
                                           << notJson("\"createdAt\" is not a number");
        // The message names the member "hashes", not the key inside it whose value has the wrong
        // type.
        QTest::newRow("hash as number") << edited([](SnapshotJson &j) { j["hashes"]["Preview.png"] = 7; })
                                        << notJson("\"hashes\" is not a string");
        QTest::newRow("mount without address") << edited([](SnapshotJson &j) { j["mounts"][0].erase("address"); })
                                               << notJson("the required member \"address\" is missing");

        // Content rules
        QTest::newRow("version 3") << edited([](SnapshotJson &j) { j["version"] = 3; }) << invalid;
        QTest::newRow("version 0") << edited([](SnapshotJson &j) { j["version"] = 0; }) << invalid;
        QTest::newRow("empty title") << edited([](SnapshotJson &j) { j["title"] = ""; }) << invalid;
        QTest::newRow("no disk files") << withDiskNames({}) << invalid;
        QTest::newRow("257 disk files") << withDiskNames([] {
            QStringList names;
            for (int i = 0; i < 257; ++i)
                names.append(QStringLiteral("D%1.po").arg(i));
            return names;
        }()) << invalid;
        // Disks share the hashes object with Machine.state and Preview.png, so a disk with either
        // name would claim a key that is already taken.
        QTest::newRow("disk named Machine.state") << withDiskNames({"Machine.state"}) << invalid;
        QTest::newRow("disk named Preview.png") << withDiskNames({"A.po", "Preview.png"}) << invalid;
        QTest::newRow("disk named .") << withDiskNames({"."}) << invalid;
        QTest::newRow("disk named ..") << withDiskNames({".."}) << invalid;
        QTest::newRow("disk name with a slash") << withDiskNames({"../../etc/passwd"}) << invalid;
        QTest::newRow("disk name with a colon") << withDiskNames({"A:B.po"}) << invalid;
        QTest::newRow("disk name with a tab") << withDiskNames({"A\tB.po"}) << invalid;
        // Built from parts because a C string literal would end at the NUL.
        QTest::newRow("disk name with a NUL") << withDiskNames({QString("A") + QChar(0) + "B.po"}) << invalid;
        // U+202E is the right-to-left override, which changes the order in which the rest of the
        // name is displayed.
        QTest::newRow("disk name with a format character")
            << withDiskNames({QString("A") + QChar(0x202E) + "B.po"}) << invalid;
        QTest::newRow("empty disk name") << withDiskNames({""}) << invalid;
        // Both names fall on one key in the hashes, so the hashes still fit the set of disks and
        // the repetition is the only thing wrong.
        QTest::newRow("the same disk twice") << withDiskNames({"A.po", "A.po"}) << invalid;
        QTest::newRow("an extra hash") << edited([](SnapshotJson &j) {
            j["hashes"]["Other.po"] = j["hashes"]["Game.po"];
        }) << invalid;
        QTest::newRow("a missing hash") << edited([](SnapshotJson &j) { j["hashes"].erase("Preview.png"); }) << invalid;
        QTest::newRow("temporary disk not among the disks")
            << edited([](SnapshotJson &j) { j["temporaryDiskFiles"] = {"Other.po"}; }) << invalid;
        QTest::newRow("temporary disk twice") << edited([](SnapshotJson &j) {
            j["temporaryDiskFiles"] = {"Game.po", "Game.po"};
        }) << invalid;
        // The drive limit depends on the slot: drive 15 is accepted in slot 7, while drive 2 is
        // already too high in slot 5.
        QTest::newRow("mount in slot 5 drive 2") << withMounts({{0, {5, 2}}}) << invalid;
        QTest::newRow("mount in slot 4") << withMounts({{0, {4, 0}}}) << invalid;
        QTest::newRow("mount in slot 7 drive 16") << withMounts({{0, {7, 16}}}) << invalid;
        QTest::newRow("disk index equal to the disk count") << withMounts({{1, {6, 0}}}) << invalid;
        QTest::newRow("negative disk index") << withMounts({{-1, {6, 0}}}) << invalid;
        // Two disks keep the indexes 0 and 1 valid here and in the next row, which leaves the
        // double use of a disk or a drive as the fault.
        QTest::newRow("one disk in two drives") << withMounts({{0, {6, 0}}, {0, {6, 1}}}, 2) << invalid;
        QTest::newRow("two disks in one drive") << withMounts({{0, {6, 0}}, {1, {6, 0}}}, 2) << invalid;

        // Compressed entries
        QTest::newRow("compressed Preview.png") << edited([](SnapshotJson &j) {
            // Size and hash length are acceptable, so the row turns on the entry's name: the
            // preview may not be compressed.
            j["compressedPayloads"] = {{"Preview.png", {{"size", 10}, {"hash", std::string(64, '0')}}}};
        }) << compressedInvalid;
        QTest::newRow("compressed unknown entry") << edited([](SnapshotJson &j) {
            j["compressedPayloads"] = {{"Other.po", {{"size", 10}, {"hash", std::string(64, '0')}}}};
        }) << compressedInvalid;
        QTest::newRow("expanded size 0") << described([](SnapshotDescription &d) {
            d.compressMachineState = true;
            d.editMetadata = [](SnapshotJson &j) { j["compressedPayloads"]["Machine.state"]["size"] = 0; };
        }) << compressedInvalid;
        QTest::newRow("expanded size 64 MiB + 1") << described([](SnapshotDescription &d) {
            // Compresses the disk instead of the machine state, to show that the limit of 64 MiB
            // holds for disks too.
            d.disks[0].compressed = true;
            d.editMetadata = [](SnapshotJson &j) { j["compressedPayloads"]["Game.po"]["size"] = 67108865; };
        }) << compressedInvalid;

        // Entries
        QTest::newRow("Preview.png missing")
            << damagedBy([](const QString &dir) { QFile::remove(dir + "/Preview.png"); }) << damaged("Preview.png");
        // Byte 70000 lies beyond the first 64 KiB (65,536 bytes), so hashing just the start of the
        // file would miss it.
        QTest::newRow("disk changed by one byte")
            << damagedBy([](const QString &dir) { fixtures::flipByte(dir + "/Disks/Game.po", 70000); })
            << damaged("Game.po");
        // Both entries are bad, and the disk has to be the one named.
        QTest::newRow("damaged disk before missing state") << damagedBy([](const QString &dir) {
            fixtures::flipByte(dir + "/Disks/Game.po");
            QFile::remove(dir + "/Machine.state");
        }) << damaged("Game.po");
        // Entries are verified side by side: a later one that fails at once
        // must not be named before an earlier one that takes long to fail.
        QTest::newRow("of several damaged disks, the first") << described([](SnapshotDescription &d) {
            // Disk 0 has 4,194,304 bytes and eleven more follow it, D1.po to D11.po.
            d.disks = {{"Big.po", {}, false, 4 << 20}};
            for (int i = 1; i < 12; ++i)
                d.disks.append(fixtures::SnapshotDisk(QStringLiteral("D%1.po").arg(i)));
            d.damage = [](const QString &dir) {
                // Flips the very last byte, so the whole file has to be hashed before the damage
                // shows, while the two missing files can fail at once.
                fixtures::flipByte(dir + "/Disks/Big.po", (4 << 20) - 1);
                QFile::remove(dir + "/Disks/D9.po");
                QFile::remove(dir + "/Disks/D10.po");
            };
        }) << damaged("Big.po");
        QTest::newRow("second disk missing") << described([](SnapshotDescription &d) {
            d.disks.append({"Side B.po"});
            d.damage = [](const QString &dir) { QFile::remove(dir + "/Disks/Side B.po"); };
        }) << damaged("Side B.po");
        QTest::newRow("disk stored at the top, not in Disks")
            << damagedBy([](const QString &dir) { QFile::rename(dir + "/Disks/Game.po", dir + "/Game.po"); })
            << damaged("Game.po");
        // The bytes behind the link still match the hash; being a link is enough for the entry to
        // count as damaged.
        QTest::newRow("machine state is a link to its bytes") << damagedBy([](const QString &dir) {
            QFile::rename(dir + "/Machine.state", dir + "/../Machine.state");
            QFile::link(dir + "/../Machine.state", dir + "/Machine.state");
        }) << damaged("Machine.state");
        QTest::newRow("disk is a folder") << damagedBy([](const QString &dir) {
            QFile::remove(dir + "/Disks/Game.po");
            QDir().mkpath(dir + "/Disks/Game.po");
        }) << damaged("Game.po");
        // A blocking open of a pipe for reading waits for a writer, and none comes here. A read()
        // that opened entries that way would hang instead of failing.
        QTest::newRow("disk is a pipe") << damagedBy([](const QString &dir) {
            QFile::remove(dir + "/Disks/Game.po");
            ::mkfifo(QFile::encodeName(dir + "/Disks/Game.po").constData(), 0600);
        }) << damaged("Game.po");
        // Hashes are compared as text in lower case, the form digest() returns, so the same value
        // in capitals does not match.
        QTest::newRow("upper-case hash") << edited([](SnapshotJson &j) {
            j["hashes"]["Machine.state"] = QString::fromStdString(j["hashes"]["Machine.state"]).toUpper().toStdString();
        }) << damaged("Machine.state");
        // A compressed entry has two hashes: the one in "hashes" covers the stored bytes, the one
        // in "compressedPayloads" the expanded bytes. Swapping in the second must read as damage
        // to the entry, not as invalid metadata.
        QTest::newRow("hash of the expanded bytes for a compressed entry") << described([](SnapshotDescription &d) {
            d.compressMachineState = true;
            d.editMetadata = [](SnapshotJson &j) {
                j["hashes"]["Machine.state"] = j["compressedPayloads"]["Machine.state"]["hash"];
            };
        }) << damaged("Machine.state");
    }
    void rejects()
    {
        QFETCH(Build, build);
        QFETCH(QString, message);
        QTemporaryDir root;
        const QString path = build(root.path());
        // Taken after the build, so that the comparison at the end covers read() alone and shows
        // that a failed read leaves the files unchanged too.
        const auto before = fixtures::treeState(root.path());
        try {
            PlayerSnapshot::read(path);
            QFAIL("the snapshot was accepted");
        } catch (const Error &e) {
            // replace() changes the string it is called on, so it works on a copy; the check below
            // still needs the %1 in `message`.
            QCOMPARE(e.description(), QString(message).replace("%1", path));
            // Errors about reading a file or decoding JSON carry the path and must come from
            // another domain. "Could not read \"%1/Disks\"..." therefore expects false, and
            // damaged("Game.po") expects true.
            const bool own = e.domain() == QLatin1String("Tamber");
            QCOMPARE(own, !message.contains("%1") && !message.startsWith("The data"));
        }
        QCOMPARE(fixtures::treeState(root.path()), before);
    }

    void digestStreamsAnyFile_data()
    {
        QTest::addColumn<qint64>("size");
        // The sizes suit a loop that reads 1 MiB at a time: no data, a short block, one full block
        // with nothing after it, and 3,145,729 bytes, which leave a single byte for the last read.
        QTest::newRow("empty") << qint64(0);
        QTest::newRow("one byte") << qint64(1);
        QTest::newRow("exactly one read") << qint64(1 << 20);
        QTest::newRow("three reads and a byte") << qint64(3 * (1 << 20) + 1);
    }
    void digestStreamsAnyFile()
    {
        QFETCH(qint64, size);
        QTemporaryDir dir;
        const QByteArray bytes = fixtures::patternBytes(size, 7);
        const QString file = fixtures::writeFile(dir.filePath("f.bin"), bytes);
        const QString digest = PlayerSnapshot::digest(file);
        QCOMPARE(digest, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex()));
        // Checks the empty file against a fixed text as well, so this row does not rest on
        // QCryptographicHash alone.
        if (size == 0)
            QCOMPARE(digest, QStringLiteral("e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"));
    }

    void digestPassesOnFileErrors()
    {
        QTemporaryDir dir;
        try {
            PlayerSnapshot::digest(dir.filePath("missing"));
            QFAIL("a missing file has a digest");
        } catch (const Error &e) {
            QCOMPARE(e.description(), "Could not read \"" + dir.filePath("missing") + "\": No such file or directory");
        }
        // A folder cannot be digested either. Just the type of the exception is checked here, not
        // its text.
        QVERIFY_THROWS_EXCEPTION(Error, PlayerSnapshot::digest(dir.path()));
    }
};

// Supplies main() with a QCoreApplication, so the tests run without a display. The .moc file must
// be included below because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestPlayerSnapshotRead)
#include "TestPlayerSnapshotRead.moc"
