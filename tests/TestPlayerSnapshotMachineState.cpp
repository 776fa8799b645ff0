/*
 * Checks what is read from a snapshot's saved machine state: whether its core identity matches the
 * one in a template bundle, and how much expansion memory it was captured with. Each test builds
 * its folders in a temporary directory, calls checkCore() or capturedExpansionMemoryKB() and
 * compares the result or the exact error text. A TemporaryFolderScope is set up before the call
 * and asked for leftovers afterwards, so work files must be gone after success and failure alike.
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

#include <memory>

#include <sys/stat.h>

using namespace brindle;
using fixtures::SnapshotDescription;
using fixtures::StoredStream;

using Describe = fixtures::SnapshotChange;

namespace {

// Expected whenever the identities cannot be matched, whatever the cause: a short state, a wrong
// magic or an unusable identity file.
const QString differentBuild =
    "This snapshot was saved by a different emulator build. Capture a new one with this player version.";
const QString unsupportedRam = "This snapshot uses an unsupported RAM configuration.";
const QString headerIncomplete = "The snapshot header is incomplete.";

} // namespace

class TestPlayerSnapshotMachineState : public QObject {
    Q_OBJECT
private slots:
    void checksTheCore_data()
    {
        QTest::addColumn<Describe>("describe");
        QTest::addColumn<QByteArray>("templateIdentity"); // null: no identity file
        QTest::addColumn<QString>("message");             // empty: passes; %1 is the template
        const QByteArray id = fixtures::templateCoreIdentity();
        const QByteArray realId = "3f1e0c5a9b7d2e4f6a8c0b1d3e5f7a9c2b4d6e8f0a1c3e5b7d9f1a3c5e7b9d1f";
        QTest::newRow("same core, line end after the identity") << Describe([](SnapshotDescription &) {}) << id + "\n"
                                                                << "";
        // Blanks and line ends are trimmed on both sides of the template's identity. The callback
        // captures realId by value, because it runs later, in the test function, when this local
        // is gone.
        QTest::newRow("identity surrounded by blanks and CRLF")
            << Describe([realId](SnapshotDescription &d) { d.coreIdentity = realId; }) << " \t" + realId + "\r\n\r\n"
            << "";
        // 2097169 bytes once expanded, so the identity can be read only after the payload has been
        // decompressed.
        QTest::newRow("compressed machine state") << Describe([](SnapshotDescription &d) {
            d.compressMachineState = true;
            d.machineStateSize = 2 * (1 << 20) + 17;
        }) << id << "";
        // The shortest state that passes. The magic has 8 characters and the identity 64, which
        // makes 72 bytes, and the next row shows that those alone are not enough.
        QTest::newRow("exactly 73 bytes")
            << Describe([](SnapshotDescription &d) { d.machineStateSize = 73; }) << id << "";
        QTest::newRow("72 bytes") << Describe([](SnapshotDescription &d) { d.machineStateSize = 72; }) << id
                                  << differentBuild;
        // Unlike the default, the state is set here, but to no bytes at all. It must be refused as
        // too short and not read past its end.
        QTest::newRow("empty machine state")
            << Describe([](SnapshotDescription &d) { d.machineState = QByteArray(); }) << id << differentBuild;
        QTest::newRow("another build") << Describe([realId](SnapshotDescription &d) { d.coreIdentity = realId; }) << id
                                       << differentBuild;
        QTest::newRow("identity of 63 characters in the template")
            << Describe([](SnapshotDescription &) {}) << QByteArray(63, 'C') << differentBuild;
        // Identities are compared exactly, without folding case.
        QTest::newRow("identity differing in case")
            << Describe([](SnapshotDescription &) {}) << QByteArray(64, 'c') << differentBuild;
        // The identity is the right one, so the magic alone must cause the refusal.
        QTest::newRow("wrong magic") << Describe([](SnapshotDescription &d) {
            d.machineState = fixtures::machineStateHeader(fixtures::templateCoreIdentity(), 9437184, "A2STATE2");
        }) << id << differentBuild;
        // Lenient decoding turns the byte 0xFF into U+FFFD, whose UTF-8 form is the three bytes in
        // the template. Comparing decoded text would find the two equal, so bytes that are not
        // UTF-8 must not match.
        QTest::newRow("identity bytes not UTF-8")
            << Describe([](SnapshotDescription &d) { d.coreIdentity = QByteArray(63, 'C') + '\xff'; })
            << QByteArray(63, 'C') + "\xef\xbf\xbd" << differentBuild;
        // The mark takes 3 bytes and the letters 61, which fills the 64 bytes of the identity. A
        // decoder that drops the mark would leave 61 letters, equal to the template's.
        QTest::newRow("byte order mark before a shorter identity")
            << Describe([](SnapshotDescription &d) { d.coreIdentity = "\xef\xbb\xbf" + QByteArray(61, 'C'); })
            << QByteArray(61, 'C') << differentBuild;
        // The null array makes the test delete the identity file. That is reported as a read error
        // with its path and not as a different build.
        QTest::newRow("template without identity file")
            << Describe([](SnapshotDescription &) {}) << QByteArray()
            << "Could not read \"%1/Contents/Resources/Snapshot-Core-ID.txt\": "
               "No such file or directory";
        // The identity matches here. checkCore() has to verify the snapshot's files as well, so a
        // flipped byte in a disk is enough for a refusal.
        QTest::newRow("damaged snapshot") << Describe([](SnapshotDescription &d) {
            d.damage = [](const QString &dir) { fixtures::flipByte(dir + "/Disks/Game.po"); };
        }) << id << "The snapshot is incomplete or damaged: Game.po.";
        // The stream is well formed but yields 4095 bytes where 4096 are announced, so the error
        // comes from the expansion and not from the identity.
        QTest::newRow("damaged compressed state") << Describe([](SnapshotDescription &d) {
            const QByteArray state = fixtures::machineState(4096, fixtures::templateCoreIdentity(), 9437184);
            d.storedStreams["Machine.state"] =
                StoredStream{fixtures::storedLzfseStream(state.chopped(1)), state.size(), fixtures::sha256Hex(state)};
        }) << id << "The compressed snapshot payload is damaged: Machine.state.";
    }
    void checksTheCore()
    {
        QFETCH(Describe, describe);
        QFETCH(QByteArray, templateIdentity);
        QFETCH(QString, message);
        QTemporaryDir root;
        // Must exist before checkCore() runs, so that its work files are seen by the check for
        // leftovers.
        const fixtures::TemporaryFolderScope temporary;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), describe);
        const QString bundle = fixtures::makeTemplateBundle(root.filePath("T.app"));
        const QString idFile = bundle + "/Contents/Resources/Snapshot-Core-ID.txt";
        // isNull() and not isEmpty(): an empty but non-null array would still write an identity
        // file.
        if (templateIdentity.isNull())
            QFile::remove(idFile);
        else
            fixtures::writeFile(idFile, templateIdentity);
        // Taken once snapshot and bundle are complete, so that any difference later on comes from
        // checkCore().
        const auto before = fixtures::treeState(root.path());
        try {
            PlayerSnapshot::checkCore(dir, bundle);
            // Fails the rows that name a message if the call returns without an error.
            QVERIFY2(message.isEmpty(), "a foreign machine state passed");
        } catch (const Error &e) {
            // For a row that should pass, the message is empty, so an unexpected error shows up
            // here with its text.
            QCOMPARE(e.description(), QString(message).replace("%1", bundle));
        }
        // These two checks stand after the try block and so apply to both outcomes.
        QCOMPARE(temporary.leftovers(), QStringList());
        QCOMPARE(fixtures::treeState(root.path()), before);
    }

    void hostileIdentityFileNeverMatches_data()
    {
        // A player read back comes from outside: whatever sits in place of
        // its identity file must end in an answer, without hanging or
        // reading without bound.
        QTest::addColumn<QString>("kind");
        QTest::newRow("a pipe without writer") << "pipe";
        QTest::newRow("a link to an endless device") << "zero";
        // Trimmed, this file would match. It is refused because 50000 blanks come before the
        // identity, which shows that the amount read is limited, while the few blanks in
        // checksTheCore() are accepted.
        QTest::newRow("the identity inside 100 KB of blanks") << "padded";
    }
    void hostileIdentityFileNeverMatches()
    {
        QFETCH(QString, kind);
        QTemporaryDir root;
        const fixtures::TemporaryFolderScope temporary;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [](SnapshotDescription &) {});
        const QString bundle = fixtures::makeTemplateBundle(root.filePath("T.app"));
        const QString idFile = bundle + "/Contents/Resources/Snapshot-Core-ID.txt";
        // The name must be free first, since neither mkfifo() nor QFile::link() replaces an
        // existing file.
        QFile::remove(idFile);
        // Opening a pipe for reading normally blocks until a writer opens it, and none ever does
        // here.
        if (kind == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(idFile).constData(), 0600), 0);
        else if (kind == "zero")
            QVERIFY(QFile::link("/dev/zero", idFile));
        else
            fixtures::writeFile(idFile,
                                QByteArray(50000, ' ') + fixtures::templateCoreIdentity() + QByteArray(50000, '\n'));
        try {
            PlayerSnapshot::checkCore(dir, bundle);
            QFAIL("a foreign identity file passed");
        } catch (const Error &e) {
            // All three kinds end in the message for a different build and not in a read error.
            QCOMPARE(e.description(), differentBuild);
        }
        QCOMPARE(temporary.leftovers(), QStringList());
    }

    void expansionMemory_data()
    {
        QTest::addColumn<Describe>("describe");
        QTest::addColumn<qint64>("kb"); // when no message
        QTest::addColumn<QString>("message");
        // Puts a memory size into the header and leaves the rest at the defaults, so a row depends
        // on this number alone.
        const auto header = [](quint32 bytes) {
            return Describe([bytes](SnapshotDescription &d) { d.memoryBytes = bytes; });
        };
        // The header holds the total in bytes. 1048576 bytes are 1024 KB, and taking off 1024 KB
        // of built-in memory leaves 0.
        QTest::newRow("1 MiB: no expansion") << header(1048576) << qint64(0) << "";
        // 1310720 bytes are 1280 KB, less 1024 gives 256.
        QTest::newRow("1.25 MiB") << header(1310720) << qint64(256) << "";
        // 1179648 bytes are 1152 KB. Taking off 1024 would leave 128, which is no supported size,
        // so 128 is taken off instead and gives 1024.
        QTest::newRow("1 MiB + 128 KiB") << header(1179648) << qint64(1024) << "";
        QTest::newRow("9 MiB") << header(9437184) << qint64(8192) << "";
        // The same rule as for 1152 KB: 8519680 bytes are 8320 KB, less 128 gives 8192. A total of
        // 9216 KB less 1024 leads to the same answer.
        QTest::newRow("8 MiB + 128 KiB") << header(8519680) << qint64(8192) << "";
        QTest::newRow("15 MiB") << header(15728640) << qint64(14336) << "";
        // 14614528 bytes are 14272 KB. Neither 1024 nor 128 taken off gives 14336, so this total
        // needs a case of its own.
        QTest::newRow("0xDF0000") << header(0xDF0000) << qint64(14336) << "";
        QTest::newRow("128 KiB") << header(131072) << qint64(0) << "";
        QTest::newRow("zero") << header(0) << qint64(0) << "";
        // 1953.125 KB, which is not even a whole number, so it must be refused and not rounded to
        // a size nearby.
        QTest::newRow("2,000,000 bytes") << header(2000000) << qint64(0) << unsupportedRam;
        QTest::newRow("4 GiB - 1") << header(0xFFFFFFFF) << qint64(0) << unsupportedRam;
        QTest::newRow("compressed state of 9 MiB") << Describe([](SnapshotDescription &d) {
            d.memoryBytes = 9437184;
            d.compressMachineState = true;
        }) << qint64(8192) << "";
        // One byte less than the next row. The memory size is read only from a state of at least
        // 80 bytes.
        QTest::newRow("79-byte state") << Describe([](SnapshotDescription &d) { d.machineStateSize = 79; }) << qint64(0)
                                       << headerIncomplete;
        // 3 MiB are 3072 KB, less 1024 gives 2048, so 80 bytes are enough to get a real answer.
        QTest::newRow("80-byte state") << Describe([](SnapshotDescription &d) {
            d.machineStateSize = 80;
            d.memoryBytes = 3 * 1048576;
        }) << qint64(2048) << "";
        // The header value is the one refused above, so the result shows that it is not consulted
        // when the metadata has a size.
        QTest::newRow("metadata 1024 wins over the header") << Describe([](SnapshotDescription &d) {
            d.expansionMemoryKB = 1024;
            d.memoryBytes = 2000000;
        }) << qint64(1024) << "";
        // 1000 is not a size on offer. A bad value in the metadata is an error and does not fall
        // back to the header.
        QTest::newRow("metadata 1000 with a good header")
            << Describe([](SnapshotDescription &d) { d.expansionMemoryKB = 1000; }) << qint64(0) << unsupportedRam;
        // A multiple of 256, so a check for divisibility alone would let it pass.
        QTest::newRow("metadata -256") << Describe([](SnapshotDescription &d) { d.expansionMemoryKB = -256; })
                                       << qint64(0) << unsupportedRam;
    }
    void expansionMemory()
    {
        QFETCH(Describe, describe);
        QFETCH(qint64, kb);
        QFETCH(QString, message);
        QTemporaryDir root;
        const fixtures::TemporaryFolderScope temporary;
        const QString dir = fixtures::writeChangedSnapshot(root.path(), describe);
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        const auto before = fixtures::treeState(root.path());
        try {
            // For rows that expect a message, kb is a filler and is not meant to be reached.
            QCOMPARE(snapshot.capturedExpansionMemoryKB(dir), kb);
            QVERIFY2(message.isEmpty(), "an unsupported size was accepted");
        } catch (const Error &e) {
            QCOMPARE(e.description(), message);
        }
        QCOMPARE(temporary.leftovers(), QStringList());
        // Asking for the size must leave the snapshot as it was, even when the state had to be
        // expanded.
        QCOMPARE(fixtures::treeState(root.path()), before);
    }

    void metadataValueNeedsNoMachineState()
    {
        QTemporaryDir root;
        const QString dir =
            fixtures::writeChangedSnapshot(root.path(), [](SnapshotDescription &d) { d.expansionMemoryKB = 4096; });
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        // Removed after read(), so that the call below can succeed only if the metadata answers by
        // itself.
        QVERIFY(QFile::remove(dir + "/Machine.state"));
        QCOMPARE(snapshot.capturedExpansionMemoryKB(dir), qint64(4096));
    }

    void workFolderGoesWhenExtractionFails()
    {
        QTemporaryDir root;
        const fixtures::TemporaryFolderScope temporary;
        // No size in the metadata, so the state file is needed and the next steps take it away.
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [](SnapshotDescription &) {});
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        QVERIFY(QFile::remove(dir + "/Machine.state"));
        try {
            snapshot.capturedExpansionMemoryKB(dir);
            QFAIL("a missing machine state gave a size");
        } catch (const Error &e) {
            // Looks just for the entry's name, which leaves the rest of the wording open.
            QVERIFY2(e.description().contains("Machine.state"), qPrintable(e.description()));
        }
        QCOMPARE(temporary.leftovers(), QStringList());
    }

    void referenceMachineState()
    {
        // A machine state compressed by the reference encoder (LZFSE blocks of the full kind).
        REQUIRE_TESTDATA(stream, "lzfse/a2state_8m.lzfse");
        QTemporaryDir root;
        const fixtures::TemporaryFolderScope temporary;
        // The raw state is not at hand, so its size and hash are given as constants. They are what
        // extract() checks the expanded bytes against.
        const QString dir = fixtures::writeChangedSnapshot(root.path(), [&](SnapshotDescription &d) {
            d.storedStreams["Machine.state"] = StoredStream{
                files::readAll(stream), 8388688, "7b47c011b298a8bb6029a47eb6dda2b9f4482d5e4ff5212c2a58e041ca70f85d"};
        });
        const PlayerSnapshot snapshot = PlayerSnapshot::read(dir);
        snapshot.extract("Machine.state", dir, root.filePath("Machine.state"));
        // Hashes the written file afresh, so the check covers what reached the disk and not just
        // what was expanded in memory.
        QCOMPARE(PlayerSnapshot::digest(root.filePath("Machine.state")),
                 QStringLiteral("7b47c011b298a8bb6029a47eb6dda2b9f4482d5e4ff5212c2a58e041ca70f85d"));
        // 8388608 bytes, which is 8 MiB, plus 80.
        QCOMPARE(QFileInfo(root.filePath("Machine.state")).size(), qint64(8388688));
        QCOMPARE(temporary.leftovers(), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPlayerSnapshotMachineState)
#include "TestPlayerSnapshotMachineState.moc"
