// brindle --inspect, and the startup-disk warning of --export and --update,
// run as the real executable on disk images written in temporary folders.
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <nlohmann/json.hpp>

namespace {

// The text goes through UTF-8 because the parser reads bytes while QString holds UTF-16. The byte
// array is a named local so that both iterators point into one living buffer. parse throws on
// malformed text, so a line that is not JSON ends the test with an exception, not with a failed
// comparison.
nlohmann::json parsedLine(const QString &line)
{
    const QByteArray bytes = line.toUtf8();
    return nlohmann::json::parse(bytes.begin(), bytes.end());
}

QByteArray bootable()
{
    return fixtures::volumes::proDos(fixtures::volumes::startableProDos(QStringLiteral("BOOTS")));
}

// A temporary folder that a test fills and then runs the executable in. Tests pass bare names such
// as "boots.po" and expect the same bare name back in "path", so write and run have to use the
// same folder.
struct Folder {
    QTemporaryDir dir;
    QStringList environment;

    // dir is constructed before this body runs, so the tool can be written into it at once. The
    // environment entry then points later runs at that tool through its full path.
    Folder()
    {
        fixtures::makeRecordingTool(dir.filePath("sign"), dir.filePath("sign.log"), 0);
        environment << "BRINDLE_CODESIGN=" + dir.filePath("sign");
    }
    QString write(const QString &name, const QByteArray &data) { return fixtures::writeFile(dir.filePath(name), data); }
    programs::Outcome run(const QStringList &arguments)
    {
        return programs::run(programs::brindle(), arguments, environment, dir.path());
    }
};

} // namespace

// QtTest runs the private slots as tests and takes the rows of a test from the slot of the same
// name ending in _data. Each test makes its own Folder, so none depends on files another one left.
class TestInspectCommand : public QObject {
    Q_OBJECT

private slots:
    void printsOneObjectPerDiskInOrder();
    void unreadableDiskFailsButOthersPrint();
    void namesAsTheDiskStoresThem();
    void usageFailures_data();
    void usageFailures();
    void afterTheEndOfOptionsEveryArgumentIsADisk();
    void exportWarnsAboutStartupDisk_data();
    void exportWarnsAboutStartupDisk();
    void updateWarnsAboutStartupDisk();
};

