// Titles, disk numbers and sides from collection names, and a folder of
// images grouped into titles.
#include "disk/DiskCollection.h"
#include "disk/DiskTitles.h"
#include "platform/Error.h"
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/VolumeFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <unistd.h>

using namespace brindle;

class TestDiskCollection : public QObject {
    Q_OBJECT

private slots:
    void titlesFromFileNames_data();
    void titlesFromFileNames();
    void titlesFromMeta();
    void namesAreCleaned_data();
    void namesAreCleaned();
    void longNamesAreFittedBetweenCharacters_data();
    void longNamesAreFittedBetweenCharacters();
    void cleanedFileNamesStayApart();
    void folderBecomesTitles();
    void collectionsBecomeTitles_data();
    void collectionsBecomeTitles();
    void playersInTheFolderAreNotSearched();
    void unreadableFolder();
};

void TestDiskCollection::titlesFromFileNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("disk");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("diskName");

    QTest::newRow("TOSEC disk of") << "Marble Madness (1985)(Electronic Arts)(Disk 1 of 2)"
                                   << "Marble Madness" << 1 << 0 << "Marble Madness \u2014 Disk 1";
    QTest::newRow("bare disk and side") << "Game - Disk 2, Side B"
                                        << "Game" << 2 << 2 << "Game \u2014 Disk 2, Side B";
    QTest::newRow("side in brackets") << "Ultima IV (1985)(Origin)(Side A)"
                                      << "Ultima IV" << 0 << 1 << "Ultima IV \u2014 Side A";
    QTest::newRow("square brackets") << "Game [Disk 1]"
                                     << "Game" << 1 << 0 << "Game \u2014 Disk 1";
    QTest::newRow("dash disk") << "Adventure - Disk 3"
                               << "Adventure" << 3 << 0 << "Adventure \u2014 Disk 3";
    QTest::newRow("lower case") << "karateka (side b)"
                                << "karateka" << 0 << 2 << "karateka \u2014 Side B";
    QTest::newRow("no markers") << "Lode Runner (1983)(Broderbund)[cr]"
                                << "Lode Runner" << 0 << 0 << "Lode Runner";
    QTest::newRow("only tags") << "(1985)"
                               << "(1985)" << 0 << 0 << "(1985)";
    QTest::newRow("trailing The") << "Bard's Tale II, The (1988)(Electronic Arts)(Disk 1 of 2 Side A)"
                                  << "The Bard's Tale II" << 1 << 1 << "The Bard's Tale II \u2014 Disk 1, Side A";
    QTest::newRow("trailing A") << "Mind Forever Voyaging, A (1985)(Infocom)"
                                << "A Mind Forever Voyaging" << 0 << 0 << "A Mind Forever Voyaging";
    QTest::newRow("trailing An") << "Eidolon, An [!]"
                                 << "An Eidolon" << 0 << 0 << "An Eidolon";
    QTest::newRow("article inside the title stays") << "Sword, The Stone and Me"
                                                    << "Sword, The Stone and Me" << 0 << 0 << "Sword, The Stone and Me";
    QTest::newRow("underscores") << "Space_Quest_Disk_2"
                                 << "Space Quest" << 2 << 0 << "Space Quest \u2014 Disk 2";
}

void TestDiskCollection::titlesFromFileNames()
{
    QFETCH(QString, name);
    QFETCH(QString, title);
    QFETCH(int, disk);
    QFETCH(int, side);
    QFETCH(QString, diskName);
    const diskTitles::Marks marks = diskTitles::fromFileName(name);
    QCOMPARE(marks.title, title);
    QCOMPARE(marks.disk, disk);
    QCOMPARE(marks.side, side);
    QCOMPARE(diskTitles::diskName(marks), diskName);
}

void TestDiskCollection::titlesFromMeta()
{
    const diskTitles::Marks marks = diskTitles::fromMeta(QStringLiteral(" Marble Madness "), QStringLiteral("Disk 2"));
    QCOMPARE(marks.title, QStringLiteral("Marble Madness"));
    QCOMPARE(marks.disk, 2);
    QCOMPARE(diskTitles::diskName(marks), QStringLiteral("Marble Madness \u2014 Disk 2"));
    QCOMPARE(diskTitles::diskName(diskTitles::fromMeta(QStringLiteral("Game"), QString())), QStringLiteral("Game"));
    QCOMPARE(diskTitles::fromMeta(QStringLiteral("Pawn, The"), QString()).title, QStringLiteral("The Pawn"));
}

