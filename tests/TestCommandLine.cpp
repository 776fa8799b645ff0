// Drives the real brindle executable as a child process.
#include "model/PlayerManifest.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "support/Fixtures.h"
#include "support/Programs.h"

#include <QDir>
#include <QImage>
#include <QLocale>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <csignal>
#include <optional>

using namespace brindle;

namespace {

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
    programs::Outcome run(const QStringList &arguments, const QString &program = programs::brindle(),
                          bool withSigner = true)
    {
        // A windowed start never reaches a builder someone else is running.
        return programs::run(program, arguments,
                             {"BRINDLE_SINGLE_INSTANCE_SOCKET=" + dir.filePath("builder.socket"),
                              withSigner ? "BRINDLE_CODESIGN=" + dir.filePath("sign") : QString("BRINDLE_CODESIGN")},
                             dir.path());
    }
    // Takes the bundle's name with its extension, relative to the sandbox, and decodes the
    // manifest through the program's own model class. Tests that need to see the raw members parse
    // the JSON themselves.
    PlayerManifest manifest(const QString &app)
    {
        return PlayerManifest::decode(files::readAll(dir.filePath(app + "/Contents/Resources/Player.json")));
    }
    // Taken before and after a command to show that it left nothing behind. Where the content of
    // an existing bundle matters too, the tests compare `fixtures::treeState`.
    QStringList entries() const { return fixtures::entries(dir.path()); }
};

} // namespace

