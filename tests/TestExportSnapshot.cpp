// Exports with a startup snapshot: the checks before anything is written,
// the snapshot inside the player, and the tool that prepares it for signing.
#include "bundle/PlayerExporter.h"
#include "platform/Files.h"
#include "snapshot/PlayerSnapshot.h"
#include "support/Fixtures.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace brindle;
using Arguments = PlayerExporter::ExportArguments;
using fixtures::SnapshotDescription;

namespace {

// Holds what one test case works with: its own folder, a template, two recording tools and an
// output folder. The tools reach the exporter through process-wide environment variables, so two
// Setups must not live at once: the first to go would unset the variables for both. Members are
// destroyed in reverse order, so the folder goes last, after the temporary-folder scope has ended.
struct Setup {
    QTemporaryDir dir;
    const fixtures::TemporaryFolderScope temporary; // the system's temporary folder while the test runs
    QString templateBundle;
    QString log;
    QString out;

    explicit Setup(int xattrStatus = 0, int signStatus = 0, const fixtures::TemplateOptions &options = {})
    {
        templateBundle = fixtures::makeTemplateBundle(dir.filePath("in/Template.app"), options);
        // One log for both tools keeps the order of their calls.
        log = dir.filePath("tools.log");
        qputenv("BRINDLE_XATTR", fixtures::makeRecordingTool(dir.filePath("tools/xattr"), log, xattrStatus).toUtf8());
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(dir.filePath("tools/sign"), log, signStatus).toUtf8());
        out = dir.filePath("out");
        // The output folder exists before the export, so an empty listing afterwards means that
        // nothing was left there.
        QDir().mkpath(out);
    }
    // The variables are removed, not restored: a value set outside the test is gone once the first
    // Setup ends.
    ~Setup()
    {
        qunsetenv("BRINDLE_XATTR");
        qunsetenv("BRINDLE_CODESIGN");
    }
    // Images go into the in folder, which the tests compare before and after an export. Make them
    // before the first of those two readings, or the new file counts as a change.
    QString disk(const QString &name, qint64 size = 143360)
    {
        return fixtures::makeDiskImage(dir.filePath("in/" + name), size, name.toUtf8());
    }
    // The file name is fixed, so a second call in one Setup writes to the same path. It differs
    // from Startup.a2snapshot, the name inside the player, so the export has to rename what it
    // copies.
    QString snapshot(const SnapshotDescription &description = {})
    {
        return fixtures::writeSnapshot(dir.filePath("in/Level 3.a2snapshot"), description);
    }
    // A complete request that a test then changes in a few places. The 8192 KB of expansion memory
    // differ from what the snapshots in the two success tests hold, 4096 and 1024 KB, so the
    // manifest shows which value won. C++ wants designated initialisers in the order in which the
    // fields are declared.
    Arguments arguments(const QStringList &disks, const QString &snapshot)
    {
        return Arguments{.settings = {.disks = disks,
                                      .diskNames = std::nullopt,
                                      .drives = std::nullopt,
                                      .mounts = std::nullopt,
                                      .startupSlot = 6,
                                      .speed = EmulationSpeed::oneMHz,
                                      .expansionMemoryKB = 8192,
                                      .startInFullScreen = false,
                                      .icon = std::nullopt,
                                      .startupSnapshot = snapshot,
                                      .name = std::nullopt},
                         .templateBundle = templateBundle,
                         .destination = out + "/Game.app",
                         .bundleIdentifier = std::nullopt,
                         .configurationRevision = std::nullopt};
    }
    QString app() const { return out + "/Game.app"; }
    // Reads the file from the finished player at each call, so it makes sense only after an export
    // has succeeded.
    PlayerManifest manifest() const
    {
        return PlayerManifest::decode(files::readAll(app() + "/Contents/Resources/Player.json"));
    }
};

using Change = std::function<void(Setup &, Arguments &)>;

} // namespace

// Makes the type known to Qt's meta-type system, through which addColumn and QFETCH pass a row's
// value. The macro has to stand at global scope, so it comes after the unnamed namespace that
// holds the alias.
Q_DECLARE_METATYPE(Change)