void TestDiskCollection::namesAreCleaned_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("cleaned");
    QTest::newRow("plain") << "Karateka"
                           << "Karateka";
    QTest::newRow("zero-width space") << QStringLiteral("Kara\u200Bteka") << "Karateka";
    QTest::newRow("byte order mark") << QStringLiteral("\uFEFFKarateka") << "Karateka";
    QTest::newRow("direction marks") << QStringLiteral("\u200FKarateka\u200E") << "Karateka";
    QTest::newRow("embedding and isolate") << QStringLiteral("\u202BKara\u202Cteka\u2066\u2069") << "Karateka";
    QTest::newRow("NUL and escape") << QString::fromUtf8("Kara\0te\x1bka", 11) << "Karateka";
    QTest::newRow("tag character beyond the BMP") << QStringLiteral("Karateka\U000E0041") << "Karateka";
    QTest::newRow("line breaks and tabs fold") << "  Lode\n\nRunner\t\r\nII  "
                                               << "Lode Runner II";
    QTest::newRow("other spaces fold") << QStringLiteral("Lode\u00A0\u2028Runner") << "Lode Runner";
    QTest::newRow("a space beside an invisible one") << QStringLiteral("Lode \u200B Runner") << "Lode Runner";
    QTest::newRow("accents and emoji stay")
        << QStringLiteral("Caf\u00E9 e\u0301 \U0001F3AE") << QStringLiteral("Caf\u00E9 e\u0301 \U0001F3AE");
    QTest::newRow("nothing but invisible") << QStringLiteral("\u200B\uFEFF\n") << "";
}

void TestDiskCollection::namesAreCleaned()
{
    QFETCH(QString, text);
    QFETCH(QString, cleaned);
    QCOMPARE(diskTitles::cleaned(text), cleaned);
    // The marks of META and of file names are made of the cleaned text.
    QCOMPARE(diskTitles::fromMeta(text, QString()).title, cleaned);
    if (!cleaned.isEmpty())
        QCOMPARE(diskTitles::fromFileName(text).title, cleaned);
}

void TestDiskCollection::longNamesAreFittedBetweenCharacters_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("fitted");
    const QChar ellipsis(0x2026);
    QTest::newRow("short enough") << "Karateka"
                                  << "Karateka";
    const QString exact = QString(diskTitles::mostNameBytes, QLatin1Char('x'));
    QTest::newRow("exactly the most") << exact << exact;
    QTest::newRow("one byte over") << exact + "y"
                                   << QString(diskTitles::mostNameBytes - 3, QLatin1Char('x')) + ellipsis;
    // "é" as e and a combining accent: 3 bytes a letter, never parted.
    const QString accented = QStringLiteral("e\u0301").repeated(100);
    QTest::newRow("letters with combining accents")
        << accented << QStringLiteral("e\u0301").repeated((diskTitles::mostNameBytes - 3) / 3) + ellipsis;
    // An emoji of four bytes after an odd ASCII start.
    const QString emoji = "a" + QStringLiteral("\U0001F3AE").repeated(80);
    QTest::newRow("four-byte characters")
        << emoji << "a" + QStringLiteral("\U0001F3AE").repeated((diskTitles::mostNameBytes - 3 - 1) / 4) + ellipsis;
    QTest::newRow("no space before the ellipsis") << QString(diskTitles::mostNameBytes - 4, QLatin1Char('x'))
            + " yyyyyy" << QString(diskTitles::mostNameBytes - 4, QLatin1Char('x')) + ellipsis;
}

void TestDiskCollection::longNamesAreFittedBetweenCharacters()
{
    QFETCH(QString, name);
    QFETCH(QString, fitted);
    const QString made = diskTitles::fitted(name);
    QCOMPARE(made, fitted);
    QVERIFY(made.toUtf8().size() <= diskTitles::mostNameBytes);
    // A disk named from the title is shortened alike.
    diskTitles::Marks marks;
    marks.title = name;
    marks.disk = 2;
    QCOMPARE(diskTitles::diskName(marks), fitted + QStringLiteral(" \u2014 Disk 2"));
}

