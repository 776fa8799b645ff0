// brindle --batch run as the real executable on collection folders written
// in temporary folders: the plan, the players, resuming, replacing, zips,
// failures and Ctrl-C.
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include "app/window/FolderPlanModel.h"
#include "disk/DiskCollection.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <unistd.h>

using fixtures::volumes::ProDosVolume;

namespace {

nlohmann::json infoOf(const QString &app, const QString &folder)
{
    const programs::Outcome r = programs::run(programs::brindle(), {"--info", app}, {}, folder);
    if (r.exitCode != 0)
        return nlohmann::json();
    const QByteArray bytes = r.out.toUtf8();
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

struct Collection {
    QTemporaryDir dir;
    QString root;
    QString out;
    QString templateBundle;

    Collection()
    {
        root = dir.filePath(QStringLiteral("collection"));
        out = dir.filePath(QStringLiteral("out"));
        QDir().mkpath(root);
        templateBundle = fixtures::makeTemplateBundle(dir.filePath(QStringLiteral("Template.app")));
    }
    void write(const QString &name, const QByteArray &data)
    {
        fixtures::writeFile(root + QLatin1Char('/') + name, data);
    }
    QStringList batch(const QStringList &extra = {}) const
    {
        return QStringList{"--batch", root, "--template", templateBundle, "--output-dir", out} + extra;
    }
    programs::Outcome run(const QStringList &extra = {}) const
    {
        return programs::run(programs::brindle(), batch(extra), {}, dir.path());
    }
    QStringList outputs() const { return QDir(out).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); }
};

QByteArray bootable()
{
    return fixtures::volumes::proDos(fixtures::volumes::startableProDos());
}

// Two titles of two disks, one of one 3.5-inch disk, two that collide, a stray file.
void writeSmallCollection(Collection &c)
{
    c.write("Marble Madness (1985)(Electronic Arts)(Disk 2 of 2).po", bootable());
    c.write("Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po", bootable());
    c.write("Game - Disk 1, Side A.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true)));
    c.write("Game - Disk 1, Side B.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({"DATA"}, false)));
    ProDosVolume big = fixtures::volumes::startableProDos();
    big.totalBlocks = 1600;
    c.write("Tower [Disk 1].po", fixtures::volumes::proDos(big));
    QDir().mkpath(c.root + QStringLiteral("/more"));
    c.write("more/Tower.po", bootable());
    c.write("notes.txt", "not a disk\n");
}

} // namespace

class TestBatchCommand : public QObject {
    Q_OBJECT

private slots:
    void dryRunPrintsThePlanAndWritesNothing();
    void dryRunPrintsTheDumpsKeptAndSkipped_data();
    void dryRunPrintsTheDumpsKeptAndSkipped();
    void makesAPlayerForEveryTitle();
    void namesAreCleanedAndFitAlike_data();
    void namesAreCleanedAndFitAlike();
    void theRunSaysWhatTheDryRunSays();
    void anUnwritableReportIsRefusedFirst_data();
    void anUnwritableReportIsRefusedFirst();
    void bundleIdentifiersComeFromTheTitle_data();
    void bundleIdentifiersComeFromTheTitle();
    void eachTitlesDisksPickItsSpeed_data();
    void eachTitlesDisksPickItsSpeed();
    void resumesAndReplaces();
    void removesWhatEndedJobsLeftInTheOutput();
    void zipArchives();
    void failuresAreSummedUp();
    void ctrlCLeavesNothingPartial();
    void usageFailures_data();
    void usageFailures();
};

void TestBatchCommand::dryRunPrintsThePlanAndWritesNothing()
{
    Collection c;
    writeSmallCollection(c);
    const programs::Outcome r = c.run({"--dry-run"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!QFileInfo::exists(c.out));
    QVERIFY2(r.out.contains(c.out + QStringLiteral("/Marble Madness.app (slot 6, 2 disks)")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("  1. Marble Madness \u2014 Disk 1: ")));
    QVERIFY(r.out.contains(c.out + QStringLiteral("/Tower.app (slot 5, 1 disk)")));
    QVERIFY(r.out.contains(c.out + QStringLiteral("/Tower (2).app (slot 6, 1 disk)")));
    QVERIFY(r.out.contains(QStringLiteral("notes.txt: Not a disk image.")));
}

void TestBatchCommand::dryRunPrintsTheDumpsKeptAndSkipped_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QStringList>("printed");
    QTest::addColumn<QStringList>("notPrinted");
    const QString verified = QStringLiteral("Karateka (1984)(Broderbund)[!].dsk");
    QTest::newRow("the best dump") << QStringList{}
                                   << QStringList{"/Karateka.app (slot 6, 1 disk)", "  1. Karateka: %1/" + verified,
                                                  "Skipped %1/Karateka (1984)(Broderbund)[a].dsk: An alternate "
                                                  "dump of \""
                                                      + verified + "\".",
                                                  "Skipped %1/Karateka (1984)(Broderbund)[b].dsk: An alternate "
                                                  "dump of \""
                                                      + verified + "\"."}
                                   << QStringList{"Karateka [a]"};
    QTest::newRow("all dumps") << QStringList{"--all-dumps"}
                               << QStringList{"/Karateka [!].app (slot 6, 1 disk)", "  1. Karateka: %1/" + verified,
                                              "/Karateka [a].app (slot 6, 1 disk)",
                                              "  1. Karateka: %1/Karateka (1984)(Broderbund)[a].dsk",
                                              "/Karateka [b].app (slot 6, 1 disk)"}
                               << QStringList{"alternate dump", "/Karateka.app"};
}

void TestBatchCommand::dryRunPrintsTheDumpsKeptAndSkipped()
{
    QFETCH(QStringList, options);
    QFETCH(QStringList, printed);
    QFETCH(QStringList, notPrinted);
    Collection c;
    const QByteArray dsk = fixtures::volumes::dos33({"HELLO"}, true);
    c.write("Karateka (1984)(Broderbund)[a].dsk", dsk);
    c.write("Karateka (1984)(Broderbund)[!].dsk", dsk);
    c.write("Karateka (1984)(Broderbund)[b].dsk", dsk);
    const programs::Outcome r = c.run(QStringList{"--dry-run"} + options);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    for (const QString &line : printed) {
        const QString expected = line.contains(QStringLiteral("%1")) ? line.arg(c.root) : line;
        QVERIFY2(r.out.contains(expected), qPrintable(expected + QStringLiteral(" not in:\n") + r.out));
    }
    for (const QString &line : notPrinted)
        QVERIFY2(!r.out.contains(line), qPrintable(r.out));

    // The run's summary counts the dumps left out apart from files that are no disks.
    const programs::Outcome made = c.run(options);
    QVERIFY2(made.exitCode == 0, qPrintable(made.err));
    const bool allDumps = options.contains("--all-dumps");
    QVERIFY2(made.out.contains(allDumps ? "failed 0 of 3 players."
                                        : "failed 0 of 1 player; 2 alternate dumps were "
                                          "left out."),
             qPrintable(made.out));
    QVERIFY2(!made.out.contains("were not disk images"), qPrintable(made.out));
}

void TestBatchCommand::makesAPlayerForEveryTitle()
{
    Collection c;
    writeSmallCollection(c);
    const QString report = c.dir.filePath(QStringLiteral("report.json"));
    const programs::Outcome r = c.run({"--jobs", "3", "--speed", "2.8", "--report", report});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Made 4, updated 0, skipped 0, failed 0 of 4 players")), qPrintable(r.out));
    QCOMPARE(c.outputs(), QStringList({"Game.app", "Marble Madness.app", "Tower (2).app", "Tower.app"}));

    const nlohmann::json marble = infoOf(c.out + QStringLiteral("/Marble Madness.app"), c.dir.path());
    QVERIFY(marble["name"] == "Marble Madness");
    QVERIFY(marble["diskNames"]
            == nlohmann::json::array({"Marble Madness \u2014 Disk 1", "Marble Madness \u2014 Disk 2"}));
    QVERIFY(marble["diskFiles"][0] == "Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po");
    // Both disks are 5.25-inch: two drives of slot 6, disk i in drive i.
    QVERIFY(marble["bootSlot"] == 6);
    QVERIFY(marble["availableDrives"].size() == 2);
    QVERIFY(marble["initialMounts"][1]["address"]["drive"] == 1);
    QVERIFY(marble["initialSpeed"] == 2); // 2.8 MHz, as --export takes it

    const nlohmann::json tower = infoOf(c.out + QStringLiteral("/Tower.app"), c.dir.path());
    QVERIFY(tower["bootSlot"] == 5);
    QVERIFY(tower["availableDrives"].size() == 1);

    QFile file(report);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const nlohmann::json parsed = nlohmann::json::parse(text.begin(), text.end());
    QCOMPARE(parsed["titles"].size(), size_t(4));
    for (const auto &title : parsed["titles"])
        QVERIFY(title["outcome"] == "made");
    QVERIFY(parsed["skipped"][0]["reason"] == "Not a disk image.");
}

void TestBatchCommand::namesAreCleanedAndFitAlike_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("metaTitle"); // a WOZ's META title; empty: the file is a DOS disk without META
    QTest::addColumn<QString>("player");    // the player's name, and its file's without ".app"
    QTest::addColumn<QString>("diskFile");  // the disk's file name inside the player
    const QString longTitle = QStringLiteral("Saga ").repeated(60).trimmed(); // 299 characters
    // 255 bytes less ".zip", less the zip library's ".XXXXXX" beside it, less the ellipsis' 3 bytes.
    const QString longName = longTitle.left(255 - 4 - 7 - 3).trimmed() + QChar(0x2026);
    QTest::newRow("zero-width space and byte order mark in META")
        << "kt.woz" << QStringLiteral("\uFEFFKara\u200Bteka") << "Karateka"
        << "kt.woz";
    QTest::newRow("direction marks, embeddings and isolates in META")
        << "lr.woz" << QStringLiteral("\u202BLode Runner\u202C\u2067\u200F\u2069") << "Lode Runner"
        << "lr.woz";
    QTest::newRow("escape and NUL in META") << "cl.woz" << QString::fromUtf8("Chop\x1bli\0fter", 14) << "Choplifter"
                                            << "cl.woz";
    QTest::newRow("a 300-character META title") << "saga.woz" << longTitle << longName << "saga.woz";
    QTest::newRow("a line break in a file name") << "Lode\nRunner (1983)(Broderbund).dsk" << QString() << "Lode Runner"
                                                 << "Lode Runner (1983)(Broderbund).dsk";
    QTest::newRow("a tab and a zero-width space in a file name")
        << "Ultima\tIV\u200B (1985).dsk" << QString() << "Ultima IV"
        << "Ultima IV (1985).dsk";
    QTest::newRow("a 13-sector disk") << "Dos32 Game.d13" << QString() << "Dos32 Game"
                                      << "Dos32 Game.d13";
}

// Whether `out` holds a control or format character, other than its line
// ends where `lines` says it is made of lines.
static bool hasControlCharacters(const QString &out, bool lines = true)
{
    for (const char32_t c : out.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if ((c != U'\n' || !lines) && (category == QChar::Other_Control || category == QChar::Other_Format))
            return true;
    }
    return false;
}

// One fixture through the three that show a plan: the dry run, the real run
// and the window's plan table give the same names.
void TestBatchCommand::namesAreCleanedAndFitAlike()
{
    QFETCH(QString, file);
    QFETCH(QString, metaTitle);
    QFETCH(QString, player);
    QFETCH(QString, diskFile);
    Collection c;
    QByteArray disk;
    if (file.endsWith(QStringLiteral(".d13"))) {
        disk = QByteArray(116480, '\0');
    } else if (metaTitle.isEmpty()) {
        disk = fixtures::volumes::dos33({"HELLO"}, true);
    } else {
        fixtures::gcr::WozOptions options;
        options.meta = {{"title", metaTitle}};
        disk = fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options);
    }
    c.write(file, disk);

