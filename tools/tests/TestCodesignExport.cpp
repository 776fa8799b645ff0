// The builder's own export, on a system without codesign: brindle finds
// brindle-codesign beside itself and the player comes out signed, by the
// signer's code in the builder's own process, exactly as the separate
// program signs it.

#include "support/Fixtures.h"
#include "support/SignatureCheck.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString builtBrindle()
{
    const QString configured = qEnvironmentVariable("BRINDLE_EXECUTABLE");
    return configured.isEmpty() ? QStringLiteral(BRINDLE_BINARY_DIR "/bin/brindle") : configured;
}

struct Exported {
    int status = -1;
    QString err;
};

// An export with the signing tools the builder finds beside itself.
Exported exportWithOwnTools(const QStringList &arguments)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("BRINDLE_CODESIGN");
    env.remove("BRINDLE_XATTR");
    process.setProcessEnvironment(env);
    process.start(builtBrindle(), QStringList{"--export"} + arguments);
    if (!process.waitForFinished(120000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardError())};
}

QMap<QString, QByteArray> signatureFiles(const QString &app)
{
    QMap<QString, QByteArray> files;
    const QString folder = app + "/Contents/_CodeSignature";
    for (const QString &name : QDir(folder).entryList(QDir::Files)) {
        QFile file(folder + "/" + name);
        if (file.open(QIODevice::ReadOnly))
            files[name] = file.readAll();
    }
    return files;
}

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A disk image of `size` bytes with data at its start and end and a hole
// between, where the file system keeps holes.
QString makeSparseDisk(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    QByteArray data(1 << 20, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char((i * 131) >> 3);
    file.write(data);
    file.seek(size - data.size());
    file.write(data);
    return path;
}

// A disk of its own and a snapshot of it, both large enough to be copied by
// the kernel and hashed as they are read back.
constexpr qint64 largeDiskSize = qint64(9) << 20;

fixtures::SnapshotDescription largeDiskSnapshot()
{
    fixtures::SnapshotDescription d;
    d.disks = {fixtures::SnapshotDisk{"Game.hdv", {}, false, largeDiskSize}};
    d.mounts = {brindle::DiskMount{0, {7, 0}}};
    return d;
}

} // namespace

class TestCodesignExport : public QObject {
    Q_OBJECT

private slots:
    void init()
    {
        if (!QFileInfo(builtBrindle()).isExecutable())
            QSKIP("the brindle executable is not built");
        if (!QFileInfo(QFileInfo(builtBrindle()).dir().filePath("brindle-codesign")).isExecutable())
            QSKIP("brindle-codesign is not built beside brindle");
    }

    void exportSignsWithTheProgramBesideTheBuilder()
    {
        const QString templateBundle = QStringLiteral(BRINDLE_TEMPLATE_BUNDLE);
        if (!QFileInfo(templateBundle + "/Contents/Info.plist").isFile())
            QSKIP("the stand-in template player is not built");

        QTemporaryDir dir;
        const QString disk = fixtures::makeDiskImage(dir.filePath("game.po"), 143360);
        const QString output = dir.filePath("Game.app");
        const Exported run = exportWithOwnTools({disk, "--template", templateBundle, "--output", output});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);

        QStringList signature = QDir(output + "/Contents/_CodeSignature").entryList(QDir::Files);
        signature.sort();
        QCOMPARE(
            signature,
            (QStringList{"CodeDirectory", "CodeRequirements", "CodeRequirements-1", "CodeResources", "CodeSignature"}));
        VERIFY_SIGNED(output);