// Two files whose names clean to one keep apart inside the player, as do
// names that differ only in letter case (a Mac's disk ignores it).
void TestDiskCollection::cleanedFileNamesStayApart()
{
    QTemporaryDir dir;
    const QByteArray po = fixtures::volumes::proDos(fixtures::volumes::startableProDos());
    fixtures::writeFile(dir.filePath("Game (Disk 1 of 3).po"), po);
    fixtures::writeFile(dir.filePath("Game\n(Disk 1 of 3).po"), po);
    fixtures::writeFile(dir.filePath("GAME (Disk 2 of 3).po"), po);
    fixtures::writeFile(dir.filePath("Game (Disk 2 of 3).po"), po);
    const diskCollection::Plan plan = diskCollection::plan(dir.path());
    QCOMPARE(plan.titles.size(), qsizetype(1));
    QStringList files;
    for (const diskCollection::Disk &disk : plan.titles[0].disks)
        files.append(disk.fileName);
    files.sort();
    QCOMPARE(files,
             QStringList({"GAME (Disk 2 of 3).po", "Game (Disk 1 of 3) (2).po", "Game (Disk 1 of 3).po",
                          "Game (Disk 2 of 3) (2).po"}));
}

void TestDiskCollection::folderBecomesTitles()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("collection"));
    QDir().mkpath(root + QStringLiteral("/Other"));
    const QByteArray po = fixtures::volumes::proDos({});
    const auto write = [&](const QString &relative, const QByteArray &data) {
        return fixtures::writeFile(root + QLatin1Char('/') + relative, data);
    };
    // Disk 2 written first: the order comes from the markers, not the folder.
    write(QStringLiteral("Marble Madness (1985)(Electronic Arts)(Disk 2 of 2).po"), po);
    write(QStringLiteral("Marble Madness (1985)(Electronic Arts)(Disk 1 of 2).po"), po);
    write(QStringLiteral("Game - Disk 1, Side B.po"), po);
    write(QStringLiteral("Game - Disk 1, Side A.po"), po);
    // The same title in another folder is another title with the same name.
    write(QStringLiteral("Other/Game [Disk 1].po"), po);
    // A WOZ image's META title wins over its file name.
    fixtures::gcr::WozOptions options;
    options.meta = {{"title", "Oregon Trail"}, {"side", "Side A"}};
    write(QStringLiteral("ot1.woz"), fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options));
    options.meta = {{"title", "Oregon Trail"}, {"side", "Side B"}};
    write(QStringLiteral("ot2.woz"), fixtures::gcr::woz525(fixtures::volumes::dos33({"DATA"}, false), options));
    // A title that would name a hidden player, or a path, is made a plain name.
    options.meta = {{"title", ". .Secret/Files: Vol"}};
    write(QStringLiteral("secret.woz"), fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options));
    write(QStringLiteral("readme.txt"), "notes\n");
    // Named as a disk, a text by its content: found by the walk, it is no title.
    write(QStringLiteral("Not A Disk (1985)(Fake).dsk"), "not a disk at all\n");
    write(QStringLiteral(".hidden.po"), po);
    QVERIFY(::symlink("/etc/passwd", QFile::encodeName(root + QStringLiteral("/linked.po")).constData()) == 0);
    QVERIFY(::symlink("..", QFile::encodeName(root + QStringLiteral("/Other/up")).constData()) == 0);
    // A name that is not UTF-8, made from its bytes: no QString can name it.
    const int fd = ::open(QFile::encodeName(root) + "/bad\xFF.po", O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    QVERIFY(::write(fd, po.constData(), size_t(po.size())) == po.size());
    ::close(fd);

    const diskCollection::Plan plan = diskCollection::plan(root);
    QStringList names;
    for (const diskCollection::Title &title : plan.titles)
        names.append(title.name);
    QCOMPARE(names.join(u'|'), QStringLiteral("Game|Game (2)|Marble Madness|Oregon Trail|Secret-Files- Vol"));

    const diskCollection::Title &game = plan.titles[0];
    QCOMPARE(game.folder, root);
    QCOMPARE(game.disks.size(), 2);
    QCOMPARE(game.disks[0].name, QStringLiteral("Game \u2014 Disk 1, Side A"));
    QCOMPARE(game.disks[1].name, QStringLiteral("Game \u2014 Disk 1, Side B"));
    QCOMPARE(plan.titles[1].folder, root + QStringLiteral("/Other"));

    const diskCollection::Title &marble = plan.titles[2];
    QVERIFY(marble.disks[0].path.endsWith(QStringLiteral("(Disk 1 of 2).po")));
    QVERIFY(marble.disks[1].path.endsWith(QStringLiteral("(Disk 2 of 2).po")));
    // A volume without PRODOS does not start, and the plan says so.
    QCOMPARE(marble.warnings.size(), 1);
    QVERIFY(marble.warnings[0].contains(QStringLiteral("does not start")));

    const diskCollection::Title &trail = plan.titles[3];
    QCOMPARE(trail.disks.size(), 2);
    QCOMPARE(trail.disks[0].name, QStringLiteral("Oregon Trail \u2014 Side A"));
    QVERIFY(trail.warnings.isEmpty()); // its first disk starts

    QStringList skipped;
    for (const diskCollection::Skipped &file : plan.skipped)
        skipped.append(QFileInfo(file.path).fileName() + QStringLiteral(": ") + file.reason);
    skipped.sort();
    QCOMPARE(skipped.size(), 5);
    QCOMPARE(skipped[0],
             QStringLiteral("Not A Disk (1985)(Fake).dsk: Not a disk image: 18 bytes are no floppy's "
                            "size and not whole 512-byte blocks past 800 KB."));
    // The stray byte is shown as the shell would spell it, not as a replacement character.
    QCOMPARE(skipped[1], QStringLiteral("bad\\xFF.po: The name is not valid UTF-8."));
    QCOMPARE(skipped[2], QStringLiteral("linked.po: A link, not followed."));
    QCOMPARE(skipped[3], QStringLiteral("readme.txt: Not a disk image."));
    QCOMPARE(skipped[4], QStringLiteral("up: A link, not followed."));
}

