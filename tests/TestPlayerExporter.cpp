#include "bundle/PlayerExporter.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/WorkProgress.h"
#include "support/Fixtures.h"
#include "support/Pictures.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <plist/plist.h>

using namespace brindle;
using Arguments = PlayerExporter::ExportArguments;

namespace {

// A progress that only lets the work go on.
class SilentProgress : public WorkProgress {
public:
    // Both calls do nothing, because the tests only need exportPlayer to have a progress object at
    // all, which changes the order in which it copies.
    void begin(Step, qint64) override { }
    void advance(qint64) override { }
};

// One temporary world per instance: in holds the template and the disks, tools the signing tool,
// out the exported apps. Keeping the inputs under a folder of their own lets a test compare the
// whole of in before and after an export. QTemporaryDir deletes everything when the Setup goes out
// of scope, so no path taken from it may be used after that.
struct Setup {
    QTemporaryDir dir;
    QString templateBundle;
    QString log;
    QString out;

    // The template is built here, so its options must be final before a Setup is constructed. A
    // signStatus other than 0 is for a signer that reports failure; the "sign fails" row passes 1.
    explicit Setup(const fixtures::TemplateOptions &options = {}, int signStatus = 0)
    {
        templateBundle = fixtures::makeTemplateBundle(dir.filePath("in/Template.app"), options);
        log = dir.filePath("sign.log");
        // The variable belongs to the whole process, not to this object. A second Setup in the
        // same test therefore redirects signing to its own tool and log.
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(dir.filePath("tools/sign"), log, signStatus).toUtf8());
        out = dir.filePath("out");
        // The folder exists from the start, so a test that fails early can list it and find it
        // empty.
        QDir().mkpath(out);
    }
    // The name may carry a subfolder, as "x/Game.po" does, which is how two disks with the same
    // filename can exist side by side.
    QString disk(const QString &name, qint64 size = 143360)
    {
        return fixtures::makeDiskImage(dir.filePath("in/" + name), size, name.toUtf8());
    }
    // Fields not named here keep their defaults, so the export has to work out drives, mounts,
    // speed and names by itself. Tests set those fields on the returned copy when they want other
    // values.
    Arguments arguments(const QStringList &disks, qint64 slot = 6, const QString &name = "Game.app")
    {
        return Arguments{.settings = {.disks = disks, .startupSlot = slot},
                         .templateBundle = templateBundle,
                         .destination = out + "/" + name};
    }
    // Goes through PlayerManifest::decode, so the callers compare values and not the text of the
    // JSON. The test of the exact members reads the raw file instead.
    PlayerManifest manifest(const QString &name = "Game.app")
    {
        return PlayerManifest::decode(files::readAll(out + "/" + name + "/Contents/Resources/Player.json"));
    }
    PropertyList infoPlist(const QString &name = "Game.app")
    {
        return PropertyList::readFile(out + "/" + name + "/Contents/Info.plist");
    }
    QStringList outEntries() const { return fixtures::entries(out); }
};

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name, which then runs once per row and gets its values with QFETCH. The
// slot cleanup runs after each of those runs.
class TestPlayerExporter : public QObject {
    Q_OBJECT
private slots:
    // The variable would otherwise outlive the Setup and point the next test at a tool in a
    // deleted folder.
    void cleanup() { qunsetenv("BRINDLE_CODESIGN"); }