void TestInspectCommand::printsOneObjectPerDiskInOrder()
{
    Folder f;
    fixtures::gcr::WozOptions options;
    options.meta = {{"title", "Marble Madness"}, {"side", "Disk 2"}, {"path", "/not/this"}};
    f.write("game.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options));
    f.write("boots.po", bootable());
    f.write("data.po", fixtures::volumes::proDos(fixtures::volumes::dataProDos()));
    // The loop below adds 12 names to these three, 15 in all. Even i gives game.woz and odd i
    // boots.po, so neighbours differ and two swapped lines would show up in the path comparison.
    QStringList disks{"game.woz", "boots.po", "data.po"};
    // Enough disks that they are read in parallel; the output keeps their order.
    for (int i = 0; i < 12; ++i)
        disks.append(i % 2 ? "boots.po" : "game.woz");

    const programs::Outcome r = f.run(QStringList{"--inspect"} + disks);
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // Without trimmed, the newline at the end would make split return one more, empty element, and
    // the line count would be one too high.
    const QStringList lines = r.out.trimmed().split(u'\n');
    // A failed QCOMPARE returns from the test, so this count also guards the indexing of lines in
    // the loop and below it.
    QCOMPARE(lines.size(), disks.size());
    for (qsizetype i = 0; i < disks.size(); ++i)
        QCOMPARE(QString::fromStdString(parsedLine(lines[i])["path"].get<std::string>()), disks[i]);

    const nlohmann::json game = parsedLine(lines[0]);
    QVERIFY(game["kind"] == "fivePointTwoFiveInch");
    QVERIFY(game["slot"] == 6);
    QVERIFY(game["container"]["format"] == "woz");
    QVERIFY(game["title"] == "Marble Madness");
    QVERIFY(game["side"] == "Disk 2");
    QVERIFY(game["path"] == "game.woz"); // a META key never replaces a member of its own
    QVERIFY(game["fileSystem"] == "DOS 3.3");
    QVERIFY(game["files"] == nlohmann::json::array({"HELLO"}));
    QVERIFY(game["startable"] == true);
    QVERIFY(game["badSectors"] == 0);

    const nlohmann::json boots = parsedLine(lines[1]);
    QVERIFY(boots["volumeName"] == "BOOTS");
    // A 140 KB floppy has 280 blocks of 512 bytes. The fixture's volume uses seven of them, which
    // leaves 273.
    QVERIFY(boots["freeBlocks"] == 280 - 7);
    QVERIFY(boots["startable"] == true);
    // A raw sector image has no META data, so the member has to be absent, not present and empty.
    QVERIFY(!boots.contains("title"));

    const nlohmann::json dataDisk = parsedLine(lines[2]);
    QVERIFY(dataDisk["startable"] == false);
    QVERIFY(QString::fromStdString(dataDisk["startableReason"].get<std::string>()).contains("No PRODOS file"));
}

void TestInspectCommand::namesAsTheDiskStoresThem()
{
    Folder f;
    // The names are bytes in Mac OS Roman, the encoding of HFS names: 0x8E is é and 0x86 is Ü. The
    // output has to hold the matching Unicode characters, so these literals differ from the ones
    // compared below.
    f.write("mac.po", fixtures::volumes::hfs("Caf\x8E \x86n\x95 \xC4\xAA\xB9\xC9", {{"Gr\x9Fn"}, {"Stuff", true}}));
    fixtures::volumes::ProDosVolume gsos = fixtures::volumes::startableProDos(QStringLiteral("TEST.VOL"));
    // The positions count from zero and mark the letters shown in lower case. In TEST.VOL, 1 to 3
    // are E, S, T and 6 and 7 are O, L, which gives "Test.Vol".
    gsos.caseBits = fixtures::volumes::proDosCaseBits({1, 2, 3, 6, 7});
    f.write("gsos.po", fixtures::volumes::proDos(gsos));
    fixtures::gcr::WozOptions quarter;
    quarter.trackZeroOnlyAtQuarter = true;
    quarter.meta = {{"title", "Quarter"}, {"side", ""}};
    f.write("quarter.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({" LEADING", "CTRL\x08X"}, true), quarter));

    const programs::Outcome r = f.run({"--inspect", "mac.po", "gsos.po", "quarter.woz"});
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.out.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 3);

    const nlohmann::json mac = parsedLine(lines[0]);
    QVERIFY(mac["fileSystem"] == "HFS");
    QVERIFY(mac["volumeName"] == "Caf\u00E9 \u00DCn\u00EF \u0192\u2122\u03C0\u2026");
    QVERIFY(mac["files"] == nlohmann::json::array({"Gr\u00FCn", "Stuff"}));

    QVERIFY(parsedLine(lines[1])["volumeName"] == "Test.Vol");

    const nlohmann::json woz = parsedLine(lines[2]);
    // The leading space survives, and the control byte 0x08 is spelled ^H, since 0x08 + 0x40 is
    // the code of H.
    QVERIFY(woz["files"] == nlohmann::json::array({" LEADING", "CTRL^HX"}));
    QVERIFY(woz["startable"] == false);
    QVERIFY(woz["startableReason"] == "Track 0 cannot be read.");
    QVERIFY(woz["badSectors"] == 0);
    // A DOS 3.3 track has 16 sectors, so one track that cannot be read counts as 16 missing
    // sectors. They are kept apart from badSectors, which stays 0.
    QVERIFY(woz["missingSectors"] == 16);
    // An empty META value is kept as an empty string and not dropped. Presence is checked first
    // because reading an absent key of a const nlohmann::json object is undefined behaviour.
    QVERIFY(woz.contains("side"));
    QVERIFY(woz["side"] == "");
}

void TestInspectCommand::unreadableDiskFailsButOthersPrint()
{
    Folder f;
    f.write("boots.po", bootable());
    f.write("text.txt", "not a disk\n");
    f.write("empty.po", "");
    // Three of the four disks fail, each for its own reason, and the good one stands between them.
    // The run must still give one line per argument in the order given, while the exit code
    // reports that something failed.
    const programs::Outcome r = f.run({"--inspect", "missing.po", "boots.po", "text.txt", "empty.po"});
    QCOMPARE(r.exitCode, 1);
    const QStringList lines = r.out.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 4);
    const nlohmann::json missing = parsedLine(lines[0]);
    QVERIFY(QString::fromStdString(missing["error"].get<std::string>()).startsWith("Could not read \"missing.po\""));
    QVERIFY(!parsedLine(lines[1]).contains("error"));
    // A file whose content shows no disk image is no disk, whatever its name.
    const nlohmann::json text = parsedLine(lines[2]);
    QVERIFY(text["path"] == "text.txt");
    QVERIFY(text["error"]
            == "Not a disk image: 11 bytes are no floppy's size and not whole 512-byte blocks past 800 KB.");
    QVERIFY(!text.contains("kind"));
    QVERIFY(parsedLine(lines[3])["error"] == "Not a disk image: it is empty.");

    // A pipe or a device is said to be one, and the others still print.
    QVERIFY(::mkfifo(QFile::encodeName(f.dir.filePath("pipe.po")).constData(), 0600) == 0);
    // No process has the pipe open for writing, so an ordinary blocking open for reading would
    // wait and the test would hang. The expected message requires that the file's type be found
    // out without such a wait.
    const programs::Outcome special = f.run({"--inspect", "pipe.po", "/dev/null", "boots.po"});
    QCOMPARE(special.exitCode, 1);
    const QStringList specialLines = special.out.trimmed().split(u'\n');
    QCOMPARE(specialLines.size(), 3);
    QVERIFY(parsedLine(specialLines[0])["error"] == "Could not read \"pipe.po\": it is a pipe, not a regular file");
    QVERIFY(parsedLine(specialLines[1])["error"] == "Could not read \"/dev/null\": it is a device, not a regular file");
    QVERIFY(!parsedLine(specialLines[2]).contains("error"));
}