    const brindle::diskCollection::Plan plan = brindle::diskCollection::plan(c.root);
    QCOMPARE(plan.titles.size(), qsizetype(1));
    const brindle::FolderPlanModel model(plan, {false});
    QCOMPARE(model.data(model.index(0, brindle::FolderPlanModel::titleColumn), Qt::DisplayRole).toString(), player);
    QVERIFY(!hasControlCharacters(
        model.data(model.index(0, brindle::FolderPlanModel::disksColumn), Qt::DisplayRole).toString(), false));
    // The details: a line for the disk, then one for each note.
    QVERIFY(!hasControlCharacters(model.details(0)));
    QCOMPARE(model.details(0).count(QLatin1Char('\n')), model.notes(0).size());

    const programs::Outcome dry = c.run({"--dry-run"});
    QVERIFY2(dry.exitCode == 0, qPrintable(dry.err));
    // A name's control characters are shown as marks, so every line stays one line.
    QVERIFY2(!hasControlCharacters(dry.out), qPrintable(dry.out));
    QVERIFY2(dry.out.contains(c.out + QLatin1Char('/') + player + QStringLiteral(".app (slot 6, 1 disk)")),
             qPrintable(dry.out));
    QVERIFY2(dry.out.contains(QStringLiteral("  1. ") + player + QStringLiteral(": ")), qPrintable(dry.out));