namespace {

// "name|META title|META side": a WOZ image with that META, or a startable
// ProDOS volume (or a WOZ image without META) when no title is given.
void writeCollectionFile(const QString &root, const QString &spec)
{
    const QStringList parts = spec.split(u'|');
    const QString &name = parts[0];
    const QString path = root + QLatin1Char('/') + name;
    if (parts.size() > 1) {
        fixtures::gcr::WozOptions options;
        options.meta = {{QStringLiteral("title"), parts[1]}};
        if (parts.size() > 2)
            options.meta.append({QStringLiteral("side"), parts[2]});
        fixtures::writeFile(path, fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options));
    } else if (name.endsWith(QStringLiteral(".woz"))) {
        fixtures::writeFile(path, fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true)));
    } else {
        fixtures::writeFile(path, fixtures::volumes::proDos(fixtures::volumes::startableProDos()));
    }
}

// The plan as a person reads it: each title, its disks' files and names,
// its warnings, then the files left out.
QStringList describe(const diskCollection::Plan &plan)
{
    QStringList lines;
    for (const diskCollection::Title &title : plan.titles) {
        lines.append(title.name);
        for (const diskCollection::Disk &disk : title.disks)
            lines.append(QStringLiteral("  %1 = %2").arg(QFileInfo(disk.path).fileName(), disk.name));
        for (const QString &warning : title.warnings)
            lines.append(QStringLiteral("  ! ") + warning);
    }
    for (const diskCollection::Skipped &file : plan.skipped)
        lines.append(QStringLiteral("skipped %1: %2").arg(QFileInfo(file.path).fileName(), file.reason));
    return lines;
}

} // namespace

