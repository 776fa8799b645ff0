// Signing Mach-O main executables: thin and universal, linker-signed and
// unsigned, re-signed, with entitlements, and malformed.

#include "Digest.h"
#include "ExecutableSigner.h"
#include "platform/Error.h"
#include "support/Fixtures.h"
#include "support/MachOFixtures.h"
#include "support/SignatureCheck.h"
#include "support/SigningFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace signingfixtures;

namespace {

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A super blob holding only an entitlements blob, written over a slice's
// existing signature space (which must be large enough).
QByteArray withEntitlements(QByteArray thin, const QByteArray &xml)
{
    QStringList problems;
    const auto slices = signaturecheck::readEmbedded(thin, problems);
    const quint32 offset = slices.first().dataOffset;
    const quint32 space = slices.first().dataSize;
    QByteArray blob(8, '\0');
    qToBigEndian<quint32>(0xfade7171, blob.data());
    qToBigEndian<quint32>(quint32(8 + xml.size()), blob.data() + 4);
    blob += xml;
    QByteArray super(20, '\0');
    qToBigEndian<quint32>(0xfade0cc0, super.data());
    qToBigEndian<quint32>(quint32(20 + blob.size()), super.data() + 4);
    qToBigEndian<quint32>(1, super.data() + 8);
    qToBigEndian<quint32>(5, super.data() + 12);
    qToBigEndian<quint32>(20, super.data() + 16);
    super += blob;
    Q_ASSERT(quint32(super.size()) <= space);
    thin.replace(offset, super.size(), super);
    return thin;
}

const QByteArray entitlementsXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
    "\t<key>get-task-allow</key>\n\t<true/>\n</dict>\n</plist>\n";

} // namespace

class TestCodesignMachO : public QObject {
    Q_OBJECT

    QTemporaryDir m_work;
    QString m_arm64;
    QString m_x86_64;
    QString m_universal;

private slots:
    void initTestCase()
    {
        REQUIRE_MACHO_TOOLS();
        using machofixtures::Arch;
        m_arm64 = machofixtures::build(m_work.path(), "arm64", {Arch::Arm64, 300000});
        m_x86_64 = machofixtures::build(m_work.path(), "x86_64", {Arch::X86_64, 200000});
        QVERIFY(!m_arm64.isEmpty() && !m_x86_64.isEmpty());
        m_universal = machofixtures::universal(m_work.path(), "universal", {m_x86_64, m_arm64});
        QVERIFY(!m_universal.isEmpty());
    }

    // The linker signed its arm64 output: its page digests are a reference.
    void pageDigestsEqualTheLinkers()
    {
        const QByteArray file = readAll(m_arm64);
        QStringList problems;
        const auto slices = signaturecheck::readEmbedded(file, problems);
        QCOMPARE(slices.size(), 1);
        const signaturecheck::CodeDirectory &linker = slices.first().directory;
        QVERIFY(linker.flags & 0x20000); // linker-signed
        QCOMPARE(linker.hashType, quint8(2));
        QVERIFY(linker.code.size() > 70);
        const QByteArray ours =
            brindle::codesign::pageHashes(brindle::codesign::HashType::Sha256, file.constData(), linker.codeLimit);
        QCOMPARE(ours, linker.code.join());
    }