class TestExportSnapshot : public QObject {
    Q_OBJECT
private slots:
    void carriesTheSnapshot()
    {
        fixtures::TemplateOptions options;
        options.withStartupSnapshot = true; // the template's own goes
        Setup s(0, 0, options);
        SnapshotDescription d;
        d.disks = {{"Game.po"}};
        // The expansion RAM is the total less one mebibyte: 5242880 - 1048576 = 4194304 bytes,
        // which is the 4096 KB expected in the manifest.
        d.memoryBytes = 5 * 1048576; // 4 MiB of expansion RAM
        d.compressMachineState = true;
        // The damage hook serves here to add a file, not to break one. "Icon" followed by a
        // carriage return is the name under which macOS keeps a folder's custom icon; the player's
        // copy is expected without it.
        d.damage = [](const QString &dir) { fixtures::writeFile(dir + "/Icon\r", ""); };
        const QString snapshot = s.snapshot(d);
        const QString disk = s.disk("Game.po");
        const auto inputsBefore = fixtures::treeState(s.dir.filePath("in"));

        PlayerExporter::exportPlayer(s.arguments({disk}, snapshot));

        const PlayerManifest m = s.manifest();
        QCOMPARE(m.startupSnapshot, std::optional<bool>(true));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(4096)); // the argument's 8192 is dropped
        QCOMPARE(m.diskFiles, QStringList{"Game.po"});

        const QString inside = s.app() + "/Contents/Resources/Startup.a2snapshot";
        auto expected = fixtures::treeState(snapshot);
        // remove returns how many entries went. The 1 proves that the fixture did write the file;
        // otherwise an export that had nothing to leave out would pass as well.
        QVERIFY(expected.remove("Icon\r") == 1);
        QCOMPARE(fixtures::treeState(inside), expected);
        // The copy must also open through the program's own reader, not just match file by file.
        QCOMPARE(PlayerSnapshot::read(inside).diskFiles, QStringList{"Game.po"});
        QCOMPARE(files::readAll(s.app() + "/Contents/Resources/Game.po"), files::readAll(disk));
        // The icon file may be missing from the copy, but the source snapshot must still have it.
        QCOMPARE(fixtures::treeState(s.dir.filePath("in")), inputsBefore);

