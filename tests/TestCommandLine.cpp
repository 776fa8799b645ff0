// Drives the real brindle executable as a child process.
#include "model/PlayerManifest.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "support/Fixtures.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace brindle;

namespace {

struct Run {
    int status = -1;
    QString out;
    QString err;
};

QString brindleExecutable()
{
    const QString configured = qEnvironmentVariable("BRINDLE_EXECUTABLE");
    return configured.isEmpty() ? QStringLiteral(BRINDLE_BINARY_DIR "/bin/brindle") : configured;
}

struct Setup {
    QTemporaryDir dir;
    QString templateBundle;
    QString log;

    Setup()
    {
        templateBundle = fixtures::makeTemplateBundle(dir.filePath("Template.app"));
        log = dir.filePath("sign.log");
        fixtures::makeRecordingTool(dir.filePath("sign"), log, 0);
    }
    Run run(const QStringList &arguments, const QString &program = brindleExecutable(), bool withSigner = true)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove("BRINDLE_CODESIGN");
        // A windowed start never reaches a builder someone else is running.
        env.insert("BRINDLE_SINGLE_INSTANCE_SOCKET", dir.filePath("builder.socket"));
        if (withSigner)
            env.insert("BRINDLE_CODESIGN", dir.filePath("sign"));
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(dir.path());
        process.start(program, arguments);
        process.waitForFinished(60000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
    }
    PlayerManifest manifest(const QString &app)
    {
        return PlayerManifest::decode(files::readAll(dir.filePath(app + "/Contents/Resources/Player.json")));
    }
    QStringList entries() const { return fixtures::entries(dir.path()); }
};

} // namespace