    void signsEveryKindOfExecutable_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<int>("slices");
        QTest::newRow("arm64, linker-signed") << "arm64" << 1;
        QTest::newRow("x86_64, unsigned") << "x86_64" << 1;
        QTest::newRow("universal") << "universal" << 2;
    }
    void signsEveryKindOfExecutable()
    {
        QFETCH(QString, which);
        QFETCH(int, slices);
        const QString source = which == "arm64" ? m_arm64 : which == "x86_64" ? m_x86_64 : m_universal;
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), source);
        const Run run = codesign(app);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        VERIFY_SIGNED(app);

        const QString executable = app + "/Contents/MacOS/" + which;
        QStringList problems;
        const auto signedSlices = signaturecheck::readEmbedded(readAll(executable), problems);
        QCOMPARE(signedSlices.size(), slices);
        for (const auto &slice : signedSlices) {
            QCOMPARE(slice.directory.identifier, QByteArray("org.example.game"));
            QCOMPARE(slice.directory.special.size(), 3);
            QVERIFY(slice.blobs.contains(2) && slice.blobs.contains(0x10000));
        }
        // Another reader agrees on the load commands.
        for (const QString &arch : slices > 1 ? QStringList{"x86_64", "arm64"} : QStringList{QString()}) {
            const QString commands = machofixtures::loadCommands(executable, arch);
            QCOMPARE(commands.count("cmd LC_CODE_SIGNATURE"), 1);
            QVERIFY2(!commands.contains("failed"), qPrintable(commands));
        }
        QCOMPARE(QFile::permissions(executable),
                 QFile::permissions(source) | QFileDevice::ExeOther | QFileDevice::ExeGroup | QFileDevice::ReadGroup
                     | QFileDevice::ReadOther);

        // Signing again replaces the signature in the room it has: same bytes.
        const QByteArray once = readAll(executable);
        QCOMPARE(codesign(app).status, 0);
        VERIFY_SIGNED(app);
        QCOMPARE(readAll(executable), once);
    }

    void resigningAfterAChangeGivesAValidSignature()
    {
        QTemporaryDir dir;
        const QString app = makeApp(dir.filePath("Game.app"), m_universal);
        QCOMPARE(codesign(app).status, 0);
        // A longer identifier needs a larger signature than the room left.
        QString info = QString::fromUtf8(readAll(app + "/Contents/Info.plist"));
        info.replace("org.example.game", "org.example." + QString(300, 'g'));
        writeFile(app + "/Contents/Info.plist", info.toUtf8());
        writeFile(app + "/Contents/Resources/Added.txt", "new");
        QVERIFY(!signaturecheck::checkBundle(app).isEmpty());
        const qint64 before = QFileInfo(app + "/Contents/MacOS/universal").size();
        QCOMPARE(codesign(app).status, 0);
        VERIFY_SIGNED(app);
        QVERIFY(QFileInfo(app + "/Contents/MacOS/universal").size() > before);
    }

    void keepsEntitlements()
    {
        QTemporaryDir dir;
        const QString withThem = dir.filePath("entitled");
        writeFile(withThem, withEntitlements(readAll(m_arm64), entitlementsXml));
        const QString app = makeApp(dir.filePath("Game.app"), withThem);
        QCOMPARE(codesign(app).err, QString());
        VERIFY_SIGNED(app);
        QStringList problems;
        const auto slices = signaturecheck::readEmbedded(readAll(app + "/Contents/MacOS/entitled"), problems);
        QCOMPARE(slices.size(), 1);
        QCOMPARE(slices.first().blobs.value(5).mid(8), entitlementsXml);
        QCOMPARE(slices.first().directory.special.size(), 5);
        // get-task-allow lets the debugger's unsigned pages in.
        QCOMPARE(slices.first().directory.execSegFlags, quint64(0x11));
    }

    // Damaged headers either fail cleanly or come out validly signed.
    void damagedHeadersNeverGiveABrokenSignature_data()
    {
        QTest::addColumn<QString>("which");
        QTest::newRow("arm64, signed") << "arm64";
        QTest::newRow("x86_64, unsigned") << "x86_64";
        QTest::newRow("universal") << "universal";
    }
    void damagedHeadersNeverGiveABrokenSignature()
    {
        QFETCH(QString, which);
        const QByteArray original = readAll(which == "arm64" ? m_arm64 : which == "x86_64" ? m_x86_64 : m_universal);
        const brindle::codesign::BoundFiles bound{"org.example.game", "<plist/>", "<plist/>"};
        quint32 state = 12345;
        auto next = [&state] {
            state = state * 1664525u + 1013904223u;
            return state >> 8;
        };
        int signedCount = 0;
        for (int round = 0; round < 800; ++round) {
            QByteArray bytes = original;
            const int changes = 1 + int(next() % 4);
            for (int c = 0; c < changes; ++c) {
                // Mostly the headers and load commands, sometimes anywhere.
                const quint32 at = next() % 8 == 0 ? next() % quint32(bytes.size()) : next() % 2048;
                bytes[at] = char(next());
            }
            if (next() % 16 == 0)
                bytes.truncate(next() % bytes.size());
            QByteArray out;
            try {
                out = brindle::codesign::signMachO(bytes, "damaged", bound);
            } catch (const brindle::Error &) {
                continue;
            }
            ++signedCount;
            QStringList problems;
            const auto slices = signaturecheck::readEmbedded(out, problems);
            for (const auto &slice : slices) {
                if (slice.directory.code != signaturecheck::pageDigests(slice.slice, slice.dataOffset, 2))
                    problems << "page digests";
                if (slice.linkeditVmSize % (slice.cpuType == 0x0100000c ? 0x4000 : 0x1000) != 0)
                    problems << "__LINKEDIT vmsize not whole pages";
            }
            QVERIFY2(problems.isEmpty(), qPrintable(QString("round %1: %2").arg(round).arg(problems.join("; "))));
        }
        QVERIFY(signedCount > 0);
    }

    void malformedExecutableLeavesTheBundleAsItWas_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("reason");
        QTest::newRow("truncated header") << "truncate:20"
                                          << "malformed Mach-O";
        QTest::newRow("load commands past the end") << "sizeofcmds"
                                                    << "malformed Mach-O";
        QTest::newRow("no __LINKEDIT") << "rename-linkedit"
                                       << "no __LINKEDIT";
        QTest::newRow("data after __LINKEDIT") << "append"
                                               << "data follows";
        QTest::newRow("universal slice past the end") << "fat-size"
                                                      << "bad universal slice";
        QTest::newRow("signature past the end") << "signature-size"
                                                << "malformed";
    }
    void malformedExecutableLeavesTheBundleAsItWas()
    {
        QFETCH(QString, damage);
        QFETCH(QString, reason);
        QByteArray bytes = readAll(damage == "fat-size" ? m_universal : m_arm64);
        const int linkedit = bytes.indexOf("__LINKEDIT");
        if (damage == "truncate:20")
            bytes.truncate(20);
        else if (damage == "sizeofcmds")
            qToLittleEndian<quint32>(0x7fffff00, bytes.data() + 20);
        else if (damage == "rename-linkedit")
            bytes[linkedit + 9] = 'X';
        else if (damage == "append")
            bytes += "trailing";
        else if (damage == "fat-size")
            qToBigEndian<quint32>(0x7fffff00, bytes.data() + 8 + 20 + 12);
        else if (damage == "signature-size") {
            QStringList problems;
            const auto slices = signaturecheck::readEmbedded(bytes, problems);
            const int command = bytes.indexOf(QByteArray::fromHex("1d00000010000000"));
            QVERIFY(command > 0 && !slices.isEmpty());
            qToLittleEndian<quint32>(slices.first().dataSize + 4096, bytes.data() + command + 12);
        }
        QTemporaryDir dir;
        writeFile(dir.filePath("Game"), bytes);
        const QString app = makeApp(dir.filePath("Game.app"), dir.filePath("Game"));
        const auto before = fixtures::treeState(app);
        const Run run = codesign(app);
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.count('\n'), 1);
        QVERIFY2(run.err.contains(app + "/Contents/MacOS/Game") && run.err.contains(reason), qPrintable(run.err));
        QCOMPARE(fixtures::treeState(app), before);
    }
};

QTEST_GUILESS_MAIN(TestCodesignMachO)
#include "TestCodesignMachO.moc"