    for (const QString &kind : {QStringLiteral(".app"), QStringLiteral(".zip")}) {
        const programs::Outcome made = c.run(kind == ".zip" ? QStringList{"--zip"} : QStringList{});
        QVERIFY2(made.exitCode == 0, qPrintable(made.out + made.err));
        QVERIFY2(!hasControlCharacters(made.out), qPrintable(made.out));
        QVERIFY2(made.out.contains("Made 1, updated 0, skipped 0, failed 0 of 1 player"), qPrintable(made.out));
        QVERIFY(c.outputs().contains(player + kind));
        QVERIFY((player + kind).toUtf8().size() <= 255);
    }
    const nlohmann::json info = infoOf(c.out + QLatin1Char('/') + player + QStringLiteral(".app"), c.dir.path());
    QVERIFY2(info["name"] == player.toStdString(), info.dump().c_str());
    QVERIFY2(info["diskNames"] == nlohmann::json::array({player.toStdString()}), info.dump().c_str());
    QVERIFY2(info["diskFiles"] == nlohmann::json::array({diskFile.toStdString()}), info.dump().c_str());
}

// What the dry run prints of titles and files the real run prints too, once.
void TestBatchCommand::theRunSaysWhatTheDryRunSays()
{
    Collection c;
    writeSmallCollection(c);
    // A startup disk that does not start: a warning of its title.
    c.write("Data Only.po", fixtures::volumes::proDos(ProDosVolume{}));
    const programs::Outcome dry = c.run({"--dry-run"});
    QVERIFY2(dry.exitCode == 0, qPrintable(dry.err));
    QStringList told; // the warnings and skipped files the dry run names
    for (const QString &line : dry.out.split(QLatin1Char('\n'))) {
        if (line.startsWith(QStringLiteral("  Warning: ")) || line.startsWith(QStringLiteral("Skipped ")))
            told.append(line);
    }
    QVERIFY2(told.size() >= 2, qPrintable(dry.out));
    QVERIFY(told.contains("Skipped " + c.root + "/notes.txt: Not a disk image."));

    const programs::Outcome made = c.run();
    QVERIFY2(made.exitCode == 0, qPrintable(made.out + made.err));
    for (const QString &line : told)
        QVERIFY2(made.out.count(line + QLatin1Char('\n')) == 1, qPrintable(line + " not once in:\n" + made.out));

    // A rerun names each skipped title once, and the summary only counts.
    const programs::Outcome again = c.run();
    QCOMPARE(again.exitCode, 0);
    for (const char *name : {"Game", "Marble Madness", "Tower", "Tower (2)", "Data Only"}) {
        const QString line = QStringLiteral("skipped %1/%2.app: exists\n").arg(c.out, name);
        QVERIFY2(again.out.count(line) == 1, qPrintable(again.out));
        QVERIFY2(!again.out.contains(QStringLiteral("skipped %1: exists").arg(name)), qPrintable(again.out));
    }
    QVERIFY(again.out.contains("Made 0, updated 0, skipped 5, failed 0 of 5 players"));
}