void TestInspectCommand::usageFailures_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("message");
    QTest::newRow("no disks") << QStringList{"--inspect"} << "The option --inspect needs at least one disk image.";
    QTest::newRow("option of another action") << QStringList{"--inspect", "a.po", "--template", "T.app"}
                                              << "The option --template does not apply to --inspect.";
    QTest::newRow("unknown option") << QStringList{"--inspect", "a.po", "--fast"}
                                    << "Unknown option --fast (see brindle --help).";
    // The message names --info before --inspect although the arguments give them the other way
    // round, so its order does not follow the command line.
    QTest::newRow("two actions") << QStringList{"--inspect", "a.po", "--info", "P.app"}
                                 << "The options --info and --inspect cannot be used together.";
    QTest::newRow("misspelled option") << QStringList{"--inspect", "a.po", "--inspcet"}
                                       << "Unknown option --inspcet. Did you mean --inspect?";
    QTest::newRow("word joined to a value") << QStringList{"--inspect", "--template=T.app", "a.po"}
                                            << "The option --template takes its value as the next argument, not "
                                               "after \"=\" as in --template=T.app.";
    // A disk whose name begins with a dash follows the end of options.
    QTest::newRow("single-dash word") << QStringList{"--inspect", "a.po", "-odd.po"}
                                      << "Unknown option -odd.po (see brindle --help).";
    QTest::newRow("word of another form")
        << QStringList{"--inspect", "--zip", "a.po"} << "The option --zip does not apply to --inspect.";
    QTest::newRow("three dashes") << QStringList{"--inspect", "a.po", "---"}
                                  << "Unknown option --- (see brindle --help).";
}

void TestInspectCommand::usageFailures()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, message);
    Folder f;
    // Both files exist, so a failure in a row that names one of them comes from the arguments and
    // not from a missing disk. "-odd.po" is refused as an option even though a file of that name
    // is there.
    f.write("a.po", bootable());
    f.write("-odd.po", bootable());
    // The state is taken after the fixtures are written and compared after the run: a refused
    // command line must leave the folder as it was.
    const QMap<QString, QString> before = fixtures::treeState(f.dir.path());
    const programs::Outcome r = f.run(arguments);
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err.trimmed(), message);
    // The comparison above trims the text, so this count is what pins the message to a single line
    // that ends in a newline.
    QCOMPARE(r.err.count(u'\n'), 1);
    QVERIFY(r.out.isEmpty());
    QCOMPARE(fixtures::treeState(f.dir.path()), before);
}