// The slots share no members. Each scenario builds a Setup, starts the executable and judges it
// from outside: exit code, both output streams and what is in the folder afterwards. Where a slot
// has a partner ending in _data, Qt Test runs it once per row of that table, and the column names
// there must match the QFETCH names in the slot.
class TestCommandLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this before the other slots and skips them if it fails, so the requirement is
    // settled once and not row by row.
    void initTestCase() { REQUIRE_BRINDLE(); }

    // The file's size alone picks the startup slot: 143360 bytes give slot 6, 819200 give slot 5
    // and 32 MB give slot 7. All three rows use the same name and extension, so neither can be
    // what decides.
    void exportsBySizeOfDisk_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<qint64>("slot");
        QTest::newRow("140K") << "game.po" << qint64(143360) << QStringList() << qint64(6);
        QTest::newRow("800K") << "game.po" << qint64(819200) << QStringList() << qint64(5);
        QTest::newRow("32M") << "game.po" << qint64(32 << 20) << QStringList() << qint64(7);
        // A leading plus is accepted in a slot number, although the counts of --drives refuse one,
        // as the "+1,0,0" row in usageFailures_data shows.
        QTest::newRow("boot slot +7") << "game.po" << qint64(143360) << QStringList{"--boot-slot", "+7"} << qint64(7);
        // By size this disk would go to slot 5, so the row shows that an explicit slot wins over
        // the derived one.
        QTest::newRow("boot slot 6 for 3.5-inch")
            << "game.po" << qint64(819200) << QStringList{"--boot-slot", "6"} << qint64(6);
    }
    // Exports with nothing but the required options plus the row's extras, then checks the whole
    // manifest, so it also pins the defaults that apply when an option is left out.
    void exportsBySizeOfDisk()
    {
        QFETCH(QString, disk);
        QFETCH(qint64, size);
        QFETCH(QStringList, extra);
        QFETCH(qint64, slot);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath(disk), 0);
        // The image is stretched or cut to the row's exact byte count, since the size is what the
        // export looks at here.
        QFile::resize(s.dir.filePath(disk), size);
        // Relative paths resolve against the working directory.
        const programs::Outcome r =
            s.run(QStringList{"--export", disk, "--template", "Template.app", "--output", "Game.app"} + extra);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString("Player exported.\n"));
        QCOMPARE(r.exitCode, 0);
        const PlayerManifest m = s.manifest("Game.app");
        QCOMPARE(m.bootSlot, slot);
        // Disk 0 sits in drive 0 of the chosen slot. The manifest counts drives from 0, while the
        // command line's --mount counts them from 1.
        QCOMPARE(m.initialMounts, (QList<DiskMount>{{0, {slot, 0}}}));
        QCOMPARE(m.initialSpeed, std::optional<EmulationSpeed>(EmulationSpeed::oneMHz));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(8192));
        QCOMPARE(m.startInFullScreen, std::optional<bool>(false));
        // Without --drives and --disk-name these members stay unset instead of being filled with
        // derived values.
        QCOMPARE(m.availableDrives, std::nullopt);
        QCOMPARE(m.diskNames, std::nullopt);
        // The manifest keeps the file's name and not the path it came from.
        QCOMPARE(m.diskFiles, QStringList{disk});
    }

    // Covers where the app's name comes from, what happens when the output exists, and how
    // repeated options are settled. The steps share one sandbox, so each successful export needs
    // an output name of its own.
    void namesAndRepeats()
    {
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("lr.dsk"), 143360);
        // Kept in a variable because the very same command runs twice: the first run must succeed
        // for the second to meet an existing app.
        const QStringList base{"--export", "lr.dsk", "--template", "Template.app", "--output", "Lode Runner.app"};
        QCOMPARE(s.run(base).exitCode, 0);
        // With no --name, the bundle takes its name from the output's file name without .app.
        QCOMPARE(
            PropertyList::readFile(s.dir.filePath("Lode Runner.app/Contents/Info.plist")).stringValue("CFBundleName"),
            std::optional<QString>("Lode Runner"));
        // Captured between the two runs, so the comparison below proves that the refused export
        // left the existing app's content alone and did not replace it with an equal-looking one.
        const auto first = fixtures::treeState(s.dir.filePath("Lode Runner.app"));
        const programs::Outcome again = s.run(base);
        QCOMPARE(again.exitCode, 1);
        QCOMPARE(again.err, QString("That app already exists. Choose a new name or location.\n"));
        QCOMPARE(again.out, QString());
        QCOMPARE(fixtures::treeState(s.dir.filePath("Lode Runner.app")), first);

        // The output name X.app is fine by itself, so the refusal can only come from the explicit
        // --name.
        const programs::Outcome slash =
            s.run({"--export", "lr.dsk", "--template", "Template.app", "--output", "X.app", "--name", "A/B"});
        QCOMPARE(slash.exitCode, 1);
        QCOMPARE(slash.err, QString("Enter an app name without slashes, colons or control characters.\n"));

        // First occurrences win; a value starting with "--" is still a value.
        fixtures::makeTemplateBundle(s.dir.filePath("Other.app"));
        // Were the later values used, the export would write Second.app or fail on Missing.app.
        // "--odd" is consumed as the value of --name, and the leftover "stray" does not stop an
        // export, whereas --update refuses such a word.
        const programs::Outcome twice =
            s.run({"--output", "First.app", "--template", "Template.app", "--export", "lr.dsk", "--output",
                   "Second.app", "--template", "Missing.app", "--name", "--odd", "stray"});
        QCOMPARE(twice.exitCode, 0);
        QVERIFY(files::exists(s.dir.filePath("First.app")));
        QVERIFY(!files::exists(s.dir.filePath("Second.app")));
        QCOMPARE(PropertyList::readFile(s.dir.filePath("First.app/Contents/Info.plist")).stringValue("CFBundleName"),
                 std::optional<QString>("--odd"));

        // A trailing slash still names the bundle itself.
        QCOMPARE(s.run({"--export", "lr.dsk", "--template", "Template.app/", "--output", "Slash.app/"}).exitCode, 0);
        // The text after the last slash is empty here, so a name taken from it would be blank; the
        // slash has to be dropped before the name is derived.
        QCOMPARE(PropertyList::readFile(s.dir.filePath("Slash.app/Contents/Info.plist")).stringValue("CFBundleName"),
                 std::optional<QString>("Slash"));
    }

    // These command lines are well formed, so they pass the parser and fail in the export itself.
    // That is why the messages speak of slots and files and name no option.
    void exporterErrors()
    {
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        // "4" parses as a number, so it is not a usage failure; the export rejects it because only
        // slots 5, 6 and 7 can start a disk.
        const programs::Outcome slot4 =
            s.run({"--export", "g.po", "--template", "Template.app", "--output", "G.app", "--boot-slot", "4"});
        QCOMPARE(slot4.exitCode, 1);
        QCOMPARE(slot4.err, QString("Choose slot 5, 6 or 7 and at least one disk.\n"));
        const programs::Outcome missing =
            s.run({"--export", "nothing.po", "--template", "Template.app", "--output", "G.app"});
        QCOMPARE(missing.exitCode, 1);
        // The disk was given as a relative name, but the message shows the full path, so the
        // program resolves it before reading.
        QCOMPARE(missing.err, "Could not read \"" + s.dir.filePath("nothing.po") + "\": No such file or directory\n");
        QVERIFY(!s.entries().contains("G.app"));
        // Looks for leftovers of both failed exports under the name prefix ".a2-export-", which a
        // check for G.app alone would overlook.
        for (const QString &entry : s.entries())
            QVERIFY2(!entry.startsWith(".a2-export-"), qPrintable(entry));
    }

    // The column "option" holds text that the error must contain, not the full message. Most rows
    // give the option at fault, and the last gives a whole sentence.
    void usageFailures_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("option");
        // A complete, valid command. Rows append one fault to it, so the fault they name is the
        // only reason for the failure.
        const QStringList ok{"--export", "g.po", "--template", "Template.app", "--output", "G.app"};
        // An option in last place has no argument after it, so it counts as lacking its value even
        // though the word itself is present.
        QTest::newRow("export last") << QStringList{"--template", "Template.app", "--output", "G.app", "--export"}
                                     << "--export";
        QTest::newRow("template missing") << QStringList{"--export", "g.po", "--output", "G.app"} << "--template";
        QTest::newRow("template last") << QStringList{"--export", "g.po", "--output", "G.app", "--template"}
                                       << "--template";
        QTest::newRow("output missing") << QStringList{"--export", "g.po", "--template", "Template.app"} << "--output";
        QTest::newRow("name last") << ok + QStringList{"--name"} << "--name";
        QTest::newRow("snapshot last") << ok + QStringList{"--snapshot"} << "--snapshot";
        QTest::newRow("boot slot last") << ok + QStringList{"--boot-slot"} << "--boot-slot";
        QTest::newRow("boot slot letters") << ok + QStringList{"--boot-slot", "six"} << "--boot-slot";
        QTest::newRow("boot slot empty") << ok + QStringList{"--boot-slot", ""} << "--boot-slot";
        QTest::newRow("boot slot sign only") << ok + QStringList{"--boot-slot", "+"} << "--boot-slot";
        QTest::newRow("boot slot with space") << ok + QStringList{"--boot-slot", " 6"} << "--boot-slot";
        // This is 2^63, one more than a signed 64-bit integer can hold. The lowest value, -2^63,
        // does parse and is turned down later, in bootSlotRangeIsTheExportersToJudge.
        QTest::newRow("boot slot overflow") << ok + QStringList{"--boot-slot", "9223372036854775808"} << "--boot-slot";
        // Each value becomes a row of its own, 24 in all. Disks and drives in --mount count from
        // 1, so "0:6:1" and "1:6:0" are refused. Speeds are matched as exact words: "1" is taken
        // but "1.0" and "UNLIMITED" are not. Spaces are not trimmed from numbers. A well-formed
        // but unsupported size such as 8000 belongs to settingsFailWithTheWindowsMessages_data.
        const QList<std::pair<QString, QStringList>> malformed{
            {"--drives", {"3,0,0", "1,1", "a,b,c", "1,0,17", "", "1,0,0,", " 1,0,0", "+1,0,0"}},
            {"--mount", {"1:6", "0:6:1", "1:6:0", "x:6:1", "1:6:1:1", "", "1:-6:1"}},
            {"--speed", {"2", "fast", "", "1.0", "UNLIMITED"}},
            {"--memory", {"-1", "8M", "", "8192 "}},
        };
        for (const auto &[option, values] : malformed) {
            // Option and value both go into the row's name, so a failure report shows which text
            // was wrongly accepted, the empty one included.
            for (const QString &value : values)
                QTest::addRow("%s \"%s\"", qPrintable(option), qPrintable(value))
                    << ok + QStringList{option, value} << option;
        }
        for (const char *option : {"--disk", "--disk-name", "--drives", "--mount", "--speed", "--memory", "--icon"})
            QTest::addRow("%s last", option) << ok + QStringList{option} << QString(option);
        // An empty value is a different fault from an absent one: the argument is there but names
        // no file.
        for (const char *option : {"--export", "--template", "--output", "--disk", "--icon", "--snapshot"}) {
            // Every option of the loop gets a value first, so that one can then be blanked. The
            // picture and the snapshot do not exist in the sandbox, so the error names the emptied
            // option only if the check comes before those files are read.
            QStringList emptied = ok + QStringList{"--disk", "g.po", "--icon", "i.png", "--snapshot", "s.a2snapshot"};
            // `indexOf` compares whole arguments and finds the first match, so the element after
            // it is that option's value. For "--export" the list then begins "--export", "".
            emptied[emptied.indexOf(option) + 1] = "";
            QTest::addRow("%s empty", option) << emptied << QString(option);
        }
        // Of two options that exclude each other, the message has to mention the one given here;
        // the row does not fix the rest of its wording.
        QTest::newRow("full screen and windowed") << ok + QStringList{"--full-screen", "--windowed"} << "--full-screen";
        QTest::newRow("no snapshot on export") << ok + QStringList{"--no-snapshot"} << "--no-snapshot";
        // --export brings one disk and no --disk follows, so the second name has no disk to belong
        // to.
        QTest::newRow("more names than disks")
            << ok + QStringList{"--disk-name", "A", "--disk-name", "B"} << "--disk-name";
        // The disk is not read before the command line is known to be sound.
        QTest::newRow("missing disk, bad speed")
            << QStringList{"--export", "missing.po", "--template", "T.app", "--output", "G.app", "--speed", "9"}
            << "--speed";
        QTest::newRow("update and info") << QStringList{"--update", "P.app", "--info", "P.app"} << "--update";
        // --blank-disk takes the three words after it, so --pack is seen as a second action and
        // not as one of its values.
        QTest::newRow("pack and blank disk")
            << QStringList{"--blank-disk", "floppy525", "proDOS", "x.po", "--pack", "P.app", "A.zip"} << "--pack";
        QTest::newRow("help and version") << QStringList{"--version", "--help"} << "--help";
        QTest::newRow("update, unknown option") << QStringList{"--update", "P.app", "--speeed", "8"} << "--speeed";
        QTest::newRow("update, stray argument") << QStringList{"--update", "P.app", "stray"} << "stray";
        QTest::newRow("update with template")
            << QStringList{"--update", "P.app", "--template", "T.app"} << "--template";
        // Here the action's own value is lacking, so the action word is also the option the error
        // names.
        QTest::newRow("update without player") << QStringList{"--update"} << "--update";
        QTest::newRow("update, snapshot twice over")
            << QStringList{"--update", "P.app", "--snapshot", "S.a2snapshot", "--no-snapshot"} << "--no-snapshot";
        QTest::newRow("update of an empty path") << QStringList{"--update", ""} << "--update";
        QTest::newRow("info of an empty path") << QStringList{"--info", ""} << "--info";
        QTest::newRow("pack to an empty path") << QStringList{"--pack", "P.app", ""} << "--pack";
        QTest::newRow("info with a setting") << QStringList{"--info", "P.app", "--name", "X"} << "--name";
        QTest::newRow("pack with one value") << QStringList{"--pack", "P.app"} << "--pack";
        QTest::newRow("pack with a setting") << QStringList{"--pack", "P.app", "A.zip", "--speed", "8"} << "--speed";
        // A folder without .app would be a player nothing opens again.
        QTest::newRow("output without an extension")
            << QStringList{"--export", "g.po", "--template", "Template.app", "--output", "y"} << "--output";
        QTest::newRow("output of another kind")
            << QStringList{"--export", "g.po", "--template", "Template.app", "--output", "y.tar"} << "--output";
        QTest::newRow("pack to a tar") << QStringList{"--pack", "P.app", "out.tar"} << "--pack";
        // The whole sentence can stand in this column because the slot only looks for the text
        // inside the error.
        QTest::newRow("batch as zips and disk images at once")
            << QStringList{"--batch", "F", "--template", "Template.app", "--output-dir", "O", "--zip", "--dmg"}
            << "The options --zip and --dmg cannot be used together.";
    }
    // Checks that a usage failure is one line on the error stream, with nothing on standard
    // output, no new file and no signing.
    void usageFailures()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, option);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        // Read after the disk image is made, so the baseline already includes it and any
        // difference comes from the command.
        const QStringList before = s.entries();
        const programs::Outcome r = s.run(arguments);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        // Counting line ends makes sure that neither a help text nor a second complaint follows
        // the message.
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(option), qPrintable(r.err));
        QCOMPARE(s.entries(), before);
        // The sandbox has run nothing else, so the log must be empty. unknownWordsAreRefused
        // cannot ask for that, because it exports a player first.
        QVERIFY(fixtures::recordedCalls(s.log).isEmpty());
    }

    // What a person asked for is done or refused: a word a form does not
    // take is a usage failure naming it, before anything is read or written.
    void unknownWordsAreRefused_data()
    {
        // The rows go through the forms of the command line (export, update, info, pack, help,
        // version) with the same kinds of slip, since each form decides for itself which words it
        // takes.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        const QStringList exported{"--export", "g.po", "--template", "Template.app", "--output", "G.app"};
        // The four helpers build the complete expected message, because the slot compares the
        // error for equality. This one is for a known option that takes a value and was written
        // with "=".
        const auto joined = [](const QString &option, const QString &argument) {
            return "The option " + option + " takes its value as the next argument, not after \"=\" as in " + argument
                + ".";
        };
        // For words that resemble no option closely enough for a suggestion.
        const auto unknown = [](const QString &argument) {
            return "Unknown option " + argument + " (see brindle --help).";
        };
        // For slips close to a real option. The argument is quoted as typed, including anything
        // after "=".
        const auto nearest = [](const QString &argument, const QString &word) {
            return "Unknown option " + argument + ". Did you mean " + word + "?";
        };
        // For real options that belong to another form, so the message names the form in use and
        // does not call the word unknown.
        const auto notOf = [](const QString &option, const QString &action) {
            return "The option " + option + " does not apply to " + action + ".";
        };
        // Only the first of the three slips is reported; --memroy and --fullscreen go unmentioned.
        QTest::newRow("export, three slips")
            << exported + QStringList{"--sped", "8", "--memroy", "1024", "--fullscreen"}
            << nearest("--sped", "--speed");
        QTest::newRow("export, misspelled flag")
            << exported + QStringList{"--fullscreen"} << nearest("--fullscreen", "--full-screen");
        QTest::newRow("export, after a value")
            << exported + QStringList{"--name", "Game", "--memroy", "1024"} << nearest("--memroy", "--memory");
        QTest::newRow("export, joined") << exported + QStringList{"--speed=8"} << joined("--speed", "--speed=8");
        // --windowed takes no value, so advice to pass one as the next argument would mislead. The
        // word is treated as a misspelling, unlike "--speed=8" above.
        QTest::newRow("export, joined flag")
            << exported + QStringList{"--windowed=yes"} << nearest("--windowed=yes", "--windowed");
        // One dash is near enough to the real word for a suggestion, while the single letter in
        // the next row gets none.
        QTest::newRow("export, single dash") << exported + QStringList{"-speed", "8"} << nearest("-speed", "--speed");
        QTest::newRow("export, single letter") << exported + QStringList{"-v"} << unknown("-v");
        QTest::newRow("export, two dashes alone") << exported + QStringList{"--", "x"} << unknown("--");
        QTest::newRow("export, batch option") << exported + QStringList{"--jobs", "2"} << notOf("--jobs", "--export");
        QTest::newRow("export, batch flag") << exported + QStringList{"--zip"} << notOf("--zip", "--export");
        // The slip stands before --export, so the words ahead of the action are checked as well as
        // those after it.
        QTest::newRow("export, before its word")
            << QStringList{"--tempalte", "Template.app"} + exported << nearest("--tempalte", "--template");
        QTest::newRow("update, misspelled")
            << QStringList{"--update", "P.app", "--nmae", "X"} << nearest("--nmae", "--name");
        QTest::newRow("update, joined") << QStringList{"--update", "P.app", "--name=X"} << joined("--name", "--name=X");
        QTest::newRow("update, single dash") << QStringList{"--update", "P.app", "-n", "X"} << unknown("-n");
        QTest::newRow("update, batch option")
            << QStringList{"--update", "P.app", "--zip"} << notOf("--zip", "--update");
        QTest::newRow("info, misspelled") << QStringList{"--info", "P.app", "--jsno"} << unknown("--jsno");
        QTest::newRow("info, joined") << QStringList{"--info", "P.app", "--output=x.json"}
                                      << joined("--output", "--output=x.json");
        QTest::newRow("info, single dash") << QStringList{"--info", "P.app", "-q"} << unknown("-q");
        // --output is a real option, but only the export form uses it here. Its value "x.json" is
        // not reported separately.
        QTest::newRow("info, export option")
            << QStringList{"--info", "P.app", "--output", "x.json"} << notOf("--output", "--info");
        QTest::newRow("pack, misspelled") << QStringList{"--pack", "P.app", "A.zip", "--zpi"} << unknown("--zpi");
        QTest::newRow("pack, joined") << QStringList{"--pack", "P.app", "A.zip", "--output=B.zip"}
                                      << joined("--output", "--output=B.zip");
        QTest::newRow("pack, single dash") << QStringList{"--pack", "P.app", "A.zip", "-f"} << unknown("-f");
        QTest::newRow("pack, batch flag")
            << QStringList{"--pack", "P.app", "A.zip", "--replace"} << notOf("--replace", "--pack");
        QTest::newRow("help, misspelled") << QStringList{"--help", "--verbsoe"} << unknown("--verbsoe");
        QTest::newRow("help, joined") << QStringList{"--help", "--speed=8"} << joined("--speed", "--speed=8");
        // -h is accepted as the short form of --help, which leaves -x as the only word at fault.
        QTest::newRow("help, single dash") << QStringList{"-h", "-x"} << unknown("-x");
        QTest::newRow("help, export option") << QStringList{"--help", "--name", "X"} << notOf("--name", "--help");
        // The suggestion repeats a word that is already on the command line; it depends on the
        // spelling alone.
        QTest::newRow("version, misspelled")
            << QStringList{"--version", "--verison"} << nearest("--verison", "--version");
        QTest::newRow("version, joined") << QStringList{"--version", "--disk=d.po"} << joined("--disk", "--disk=d.po");
        QTest::newRow("version, single dash") << QStringList{"--version", "-V"} << unknown("-V");
        QTest::newRow("version, export option")
            << QStringList{"--version", "--disk", "d.po"} << notOf("--disk", "--version");
    }
    // Runs a refused command beside a real player and requires that nothing in the folder changes.
    void unknownWordsAreRefused()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        // Rows for --update, --info and --pack name P.app. With a real player there, a refusal
        // cannot be blamed on its absence, and a command that wrongly went ahead would have
        // something to change.
        QCOMPARE(s.run({"--export", "g.po", "--template", "Template.app", "--output", "P.app"}).exitCode, 0);
        // The export above has already used the signer, so the test compares counts instead of
        // expecting an empty log. The underscore avoids the keyword `signed`.
        const qsizetype signed_ = fixtures::recordedCalls(s.log).size();
        // The whole folder is captured with its content, because an update would alter files
        // inside P.app without adding an entry to the folder.
        const QMap<QString, QString> before = fixtures::treeState(s.dir.path());
        const programs::Outcome r = s.run(arguments);
        // Compared before the exit code, so that when a row fails the report shows the message
        // that came out.
        QCOMPARE(r.err, message + "\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(fixtures::treeState(s.dir.path()), before);
        QCOMPARE(fixtures::recordedCalls(s.log).size(), signed_);
    }

    // A value is the argument after its word, however it looks.
    void valuesThatLookLikeOptionsAreValues_data()
    {
        // Each row puts a word beginning with a dash where a value is due. A parser that took such
        // a word for an option would fail with one of the messages listed for
        // unknownWordsAreRefused.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("made"); // a file the command writes, or empty
        const QStringList exported{"--export", "g.po", "--template", "Template.app", "--output", "G.app"};
        QTest::newRow("a name of two dashes") << exported + QStringList{"--name", "--weird"} << 0 << ""
                                              << "G.app";
        QTest::newRow("a disk name of one dash") << exported + QStringList{"--disk-name", "-A-"} << 0 << ""
                                                 << "G.app";
        // The exporter, not the command line, judges the slot.
        QTest::newRow("a negative slot") << exported + QStringList{"--boot-slot", "-1"} << 1
                                         << "Choose slot 5, 6 or 7 and at least one disk.\n"
                                         << "";
        QTest::newRow("an output of one dash")
            << QStringList{"--export", "g.po", "--template", "Template.app", "--output", "-G.app"} << 0 << ""
            << "-G.app";
        QTest::newRow("an update's name") << QStringList{"--update", "P.app", "--name", "--weird"} << 0 << ""
                                          << "P.app";
        // The archive is the second value of --pack, so the rule also holds for an action that
        // takes two values.
        QTest::newRow("an archive of one dash") << QStringList{"--pack", "P.app", "-P.zip"} << 0 << ""
                                                << "-P.zip";
    }
    // Besides the outcome, it checks that the dashed word really arrived: as the name of the file
    // made or as the name inside the bundle.
    void valuesThatLookLikeOptionsAreValues()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, err);
        QFETCH(QString, made);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        // The update and pack rows need an existing player; the export rows write to other names,
        // so this one does not get in their way.
        QCOMPARE(s.run({"--export", "g.po", "--template", "Template.app", "--output", "P.app"}).exitCode, 0);
        const programs::Outcome r = s.run(arguments);
        QCOMPARE(r.err, err);
        QCOMPARE(r.exitCode, exitCode);
        if (!made.isEmpty())
            QVERIFY(files::exists(s.dir.filePath(made)));
        // Rows that give a name also say which app they make, so `made` is never empty when its
        // property list is read.
        const qsizetype named = arguments.indexOf("--name");
        if (named >= 0)
            QCOMPARE(PropertyList::readFile(s.dir.filePath(made + "/Contents/Info.plist")).stringValue("CFBundleName"),
                     std::optional<QString>(arguments[named + 1]));
    }

    // The value is -2^63, the lowest a signed 64-bit integer holds. It has to pass the parser and
    // get the export's own message, not the usage failure that 2^63 gets.
    void bootSlotRangeIsTheExportersToJudge()
    {
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        const programs::Outcome r = s.run({"--export", "g.po", "--template", "Template.app", "--output", "G.app",
                                           "--boot-slot", "-9223372036854775808"});
        QCOMPARE(r.err, QString("Choose slot 5, 6 or 7 and at least one disk.\n"));
    }

    void withoutTheExportWordItStartsWindowed_data()
    {
        // Without the exact word --export there is no export, even when the other arguments would
        // fit one. The program opens its window and reports on one line the words it does not use.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("ignored"); // what the window says it passes over
        // The expected text is the ignored words in their given order, each in double quotes and
        // separated by a comma and a space.
        QTest::newRow("template and output only") << QStringList{"--template", "Template.app", "--output", "G.app"}
                                                  << R"("--template", "Template.app", "--output", "G.app")";
        // The disk is one to open, not an ignored word.
        QTest::newRow("capitals") << QStringList{"--EXPORT", "g.po", "--template", "Template.app", "--output", "G.app"}
                                  << R"("--EXPORT", "--template", "Template.app", "--output", "G.app")";
        // "--export=g.po" is a single argument that does not match --export, so the disk in it is
        // passed over together with the word.
        QTest::newRow("joined value") << QStringList{"--export=g.po", "--template", "Template.app", "--output", "G.app"}
                                      << R"("--export=g.po", "--template", "Template.app", "--output", "G.app")";
        QTest::newRow("a typo of the export") << QStringList{"--exprot", "g.po"} << R"("--exprot")";
        // Nothing is passed over here, so the window must not print the line at all.
        QTest::newRow("a disk alone") << QStringList{"g.po"} << "";
    }
    // Starting a window cannot be checked through a normal exit, so this test watches the process
    // for a while and then stops it.
    void withoutTheExportWordItStartsWindowed()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, ignored);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        const QStringList before = s.entries();
        // The window stays open until it is closed: still running after a
        // while, having written nothing, it is the window.
        // The window's socket lies elsewhere: the folder must stay as it was.
        const QTemporaryDir socketFolder;
        // The offscreen platform lets the window open on a machine without a display. `Setup::run`
        // is not used because it waits for the program to end and keeps the socket inside the
        // sandbox.
        programs::Running window(programs::brindle(), arguments,
                                 {"QT_QPA_PLATFORM=offscreen", "BRINDLE_CODESIGN=" + s.dir.filePath("sign"),
                                  "BRINDLE_SINGLE_INSTANCE_SOCKET=" + socketFolder.filePath("builder.socket")},
                                 s.dir.path());
        // An empty result means the program is still running when the wait is over, which is the
        // expected case.
        const std::optional<programs::Outcome> ended = window.waitFor(3000);
        // If the window is still open, it is killed and then waited for, in that order: the wait
        // would not return while the window stays open, and only the finished process gives its
        // full output.
        const programs::Outcome outcome = ended ? *ended : (window.signal(SIGKILL), window.wait());
        // The exit code counts only if the program ended by itself; after the kill it says nothing
        // about success.
        QVERIFY2(!ended || outcome.exitCode == 0, qPrintable(outcome.err));
        QVERIFY(!outcome.out.contains("Player exported."));
        const QString line = "brindle: the window ignores " + ignored + "; see brindle --help for the command line.\n";
        // The count makes sure the line appears once at most, and that it is absent when the row
        // has nothing to ignore.
        QCOMPARE(outcome.err.count("the window ignores"), ignored.isEmpty() ? 0 : 1);
        if (!ignored.isEmpty())
            QVERIFY2(outcome.err.contains(line), qPrintable(outcome.err));
        QCOMPARE(s.entries(), before);
        QVERIFY(fixtures::recordedCalls(s.log).isEmpty());
    }

    void withoutADisplayTheWindowSaysSoInOneLine_data()
    {
        // An empty display means that DISPLAY is passed as a bare name, while ":97" names a
        // display that no server answers for. The two cases fail at different points but must end
        // in the same message.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("display");
        QTest::newRow("no arguments") << QStringList{} << "";
        QTest::newRow("a typo of an option") << QStringList{"--exprot"} << "";
        QTest::newRow("a disk") << QStringList{"foo.dsk"} << "";
        QTest::newRow("a display nobody serves") << QStringList{} << ":97";
    }
    // Lacking a display has to end as an ordinary failure with one readable line, whatever
    // arguments came with it.
    void withoutADisplayTheWindowSaysSoInOneLine()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, display);
        Setup s;
        // The platform choice and the Wayland display are given as bare names too. A value
        // inherited from the tester's session could otherwise let the window open and the test
        // would see no failure.
        const QStringList environment{"QT_QPA_PLATFORM", "WAYLAND_DISPLAY",
                                      display.isEmpty() ? QString("DISPLAY") : "DISPLAY=" + display,
                                      "BRINDLE_SINGLE_INSTANCE_SOCKET=" + s.dir.filePath("builder.socket")};
        const programs::Outcome outcome = programs::run(programs::brindle(), arguments, environment, s.dir.path());
        // By default Qt aborts the process when it cannot load a platform, which would show up as
        // a signal. Zero shows that the program left through a normal exit.
        QCOMPARE(outcome.signal, 0);
        QCOMPARE(outcome.exitCode, 1);
        QCOMPARE(outcome.err,
                 QString("brindle: no display to open the window on; see brindle --help for the command line.\n"));
        QCOMPARE(outcome.out, QString());
        // The command line itself needs none.
        const programs::Outcome help = programs::run(programs::brindle(), {"-h"}, environment);
        QCOMPARE(help.exitCode, 0);
        QVERIFY(help.out.startsWith("Usage:"));
    }

    // Each row gives extra options and only the manifest members they bear on; members that a row
    // leaves out are not checked. The three disks are 140 KB, 800 KB and 32 MB, so a choice that
    // depends on size would show.
    void exportSettings_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("expected"); // manifest members; null means absent
        QTest::newRow("none") << QStringList{}
                              << R"({"bootSlot":6,"initialSpeed":1,"expansionMemoryKB":8192,"startInFullScreen":false,
                                    "availableDrives":null,"diskNames":null,"diskFiles":["a.po"],
                                    "initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}}]})";
        // Only the first two disks are mounted by default, in drives 0 and 1 of the startup slot;
        // the third is packed but not mounted. "sub/c.po" is recorded as "c.po".
        QTest::newRow("more disks") << QStringList{"--disk", "b.po", "--disk", "sub/c.po"}
                                    << R"({"diskFiles":["a.po","b.po","c.po"],"availableDrives":null,"diskNames":null,
                                          "initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}},
                                                           {"diskIndex":1,"address":{"slot":6,"drive":1}}]})";
        // Names go to the disks in order, and a disk without one keeps its file name: two names
        // for three disks leave "c.po" for the last. Surrounding white space is removed before the
        // name is checked, so the line end in the first one does no harm.
        QTest::newRow("disk names, trimmed, the rest from files")
            << QStringList{"--disk", "b.po", "--disk", "sub/c.po", "--disk-name", "  Side A\n", "--disk-name", "Side B"}
            << R"({"diskNames":["Side A","Side B","c.po"]})";
        // The three counts stand for slots 6, 5 and 7 in that order, so "2,1,0" gives two drives
        // in slot 6 and one in slot 5. The third disk is not placed in the free drive of slot 5 by
        // default.
        QTest::newRow("drives, default mounts")
            << QStringList{"--disk", "b.po", "--disk", "sub/c.po", "--drives", "2,1,0"}
            << R"({"bootSlot":6,"availableDrives":[{"slot":6,"drive":0},{"slot":6,"drive":1},{"slot":5,"drive":0}],
                  "initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}},
                                   {"diskIndex":1,"address":{"slot":6,"drive":1}}]})";
        // The disk's 140 KB would lead to slot 6, but the only drive is in slot 5, so the startup
        // slot and the mount both follow the drive.
        QTest::newRow("a single drive decides the slot")
            << QStringList{"--drives", "0,1,0"} << R"({"bootSlot":5,"availableDrives":[{"slot":5,"drive":0}],
                  "initialMounts":[{"diskIndex":0,"address":{"slot":5,"drive":0}}]})";
        QTest::newRow("hard disks for a hard disk")
            << QStringList{"--disk", "b.po", "--drives", "0,0,3", "--boot-slot", "7"}
            << R"({"bootSlot":7,"availableDrives":[{"slot":7,"drive":0},{"slot":7,"drive":1},{"slot":7,"drive":2}],
                  "initialMounts":[{"diskIndex":0,"address":{"slot":7,"drive":0}},
                                   {"diskIndex":1,"address":{"slot":7,"drive":1}}]})";
        // A mount reads disk:slot:drive with disk and drive counted from 1, so "2:6:1" becomes
        // disk index 1 in drive 0. Naming any mount replaces the default ones, which leaves the
        // third disk unmounted, and the result is sorted by disk, not by the order of the options.
        QTest::newRow("mounts, listed in disk order, only those")
            << QStringList{"--disk", "b.po", "--disk", "sub/c.po", "--mount", "2:6:1", "--mount", "1:6:2"}
            << R"({"availableDrives":null,"initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":1}},
                                                          {"diskIndex":1,"address":{"slot":6,"drive":0}}]})";
        QTest::newRow("mounts over drives")
            << QStringList{"--disk", "b.po", "--drives", "1,1,0", "--mount", "1:6:1", "--mount", "2:5:1"}
            << R"({"availableDrives":[{"slot":6,"drive":0},{"slot":5,"drive":0}],
                  "initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}},
                                   {"diskIndex":1,"address":{"slot":5,"drive":0}}]})";
        // The manifest stores a code and not the speed itself: 1 becomes 1, 2.8 becomes 2, 8
        // becomes 3 and unlimited becomes 0.
        QTest::newRow("speed 2.8") << QStringList{"--speed", "2.8"} << R"({"initialSpeed":2})";
        QTest::newRow("speed 8") << QStringList{"--speed", "8"} << R"({"initialSpeed":3})";
        QTest::newRow("speed unlimited") << QStringList{"--speed", "unlimited"} << R"({"initialSpeed":0})";
        QTest::newRow("speed 1") << QStringList{"--speed", "1"} << R"({"initialSpeed":1})";
        // Zero is a valid size meaning none, so it has to be written as 0 and not be replaced by
        // the default of 8192.
        QTest::newRow("memory 0") << QStringList{"--memory", "0"} << R"({"expansionMemoryKB":0})";
        QTest::newRow("memory 14336") << QStringList{"--memory", "14336"} << R"({"expansionMemoryKB":14336})";
        QTest::newRow("full screen") << QStringList{"--full-screen"} << R"({"startInFullScreen":true})";
        QTest::newRow("windowed") << QStringList{"--windowed"} << R"({"startInFullScreen":false})";
        // Mixes the options and separates the two names from their disks, to show that only the
        // order within one repeated option matters.
        QTest::newRow("all together")
            << QStringList{"--speed", "unlimited",     "--disk",   "b.po",   "--memory",
                           "1024",    "--full-screen", "--drives", "2,0,0",  "--disk-name",
                           "One",     "--disk-name",   "Two",      "--name", "Both"}
            << R"({"initialSpeed":0,"expansionMemoryKB":1024,"startInFullScreen":true,"diskNames":["One","Two"],
                  "availableDrives":[{"slot":6,"drive":0},{"slot":6,"drive":1}],"diskFiles":["a.po","b.po"],
                  "initialMounts":[{"diskIndex":0,"address":{"slot":6,"drive":0}},
                                   {"diskIndex":1,"address":{"slot":6,"drive":1}}]})";
    }
    // Exports with the row's options and compares the members it lists with the JSON in the
    // bundle.
    void exportSettings()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, expected);
        Setup s;
        // The parser and the export see all three disks in the folder, but only those a row names
        // are packed. `sub/c.po` lies a level deeper to show what becomes of a path.
        fixtures::makeDiskImage(s.dir.filePath("a.po"), 143360);
        fixtures::makeDiskImage(s.dir.filePath("b.po"), 819200);
        fixtures::makeDiskImage(s.dir.filePath("sub/c.po"), 32 << 20);
        const programs::Outcome r =
            s.run(QStringList{"--export", "a.po", "--template", "Template.app", "--output", "G.app"} + extra);
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString("Player exported.\n"));
        // Parsed as plain JSON and not through PlayerManifest, so that the spelling of the members
        // counts and an absent member can be told from one written as null.
        const auto written = nlohmann::ordered_json::parse(
            files::readAll(s.dir.filePath("G.app/Contents/Resources/Player.json")).toStdString());
        const auto wanted = nlohmann::ordered_json::parse(expected.toStdString());
        // Walks only the expected members. The ordered JSON type keeps members in sequence, so
        // nested objects must also list theirs in the same order, such as "slot" before "drive".
        for (const auto &[key, value] : wanted.items()) {
            // A null in the row demands that the member be absent; a member written with the value
            // null would fail.
            if (value.is_null())
                QVERIFY2(!written.contains(key), key.c_str());
            else
                QVERIFY2(written.contains(key) && written[key] == value,
                         qPrintable(QString::fromStdString(
                             key + ": " + (written.contains(key) ? written[key].dump() : "absent"))));
        }
        // The app's name is kept in the property list and not in the manifest, so it needs a check
        // of its own.
        if (extra.contains("--name"))
            QCOMPARE(PropertyList::readFile(s.dir.filePath("G.app/Contents/Info.plist")).stringValue("CFBundleName"),
                     std::optional<QString>(extra[extra.indexOf("--name") + 1]));
    }

    // The values here are well formed, so the parser lets them through and the export's own checks
    // refuse them. The messages are compared in full.
    void settingsFailWithTheWindowsMessages_data()
    {
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("message");
        // Four rows break this rule in different ways. Drive 1 in the message is what the manifest
        // calls drive 0.
        const QString bootDisk =
            "Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.";
        // The window's message, then the sizes the option takes.
        QTest::newRow("memory not offered") << QStringList{"--memory", "8000"}
                                            << "Choose a supported expansion RAM size.\nThe option --memory takes a "
                                               "size in KB: 0, 256, 512, 1024, 2048, "
                                               "3072, 4096, 6144, 8192, 10240, 12288 or 14336.";
        // The 140 KB disk starts from slot 6, but both drives are in slot 7. Two drives do not
        // move the startup slot the way the single drive in exportSettings does.
        QTest::newRow("no drive of the startup slot") << QStringList{"--drives", "0,0,2"} << bootDisk;
        QTest::newRow("no disk in drive 1") << QStringList{"--mount", "1:6:2"} << bootDisk;
        // Disk 1 is placed correctly, but there is no disk 3. A mount with a disk number that is
        // too high passes the parser, which does not compare it with the number of disks.
        QTest::newRow("mount of a disk that is not there")
            << QStringList{"--mount", "1:6:1", "--mount", "3:6:2"} << bootDisk;
        QTest::newRow("one drive for two disks")
            << QStringList{"--disk", "b.po", "--mount", "1:6:1", "--mount", "2:6:1"} << bootDisk;
        // This also leaves drive 1 of slot 6 empty, yet the unavailable drive is what gets
        // reported.
        QTest::newRow("mount outside the drives")
            << QStringList{"--drives", "1,0,0", "--mount", "1:5:1"} << "Initial disks must use an available drive.";
        // Trimming leaves nothing, and a blank name is refused instead of falling back to the file
        // name.
        QTest::newRow("blank disk name") << QStringList{"--disk-name", " \t "}
                                         << "Give each disk a name without control characters.";
        // The tab is inside the name, so trimming does not remove it, unlike the line end in the
        // names of exportSettings.
        QTest::newRow("disk name with a tab")
            << QStringList{"--disk-name", "a\tb"} << "Give each disk a name without control characters.";
        // "a.po" and "sub/a.po" are different files, but disks are packed under their bare names
        // and would collide in the bundle.
        QTest::newRow("same file twice") << QStringList{"--disk", "sub/a.po"}
                                         << "Each disk must have a different filename.";
        QTest::newRow("name with a colon")
            << QStringList{"--name", "Disk:1"} << "Enter an app name without slashes, colons or control characters.";
        // Two things are wrong here, the slot number and the drives lacking in it; the slot number
        // is reported.
        QTest::newRow("boot slot without a drive")
            << QStringList{"--boot-slot", "4", "--drives", "1,1,0"} << "Choose slot 5, 6 or 7 and at least one disk.";
    }
    // Checks that a refused setting leaves the folder as it was, with no partly built app in it.
    void settingsFailWithTheWindowsMessages()
    {
        QFETCH(QStringList, extra);
        QFETCH(QString, message);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("a.po"), 143360);
        fixtures::makeDiskImage(s.dir.filePath("b.po"), 143360);
        fixtures::makeDiskImage(s.dir.filePath("sub/a.po"), 143360);
        const QStringList before = s.entries();
        const programs::Outcome r =
            s.run(QStringList{"--export", "a.po", "--template", "Template.app", "--output", "G.app"} + extra);
        QCOMPARE(r.err, message + "\n");
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(s.entries(), before);
    }

    // A disk named on the command line is packed as it is; one whose content
    // shows no disk image gets a warning naming it and why, and the export
    // goes on. A folder keeps the export's own message.
    void namedDisksArePackedAsTheyAre_data()
    {
        // At most one of "warning" and "error" is filled in. With both empty, the disk is accepted
        // without a word.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QString>("error");
        // A 2IMG header promising 800 KB of ProDOS blocks at offset 64, cut after 4 KB.
        QByteArray twoImg(64, '\0');
        // The numbers that follow are little-endian, and bytes not set here stay zero.
        twoImg.replace(0, 8, "2IMGBRND");
        twoImg[8] = 64;
        twoImg[12] = 1;
        // 0x40 and 0x06 together make 0x0640, or 1600 blocks of 512 bytes: 819200 bytes, the 800
        // KB that the header promises.
        twoImg[20] = char(0x40);
        twoImg[21] = char(0x06);
        twoImg[24] = 64;
        // The bytes read as 0x0c8000, again 819200. The explicit length is needed because the
        // first byte is zero and would otherwise end the string at once.
        twoImg.replace(28, 4, QByteArray("\x00\x80\x0c\x00", 4));
        const QString noSize = "%1 bytes are no floppy's size and not whole 512-byte blocks past 800 KB.";
        // Eight signature bytes and sixteen of text make the 24 in the message.
        QTest::newRow("a picture") << "fake.png" << QByteArray("\x89PNG\r\n\x1a\n and some pixels") << noSize.arg(24)
                                   << "";
        QTest::newRow("a text named as a disk") << "notes.dsk" << QByteArray("shopping list\n") << noSize.arg(14) << "";
        // The number is grouped by the locale, as the program does it, so the test does not assume
        // a particular separator.
        QTest::newRow("20,000 bytes") << "odd.dsk" << QByteArray(20000, 'x') << noSize.arg(QLocale().toString(20000))
                                      << "";
        // 64 header bytes and 4032 of filling make 4 KB in all, far short of the promised data, so
        // the header and the file's length disagree.
        QTest::newRow("a truncated 2IMG")
            << "cut.2mg" << twoImg + QByteArray(4096 - 64, 'x') << "its 2IMG header does not hold together."
            << "";
        QTest::newRow("an empty file") << "empty.po" << QByteArray() << "it is empty."
                                       << "";
        // The %1 is filled in by the slot, because the sandbox's path is not known while the rows
        // are built.
        QTest::newRow("a folder") << "folder.dsk" << QByteArray() << ""
                                  << "Could not read \"%1/folder.dsk\": Is a directory";
        // Here the full 819200 bytes follow the same header, so the contrast with the cut file
        // rests on the length alone.
        QTest::newRow("a whole 2IMG") << "whole.2mg" << twoImg + QByteArray(819200, 'x') << ""
                                      << "";
        QTest::newRow("a 140 KB disk") << "real.dsk" << QByteArray(143360, 'x') << ""
                                       << "";
    }
    // Tries each disk in the three places where the command line can name one and expects the same
    // answer in all of them.
    void namedDisksArePackedAsTheyAre()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        QFETCH(QString, error);
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("a.po"), 143360);
        // This row needs a directory in place of a file, so its content column goes unused.
        if (QTest::currentDataTag() == QLatin1String("a folder"))
            QVERIFY(QDir(s.dir.path()).mkdir(name));
        else
            fixtures::writeFile(s.dir.filePath(name), content);
        const QStringList player{"--template", "Template.app", "--output", "P.app"};
        // The player for the update form is made from a.po and not from the row's disk, since a
        // folder could not be exported.
        QCOMPARE(s.run(QStringList{"--export", "a.po"} + player).exitCode, 0);
        const auto playerBefore = fixtures::treeState(s.dir.filePath("P.app"));
        // The two exports write to different apps, so the second does not fail on an output that
        // already exists.
        const QList<QStringList> forms = {
            {"--export", name, "--template", "Template.app", "--output", "G1.app"},
            {"--export", "a.po", "--disk", name, "--template", "Template.app", "--output", "G2.app"},
            {"--update", "P.app", "--disk", name},
        };
        for (const QStringList &form : forms) {
            // Taken anew for each form, because an earlier form may have added an app.
            const QStringList before = s.entries();
            const programs::Outcome r = s.run(form);
            if (!error.isEmpty()) {
                QCOMPARE(r.err, error.arg(s.dir.path()) + "\n");
                QCOMPARE(r.exitCode, 1);
                QCOMPARE(r.out, QString());
                QCOMPARE(s.entries(), before);
                // The list of entries would look the same if the update had changed the player
                // inside, so its content is compared too.
                QCOMPARE(fixtures::treeState(s.dir.filePath("P.app")), playerBefore);
                continue;
            }
            // A warning does not turn into a failure: the exit code stays 0 while the text goes to
            // the error stream.
            QVERIFY2(r.exitCode == 0, qPrintable(form.join(' ') + ": " + r.err));
            const QString warned =
                "Warning: \"" + name + "\" is packed as it is, but its content shows no disk image: " + warning + "\n";
            QCOMPARE(r.err, warning.isEmpty() ? QString() : warned);
        }
        // The disk went in byte for byte.
        if (error.isEmpty())
            QCOMPARE(files::readAll(s.dir.filePath("G1.app/Contents/Resources/" + name)), content);
    }

    // The disk's content decides nothing before the export's own checks: a
    // bad name is reported first, as for any disk.
    void theNameIsCheckedFirstWhateverTheDisk()
    {
        // The disk would earn a warning and the name is refused, so one command holds both causes.
        Setup s;
        fixtures::writeFile(s.dir.filePath("notes.dsk"), "shopping list\n");
        const programs::Outcome r =
            s.run({"--export", "notes.dsk", "--template", "Template.app", "--output", "G.app", "--name", "a/b"});
        QCOMPARE(r.exitCode, 1);
        // Only the end of the output is fixed, so text ahead of this message does not fail the
        // test.
        QVERIFY2(r.err.endsWith("Enter an app name without slashes, colons or control characters.\n"),
                 qPrintable(r.err));
    }

    // Follows a picture through cropping and scaling into the bundle, then checks that an unusable
    // picture stops the export.
    void iconCroppedFromTheCentre()
    {
        // Green and blue margins on a red square: the centred crop shows only red.
        Setup s;
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(Qt::red);
        for (int y = 0; y < 400; ++y) {
            // The crop is the middle 400 by 400 pixels, columns 100 to 499. The loop paints
            // columns 0 to 99 green and, mirrored by 599 - x, columns 500 to 599 blue, which are
            // exactly the parts to be cut off.
            for (int x = 0; x < 100; ++x) {
                picture.setPixelColor(x, y, Qt::green);
                picture.setPixelColor(599 - x, y, Qt::blue);
            }
        }
        QVERIFY(picture.save(s.dir.filePath("wide.png")));
        const programs::Outcome r =
            s.run({"--export", "g.po", "--template", "Template.app", "--output", "G.app", "--icon", "wide.png"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.exitCode, 0);
        const QImage icon(s.dir.filePath("G.app/Contents/Resources/PlayerIcon.png"));
        QCOMPARE(icon.size(), QSize(1024, 1024));
        // The corners lie closest to the margins, so a crop that is off centre or a picture
        // squeezed to fit would bring green or blue there. The limits leave a little room for
        // rounding while scaling.
        for (const QPoint at : {QPoint(0, 0), QPoint(1023, 0), QPoint(0, 1023), QPoint(1023, 1023), QPoint(512, 512)}) {
            const QColor c = icon.pixelColor(at);
            QVERIFY2(c.red() > 250 && c.green() < 5 && c.blue() < 5 && c.alpha() == 255, qPrintable(c.name()));
        }
        // An ICNS file begins with these four letters, so this tells a real icon file from a
        // renamed picture.
        QVERIFY(files::readAll(s.dir.filePath("G.app/Contents/Resources/Player.icns")).startsWith("icns"));

        // A file that is not a picture fails before anything is written.
        fixtures::writeFile(s.dir.filePath("notes.png"), "not a picture");
        const QStringList before = s.entries();
        const programs::Outcome bad =
            s.run({"--export", "g.po", "--template", "Template.app", "--output", "H.app", "--icon", "notes.png"});
        QCOMPARE(bad.exitCode, 1);
        // The wording is left open here; what matters is a single line and no trace of H.app.
        QCOMPARE(bad.err.count('\n'), 1);
        QVERIFY(!bad.err.isEmpty());
        QCOMPARE(s.entries(), before);
        // Unlike the broken picture, an absent one has a fixed message, in the same form as the
        // one for an absent disk.
        const programs::Outcome missing =
            s.run({"--export", "g.po", "--template", "Template.app", "--output", "H.app", "--icon", "no.png"});
        QCOMPARE(missing.err, "Could not read \"" + s.dir.filePath("no.png") + "\": No such file or directory\n");
        QCOMPARE(s.entries(), before);
    }

    // Checks the help against a list written out by hand, so an option dropped from it is noticed.
    // everyOptionIsDocumented then carries on from the help to the other documents.
    void helpAndVersion()
    {
        Setup s;
        const programs::Outcome help = s.run({"--help"});
        QCOMPARE(help.exitCode, 0);
        QCOMPARE(help.err, QString());
        // The lookahead rejects a match that continues with a letter or a dash, so "--disk" is not
        // satisfied by "--disk-name".
        for (const char *word :
             {"--export",     "--template",  "--output",   "--update",      "--info",      "--pack",
              "--blank-disk", "--help",      "--version",  "--disk",        "--disk-name", "--drives",
              "--mount",      "--speed",     "--memory",   "--full-screen", "--windowed",  "--icon",
              "--name",       "--boot-slot", "--snapshot", "--no-snapshot"})
            QVERIFY2(help.out.contains(QRegularExpression(QRegularExpression::escape(word) + "(?![-a-z])")), word);
        QCOMPARE(s.run({"-h"}).out, help.out);
        const programs::Outcome version = s.run({"--version"});
        QCOMPARE(version.exitCode, 0);
        // Three groups of digits are required but no particular number, so the test survives a new
        // release.
        QVERIFY2(QRegularExpression("^brindle \\d+\\.\\d+\\.\\d+\n$").match(version.out).hasMatch(),
                 qPrintable(version.out));
        // --export wins over every other action word.
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        // The trailing --info has no value and would fail as an action. With --export present,
        // neither it nor --help keeps the export from running.
        const programs::Outcome both =
            s.run({"--help", "--export", "g.po", "--template", "Template.app", "--output", "G.app", "--info"});
        QCOMPARE(both.out, QString("Player exported.\n"));
    }

    // Takes the list of options from the running program, so a new option in the help fails here
    // until it is documented everywhere.
    void everyOptionIsDocumented()
    {
        // The manual, the completion and the README name every option --help names.
        Setup s;
        const programs::Outcome help = s.run({"--help"});
        // Collects the words into a set because the help may mention an option more than once.
        QRegularExpression optionWord("--[a-z][a-z-]*");
        QSet<QString> words;
        for (auto it = optionWord.globalMatch(help.out); it.hasNext();)
            words.insert(it.next().captured());
        // Were the pattern to stop matching the help, the loop below would have nothing to check
        // and would pass. This lower bound prevents that.
        QVERIFY(words.size() >= 20);
        // Manual pages may write a dash as a backslash and a dash. With the backslashes removed,
        // an option reads the same as in the help.
        const QString manual = QString::fromUtf8(files::readAll(BRINDLE_SOURCE_DIR "/doc/brindle.1")).remove('\\');
        const QString completion = QString::fromUtf8(files::readAll(BRINDLE_SOURCE_DIR "/doc/brindle.bash-completion"));
        const QString readme = QString::fromUtf8(files::readAll(BRINDLE_SOURCE_DIR "/README.md"));
        for (const QString &word : words) {
            // The end of the word is guarded as in helpAndVersion, so a longer option does not
            // count as documentation of a shorter one.
            const QRegularExpression whole(QRegularExpression::escape(word) + "(?![-a-z])");
            QVERIFY2(manual.contains(whole), qPrintable("manual: " + word));
            QVERIFY2(completion.contains(whole), qPrintable("completion: " + word));
            QVERIFY2(readme.contains(whole), qPrintable("README: " + word));
        }
        // These are environment variables and not words to complete, so only the manual and the
        // README have to name them.
        for (const char *setting : {"BRINDLE_CODESIGN", "BRINDLE_XATTR", "BRINDLE_IMAGE_SEARCH_URL"}) {
            QVERIFY2(manual.contains(setting), setting);
            QVERIFY2(readme.contains(setting), setting);
        }
    }

    // The export can only fail at signing here, after the disk and the template have proved
    // usable, so it also shows that the work done until then is cleared away.
    void aMissingSignerIsNamedAndNothingIsLeft()
    {
        // A copy of the program alone in a folder finds no signer beside it;
        // it finds its libraries where it looks for them, in ../lib/brindle.
        Setup s;
        const QString lonely = s.dir.filePath("bin/brindle");
        QDir().mkpath(s.dir.filePath("bin"));
        QVERIFY(QFile::link(QStringLiteral(BRINDLE_BINARY_DIR "/lib"), s.dir.filePath("lib")));
        QVERIFY(QFile::copy(programs::brindle(), lonely));
        // Sets the rights outright: the owner can read and run the copy, which is all that
        // starting it takes.
        QFile::setPermissions(lonely, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        fixtures::makeDiskImage(s.dir.filePath("g.po"), 143360);
        // Taken after bin, lib and the disk are in place, so only what the export leaves can make
        // a difference.
        const QStringList before = s.entries();
        const programs::Outcome r =
            s.run({"--export", "g.po", "--template", "Template.app", "--output", "G.app"}, lonely, false);
#ifdef Q_OS_MACOS
        // The system's own signer would be found there, so the failure expected below does not
        // apply. The run itself still takes place before the skip.
        QSKIP("macOS has /usr/bin/codesign");
#endif
        QCOMPARE(r.exitCode, 1);
        // The message has to name both the tool that was looked for and the variable that can
        // point to one, so the reader knows what to do.
        QVERIFY2(r.err.contains("brindle-codesign") && r.err.contains("BRINDLE_CODESIGN"), qPrintable(r.err));
        QCOMPARE(r.err.count('\n'), 1);
        QCOMPARE(s.entries(), before);
    }
};

// Sets up only a core application, so the tests run without a display; the pictures they handle
// need no window system. The include after it brings in the meta-object code, which a Q_OBJECT
// class defined in a source file needs.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "TestCommandLine.moc"