void TestDiskCollection::collectionsBecomeTitles_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<bool>("allDumps");
    QTest::addColumn<QStringList>("plan");

    QTest::newRow("disk markers keep a set together whatever META says")
        << QStringList{"Roadwar 2000 (1986)(SSI)(Disk 1 of 2).woz|Roadwar 2000",
                       "Roadwar 2000 (1986)(SSI)(Disk 2 of 2).woz|Roadwar 2000 game save disk"}
        << false
        << QStringList{"Roadwar 2000", "  Roadwar 2000 (1986)(SSI)(Disk 1 of 2).woz = Roadwar 2000 \u2014 Disk 1",
                       "  Roadwar 2000 (1986)(SSI)(Disk 2 of 2).woz = Roadwar 2000 game save disk \u2014 Disk 2",
                       "  ! The disks carry different titles: \"Roadwar 2000\", \"Roadwar 2000 game save disk\"."};
    QTest::newRow("agreeing META titles name the set")
        << QStringList{"mm (Disk 2 of 2).woz|Marble Madness", "mm (Disk 1 of 2).woz|Marble Madness"} << false
        << QStringList{"Marble Madness", "  mm (Disk 1 of 2).woz = Marble Madness \u2014 Disk 1",
                       "  mm (Disk 2 of 2).woz = Marble Madness \u2014 Disk 2"};
    QTest::newRow("META where the names carry no markers")
        << QStringList{"ot1.woz|Oregon Trail|Side A", "ot2.woz|Oregon Trail|Side B", "other.woz"} << false
        << QStringList{"Oregon Trail", "  ot1.woz = Oregon Trail \u2014 Side A",
                       "  ot2.woz = Oregon Trail \u2014 Side B", "other", "  other.woz = other"};
    QTest::newRow("trailing articles")
        << QStringList{"Bard's Tale II, The (1988)(Electronic Arts)(Disk 2 of 2 Side A).po",
                       "Bard's Tale II, The (1988)(Electronic Arts)(Disk 1 of 2 Side B).po",
                       "Bard's Tale II, The (1988)(Electronic Arts)(Disk 1 of 2 Side A).po",
                       "Mind Forever Voyaging, A (1985)(Infocom).po"}
        << false
        << QStringList{"A Mind Forever Voyaging",
                       "  Mind Forever Voyaging, A (1985)(Infocom).po = A Mind Forever Voyaging",
                       "The Bard's Tale II",
                       "  Bard's Tale II, The (1988)(Electronic Arts)(Disk 1 of 2 Side A).po = The Bard's Tale II "
                       "\u2014 Disk 1, Side A",
                       "  Bard's Tale II, The (1988)(Electronic Arts)(Disk 1 of 2 Side B).po = The Bard's Tale II "
                       "\u2014 Disk 1, Side B",
                       "  Bard's Tale II, The (1988)(Electronic Arts)(Disk 2 of 2 Side A).po = The Bard's Tale II "
                       "\u2014 Disk 2, Side A"};

    const QString kept = QStringLiteral("An alternate dump of \"Karateka (1984)(Broderbund)[!].po\".");
    QTest::newRow("verified dump first") << QStringList{"Karateka (1984)(Broderbund)[a].po",
                                                        "Karateka (1984)(Broderbund)[!].po",
                                                        "Karateka (1984)(Broderbund).po",
                                                        "Karateka (1984)(Broderbund)[b].po"}
                                         << false
                                         << QStringList{"Karateka", "  Karateka (1984)(Broderbund)[!].po = Karateka",
                                                        "skipped Karateka (1984)(Broderbund).po: " + kept,
                                                        "skipped Karateka (1984)(Broderbund)[a].po: " + kept,
                                                        "skipped Karateka (1984)(Broderbund)[b].po: " + kept};
    QTest::newRow("untagged, fixed, variants, bad: per disk")
        << QStringList{"Tass (Disk 1 of 3)[cr].po", "Tass (Disk 1 of 3)[f].po",      "Tass (Disk 1 of 3)[cr][!].po",
                       "Tass (Disk 2 of 3)[b].po",  "Tass (Disk 2 of 3)[h Crew].po", "Tass (Disk 3 of 3)[o].po",
                       "Tass (Disk 3 of 3).po"}
        << false
        << QStringList{"Tass",
                       "  Tass (Disk 1 of 3)[f].po = Tass \u2014 Disk 1",
                       "  Tass (Disk 2 of 3)[h Crew].po = Tass \u2014 Disk 2",
                       "  Tass (Disk 3 of 3).po = Tass \u2014 Disk 3",
                       "skipped Tass (Disk 1 of 3)[cr].po: An alternate dump of \"Tass (Disk 1 of 3)[f].po\".",
                       "skipped Tass (Disk 1 of 3)[cr][!].po: An alternate dump of \"Tass (Disk 1 of 3)[f].po\".",
                       "skipped Tass (Disk 2 of 3)[b].po: An alternate dump of \"Tass (Disk 2 of 3)[h Crew].po\".",
                       "skipped Tass (Disk 3 of 3)[o].po: An alternate dump of \"Tass (Disk 3 of 3).po\"."};
    QTest::newRow("all dumps: a player of each variant")
        << QStringList{"Karateka (1984)(Broderbund)[a].po", "Karateka (1984)(Broderbund)[!].po",
                       "Karateka (1984)(Broderbund).po"}
        << true << QStringList{"Karateka",     "  Karateka (1984)(Broderbund).po = Karateka",
                               "Karateka [!]", "  Karateka (1984)(Broderbund)[!].po = Karateka",
                               "Karateka [a]", "  Karateka (1984)(Broderbund)[a].po = Karateka"};
    // Shortened, a long title keeps its flags whole: they tell the players apart.
    const QString saga = QStringLiteral("Saga ").repeated(60).trimmed();
    const QChar ellipsis(0x2026);
    const auto sagaCut = [&](int bytes) { return saga.left(bytes - 3).trimmed() + ellipsis; };
    QTest::newRow("all dumps of a long title") << QStringList{"saga[a].woz|" + saga, "saga[!].woz|" + saga} << true
                                               << QStringList{sagaCut(diskTitles::mostNameBytes - 4) + " [!]",
                                                              "  saga[!].woz = " + sagaCut(diskTitles::mostNameBytes),
                                                              sagaCut(diskTitles::mostNameBytes - 4) + " [a]",
                                                              "  saga[a].woz = " + sagaCut(diskTitles::mostNameBytes)};
}