    // Follows one export with default settings from the copied files through the manifest and the
    // Info.plist to the signing call.
    void exportsACompleteSignedPlayer()
    {
        Setup s;
        const QString disk = s.disk("Lode Runner (1983).2mg");
        // Taken after the disk is made, since the disk lies under in as well.
        const auto inputsBefore = fixtures::treeState(s.dir.filePath("in"));
        PlayerExporter::exportPlayer(s.arguments({disk}, 6, "Lode Runner.app"));

        const QString app = s.out + "/Lode Runner.app";
        // A single entry also shows that the staging bundle, which was built in this same folder,
        // is gone.
        QCOMPARE(s.outEntries(), QStringList{"Lode Runner.app"});
        QCOMPARE(files::readAll(app + "/Contents/Resources/Lode Runner (1983).2mg"), files::readAll(disk));
        // The framework's Current entry must arrive as a link and the program must keep its
        // executable bit. A copy that followed links or dropped permissions would fail here.
        QVERIFY(QFileInfo(app + "/Contents/Frameworks/Core.framework/Versions/Current").isSymLink());
        QVERIFY(QFileInfo(app + "/Contents/MacOS/Player").isExecutable());
        QCOMPARE(fixtures::treeState(s.dir.filePath("in")), inputsBefore);

        const PlayerManifest m = s.manifest("Lode Runner.app");
        QCOMPARE(m.bootSlot, 6);
        QCOMPARE(m.diskFiles, QStringList{"Lode Runner (1983).2mg"});
        // Reads as disk 0 in slot 6, drive 0. Drives count from 0 here, while the messages for
        // users speak of drive 1.
        QCOMPARE(m.initialMounts, (QList<DiskMount>{{0, {6, 0}}}));
        QCOMPARE(m.startupSnapshot, std::optional<bool>(false));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(8192));
        QCOMPARE(m.initialSpeed, std::optional<EmulationSpeed>(EmulationSpeed::oneMHz));
        QCOMPARE(m.startInFullScreen, std::optional<bool>(false));
        // The arguments set neither drives nor disk names, and the manifest leaves both out
        // instead of writing what it assumed.
        QCOMPARE(m.availableDrives, std::nullopt);
        QCOMPARE(m.diskNames, std::nullopt);
        // With no revision given, the export makes one of 36 characters, uppercase hexadecimal
        // digits and dashes. A missing revision turns into an empty string, which the pattern
        // refuses.
        QVERIFY(QRegularExpression("^[0-9A-F-]{36}$").match(m.configurationRevision.value_or("")).hasMatch());
        // Both values depend on the boot slot, here 6, and differ only in the second argument of
        // batteryRAM.
        QCOMPARE(m.bram1, PlayerManifest::batteryRAM(6, false));
        QCOMPARE(m.bram3, PlayerManifest::batteryRAM(6, true));

        const PropertyList plist = s.infoPlist("Lode Runner.app");
        // No name was set, so it comes from the destination: "Lode Runner.app" without its
        // extension.
        QCOMPARE(plist.stringValue("CFBundleName"), std::optional<QString>("Lode Runner"));
        QCOMPARE(plist.stringValue("CFBundleDisplayName"), std::optional<QString>("Lode Runner"));
        // The last part comes from the disk and not from the app, as the 1983 shows. "Lode Runner
        // (1983).2mg" loses its extension and is put in lower case, the space and the bracket
        // together become one dash, and the closing bracket leaves nothing behind:
        // "lode-runner-1983".
        QCOMPARE(plist.stringValue("CFBundleIdentifier"),
                 std::optional<QString>(PlayerExporter::identifierPrefix() + "Ostrel-player.lode-runner-1983"));
        QCOMPARE(plist.stringValue("LSMinimumSystemVersion"), std::optional<QString>("11.0"));
        QVERIFY(PlayerExporter::identifierPrefix().endsWith('.'));