void TestBatchCommand::anUnwritableReportIsRefusedFirst_data()
{
    QTest::addColumn<QString>("report"); // in the test's folder
    QTest::addColumn<QString>("reason");
    QTest::newRow("a folder that is not there") << "missing/report.json"
                                                << "No such file or directory";
    QTest::newRow("a folder at the report's path") << "folder.json"
                                                   << "Is a directory";
    QTest::newRow("a folder without write permission") << "locked/report.json"
                                                       << "Permission denied";
}

void TestBatchCommand::anUnwritableReportIsRefusedFirst()
{
    QFETCH(QString, report);
    QFETCH(QString, reason);
    Collection c;
    writeSmallCollection(c);
    QDir().mkpath(c.dir.filePath("folder.json"));
    QDir().mkpath(c.dir.filePath("locked"));
    QFile::setPermissions(c.dir.filePath("locked"), QFile::ReadOwner | QFile::ExeOwner);
    if (::access(QFile::encodeName(c.dir.filePath("locked")).constData(), W_OK) == 0 && report.startsWith("locked"))
        QSKIP("permissions do not hold for this user (root)");
    const QString path = c.dir.filePath(report);
    for (const QStringList &extra : {QStringList{}, QStringList{"--dry-run"}}) {
        const programs::Outcome r = c.run(extra + QStringList{"--report", path});
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(r.err.contains(path) && r.err.contains(reason), qPrintable(r.err));
        QVERIFY2(r.out.isEmpty(), qPrintable(r.out));
        QVERIFY(!QFileInfo::exists(c.out)); // no player made, no output folder
    }
    QFile::setPermissions(c.dir.filePath("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestBatchCommand::bundleIdentifiersComeFromTheTitle_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("player");
    QTest::addColumn<QString>("identifier"); // after the prefix
    QTest::newRow("year, maker and flags left out") << "Karateka (1984)(Broderbund)[!].dsk"
                                                    << "Karateka.app"
                                                    << "Ostrel-player.karateka";
    QTest::newRow("article first, markers left out")
        << "Bard's Tale II, The (1988)(Electronic Arts)(Disk 1 of 2 Side A).po"
        << "The Bard's Tale II.app"
        << "Ostrel-player.the-bard-s-tale-ii";
}

void TestBatchCommand::bundleIdentifiersComeFromTheTitle()
{
    QFETCH(QString, file);
    QFETCH(QString, player);
    QFETCH(QString, identifier);
    Collection c;
    c.write(file, file.endsWith(QStringLiteral(".dsk")) ? fixtures::volumes::dos33({"HELLO"}, true) : bootable());
    const programs::Outcome r = c.run();
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    const nlohmann::json info = infoOf(c.out + QLatin1Char('/') + player, c.dir.path());
    const QString made = QString::fromStdString(info["bundleIdentifier"].get<std::string>());
    QVERIFY2(made.endsWith(QLatin1Char('.') + identifier), qPrintable(made));
    // An update in place keeps the identifier the player has.
    QCOMPARE(c.run({"--replace"}).exitCode, 0);
    QVERIFY(infoOf(c.out + QLatin1Char('/') + player, c.dir.path())["bundleIdentifier"] == info["bundleIdentifier"]);
}

void TestBatchCommand::eachTitlesDisksPickItsSpeed_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("tower");  // the 3.5-inch title
    QTest::addColumn<int>("marble"); // the 5.25-inch title
    // The raw values of Player.json: 1 MHz is 1, 2.8 MHz 2, 8 MHz 3.
    QTest::newRow("no speed: as the window picks for the disks") << QStringList{} << 2 << 1;
    QTest::newRow("a speed given: every title") << QStringList{"--speed", "8"} << 3 << 3;
    QTest::newRow("a startup slot given: its speed") << QStringList{"--boot-slot", "7"} << 2 << 2;
}

void TestBatchCommand::eachTitlesDisksPickItsSpeed()
{
    QFETCH(QStringList, options);
    QFETCH(int, tower);
    QFETCH(int, marble);
    Collection c;
    writeSmallCollection(c);
    const programs::Outcome r = c.run(options);
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const nlohmann::json towerInfo = infoOf(c.out + QStringLiteral("/Tower.app"), c.dir.path());
    const nlohmann::json marbleInfo = infoOf(c.out + QStringLiteral("/Marble Madness.app"), c.dir.path());
    QVERIFY2(towerInfo["initialSpeed"] == tower, towerInfo.dump().c_str());
    QVERIFY2(marbleInfo["initialSpeed"] == marble, marbleInfo.dump().c_str());
}

void TestBatchCommand::resumesAndReplaces()
{
    Collection c;
    writeSmallCollection(c);
    QCOMPARE(c.run().exitCode, 0);
    const nlohmann::json before = infoOf(c.out + QStringLiteral("/Game.app"), c.dir.path());

    const programs::Outcome again = c.run();
    QCOMPARE(again.exitCode, 0);
    QVERIFY2(again.out.contains(QStringLiteral("Made 0, updated 0, skipped 4, failed 0")), qPrintable(again.out));
    QVERIFY(again.out.contains(QStringLiteral("skipped %1/Game.app: exists").arg(c.out)));

    const programs::Outcome replaced = c.run({"--replace", "--speed", "8"});
    QCOMPARE(replaced.exitCode, 0);
    QVERIFY2(replaced.out.contains(QStringLiteral("updated 4")), qPrintable(replaced.out));
    const nlohmann::json after = infoOf(c.out + QStringLiteral("/Game.app"), c.dir.path());
    QVERIFY(after["bundleIdentifier"] == before["bundleIdentifier"]);
    QVERIFY(after["configurationRevision"] != before["configurationRevision"]);
    QVERIFY(after["initialSpeed"] == 3);
    QCOMPARE(c.outputs().size(), 4);
}

// What a killed run left in the output folder goes (its lock is free);
// the work of a job still running in another process (its lock held) stays.
void TestBatchCommand::removesWhatEndedJobsLeftInTheOutput()
{
    Collection c;
    writeSmallCollection(c);
    const QString stale = c.out + QStringLiteral("/.a2-export-11111111-1111-1111-1111-111111111111.app");
    fixtures::writeFile(stale + QStringLiteral("/Contents/Info.plist"), "x");
    fixtures::writeFile(stale + QStringLiteral(".lock"), "");
    const QString live = c.out + QStringLiteral("/.a2-export-22222222-2222-2222-2222-222222222222.app");
    fixtures::writeFile(live + QStringLiteral("/Contents/Info.plist"), "x");
    fixtures::writeFile(live + QStringLiteral(".lock"), "");
    const int held = ::open(QFile::encodeName(live + QStringLiteral(".lock")).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(held >= 0);
    QCOMPARE(::flock(held, LOCK_EX), 0);
    const programs::Outcome r = c.run({"--jobs", "3"});
    ::close(held);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Made 4, updated 0, skipped 0, failed 0 of 4 players")), qPrintable(r.out));
    QCOMPARE(c.outputs(),
             QStringList({".a2-export-22222222-2222-2222-2222-222222222222.app",
                          ".a2-export-22222222-2222-2222-2222-222222222222.app.lock", "Game.app", "Marble Madness.app",
                          "Tower (2).app", "Tower.app"}));
}

void TestBatchCommand::zipArchives()
{
    Collection c;
    writeSmallCollection(c);
    const programs::Outcome made = c.run({"--zip"});
    QVERIFY2(made.exitCode == 0, qPrintable(made.out + made.err));
    QCOMPARE(c.outputs(), QStringList({"Game.zip", "Marble Madness.zip", "Tower (2).zip", "Tower.zip"}));
    const programs::Outcome replaced = c.run({"--zip", "--replace"});
    QCOMPARE(replaced.exitCode, 0);
    QVERIFY(replaced.out.contains(QStringLiteral("updated 4")));
    QCOMPARE(c.outputs(), QStringList({"Game.zip", "Marble Madness.zip", "Tower (2).zip", "Tower.zip"}));
}

void TestBatchCommand::failuresAreSummedUp()
{
    Collection c;
    writeSmallCollection(c);
    // Something that is not a player stands where one would be replaced.
    QDir().mkpath(c.out + QStringLiteral("/Game.app"));
    const programs::Outcome r = c.run({"--replace"});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains(QStringLiteral("failed 1 of 4 players")), qPrintable(r.out));
    QVERIFY2(r.out.contains(QStringLiteral("failed %1/Game.app: ").arg(c.out)), qPrintable(r.out));
    QVERIFY(QFileInfo(c.out + QStringLiteral("/Tower.app")).isDir());
}

void TestBatchCommand::ctrlCLeavesNothingPartial()
{
    Collection c;
    const QByteArray disk = bootable();
    constexpr int titles = 40;
    for (int i = 0; i < titles; ++i)
        c.write(QStringLiteral("Title %1 (1986).po").arg(i, 2, 10, QLatin1Char('0')), disk);

    programs::Running running(programs::brindle(), c.batch({"--jobs", "2"}), {}, c.dir.path());
    // Stopped once the first players are made and others are under way.
    std::optional<programs::Outcome> early;
    while (!early && QDir(c.out).entryList({"*.app"}, QDir::Dirs).isEmpty())
        early = running.waitFor(5);
    QVERIFY2(!early, "the batch ended before it could be stopped");
    running.signal(SIGINT);
    const programs::Outcome stopped = running.wait();
    QCOMPARE(stopped.signal, SIGINT); // ended by the signal itself
    QVERIFY2(stopped.out.contains("stopped before"), qPrintable(stopped.out));
    // The lines of the players made and the summary count the same.
    const qsizetype madeLines =
        stopped.out.count(QStringLiteral("\nmade ")) + (stopped.out.startsWith("made ") ? 1 : 0);
    QVERIFY2(
        stopped.out.contains(QStringLiteral("Made %1, updated 0, skipped 0, failed 0; stopped before %2 of %3 players")
                                 .arg(madeLines)
                                 .arg(titles - madeLines)
                                 .arg(titles)),
        qPrintable(stopped.out));

    // Only whole players in the output folder, no work folders.
    const QStringList made = c.outputs();
    QVERIFY(!made.isEmpty());
    QVERIFY(made.size() < titles);
    for (const QString &name : made) {
        QVERIFY2(!name.startsWith(QLatin1Char('.')), qPrintable(name));
        QVERIFY2(infoOf(c.out + QLatin1Char('/') + name, c.dir.path()).is_object(), qPrintable(name));
    }

    // Run again, it makes the rest.
    const programs::Outcome resumed = c.run();
    QCOMPARE(resumed.exitCode, 0);
    QVERIFY2(resumed.out.contains(
                 QStringLiteral("Made %1, updated 0, skipped %2, failed 0").arg(titles - made.size()).arg(made.size())),
             qPrintable(resumed.out));
    QCOMPARE(c.outputs().size(), titles);
}

void TestBatchCommand::usageFailures_data()
{
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<QString>("message");
    QTest::newRow("jobs") << QStringList{"--jobs", "0"} << "The option --jobs needs a number from 1 to 256, not \"0\".";
    QTest::newRow("per-disk setting") << QStringList{"--disk-name", "A"}
                                      << "The option --disk-name does not apply to --batch.";
    QTest::newRow("name") << QStringList{"--name", "A"} << "The option --name does not apply to --batch.";
    // A report named like a disk would replace it, one of the collection's own too.
    QTest::newRow("report not named .json")
        << QStringList{"--report", "Game.po", "--dry-run"}
        << "The option --report needs a file name ending in .json, not \"Game.po\".";
    QTest::newRow("misspelled option") << QStringList{"--jbos", "2"} << "Unknown option --jbos. Did you mean --jobs?";
    QTest::newRow("misspelled flag") << QStringList{"--dry-rn"} << "Unknown option --dry-rn. Did you mean --dry-run?";
    QTest::newRow("word joined to a value")
        << QStringList{"--jobs=2"}
        << "The option --jobs takes its value as the next argument, not after \"=\" as in --jobs=2.";
    QTest::newRow("single-dash word") << QStringList{"-j", "2"} << "Unknown option -j (see brindle --help).";
    QTest::newRow("word of another form")
        << QStringList{"--output", "X.app"} << "The option --output does not apply to --batch.";
    QTest::newRow("after a value") << QStringList{"--speed", "8", "--memroy", "1024"}
                                   << "Unknown option --memroy. Did you mean --memory?";
}

void TestBatchCommand::usageFailures()
{
    QFETCH(QStringList, extra);
    QFETCH(QString, message);
    Collection c;
    writeSmallCollection(c);
    const QMap<QString, QString> before = fixtures::treeState(c.dir.path());
    const programs::Outcome r = c.run(extra);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), message);
    QCOMPARE(r.err.count(u'\n'), 1);
    QVERIFY(!QFileInfo::exists(c.out));
    QCOMPARE(fixtures::treeState(c.dir.path()), before);
}

QTEST_GUILESS_MAIN(TestBatchCommand)
#include "TestBatchCommand.moc"