void TestDiskCollection::collectionsBecomeTitles()
{
    QFETCH(QStringList, files);
    QFETCH(bool, allDumps);
    QFETCH(QStringList, plan);
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("collection"));
    QDir().mkpath(root);
    for (const QString &file : files)
        writeCollectionFile(root, file);
    QCOMPARE(describe(diskCollection::plan(root, {.allDumps = allDumps})), plan);
}

// Players made into a folder inside the collection, as a second run finds
// them: their disks are theirs, not new titles.
void TestDiskCollection::playersInTheFolderAreNotSearched()
{
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("collection"));
    const QByteArray po = fixtures::volumes::proDos({});
    fixtures::writeFile(root + QStringLiteral("/Game.po"), po);
    fixtures::writeFile(root + QStringLiteral("/Players/Game.app/Contents/Resources/Game.po"), po);
    fixtures::writeFile(root + QStringLiteral("/Players/Game.app/Contents/Info.plist"), "<plist/>");
    fixtures::writeFile(root + QStringLiteral("/Old Player.APP/Contents/Resources/Other.po"), po);

    const diskCollection::Plan plan = diskCollection::plan(root);
    QCOMPARE(plan.titles.size(), 1);
    QCOMPARE(plan.titles[0].name, QStringLiteral("Game"));
    QCOMPARE(plan.titles[0].disks.size(), 1);
    QCOMPARE(plan.titles[0].disks[0].path, root + QStringLiteral("/Game.po"));
    QStringList skipped;
    for (const diskCollection::Skipped &file : plan.skipped)
        skipped.append(file.path);
    QCOMPARE(skipped, QStringList());
}

void TestDiskCollection::unreadableFolder()
{
    QTemporaryDir dir;
    QVERIFY(fixtures::errorOf([&] {
                diskCollection::plan(dir.filePath(QStringLiteral("none")));
            }).contains(QStringLiteral("Could not read")));
    const QString file = fixtures::writeFile(dir.filePath(QStringLiteral("f.po")), "x");
    QVERIFY(fixtures::errorOf([&] { diskCollection::plan(file); }).contains(QStringLiteral("Not a directory")));
}

QTEST_GUILESS_MAIN(TestDiskCollection)
#include "TestDiskCollection.moc"