        // An entry holds one call's arguments, without the program's name. Two are expected,
        // preparing and then signing.
        const QList<QStringList> calls = fixtures::recordedCalls(s.log);
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].size(), 2);
        QCOMPARE(calls[0][0], QStringLiteral("-cr"));
        // The tool must work on the hidden staging bundle beside the destination, not on Game.app,
        // so that a failure at this step leaves nothing under the final name. The 36 characters
        // are a UUID in upper case with its hyphens. The folder is escaped because a path can hold
        // characters with a meaning in regular expressions.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(s.out)
                                    + "/\\.a2-export-[0-9A-F-]{36}\\.app/Contents/Resources/Startup\\.a2snapshot$")
                     .match(calls[0][1])
                     .hasMatch(),
                 qPrintable(calls[0][1]));
        QCOMPARE(calls[1].first(), QStringLiteral("--force")); // signed after the snapshot was prepared
        QCOMPARE(fixtures::entries(s.out), QStringList{"Game.app"});
        QCOMPARE(fixtures::entries(s.temporary.path()), QStringList());
    }

    // The snapshot's disks must come first among the player's but need not be all of them: A.po
    // alone fits a player with A.po and B.po. The row with disks in another order shows the other
    // side, where B.po comes first and the export is refused.
    void acceptsAPlayerWithMoreDisks()
    {
        Setup s;
        SnapshotDescription d;
        d.disks = {{"A.po"}};
        d.expansionMemoryKB = 1024;
        Arguments a = s.arguments({s.disk("A.po"), s.disk("B.po")}, s.snapshot(d));
        PlayerExporter::exportPlayer(a);
        QCOMPARE(s.manifest().diskFiles, (QStringList{"A.po", "B.po"}));
        QCOMPARE(s.manifest().expansionMemoryKB, std::optional<qint64>(1024));
    }

    // A row breaks one thing in a request that would otherwise succeed. The number of tool calls
    // tells how far the export got: 0 means that no tool ran, 1 that preparing ran but signing did
    // not, 2 that both ran.
    void failsAndLeavesNothing_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QString>("message"); // %1 is the test's folder
        QTest::addColumn<int>("toolCalls");
        const QString mismatch = "The startup snapshot must use this player's disks and available drives.";
        // Writes a failing tool over the one Setup made; the environment variable already names
        // that path.
        QTest::newRow("preparing for signing fails") << Change(
            [](Setup &s, Arguments &) { fixtures::makeRecordingTool(s.dir.filePath("tools/xattr"), s.log, 1); })
                                                     << "Could not prepare the startup snapshot for signing." << 1;
        // Nothing can be started here, so nothing is logged and the count stays 0, although the
        // export got as far as the preparing step.
        QTest::newRow("preparing tool missing") << Change(
            [](Setup &s, Arguments &) { qputenv("BRINDLE_XATTR", QFile::encodeName(s.dir.filePath("tools/none"))); })
                                                << "Could not run \"%1/tools/none\": No such file or directory" << 0;
        QTest::newRow("signing fails") << Change(
            [](Setup &s, Arguments &) { fixtures::makeRecordingTool(s.dir.filePath("tools/sign"), s.log, 1); })
                                       << "Could not sign the exported player." << 2;
        // The snapshot's one disk is in the player, but second. The right name is not enough; the
        // position must agree too.
        QTest::newRow("disks in another order") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.disks = {{"A.po"}};
            a.settings.disks = {s.disk("B.po"), s.disk("A.po")};
            a.settings.startupSnapshot = s.snapshot(d);
        }) << mismatch << 0;
        QTest::newRow("a disk the player lacks") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.disks = {{"Game.po"}, {"Side B.po"}};
            a.settings.startupSnapshot = s.snapshot(d);
        }) << mismatch << 0;
        QTest::newRow("disk names differing in case") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.disks = {{"GAME.po"}};
            a.settings.startupSnapshot = s.snapshot(d);
        }) << mismatch << 0;
        // The snapshot has its disk in {7, 0}, while the player offers {6, 0} and {6, 1}.
        QTest::newRow("a drive the player lacks") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.mounts = QList<DiskMount>{{0, {7, 0}}};
            a.settings.drives = QList<DriveAddress>{{6, 0}, {6, 1}};
            a.settings.startupSnapshot = s.snapshot(d);
        }) << mismatch << 0;
        // With drives and mounts both unset, the default mounts for one disk decide which drives
        // there are, and {6, 1} is not among them.
        QTest::newRow("a drive the default mounts lack") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.mounts = QList<DiskMount>{{0, {6, 1}}};
            a.settings.startupSnapshot = s.snapshot(d);
        }) << mismatch << 0;
        QTest::newRow("another emulator build") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.coreIdentity = QByteArray(64, 'D');
            a.settings.startupSnapshot = s.snapshot(d);
        }) << "This snapshot was saved by a different emulator build. Capture a new one with this player version."
                                                << 0;
        QTest::newRow("template without core identity") << Change([](Setup &s, Arguments &) {
            QFile::remove(s.templateBundle + "/Contents/Resources/Snapshot-Core-ID.txt");
        }) << "Could not read \"%1/in/Template.app/Contents/Resources/Snapshot-Core-ID.txt\": No such file or directory"
                                                        << 0;
        // 2000000 lies between one mebibyte, 1048576, and two, 2097152, so it is no whole number
        // of them.
        QTest::newRow("unsupported RAM size") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.memoryBytes = 2000000;
            a.settings.startupSnapshot = s.snapshot(d);
        }) << "This snapshot uses an unsupported RAM configuration."
                                              << 0;
        // Changing one byte leaves the file's size as it was, so the damage shows in the contents
        // alone.
        QTest::newRow("damaged disk") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            d.damage = [](const QString &dir) { fixtures::flipByte(dir + "/Disks/Game.po", 1000); };
            a.settings.startupSnapshot = s.snapshot(d);
        }) << "The snapshot is incomplete or damaged: Game.po."
                                      << 0;
        // The stream holds the state plus one byte, while the recorded size and hash are those of
        // the state without it. Unpacked data and record therefore disagree.
        QTest::newRow("damaged compressed state") << Change([](Setup &s, Arguments &a) {
            SnapshotDescription d;
            const QByteArray state = fixtures::machineState(4096, fixtures::templateCoreIdentity(), 9437184);
            d.storedStreams["Machine.state"] = fixtures::StoredStream{fixtures::storedLzfseStream(state + "x"),
                                                                      state.size(), fixtures::sha256Hex(state)};
            a.settings.startupSnapshot = s.snapshot(d);
        }) << "The compressed snapshot payload is damaged: Machine.state."
                                                  << 0;
        QTest::newRow("snapshot missing")
            << Change([](Setup &s, Arguments &a) { a.settings.startupSnapshot = s.dir.filePath("in/Gone.a2snapshot"); })
            << "Could not read \"%1/in/Gone.a2snapshot\": No such file or directory" << 0;
    }
    void failsAndLeavesNothing()
    {
        QFETCH(Change, change);
        QFETCH(QString, message);
        QFETCH(int, toolCalls);
        Setup s;
        Arguments a = s.arguments({s.disk("Game.po")}, s.snapshot());
        // The change runs before the inputs are recorded, so a file it writes or removes belongs
        // to the starting state and does not count as the export's doing.
        change(s, a);
        const auto inputsBefore = fixtures::treeState(s.dir.filePath("in"));
        // QFAIL returns from the slot, so the checks after the catch are reached only when an
        // Error was thrown.
        try {
            PlayerExporter::exportPlayer(a);
            QFAIL("the export succeeded");
        } catch (const Error &e) {
            // Plain replacement instead of QString::arg, which warns when a text has no place
            // marker; several of these messages have none.
            QCOMPARE(e.description(), QString(message).replace("%1", s.dir.path()));
        }
        QCOMPARE(fixtures::entries(s.out), QStringList()); // no player, no staging bundle
        QCOMPARE(fixtures::entries(s.temporary.path()), QStringList());
        QCOMPARE(fixtures::recordedCalls(s.log).size(), toolCalls);
        QCOMPARE(fixtures::treeState(s.dir.filePath("in")), inputsBefore);
    }

    void commandLineExportsWithTheStandInTemplate()
    {
        // The real program, the real stand-in template and a snapshot of its core.
        const QString brindle = qEnvironmentVariable("BRINDLE_EXECUTABLE", BRINDLE_BINARY_DIR "/bin/brindle");
        const QString standIn = QStringLiteral(BRINDLE_TEMPLATE_BUNDLE);
        QVERIFY2(QFileInfo(brindle).isExecutable() && QFileInfo(standIn).isDir(),
                 "build brindle and the stand-in player");
        QTemporaryDir dir;
        const QString disk = fixtures::makeDiskImage(dir.filePath("Lode Runner.po"), 143360);
        SnapshotDescription d;
        d.disks = {{"Lode Runner.po"}};
        // The identity must be that of the template in use, or the export is refused as coming
        // from another emulator build. trimmed drops a line end after it in the file.
        d.coreIdentity = files::readAll(standIn + "/Contents/Resources/Snapshot-Core-ID.txt").trimmed();
        // 3 mebibytes are 3072 KB; less 1024 KB, that leaves the 2048 expected in the manifest.
        d.memoryBytes = 3 * 1048576;
        d.compressMachineState = true;
        const QString snapshot = fixtures::writeSnapshot(dir.filePath("Start.a2snapshot"), d);
        const QString log = dir.filePath("tools.log");

        QProcess process;
        // The variables go to the child process alone, so nothing has to be unset afterwards,
        // unlike in Setup.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("BRINDLE_XATTR", fixtures::makeRecordingTool(dir.filePath("xattr"), log, 0));
        env.insert("BRINDLE_CODESIGN", fixtures::makeRecordingTool(dir.filePath("sign"), log, 0));
        process.setProcessEnvironment(env);
        process.start(brindle,
                      {"--export", disk, "--template", standIn, "--output", dir.filePath("Lode Runner.app"),
                       "--snapshot", snapshot});
        QVERIFY(process.waitForFinished(60000));
        // Standard error is compared before the exit code, so a failed export shows its message in
        // the test's report.
        QCOMPARE(QString::fromUtf8(process.readAllStandardError()), QString());
        QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), QStringLiteral("Player exported.\n"));
        QCOMPARE(process.exitCode(), 0);

        const QString resources = dir.filePath("Lode Runner.app/Contents/Resources");
        const PlayerManifest m = PlayerManifest::decode(files::readAll(resources + "/Player.json"));
        QCOMPARE(m.startupSnapshot, std::optional<bool>(true));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(2048));
        QCOMPARE(fixtures::treeState(resources + "/Startup.a2snapshot"), fixtures::treeState(snapshot));
        QCOMPARE(fixtures::recordedCalls(log).size(), 2);
        QCOMPARE(fixtures::recordedCalls(log)[0][0], QStringLiteral("-cr"));
    }
};

// Runs the slots under a QCoreApplication, which needs no display. The moc file is included
// because the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_GUILESS_MAIN(TestExportSnapshot)
#include "TestExportSnapshot.moc"