        // The signer must run exactly once, with three options and one path. The lone dash as the
        // identity asks codesign for an ad-hoc signature, which needs no certificate.
        const QList<QStringList> calls = fixtures::recordedCalls(s.log);
        QCOMPARE(calls.size(), 1);
        QCOMPARE(calls[0].mid(0, 3), (QStringList{"--force", "--sign", "-"}));
        QCOMPARE(calls[0].size(), 4);
        // The signed path is the staging bundle, a dot name with a UUID next to the destination,
        // so signing happens before the app gets its final name. An app at the destination is thus
        // already signed. The folder is escaped because a temporary path may hold characters that
        // mean something in a pattern.
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(s.out)
                                    + "/\\.a2-export-[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}\\.app$")
                     .match(calls[0][3])
                     .hasMatch(),
                 qPrintable(calls[0][3]));
    }

    // Reads the raw text, because decoding would hide a member that is unknown or written as null.
    // Names are collected in order of first appearance, so the comparison fixes the order as well
    // as the set. The members availableDrives and diskNames are missing from the list because an
    // unset value gets no member.
    void manifestOfTheOneDiskExampleHasExactlyItsMembers()
    {
        Setup s;
        PlayerExporter::exportPlayer(s.arguments({s.disk("game.po")}));
        const QByteArray json = files::readAll(s.out + "/Game.app/Contents/Resources/Player.json");
        // The colon must follow the closing quote directly, which keeps string values such as
        // "game.po" from being taken for member names.
        QRegularExpression key("\"([A-Za-z0-9]+)\":");
        QStringList keys;
        for (auto it = key.globalMatch(json); it.hasNext();) {
            const QString k = it.next().captured(1);
            if (!keys.contains(k))
                keys.append(k);
        }
        QCOMPARE(keys,
                 (QStringList{"configurationRevision", "startupSnapshot", "expansionMemoryKB", "startInFullScreen",
                              "initialSpeed", "initialMounts", "diskIndex", "address", "slot", "drive", "version",
                              "diskFiles", "bootSlot", "bram1", "bram3"}));
    }

    // The template may hold its Info.plist in the binary format. The export must read that, keep
    // the entries it does not change, such as the executable, and write XML.
    void writesXmlFromABinaryInfoPlist()
    {
        plist_t dict = plist_new_dict();
        // The dictionary takes ownership of the new string, so the one plist_free of the
        // dictionary releases the strings too.
        plist_dict_set_item(dict, "CFBundleExecutable", plist_new_string("Player"));
        plist_dict_set_item(dict, "CFBundleIdentifier", plist_new_string("x.y"));
        char *bin = nullptr;
        uint32_t length = 0;
        // Allocates the buffer and leaves it to the caller, who has to free it. The dictionary is
        // no longer needed afterwards.
        plist_to_bin(dict, &bin, &length);
        plist_free(dict);
        // This QByteArray constructor copies the bytes, which is why the buffer can be freed on
        // the next line while the options still lived in the Setup's template.
        Setup s(fixtures::TemplateOptions{.infoPlist = QByteArray(bin, length)});
        free(bin);
        PlayerExporter::exportPlayer(s.arguments({s.disk("a.po")}));
        QVERIFY(files::readAll(s.out + "/Game.app/Contents/Info.plist").startsWith("<?xml"));
        QCOMPARE(s.infoPlist().stringValue("CFBundleExecutable"), std::optional<QString>("Player"));
        QCOMPARE(s.infoPlist().stringValue("CFBundleName"), std::optional<QString>("Game"));
    }

    // Only disks listed in the template's own Player.json are dropped. Demo.po is listed and goes,
    // Extra.po is not listed and stays as an ordinary resource. Missing.po is listed but absent,
    // which must not make the export fail.
    void templateDisksAndSnapshotDoNotReachThePlayer()
    {
        PlayerManifest listed;
        listed.diskFiles = {"Demo.po", "../../outside.po", "Missing.po"};
        Setup s(fixtures::TemplateOptions{
            .playerJson = listed.encode(), .extraResources = {"Demo.po", "Extra.po"}, .withStartupSnapshot = true});
        const QString outside = fixtures::writeFile(s.dir.filePath("outside.po"), "keep");
        PlayerExporter::exportPlayer(s.arguments({s.disk("New.po")}));
        const QString resources = s.out + "/Game.app/Contents/Resources/";
        QVERIFY(!files::exists(resources + "Demo.po"));
        QVERIFY(files::exists(resources + "Extra.po"));
        QVERIFY(files::exists(resources + "New.po"));
        // The template's snapshot belongs to its old disks, so neither the file nor the manifest's
        // flag may survive.
        QVERIFY(!files::exists(resources + "Startup.a2snapshot"));
        QCOMPARE(s.manifest().startupSnapshot, std::optional<bool>(false));
        QCOMPARE(files::readAll(outside), QByteArray("keep")); // a hostile name reaches nothing outside

        // Without a Player.json in the template nothing marks Demo.po as a disk, so the same file
        // now stays.
        Setup plain(fixtures::TemplateOptions{.extraResources = {"Demo.po"}});
        PlayerExporter::exportPlayer(plain.arguments({plain.disk("New.po")}));
        QVERIFY(files::exists(plain.out + "/Game.app/Contents/Resources/Demo.po"));
    }

    // Without a progress the disks are copied together with the template;
    // with one, after it. Either way a disk the template's manifest names,
    // whether the template holds it or not, is the player's own new disk.
    void aDiskNamedLikeATemplateDiskIsTheNewOne_data()
    {
        // The two flags give four rows, covering both copying orders with the template's disk
        // present and absent.
        QTest::addColumn<bool>("withProgress");
        QTest::addColumn<bool>("templateHoldsIt");
        QTest::newRow("copied with the template, listed only") << false << false;
        QTest::newRow("copied with the template, listed and held") << false << true;
        QTest::newRow("copied after the template, listed only") << true << false;
        QTest::newRow("copied after the template, listed and held") << true << true;
    }
    void aDiskNamedLikeATemplateDiskIsTheNewOne()
    {
        QFETCH(bool, withProgress);
        QFETCH(bool, templateHoldsIt);
        PlayerManifest listed;
        // Other.po is listed in each row but never exists, so one listed name is missing even
        // where Game.po is held.
        listed.diskFiles = {"Game.po", "Other.po"};
        Setup s(fixtures::TemplateOptions{.playerJson = listed.encode(),
                                          .extraResources = templateHoldsIt ? QStringList{"Game.po"} : QStringList{}});
        // The size is 4 << 20, or 4194304 bytes, in place of the default of 143360.
        const QString disk = s.disk("Game.po", 4 << 20);
        Arguments a = s.arguments({disk});
        SilentProgress progress;
        // Without this the progress stays unset, which selects copying the disks together with the
        // template.
        if (withProgress)
            a.progress = &progress;
        PlayerExporter::exportPlayer(a);
        // Removing the template's disks must not take the new one with them. Game.po is on the
        // template's list, so a removal by name that ran after the copy would delete the player's
        // own disk.
        QCOMPARE(files::readAll(s.out + "/Game.app/Contents/Resources/Game.po"), files::readAll(disk));
        QCOMPARE(s.manifest().diskFiles, QStringList{"Game.po"});
    }

    // A template's manifest is not checked before its disks are removed: a
    // name that is not one file of Resources must remove nothing.
    void templateDiskNamesThatAreNotBareAreSkipped_data()
    {
        // The one name that the template's manifest lists as its disk. Joined to the path of
        // Resources, an empty name or "." would mean the folder itself, and ".." would mean
        // Contents.
        QTest::addColumn<QString>("listed");
        QTest::newRow("empty") << QString();
        QTest::newRow(".") << ".";
        QTest::newRow("..") << "..";
        // Resolves to Keep.po inside Resources, so only a check of the name itself, not of where
        // it leads, refuses it.
        QTest::newRow("a path") << "../Resources/Keep.po";
        // Built in pieces because a literal would end at the NUL. System calls take the path up to
        // the NUL and would see plain Keep.po.
        QTest::newRow("a NUL cutting the name short") << QString("Keep.po") + QChar(0) + "x";
        // In many pattern dialects a dollar sign also matches before a final line feed, so a name
        // check written that way would let this one through.
        QTest::newRow("a line feed") << "Keep.po\n";
    }
    void templateDiskNamesThatAreNotBareAreSkipped()
    {
        QFETCH(QString, listed);
        PlayerManifest templateManifest;
        templateManifest.diskFiles = {listed};
        Setup s(fixtures::TemplateOptions{.playerJson = templateManifest.encode(), .extraResources = {"Keep.po"}});
        PlayerExporter::exportPlayer(s.arguments({s.disk("New.po")}));
        const QString resources = s.out + "/Game.app/Contents/Resources/";
        // The bad name is skipped and the export goes on, which the new manifest in the next check
        // confirms.
        QVERIFY(files::exists(resources + "Keep.po"));
        QCOMPARE(s.manifest().diskFiles, QStringList{"New.po"});
    }

    void aTemplateManifestThatLeadsToADeviceIsSkipped()
    {
        // Reading a device to its end would never finish.
        Setup s(fixtures::TemplateOptions{.extraResources = {"Demo.po"}});
        // The link can only be made because this template was built without a Player.json;
        // QFile::link does not replace an existing file.
        QVERIFY(QFile::link("/dev/zero", s.templateBundle + "/Contents/Resources/Player.json"));
        PlayerExporter::exportPlayer(s.arguments({s.disk("New.po")}));
        // No list could be read, so no disk of the template is dropped. The export still writes a
        // regular manifest of its own, as the next line shows by decoding it.
        QVERIFY(files::exists(s.out + "/Game.app/Contents/Resources/Demo.po"));
        QCOMPARE(s.manifest().diskFiles, QStringList{"New.po"});
    }

    // Covers how the boot slot and the mounts are derived when they are not given, and that given
    // values are taken over.
    void bootSlotAndMounts()
    {
        Setup s;
        const QString a = s.disk("a.po"), b = s.disk("b.po"), c = s.disk("c.po");

        Arguments one = s.arguments({a}, 6, "One.app");
        // Slot 6 was asked for, but the only drive is in slot 5, so the player must boot from 5.
        one.settings.drives = QList<DriveAddress>{{5, 0}};
        PlayerExporter::exportPlayer(one);
        QCOMPARE(s.manifest("One.app").bootSlot, 5);
        QCOMPARE(s.manifest("One.app").initialMounts, (QList<DiskMount>{{0, {5, 0}}}));

        Arguments two = s.arguments({a}, 6, "Two.app");
        // With a drive in slot 6 as well, the requested slot can be kept.
        two.settings.drives = QList<DriveAddress>{{5, 0}, {6, 0}};
        PlayerExporter::exportPlayer(two);
        QCOMPARE(s.manifest("Two.app").bootSlot, 6);

        // Slot 6 gets two drives by default. Disks 0 and 1 are mounted in drives 0 and 1, and the
        // third is carried in the player without being mounted.
        PlayerExporter::exportPlayer(s.arguments({a, b, c}, 6, "Three.app"));
        QCOMPARE(s.manifest("Three.app").initialMounts, (QList<DiskMount>{{0, {6, 0}}, {1, {6, 1}}}));
        QCOMPARE(s.manifest("Three.app").diskFiles, (QStringList{"a.po", "b.po", "c.po"}));

        QStringList twenty;
        for (int i = 0; i < 20; ++i)
            twenty.append(s.disk(QString("hd%1.hdv").arg(i), 4096));
        // Slot 7 takes up to 16 disks, in drives 0 to 15. Of the twenty, disks 16 to 19 are in the
        // player but in no drive, so the last mount is disk 15 in drive 15.
        PlayerExporter::exportPlayer(s.arguments(twenty, 7, "Twenty.app"));
        const QList<DiskMount> mounts = *s.manifest("Twenty.app").initialMounts;
        QCOMPARE(mounts.size(), 16);
        QCOMPARE(mounts.last(), (DiskMount{15, {7, 15}}));

        Arguments given = s.arguments({a, b}, 6, "Given.app");
        // Disk 1 starts in the first drive and disk 0 in none, so the mounts need not follow the
        // order of the disks.
        given.settings.mounts = QList<DiskMount>{{1, {6, 0}}};
        given.settings.diskNames = QStringList{"Side A", "Side B"};
        // A given identifier and a given revision replace the derived ones unchanged, so a player
        // can keep its identity across exports.
        given.bundleIdentifier = "com.example.kept";
        given.configurationRevision = "REVISION";
        // The name is trimmed, and it wins over the "Given" that the destination would supply.
        given.settings.name = "  Shown Name ";
        given.settings.speed = EmulationSpeed::unlimited;
        given.settings.startInFullScreen = true;
        // Zero is a real choice of memory and must not be mistaken for an unset value, which would
        // become 8192.
        given.settings.expansionMemoryKB = 0;
        PlayerExporter::exportPlayer(given);
        const PlayerManifest m = s.manifest("Given.app");
        QCOMPARE(m.initialMounts, (QList<DiskMount>{{1, {6, 0}}}));
        QCOMPARE(m.diskNames, std::optional<QStringList>({"Side A", "Side B"}));
        QCOMPARE(m.configurationRevision, std::optional<QString>("REVISION"));
        QCOMPARE(m.initialSpeed, std::optional<EmulationSpeed>(EmulationSpeed::unlimited));
        QCOMPARE(m.startInFullScreen, std::optional<bool>(true));
        QCOMPARE(m.expansionMemoryKB, std::optional<qint64>(0));
        QCOMPARE(s.infoPlist("Given.app").stringValue("CFBundleIdentifier"),
                 std::optional<QString>("com.example.kept"));
        QCOMPARE(s.infoPlist("Given.app").stringValue("CFBundleName"), std::optional<QString>("Shown Name"));
    }

    // Nothing in "!!!" can be used in the identifier, which would then end in a bare dot. The word
    // "disk" takes its place.
    void identifierOfANameWithoutLetters()
    {
        Setup s;
        PlayerExporter::exportPlayer(s.arguments({s.disk("!!!.po")}));
        QCOMPARE(s.infoPlist().stringValue("CFBundleIdentifier"),
                 std::optional<QString>(PlayerExporter::identifierPrefix() + "Ostrel-player.disk"));
    }

    // The check for equal filenames compares them exactly. The second disk sits in a subfolder so
    // that both sources can exist even where the file system ignores case.
    void diskNamesDifferingInCaseAreDifferent()
    {
        Setup s;
        PlayerExporter::exportPlayer(s.arguments({s.disk("game.po"), s.disk("sub/GAME.po")}));
        QCOMPARE(s.manifest().diskFiles, (QStringList{"game.po", "GAME.po"}));
    }

    // The first column is a key that failures() compares to decide what to break; a key that
    // matches nothing there would leave the export to succeed and the row to fail.
    void failures_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::addColumn<QString>("error"); // a prefix of the description
        QTest::newRow("destination is a file") << "destination file"
                                               << "That app already exists. Choose a new name or location.";
        QTest::newRow("destination is a folder") << "destination folder"
                                                 << "That app already exists. Choose a new name or location.";
        QTest::newRow("destination is a bundle") << "destination bundle"
                                                 << "That app already exists. Choose a new name or location.";
        QTest::newRow("name with a slash") << "slash name"
                                           << "Enter an app name without slashes, colons or control characters.";
        QTest::newRow("empty name") << "empty name"
                                    << "Enter an app name without slashes, colons or control characters.";
        QTest::newRow("same disk name twice") << "same names"
                                              << "Each disk must have a different filename.";
        QTest::newRow("slot 4") << "slot 4"
                                << "Choose slot 5, 6 or 7 and at least one disk.";
        QTest::newRow("no disks") << "no disks"
                                  << "Choose slot 5, 6 or 7 and at least one disk.";
        // A list of mounts that is set but empty is not the same as an unset one, from which the
        // export would derive mounts. Which message appears depends on whether drives were given
        // too.
        QTest::newRow("empty mounts") << "empty mounts"
                                      << "Initial disks must use an available drive.";
        QTest::newRow("empty mounts with drives")
            << "empty mounts with drives"
            << "Mount a boot disk in drive 1 of the startup slot, and assign each image to a separate drive.";
        QTest::newRow("unsupported memory") << "memory 8000"
                                            << "Choose a supported expansion RAM size.";
        // Player.json is the name of the player's own manifest, so a disk may not have it.
        QTest::newRow("disk named Player.json") << "reserved disk name"
                                                << "The player machine configuration is invalid.";
        QTest::newRow("missing disk") << "missing disk"
                                      << "Could not read \"";
        QTest::newRow("disk is a folder") << "folder disk"
                                          << "Could not read \"";
        // Clash.po is in the template but not listed there as a disk, so it is not dropped first.
        // The export must refuse the disk instead of overwriting the file.
        QTest::newRow("disk named like a template file") << "template file name"
                                                         << "Could not copy \"";
        QTest::newRow("template without Info.plist") << "no info plist"
                                                     << "Could not read \"";
        QTest::newRow("Info.plist not a dictionary") << "array info plist"
                                                     << "The property list \"";
        QTest::newRow("Info.plist malformed") << "bad info plist"
                                              << "The property list \"";
        QTest::newRow("template missing") << "no template"
                                          << "Could not read \"";
        QTest::newRow("destination inside the template") << "inside template"
                                                         << "Could not write \"";
        QTest::newRow("signing fails") << "sign fails"
                                       << "Could not sign the exported player.";
        QTest::newRow("signing tool missing") << "no sign tool"
                                              << "Could not run \"";
    }
    // Starts each time from a valid export and breaks one thing, so that the expected message can
    // only come from that. After the failure, neither the inputs nor the output folder may have
    // changed.
    void failures()
    {
        QFETCH(QString, failure);
        QFETCH(QString, error);
        // Faults in the template go into the options, because the constructor of Setup builds the
        // bundle. Faults in the arguments or in the disks follow after it.
        fixtures::TemplateOptions options;
        if (failure == "no info plist")
            options.withInfoPlist = false;
        if (failure == "array info plist")
            options.infoPlist =
                "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>";
        if (failure == "bad info plist")
            options.infoPlist = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>a</key>";
        if (failure == "template file name")
            options.extraResources = {"Clash.po"};
        Setup s(options, failure == "sign fails" ? 1 : 0);
        Arguments a = s.arguments({s.disk("Game.po")});
        if (failure == "destination file")
            fixtures::writeFile(a.destination, "keep");
        if (failure == "destination folder")
            QDir().mkpath(a.destination);
        if (failure == "destination bundle")
            fixtures::makeTemplateBundle(a.destination);
        if (failure == "slash name")
            a.settings.name = "AC/DC";
        // Taking ".app" off this filename leaves nothing for a name.
        if (failure == "empty name")
            a.destination = s.out + "/.app";
        if (failure == "same names")
            a.settings.disks = {s.disk("x/Game.po"), s.disk("y/Game.po")};
        if (failure == "slot 4")
            a.settings.startupSlot = 4;
        if (failure == "no disks")
            a.settings.disks.clear();
        // Matches two keys; the second of them also gets drives below.
        if (failure.startsWith("empty mounts"))
            a.settings.mounts = QList<DiskMount>{};
        if (failure == "empty mounts with drives")
            a.settings.drives = QList<DriveAddress>{{6, 0}, {6, 1}};
        if (failure == "memory 8000")
            a.settings.expansionMemoryKB = 8000;
        if (failure == "reserved disk name")
            a.settings.disks = {s.disk("Player.json")};
        if (failure == "missing disk")
            a.settings.disks = {s.dir.filePath("in/nothing.po")};
        if (failure == "folder disk") {
            QDir().mkpath(s.dir.filePath("in/folder.po"));
            a.settings.disks = {s.dir.filePath("in/folder.po")};
        }
        if (failure == "template file name")
            a.settings.disks = {s.disk("Clash.po")};
        if (failure == "inside template")
            a.destination = s.templateBundle + "/Contents/Resources/Game.app";
        if (failure == "no template")
            a.templateBundle = s.dir.filePath("in/Nothing.app");
        // Replaces the path that Setup stored in the variable.
        if (failure == "no sign tool")
            qputenv("BRINDLE_CODESIGN", s.dir.filePath("tools/absent").toUtf8());

        // Taken after the row has made its files, so an existing destination or a folder in place
        // of a disk counts as part of the state to keep.
        const auto inputsBefore = fixtures::treeState(s.dir.filePath("in"));
        const QStringList outBefore = s.outEntries();
        const auto destinationBefore = fixtures::treeState(a.destination);
        const QString description = fixtures::errorOf([&] { PlayerExporter::exportPlayer(a); });
        QVERIFY2(description.startsWith(error), qPrintable(description));
        // For these rows the whole message is fixed, with the path of the disk and the system's
        // reason.
        if (failure == "missing disk")
            QCOMPARE(description, "Could not read \"" + a.settings.disks.first() + "\": No such file or directory");
        if (failure == "folder disk")
            QCOMPARE(description, "Could not read \"" + a.settings.disks.first() + "\": Is a directory");
        if (failure == "inside template") // the player asked for, not a hidden work folder; the template an app
            QCOMPARE(description,
                     QStringLiteral("Could not write \"%1\": it would lie inside the app \"%2\", whose signature it "
                                    "would break. Choose a place outside every app.")
                         .arg(a.destination, s.templateBundle));
        QCOMPARE(s.outEntries(), outBefore); // no staging bundle, no new destination
        QCOMPARE(fixtures::treeState(a.destination), destinationBefore);
        QCOMPARE(fixtures::treeState(s.dir.filePath("in")), inputsBefore);
        // Apart from the row that fails in signing itself, the signer must not have run. Rows with
        // "plist" in their key are let off this check.
        if (failure != "sign fails")
            QVERIFY(fixtures::recordedCalls(s.log).isEmpty() || failure.contains("plist"));
    }

    // Copying the link itself would make the destination a link to the template, and everything
    // the export then writes would land in the template.
    void aTemplateReachedThroughALinkIsCopiedNotWrittenInto()
    {
        Setup s;
        const QString link = s.dir.filePath("in/Linked.app");
        QVERIFY(QFile::link(s.templateBundle, link));
        // Taken at the real path, since that is where such writes would show.
        const auto templateBefore = fixtures::treeState(s.templateBundle);
        Arguments a = s.arguments({s.disk("Game.po")});
        a.templateBundle = link;
        PlayerExporter::exportPlayer(a);
        QCOMPARE(fixtures::treeState(s.templateBundle), templateBefore);
        QVERIFY(!QFileInfo(a.destination).isSymLink());
        QVERIFY(files::isDirectory(a.destination));
        QCOMPARE(s.manifest().diskFiles, QStringList{"Game.po"});
    }

    // Each entry is a file that an export with an icon may write. Opening it for writing through
    // the link would change the file outside.
    void linksInTheTemplateNeverLeadWritesOutside_data()
    {
        QTest::addColumn<QString>("entry"); // made a link to a file outside the template
        QTest::newRow("Info.plist") << "Contents/Info.plist";
        QTest::newRow("Player.json") << "Contents/Resources/Player.json";
        QTest::newRow("PlayerIcon.png") << "Contents/Resources/PlayerIcon.png";
        QTest::newRow("Player.icns") << "Contents/Resources/Player.icns";
    }
    void linksInTheTemplateNeverLeadWritesOutside()
    {
        QFETCH(QString, entry);
        Setup s;
        const QString path = s.templateBundle + "/" + entry;
        const QString outside = s.dir.filePath("outside/file");
        // The outside file holds what the template entry held, so the export still reads it.
        const QByteArray original = files::exists(path) ? files::readAll(path) : QByteArray("outside");
        // An entry that the template does not have gets the text "outside", which is neither JSON
        // nor a picture. The export has to cope with such a Player.json too.
        fixtures::writeFile(outside, original);
        // The name must be free first, as QFile::link fails on an existing entry.
        files::removeIgnoringErrors(path);
        QVERIFY(QFile::link(outside, path));
        Arguments a = s.arguments({s.disk("Game.po")});
        // The icon gives the two rows for icon files something to write.
        a.settings.icon = fixtures::encoded(fixtures::filled(8, 8, Qt::blue));
        if (entry == "Contents/Info.plist") {
            // The export reads this one: read through the link, it would carry
            // a file from outside into the player.
            QVERIFY(fixtures::errorOf([&] { PlayerExporter::exportPlayer(a); }).contains("is a symbolic link"));
            QCOMPARE(files::readAll(outside), original);
            QVERIFY(!files::exists(a.destination));
            return;
        }
        PlayerExporter::exportPlayer(a);
        // The outside file is unchanged, and the player's entry is no longer a link to it. The
        // link was replaced, not followed.
        QCOMPARE(files::readAll(outside), original);
        QVERIFY(!QFileInfo(a.destination + "/" + entry).isSymLink());
        QCOMPARE(s.infoPlist().stringValue("CFBundleName"), std::optional<QString>("Game"));
        QCOMPARE(s.manifest().diskFiles, QStringList{"Game.po"});
    }

    // Here a whole folder is reached through a link, which would put all the files below it
    // outside the template.
    void templateFoldersMustBeRealFolders_data()
    {
        QTest::addColumn<QString>("folder"); // replaced by a link to a copy outside the template
        QTest::newRow("Contents") << "Contents";
        QTest::newRow("Resources") << "Contents/Resources";
    }
    void templateFoldersMustBeRealFolders()
    {
        QFETCH(QString, folder);
        Setup s;
        const QString path = s.templateBundle + "/" + folder;
        const QString outside = s.dir.filePath("outside/" + QFileInfo(folder).fileName());
        QDir().mkpath(QFileInfo(outside).absolutePath());
        // The folder is moved, not copied, so the link put in its place leads to the very same
        // content. The refusal can only come from the link.
        QVERIFY(QDir().rename(path, outside));
        QVERIFY(QFile::link(outside, path));
        const auto outsideBefore = fixtures::treeState(s.dir.filePath("outside"));
        Arguments a = s.arguments({s.disk("Game.po")});
        // The message names the place inside the template, not the target of the link.
        QCOMPARE(fixtures::errorOf([&] { PlayerExporter::exportPlayer(a); }),
                 "Could not read \"" + path + "\": Not a directory");
        QCOMPARE(fixtures::treeState(s.dir.filePath("outside")), outsideBefore);
        QVERIFY(s.outEntries().isEmpty());
        QVERIFY(fixtures::recordedCalls(s.log).isEmpty());
    }

    void checksComeBeforeAnyWrite()
    {
        // A failing check must not even run the signer or create the staging folder.
        Setup s;
        // Slot 4 is the only fault; template, disk and signer are all in order, so nothing else
        // could stop the export before it writes.
        Arguments a = s.arguments({s.disk("Game.po")}, 4);
        QVERIFY(!fixtures::errorOf([&] { PlayerExporter::exportPlayer(a); }).isEmpty());
        QVERIFY(fixtures::recordedCalls(s.log).isEmpty());
        QVERIFY(s.outEntries().isEmpty());
    }
};

// Runs with a QCoreApplication and no windows. The include below brings in the generated code for
// the Q_OBJECT class, which is needed here because the class is declared in a source file.
QTEST_GUILESS_MAIN(TestPlayerExporter)
#include "TestPlayerExporter.moc"