void TestInspectCommand::afterTheEndOfOptionsEveryArgumentIsADisk()
{
    Folder f;
    f.write("a.po", bootable());
    f.write("-odd.po", bootable());
    f.write("--zip", bootable());
    // The first "--" ends the options; the second is already a disk name, like "--zip" and
    // "--inspect" after it. Six arguments follow the action, one of them the separator, so five
    // lines are expected.
    const programs::Outcome r = f.run({"--inspect", "a.po", "--", "-odd.po", "--zip", "--", "--inspect"});
    QCOMPARE(r.exitCode, 1); // no file is named "--inspect"
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const QStringList lines = r.out.trimmed().split(u'\n');
    QCOMPARE(lines.size(), 5);
    const QStringList paths{"a.po", "-odd.po", "--zip", "--", "--inspect"};
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const nlohmann::json object = parsedLine(lines[i]);
        QCOMPARE(QString::fromStdString(object["path"].get<std::string>()), paths[i]);
        // Files exist for indexes 0 to 2. "--" and "--inspect" at 3 and 4 were not written, so
        // exactly those two objects carry an error.
        QCOMPARE(object.contains("error"), i >= 3);
    }
    QVERIFY(parsedLine(lines[1])["slot"] == 6);
}

void TestInspectCommand::exportWarnsAboutStartupDisk_data()
{
    // These arguments are added after an export of data.po, which makes data.po disk 1 and a
    // --disk image disk 2. "2:6:1" puts disk 2 into slot 6, drive 1, the startup drive. Without
    // --mount the first disk goes there, hence the warning in the first row.
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<bool>("warns");
    QTest::newRow("data disk first") << QStringList{} << true;
    QTest::newRow("bootable disk mounted in the startup drive")
        << QStringList{"--disk", "boots.po", "--mount", "2:6:1", "--mount", "1:6:2"} << false;
    QTest::newRow("data disk mounted in the startup drive")
        << QStringList{"--disk", "boots.po", "--mount", "1:6:1", "--mount", "2:6:2"} << true;
}

void TestInspectCommand::exportWarnsAboutStartupDisk()
{
    QFETCH(QStringList, extra);
    QFETCH(bool, warns);
    Folder f;
    fixtures::makeTemplateBundle(f.dir.filePath("Template.app"));
    f.write("data.po", fixtures::volumes::proDos(fixtures::volumes::dataProDos()));
    f.write("boots.po", bootable());
    const programs::Outcome r =
        f.run(QStringList{"--export", "data.po", "--template", "Template.app", "--output", "Game.app"} + extra);
    // The warning does not make the export fail: the exit code stays 0 and the success message is
    // printed in the rows that warn as well.
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("Player exported."));
    if (warns)
        QCOMPARE(r.err.trimmed(),
                 QStringLiteral("Warning: the disk in the startup drive, \"data.po\", does not start: "
                                "No PRODOS file in the root folder and no SYSTEM/START.GS.OS."));
    else
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
}

void TestInspectCommand::updateWarnsAboutStartupDisk()
{
    Folder f;
    fixtures::makeTemplateBundle(f.dir.filePath("Template.app"));
    f.write("boots.po", bootable());
    f.write("blank.do", fixtures::volumes::dos33({}, false));
    // This export creates the Game.app that --update needs. It must print no warning, which shows
    // that the one below is caused by replacing boots.po with blank.do.
    QCOMPARE(f.run({"--export", "boots.po", "--template", "Template.app", "--output", "Game.app"}).err, QString());
    const programs::Outcome r = f.run({"--update", "Game.app", "--disk", "blank.do"});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.trimmed(), QStringLiteral("Player updated."));
    QVERIFY2(r.err.startsWith(QStringLiteral("Warning: the disk in the startup drive, \"blank.do\", does not start: "
                                             "Track 0, sector 0 holds no boot code.")),
             qPrintable(r.err));
}

// The guiless main creates a QCoreApplication, so the test needs no display. The .moc file is
// included because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestInspectCommand)
#include "TestInspectCommand.moc"