class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (!QFileInfo(brindleExecutable()).isExecutable())
            QSKIP("the brindle executable is not built");
    }

    void exportsBySizeOfDisk_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<qint64>("slot");
        QTest::newRow("140K") << "game.po" << qint64(143360) << QStringList() << qint64(6);
        QTest::newRow("800K") << "game.po" << qint64(819200) << QStringList() << qint64(5);
        QTest::newRow("32M") << "game.po" << qint64(32 << 20) << QStringList() << qint64(7);
        QTest::newRow("boot slot +7") << "game.po" << qint64(143360) << QStringList{"--boot-slot", "+7"} << qint64(7);
        QTest::newRow("boot slot 6 for 3.5-inch") << "game.po" << qint64(819200) << QStringList{"--boot-slot", "6"}
                                                  << qint64(6);
    }
    void exportsBySizeOfDisk()
    {
        QFETCH(QString, disk);
        QFETCH(qint64, size);
        QFETCH(QStringList, extra);
        QFETCH(qint64, slot);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath(disk), 0);
        QFile::resize(s.dir.filePath(disk), size);
        // Relative paths resolve against the working directory.
        const Run r = s.run(QStringList{"--export", disk, "--template", "Template.app", "--output", "Game.app"} + extra);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString("Player exported.\n"));
        QCOMPARE(r.status, 0);
        const PlayerManifest m = s.manifest("Game.app");
        QCOMPARE(m.bootSlot, slot);
        QCOMPARE(m.initialMounts, (QList<DiskMount>{{0, {slot, 0}}}));
        QCOMPARE(m.initialSpeed, std::optional<EmulationSpeed>(EmulationSpeed::oneMHz));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(8192));
        QCOMPARE(m.startInFullScreen, std::optional<bool>(false));
        QCOMPARE(m.availableDrives, std::nullopt);
        QCOMPARE(m.diskNames, std::nullopt);
        QCOMPARE(m.diskFiles, QStringList{disk});
    }

    void namesAndRepeats()
    {
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("lr.dsk"), 143360);
        const QStringList base{"--export", "lr.dsk", "--template", "Template.app", "--output", "Lode Runner.app"};
        QCOMPARE(s.run(base).status, 0);
        QCOMPARE(PropertyList::readFile(s.dir.filePath("Lode Runner.app/Contents/Info.plist")).stringValue("CFBundleName"),
                 std::optional<QString>("Lode Runner"));
        const auto first = fixtures::treeState(s.dir.filePath("Lode Runner.app"));
        const Run again = s.run(base);
        QCOMPARE(again.status, 1);
        QCOMPARE(again.err, QString("That app already exists. Choose a new name or location.\n"));
        QCOMPARE(again.out, QString());
        QCOMPARE(fixtures::treeState(s.dir.filePath("Lode Runner.app")), first);

        const Run slash = s.run({"--export", "lr.dsk", "--template", "Template.app", "--output", "X.app", "--name", "A/B"});
        QCOMPARE(slash.status, 1);
        QCOMPARE(slash.err, QString("Enter an app name without slashes, colons or control characters.\n"));

        // First occurrences win; a value starting with "--" is still a value.
        fixtures::makeTemplateBundle(s.dir.filePath("Other.app"));
        const Run twice = s.run({"--output", "First.app", "--template", "Template.app", "--export", "lr.dsk", "--output",
                                 "Second.app", "--template", "Missing.app", "--name", "--odd", "stray"});
        QCOMPARE(twice.status, 0);
        QVERIFY(files::exists(s.dir.filePath("First.app")));
        QVERIFY(!files::exists(s.dir.filePath("Second.app")));
        QCOMPARE(PropertyList::readFile(s.dir.filePath("First.app/Contents/Info.plist")).stringValue("CFBundleName"),
                 std::optional<QString>("--odd"));

        // A trailing slash still names the bundle itself.
        QCOMPARE(s.run({"--export", "lr.dsk", "--template", "Template.app/", "--output", "Slash.app/"}).status, 0);
        QCOMPARE(PropertyList::readFile(s.dir.filePath("Slash.app/Contents/Info.plist")).stringValue("CFBundleName"),
                 std::optional<QString>("Slash"));
    }

    void exporterErrors()
    {
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        const Run slot4 = s.run({"--export", "g.po", "--template", "Template.app", "--output", "G.app", "--boot-slot", "4"});
        QCOMPARE(slot4.status, 1);
        QCOMPARE(slot4.err, QString("Choose slot 5, 6 or 7 and at least one disk.\n"));
        const Run missing = s.run({"--export", "nothing.po", "--template", "Template.app", "--output", "G.app"});
        QCOMPARE(missing.status, 1);
        QCOMPARE(missing.err, "Could not read \"" + s.dir.filePath("nothing.po") + "\": No such file or directory\n");
        QVERIFY(!s.entries().contains("G.app"));
        for (const QString &entry : s.entries())
            QVERIFY2(!entry.startsWith(".a2-export-"), qPrintable(entry));
    }

    void usageFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("option");
        const QStringList ok{"--export", "g.po", "--template", "Template.app", "--output", "G.app"};
        QTest::newRow("export last") << QStringList{"--template", "Template.app", "--output", "G.app", "--export"} << "--export";
        QTest::newRow("template missing") << QStringList{"--export", "g.po", "--output", "G.app"} << "--template";
        QTest::newRow("template last") << QStringList{"--export", "g.po", "--output", "G.app", "--template"} << "--template";
        QTest::newRow("output missing") << QStringList{"--export", "g.po", "--template", "Template.app"} << "--output";
        QTest::newRow("name last") << ok + QStringList{"--name"} << "--name";
        QTest::newRow("snapshot last") << ok + QStringList{"--snapshot"} << "--snapshot";
        QTest::newRow("boot slot last") << ok + QStringList{"--boot-slot"} << "--boot-slot";
        QTest::newRow("boot slot letters") << ok + QStringList{"--boot-slot", "six"} << "--boot-slot";
        QTest::newRow("boot slot empty") << ok + QStringList{"--boot-slot", ""} << "--boot-slot";
        QTest::newRow("boot slot sign only") << ok + QStringList{"--boot-slot", "+"} << "--boot-slot";
        QTest::newRow("boot slot with space") << ok + QStringList{"--boot-slot", " 6"} << "--boot-slot";
        QTest::newRow("boot slot overflow") << ok + QStringList{"--boot-slot", "9223372036854775808"} << "--boot-slot";
    }
    void usageFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, option);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        const QStringList before = s.entries();
        const Run r = s.run(arguments);
        QCOMPARE(r.status, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(option), qPrintable(r.err));
        QCOMPARE(s.entries(), before);
        QVERIFY(fixtures::recordedCalls(s.log).isEmpty());
    }

    void bootSlotRangeIsTheExportersToJudge()
    {
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        const Run r = s.run({"--export", "g.po", "--template", "Template.app", "--output", "G.app", "--boot-slot",
                             "-9223372036854775808"});
        QCOMPARE(r.err, QString("Choose slot 5, 6 or 7 and at least one disk.\n"));
    }

    void withoutTheExportWordItStartsWindowed_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("template and output only") << QStringList{"--template", "Template.app", "--output", "G.app"};
        QTest::newRow("capitals") << QStringList{"--EXPORT", "g.po", "--template", "Template.app", "--output", "G.app"};
        QTest::newRow("joined value") << QStringList{"--export=g.po", "--template", "Template.app", "--output", "G.app"};
    }
    void withoutTheExportWordItStartsWindowed()
    {
        QFETCH(QStringList, arguments);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        const QStringList before = s.entries();
        const Run r = s.run(arguments);
        QCOMPARE(r.status, 0);
        QCOMPARE(s.entries(), before);
        QVERIFY(!r.out.contains("Player exported."));
    }

    void aMissingSignerIsNamedAndNothingIsLeft()
    {
        // A copy of the program alone in a folder finds no signer beside it.
        Setup s;
        const QString lonely = s.dir.filePath("bin/brindle");
        QDir().mkpath(s.dir.filePath("bin"));
        QVERIFY(QFile::copy(brindleExecutable(), lonely));
        QFile::setPermissions(lonely, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        const QStringList before = s.entries();
        const Run r = s.run({"--export", "g.po", "--template", "Template.app", "--output", "G.app"}, lonely, false);
#ifdef Q_OS_MACOS
        QSKIP("macOS has /usr/bin/codesign");
#endif
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains("brindle-codesign") && r.err.contains("BRINDLE_CODESIGN"), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(s.entries(), before);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