        // The separate program, signing a copy again, writes the very same signature.
        const QString copy = dir.filePath("Copy.app");
        QVERIFY(QProcess::execute("cp", {"-a", output, copy}) == 0);
        QCOMPARE(QProcess::execute(QFileInfo(builtBrindle()).dir().filePath("brindle-codesign"),
                                   {"--force", "--sign", "-", copy}),
                 0);
        QCOMPARE(signatureFiles(copy), signatureFiles(output));
    }

    // What the builder hashes while it copies (a large disk, holes and all,
    // read back as the kernel copies it; a snapshot's entries, checked on
    // their copies) seals the player exactly as the separate program does
    // reading every file afresh.
    void digestsMadeWhileCopyingSealAsReadingAfresh_data()
    {
        QTest::addColumn<bool>("withSnapshot");
        QTest::newRow("large sparse disk") << false;
        QTest::newRow("snapshot of a large disk") << true;
    }
    void digestsMadeWhileCopyingSealAsReadingAfresh()
    {
        QFETCH(bool, withSnapshot);
        QTemporaryDir dir;
        const QString templateBundle = fixtures::makeTemplateBundle(dir.filePath("Template.app"));
        const QString disk = makeSparseDisk(dir.filePath("Game.hdv"), largeDiskSize);
        QStringList arguments{disk, "--template", templateBundle, "--output", dir.filePath("Game.app")};
        if (withSnapshot)
            arguments << "--snapshot" << fixtures::writeSnapshot(dir.filePath("Start.a2snapshot"), largeDiskSnapshot());
        const Exported run = exportWithOwnTools(arguments);
        QCOMPARE(run.err, QString());
        QCOMPARE(run.status, 0);
        const QString output = dir.filePath("Game.app");
        QCOMPARE(contents(output + "/Contents/Resources/Game.hdv"), contents(disk));
        VERIFY_SIGNED(output);

        const QString copy = dir.filePath("Copy.app");
        QVERIFY(QProcess::execute("cp", {"-a", output, copy}) == 0);
        QCOMPARE(QProcess::execute(QFileInfo(builtBrindle()).dir().filePath("brindle-codesign"),
                                   {"--force", "--sign", "-", copy}),
                 0);
        QCOMPARE(signatureFiles(copy), signatureFiles(output));
    }

    // A snapshot entry checked on its copy fails as one checked before
    // copying does, and leaves nothing behind.
    void aDamagedSnapshotEntryFailsOnItsCopy()
    {
        QTemporaryDir dir;
        const QString templateBundle = fixtures::makeTemplateBundle(dir.filePath("Template.app"));
        const QString disk = makeSparseDisk(dir.filePath("Game.hdv"), largeDiskSize);
        fixtures::SnapshotDescription d = largeDiskSnapshot();
        d.damage = [](const QString &snapshot) { fixtures::flipByte(snapshot + "/Disks/Game.hdv", 5 << 20); };
        const QString snapshot = fixtures::writeSnapshot(dir.filePath("Start.a2snapshot"), d);
        const Exported run = exportWithOwnTools(
            {disk, "--template", templateBundle, "--output", dir.filePath("Game.app"), "--snapshot", snapshot});
        QCOMPARE(run.status, 1);
        QCOMPARE(run.err.trimmed(), QString("The snapshot is incomplete or damaged: Game.hdv."));
        QStringList left = fixtures::entries(dir.path());
        left.sort();
        QCOMPARE(left, (QStringList{"Game.hdv", "Start.a2snapshot", "Template.app"}));
    }

    void aSigningFailureInTheBuilderReadsAsTheSignersOwn()
    {
        // Nested code without a signature of its own cannot be sealed.
        QTemporaryDir dir;
        const QString templateBundle = fixtures::makeTemplateBundle(dir.filePath("Template.app"));
        fixtures::writeFile(templateBundle + "/Contents/Frameworks/Helper.framework/Resources/Info.plist", "<plist/>");
        const QString disk = fixtures::makeDiskImage(dir.filePath("game.po"), 143360);
        const QString output = dir.filePath("Game.app");
        const Exported run = exportWithOwnTools({disk, "--template", templateBundle, "--output", output});
        QCOMPARE(run.status, 1);
        // One line: the exporter's message carries what the signer found.
        const QStringList lines = run.err.trimmed().split('\n');
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines[0].startsWith("Could not sign the exported player: ") && lines[0].contains("Helper.framework"),
                 qPrintable(lines[0]));
        QStringList left = fixtures::entries(dir.path());
        left.sort();
        QCOMPARE(left, (QStringList{"Template.app", "game.po"})); // no player, no work folder
    }
};

QTEST_GUILESS_MAIN(TestCodesignExport)
#include "TestCodesignExport.moc"
