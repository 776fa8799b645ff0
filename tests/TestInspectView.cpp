// The two views of brindle --inspect, run as the real executable: the block
// a person reads on a terminal (a pseudo-terminal here) and the JSON lines
// a pipe or --json gets; and a name that is not UTF-8 among good ones.
#include "support/Fixtures.h"
#include "support/GcrEncoder.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <cmath>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

using Bytes = QList<QByteArray>;
using Facts = QMap<QString, QString>;

// One disk's block: its first line, then its facts by label.
struct Block {
    QString path;
    // A map sorts by label, so the order in which the facts were printed is lost, and a label that
    // occurs twice keeps its last value.
    Facts facts;
    // The zero-based position at which each fact's value begins, in printed order. blocksOf fills
    // it for aligned.
    QList<qsizetype> valueColumns;
};

// The blocks of a terminal's output: separated by empty lines, a fact a line
// as "  Label:   value".
QList<Block> blocksOf(const QString &out)
{
    // open tells whether the current block has its first line yet. That alone decides whether a
    // line is a disk's name or a fact, so a name with a colon in it is still read as a name.
    QList<Block> blocks;
    Block block;
    bool open = false;
    for (const QString &line : out.split(u'\n')) {
        // An empty line closes the block in progress. Several in a row, or empty lines at the very
        // start, add nothing because open is false by then.
        if (line.isEmpty()) {
            if (open)
                blocks.append(block);
            block = Block();
            open = false;
        } else if (!open) {
            block.path = line;
            open = true;
        } else {
            // The first colon ends the label, so a value may contain colons itself. In "  Starts:
            // yes" the colon is at 8 and the value at 20.
            const qsizetype colon = line.indexOf(u':');
            qsizetype value = colon + 1;
            while (value < line.size() && line[value] == u' ')
                ++value;
            // The label starts after the indent of two: with the colon at 8, mid(2, 6) gives
            // "Starts". trimmed also removes the no-break space that French puts before a colon,
            // so the label is found without it.
            block.facts.insert(line.mid(2, colon - 2).trimmed(), line.mid(value));
            block.valueColumns.append(value);
        }
    }
    // Output that does not end with an empty line leaves its last block open, and it is added
    // here.
    if (open)
        blocks.append(block);
    return blocks;
}

// Whether every value of every block starts in one column.
bool aligned(const QList<Block> &blocks)
{
    QSet<qsizetype> columns;
    for (const Block &block : blocks)
        for (qsizetype column : block.valueColumns)
            columns.insert(column);
    // Output without a single fact gives an empty set and counts as not aligned, so a test cannot
    // pass on output that holds no facts.
    return columns.size() == 1;
}

// accept reports malformed text as false where parse would throw, so a caller can fail with the
// whole output in its message. Splitting empty output gives one empty string, which is not JSON
// either, so printing nothing does not pass.
bool everyLineIsJson(const QString &out)
{
    const QStringList lines = out.trimmed().split(u'\n');
    for (const QString &line : lines) {
        const QByteArray bytes = line.toUtf8();
        if (!nlohmann::json::accept(bytes.begin(), bytes.end()))
            return false;
    }
    return !lines.isEmpty();
}

// Blank lines are not skipped, and parse throws on them as on other text that is not JSON. The
// objects keep the order of the lines, which the callers compare with the order of the arguments.
QList<nlohmann::json> objectsOf(const QString &out)
{
    QList<nlohmann::json> objects;
    for (const QString &line : out.trimmed().split(u'\n')) {
        const QByteArray bytes = line.toUtf8();
        objects.append(nlohmann::json::parse(bytes.begin(), bytes.end()));
    }
    return objects;
}

// get throws if the value is not a string, so each use also checks the member's type.
QString text(const nlohmann::json &value)
{
    return QString::fromStdString(value.get<std::string>());
}

// A size as the view shows it, "136.5 KB" or "31.9 MB", in bytes; -1 when
// it is not one.
double bytesOf(const QString &size)
{
    static const QRegularExpression shape(QStringLiteral(R"(^([0-9]+(?:\.[0-9])?) (KB|MB)$)"));
    const QRegularExpressionMatch m = shape.match(size);
    if (!m.hasMatch())
        return -1;
    // Units are powers of 1024: "136.5 KB" is 136.5 * 1024 = 139776 bytes, which is 273 blocks of
    // 512.
    return m.captured(1).toDouble() * (m.captured(2) == QLatin1String("MB") ? 1024.0 * 1024.0 : 1024.0);
}

// A 2IMG file of a ProDOS-order image with a comment.
QByteArray twoImg(const QByteArray &blocks, const QByteArray &comment)
{
    // The header starts as 64 zero bytes, so the fields that are not set below read as zero.
    QByteArray header(64, '\0');
    // Writes the value least significant byte first, whatever the byte order of the machine. 280
    // is 0x118 and becomes 18 01 00 00.
    const auto put32 = [&header](int at, quint32 value) {
        for (int i = 0; i < 4; ++i)
            header[at + i] = char((value >> (8 * i)) & 0xFF);
    };
    // Eight characters replace eight bytes, which keeps the header at 64 bytes. A signature of
    // another length would shift the image data away from the offset written below.
    header.replace(0, 8, "2IMGBRND");
    // This field and the version are 16 bits wide. Both values fit into the low byte, and the high
    // byte is already zero.
    header[8] = 64; // header length
    header[10] = 1; // version
    put32(12, 1);   // ProDOS order
    // The division drops a remainder, so blocks has to be a whole number of 512-byte blocks. A 140
    // KB image of 143360 bytes gives 280.
    put32(20, quint32(blocks.size() / 512));
    put32(24, 64);
    put32(28, quint32(blocks.size()));
    // The comment follows the image directly. With 143360 bytes of blocks it starts at 64 + 143360
    // = 143424, which matches the order in which the parts are joined in the return.
    put32(32, quint32(64 + blocks.size()));
    put32(36, quint32(comment.size()));
    return header + blocks + comment;
}

struct Folder {
    QTemporaryDir dir;
    // English unless a test asks for a language.
    QStringList environment{"LANG=C.UTF-8", "LANGUAGE", "LC_ALL", "LC_MESSAGES"};

    QString write(const QString &name, const QByteArray &data) { return fixtures::writeFile(dir.filePath(name), data); }
    // Arguments are bytes, not QString, so that a name that is not UTF-8 reaches the executable
    // unchanged. settings comes after environment, because a test's LANG has to win over the
    // default one.
    programs::Outcome piped(const Bytes &arguments, const QStringList &settings = {})
    {
        return programs::runWithBytes(programs::brindle(), arguments, environment + settings, dir.path());
    }
    // The same run with a terminal of the given width as output. 80 columns is the default, so the
    // tests that look at shortened lists pass their own.
    programs::Outcome onTerminal(const Bytes &arguments, const QStringList &settings = {}, int columns = 80)
    {
        return programs::runOnTerminal(programs::brindle(), arguments, environment + settings, dir.path(), columns);
    }
};

QByteArray bootable()
{
    return fixtures::volumes::proDos(fixtures::volumes::startableProDos(QStringLiteral("BOOTS")));
}

// The disks most tests show: one of each kind of fact.
void writeDisks(Folder &f)
{
    fixtures::gcr::WozOptions options;
    options.meta = {{"title", "Marble Madness"}, {"side", "Disk 2"}, {"side_name", "Program"}};
    f.write("game.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO", "MARBLE"}, true), options));
    f.write("boots.po", bootable());
    f.write("data.po", fixtures::volumes::proDos(fixtures::volumes::dataProDos()));
    fixtures::gcr::WozOptions quarter;
    // With this option track 0 cannot be read where it is expected. The image supplies the facts
    // about a disk that does not start and about damaged sectors.
    quarter.trackZeroOnlyAtQuarter = true;
    f.write("quarter.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), quarter));
    f.write("text.txt", "not a disk\n");
}

const Bytes shownDisks{"--inspect", "game.woz", "boots.po", "data.po", "quarter.woz", "text.txt"};

// The bytes of a name that is not UTF-8: Latin-1 "é".
const QByteArray latin1Name("caf\xE9.po");

} // namespace

class TestInspectView : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls initTestCase once before the tests, so its condition is checked ahead of them
    // all.
    void initTestCase() { REQUIRE_BRINDLE(); }
    void theViewFollowsWhereTheOutputGoes_data();
    void theViewFollowsWhereTheOutputGoes();
    void aBlockShowsEachFact_data();
    void aBlockShowsEachFact();
    void blocksAreInThePersonsLanguage_data();
    void blocksAreInThePersonsLanguage();
    void theTopFolderIsShortenedToTheTerminal_data();
    void theTopFolderIsShortenedToTheTerminal();
    void aDiskCannotWriteToTheTerminal();
    void bothViewsAgreeOnRealDisks_data();
    void bothViewsAgreeOnRealDisks();
    void everyMemberNameIsLowerCamelCase();
    void aNameThatIsNotUtf8IsOneFailedDisk_data();
    void aNameThatIsNotUtf8IsOneFailedDisk();
    void otherFormsRefuseANameThatIsNotUtf8_data();
    void otherFormsRefuseANameThatIsNotUtf8();
};

void TestInspectView::theViewFollowsWhereTheOutputGoes_data()
{
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<bool>("json");
    QTest::newRow("terminal") << true << shownDisks << false;
    // Here --json stands even before --inspect, and in the next row it is the last argument. The
    // option has to work in both places.
    QTest::newRow("terminal, --json first") << true << Bytes{"--json"} + shownDisks << true;
    QTest::newRow("terminal, --json last") << true << shownDisks + Bytes{"--json"} << true;
    // After the end of options it is a disk's name like any other.
    QTest::newRow("terminal, --json after --") << true << shownDisks + Bytes{"--", "--json"} << false;
    QTest::newRow("pipe") << false << shownDisks << true;
    QTest::newRow("pipe, --json") << false << shownDisks + Bytes{"--json"} << true;
}

void TestInspectView::theViewFollowsWhereTheOutputGoes()
{
    QFETCH(bool, terminal);
    QFETCH(Bytes, arguments);
    QFETCH(bool, json);
    Folder f;
    writeDisks(f);
    const programs::Outcome r = terminal ? f.onTerminal(arguments) : f.piped(arguments);
    QCOMPARE(r.signal, 0);
    QCOMPARE(r.exitCode, 1); // text.txt is no disk
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    // The separator has to be looked for as well, because the rows with --json as a plain last
    // option also end with it. Only after "--" is it a disk name, and then one more block is
    // expected.
    const bool last = arguments.endsWith("--json") && arguments.contains("--");
    const QStringList paths{"game.woz", "boots.po", "data.po", "quarter.woz", "text.txt"};
    const QStringList expected = last ? paths + QStringList{"--json"} : paths;
    QStringList shown;
    if (json) {
        QVERIFY2(everyLineIsJson(r.out), qPrintable(r.out));
        for (const nlohmann::json &object : objectsOf(r.out))
            shown.append(text(object["path"]));
    } else {
        // No brace at the start shows that the text is not JSON before it is cut into blocks.
        QVERIFY2(!r.out.trimmed().startsWith(u'{'), qPrintable(r.out));
        const QList<Block> blocks = blocksOf(r.out);
        for (const Block &block : blocks)
            shown.append(block.path);
        // The check spans all blocks together, so even the block that holds just an error has its
        // value in the same column as the others.
        QVERIFY2(aligned(blocks), qPrintable(r.out));
    }
    QCOMPARE(shown, expected);
}

void TestInspectView::aBlockShowsEachFact_data()
{
    // An index into the blocks, which come in the order of shownDisks.
    QTest::addColumn<int>("disk");
    QTest::addColumn<Facts>("facts");
    // Side joins two META values, side and side_name, with a dash between them. A row lists the
    // facts to be checked, and a block may hold more.
    QTest::newRow("WOZ with META") << 0
                                   << Facts{{"Title", "Marble Madness"},
                                            {"Side", "Disk 2 — Program"},
                                            {"Kind", "5.25-inch floppy (slot 6)"},
                                            {"Image", "WOZ 2"},
                                            {"File system", "DOS 3.3"},
                                            {"Volume", "DISK VOLUME 254"},
                                            {"Files", "2"},
                                            {"Top folder", "HELLO, MARBLE"},
                                            {"Starts", "yes"}};
    // The volume has 273 of 280 blocks free: 273 * 512 = 139776 bytes are 136.5 KB, and 280 * 512
    // are 140 KB.
    QTest::newRow("ProDOS that starts") << 1 << Facts{{"Kind", "5.25-inch floppy (slot 6)"},
                                                      {"Image", "raw sectors"},
                                                      {"File system", "ProDOS"},
                                                      {"Volume", "BOOTS"},
                                                      {"Free space", "136.5 KB of 140 KB"},
                                                      {"Starts", "yes"}};
    QTest::newRow("ProDOS that does not") << 2
                                          << Facts{{"Starts", "no"},
                                                   {"Why not",
                                                    "No PRODOS file in the root folder and no "
                                                    "SYSTEM/START.GS.OS."}};
    QTest::newRow("WOZ without track 0") << 3
                                         << Facts{{"Starts", "no"},
                                                  {"Why not", "Track 0 cannot be read."},
                                                  {"Damaged sectors", "16 never found"}};
    QTest::newRow("no disk") << 4
                             << Facts{{"Error",
                                       "Not a disk image: 11 bytes are no floppy's size and not whole "
                                       "512-byte blocks past 800 KB."}};
}

void TestInspectView::aBlockShowsEachFact()
{
    QFETCH(int, disk);
    QFETCH(Facts, facts);
    Folder f;
    writeDisks(f);
    // The row's disk is shown together with the four others, so its facts are also checked for not
    // running into the neighbouring blocks.
    const programs::Outcome r = f.onTerminal(shownDisks);
    const QList<Block> blocks = blocksOf(r.out);
    // This has to come before the indexing below, since disk goes up to 4.
    QCOMPARE(blocks.size(), 5);
    const Block &block = blocks[disk];
    for (auto it = facts.cbegin(); it != facts.cend(); ++it)
        QVERIFY2(block.facts.value(it.key()) == it.value(),
                 qPrintable(it.key() + ": \"" + block.facts.value(it.key()) + "\" in\n" + r.out));
    // What a disk cannot tell is left out, not shown empty.
    for (const QString &value : block.facts)
        QVERIFY(!value.isEmpty());
    // A file that is no disk shows its error and nothing else, so no kind or image is made up for
    // it.
    if (disk == 4)
        QCOMPARE(block.facts.size(), 1);
    if (disk == 1) {
        QVERIFY(!block.facts.contains("Title"));
        QVERIFY(!block.facts.contains("Why not"));
    }
}

void TestInspectView::blocksAreInThePersonsLanguage_data()
{
    QTest::addColumn<QString>("lang");
    // The value for LANGUAGE, a colon-separated list in order of preference; an empty one passes
    // the bare variable name. The row with "it:fr" expects French, so it relies on the program
    // having no Italian texts.
    QTest::addColumn<QString>("language");
    // Whole lines with their padding. The column depends on the language: values start at 20 in
    // English and at 25 in German.
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("English") << "C.UTF-8"
                             << ""
                             << QStringList{"  Free space:       136.5 KB of 140 KB", "  Starts:           yes",
                                            "  Kind:             5.25-inch floppy (slot 6)",
                                            "  Damaged sectors:  16 never found"};
    // "Beschädigte Sektoren:" has 21 characters but 22 bytes in UTF-8. With the indent of two and
    // two spaces after it the value starts at 25, so the padding has to count characters and not
    // bytes.
    QTest::newRow("German") << "de_DE.UTF-8"
                            << ""
                            << QStringList{"  Freier Platz:          136,5 KB von 140 KB",
                                           "  Startet:               ja",
                                           "  Art:                   5,25-Zoll-Diskette (Slot 6)",
                                           "  Beschädigte Sektoren:  16 nie gefunden",
                                           "  Warum nicht:           Spur 0 kann nicht gelesen werden."};
    QTest::newRow("French") << "fr_FR.UTF-8"
                            << ""
                            << QStringList{"  Espace libre\u00a0:         136,5\u00a0Ko sur 140\u00a0Ko",
                                           "  Démarre\u00a0:              oui",
                                           "  Type\u00a0:                 disquette 5,25\u00a0pouces (slot 6)",
                                           "  Secteurs abîmés\u00a0:      16 jamais trouvés"};
    // The language settings' order, as for every other text.
    QTest::newRow("Italian, then French") << "it_IT.UTF-8"
                                          << "it:fr" << QStringList{"  Démarre\u00a0:              oui"};
}

void TestInspectView::blocksAreInThePersonsLanguage()
{
    QFETCH(QString, lang);
    QFETCH(QString, language);
    QFETCH(QStringList, lines);
    Folder f;
    writeDisks(f);
    const programs::Outcome r =
        f.onTerminal(shownDisks, {"LANG=" + lang, language.isEmpty() ? QString("LANGUAGE") : "LANGUAGE=" + language});
    QCOMPARE(r.exitCode, 1);
    // Comparing whole lines means that one space too many or a different unit fails, which a
    // search for part of the text would miss.
    const QStringList out = r.out.split(u'\n');
    for (const QString &line : lines)
        QVERIFY2(out.contains(line), qPrintable(line + " not in\n" + r.out));
    QVERIFY2(aligned(blocksOf(r.out)), qPrintable(r.out));
}

void TestInspectView::theTopFolderIsShortenedToTheTerminal_data()
{
    QTest::addColumn<QString>("disk"); // a reference disk, or empty for the fixture
    QTest::addColumn<int>("columns");
    // Whether the terminal is wide enough for the full list, so that no count of further names is
    // expected.
    QTest::addColumn<bool>("all");
    QTest::newRow("fixture, 40 columns") << QString() << 40 << false;
    QTest::newRow("fixture, 80 columns") << QString() << 80 << false;
    QTest::newRow("fixture, 500 columns") << QString() << 500 << true;
    QTest::newRow("DOS 3.3 master, 80 columns") << "woz1-525-dos33master.woz" << 80 << false;
    QTest::newRow("DOS 3.3 master, 300 columns") << "woz1-525-dos33master.woz" << 300 << true;
}

void TestInspectView::theTopFolderIsShortenedToTheTerminal()
{
    QFETCH(QString, disk);
    QFETCH(int, columns);
    QFETCH(bool, all);
    Folder f;
    // The seven names take 88 characters and the separators 12 more. These 100 characters cannot
    // fit into 40 or 80 columns, but they do fit into 500 with the label before them.
    QString path = f.write("many.do",
                           fixtures::volumes::dos33({"APPLESOFT.LOADER", "INTEGER.BASIC", "MASTER.CREATE", "COPY.OBJ0",
                                                     "RENUMBER.TOOL", "HELLO.WORLD", "RANDOM.ACCESS"},
                                                    true));
    if (!disk.isEmpty()) {
        path = fixtures::testData("disks/" + disk);
        if (path.isEmpty())
            QSKIP("reference disk images are not present (../shared/testdata/disks)");
    }
    // The JSON has the complete list of names and serves as the reference for what the terminal
    // leaves out.
    const nlohmann::json object = objectsOf(f.piped({"--inspect", QFile::encodeName(path)}).out).value(0);
    QStringList names;
    for (const auto &name : object["files"])
        names.append(text(name));
    const programs::Outcome r = f.onTerminal({"--inspect", QFile::encodeName(path)}, {}, columns);
    QCOMPARE(r.exitCode, 0);
    const QList<Block> blocks = blocksOf(r.out);
    QCOMPARE(blocks.size(), 1);
    // The width applies to the whole line with indent, label and padding, so the raw line is
    // needed besides the value that blocksOf cuts out.
    const QString line = r.out.split(u'\n').filter(QStringLiteral("  Top folder:")).value(0);
    const QString listed = blocks[0].facts.value("Top folder");
    // The count at the end of a shortened list, as in " … and 4 more". Its number is captured so
    // that the names left out can be added up.
    static const QRegularExpression more(QStringLiteral(R"( … and (\d+) more$)"));
    const QRegularExpressionMatch m = more.match(listed);
    QCOMPARE(m.hasMatch(), !all);
    // remove changes the string it is called on, so it works on a copy and listed stays as it was.
    // The count has to go before the split, or it would stick to the last name.
    const QStringList shown = QString(listed).remove(more).split(QStringLiteral(", "));
    // The first names in catalog order, and the count of the rest.
    QVERIFY(!shown.isEmpty() && shown.size() <= names.size());
    QCOMPARE(shown, names.first(shown.size()));
    // Names shown and names counted must add up to the full list: with 3 of the 7 fixture names
    // shown, the line has to end in "and 4 more".
    QCOMPARE(shown.size() + (all ? 0 : m.captured(1).toInt()), names.size());
    // Only the first name is shown whatever the width, so that the line says something.
    QVERIFY2(line.size() <= columns || shown.size() == 1, qPrintable(line));
    // Shortening must not go further than needed. The 2 stands for the comma and space that would
    // come before the next name.
    if (!all) {
        const QString next = names.value(shown.size());
        // The next name and its comma would not have fitted beside the count.
        QVERIFY2(line.size() + 2 + next.size() > columns, qPrintable("room for " + next + " in " + line));
    }
}

void TestInspectView::aDiskCannotWriteToTheTerminal()
{
    Folder f;
    fixtures::gcr::WozOptions options;
    // The title holds the sequence that sets a terminal's window title, from ESC to BEL. U+202E in
    // the side reverses the direction of the text that follows it.
    options.meta = {{"title", "Evil\x1B]0;owned\x07Title"}, {"side", "A\u202E1 ediS"}};
    f.write("evil.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options));
    // The sequence in this comment clears the screen, and the line break would start a line of its
    // own within the block.
    f.write("evil.2mg", twoImg(bootable(), "Comment\x1B[2J\r\nwith escapes"));
    // Here the file's name is what carries the escape, so the first line of a block is covered as
    // well as the facts.
    f.write("\x1B[31mred.po", bootable());
    const programs::Outcome r = f.onTerminal({"--inspect", "evil.woz", "evil.2mg", "\x1B[31mred.po"});
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(!r.out.contains(QChar(0x1B)) && !r.out.contains(QChar(0x07)) && !r.out.contains(QChar(0x202E))
                 && !r.out.contains(u'\r'),
             qPrintable(r.out));
    const QList<Block> blocks = blocksOf(r.out);
    QCOMPARE(blocks.size(), 3);
    // Control characters appear in caret notation, the code plus 0x40: ESC 0x1B becomes ^[ and BEL
    // 0x07 becomes ^G. The harmless rest of the sequence stays readable.
    QCOMPARE(blocks[0].facts.value("Title"), QStringLiteral("Evil^[]0;owned^GTitle"));
    // U+202E has no caret form, so its code point is written out in angle brackets.
    QCOMPARE(blocks[0].facts.value("Side"), QStringLiteral("A<U+202E>1 ediS"));
    QCOMPARE(blocks[1].facts.value("Image"), QStringLiteral("2IMG"));
    // CR and LF become ^M and ^J, so the comment stays on one line and cannot pass for another
    // fact or the end of the block.
    QCOMPARE(blocks[1].facts.value("Comment"), QStringLiteral("Comment^[[2J^M^Jwith escapes"));
    QCOMPARE(blocks[2].path, QStringLiteral("^[[31mred.po"));
    // The JSON keeps the text as the disk has it; JSON escapes it.
    const programs::Outcome piped = f.piped({"--inspect", "evil.woz"});
    QCOMPARE(text(objectsOf(piped.out).value(0)["title"]), QStringLiteral("Evil\x1B]0;owned\x07Title"));
}

void TestInspectView::bothViewsAgreeOnRealDisks_data()
{
    QTest::addColumn<QString>("file");
    // One row for each file in the reference folder, so an image added there is tested without a
    // change here. QSKIP in a data function skips the whole test.
    const QString folder = fixtures::testData("disks");
    if (folder.isEmpty())
        QSKIP("reference disk images are not present (../shared/testdata/disks)");
    for (const QString &name : QDir(folder).entryList(QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
}

void TestInspectView::bothViewsAgreeOnRealDisks()
{
    QFETCH(QString, file);
    Folder f;
    const programs::Outcome json = f.piped({"--inspect", QFile::encodeName(file)});
    const programs::Outcome terminal = f.onTerminal({"--inspect", QFile::encodeName(file)});
    // Neither view is compared with fixed values here. They are compared with each other, so a
    // disk may fail as long as both views say so.
    QCOMPARE(terminal.exitCode, json.exitCode);
    const nlohmann::json disk = objectsOf(json.out).value(0);
    const QList<Block> blocks = blocksOf(terminal.out);
    QCOMPARE(blocks.size(), 1);
    const Block &block = blocks[0];
    QCOMPARE(block.path, file);
    // An object with an error has no further members to compare, so the test ends once the
    // messages agree.
    if (disk.contains("error")) {
        QCOMPARE(block.facts.value("Error"), text(disk["error"]));
        return;
    }
    // A kind that is not in this map gives an empty name, and the comparison below then fails
    // instead of passing unnoticed.
    const QMap<std::string, QString> kinds{{"fivePointTwoFiveInch", "5.25-inch floppy"},
                                           {"threePointFiveInch", "3.5-inch floppy"},
                                           {"smartPortHardDisk", "hard disk"}};
    QCOMPARE(block.facts.value("Kind"),
             kinds.value(disk["kind"].get<std::string>()) + QStringLiteral(" (slot %1)").arg(disk["slot"].get<int>()));
    const QString fileSystem = text(disk["fileSystem"]);
    QCOMPARE(block.facts.value("File system"), fileSystem);
    // Looking up a label that is not in the block gives an empty string, so a disk without a
    // volume name has to have no such fact or an empty one.
    QCOMPARE(block.facts.value("Volume"), disk.contains("volumeName") ? text(disk["volumeName"]) : QString());
    // A title of nothing but white space is not compared. Others are compared trimmed, as the
    // terminal's value is read without its leading spaces.
    if (disk.contains("title") && !text(disk["title"]).trimmed().isEmpty())
        QCOMPARE(block.facts.value("Title"), text(disk["title"]).trimmed());
    if (fileSystem != "unknown") {
        QCOMPARE(block.facts.value("Files"), QString::number(disk["fileCount"].get<int>()));
        // The list may be shortened, so just its first name is compared. startsWith is needed
        // because a sole name shown can be followed directly by the count of the rest.
        const QStringList first = block.facts.value("Top folder").split(QStringLiteral(", "));
        if (!disk["files"].empty())
            QVERIFY(first.value(0).startsWith(text(disk["files"][0])));
    }
    // startable has three states, and dump turns true, false and null into the texts used as keys
    // here.
    const QMap<QString, QString> starts{{"true", "yes"}, {"false", "no"}, {"null", "not known"}};
    QCOMPARE(block.facts.value("Starts"), starts.value(QString::fromStdString(disk["startable"].dump())));
    // null differs from true as well, so a disk whose start is not known must give its reason too.
    if (disk["startable"] != true)
        QCOMPARE(block.facts.value("Why not"), text(disk["startableReason"]));
    // The free space in KB or MB, to the tenth shown.
    double freeBytes = -1;
    // ProDOS and HFS count free space in blocks of 512 bytes, DOS 3.3 in sectors of 256. If the
    // object has neither member, freeBytes stays at -1 and the terminal must not show the fact.
    if (disk.contains("freeBlocks"))
        freeBytes = disk["freeBlocks"].get<double>() * 512;
    else if (disk.contains("freeSectors"))
        freeBytes = disk["freeSectors"].get<double>() * 256;
    if (freeBytes >= 0) {
        const QString free = block.facts.value("Free space").section(QStringLiteral(" of "), 0, 0);
        const double unit = freeBytes >= 1024 * 1024 ? 1024.0 * 1024.0 : 1024.0;
        // Rounding to a tenth is off by at most 0.05 of the unit, which is 51.2 bytes for KB. The
        // tiny addition allows for floating-point error at exactly that limit.
        QVERIFY2(std::abs(bytesOf(free) - freeBytes) <= unit * 0.05 + 1e-9, qPrintable(free));
    } else {
        QVERIFY(!block.facts.contains("Free space"));
    }
    QVERIFY(aligned(blocks));
}

void TestInspectView::everyMemberNameIsLowerCamelCase()
{
    Folder f;
    fixtures::gcr::WozOptions options;
    // META keys of the WOZ format, several of them with underscores, which the pattern below does
    // not allow. They reach the output only if they are renamed, as requires_ram to requiresRam.
    for (const char *key :
         {"title", "subtitle", "publisher", "developer", "copyright", "version", "language", "requires_machine",
          "requires_ram", "side", "side_name", "contributor", "image_date", "notes"})
        options.meta.append({QString::fromLatin1(key), QStringLiteral("x")});
    f.write("all.woz", fixtures::gcr::woz525(fixtures::volumes::dos33({"HELLO"}, true), options));
    f.write("comment.2mg", twoImg(bootable(), "A comment"));
    f.write("mac.po", fixtures::volumes::hfs("Mac", {{"Read Me"}}));
    f.write("text.txt", "not a disk\n");
    // Four kinds of object are gathered in one run: a WOZ with META data, a 2IMG with a comment,
    // an HFS volume and a failed disk. Each adds members the others may lack.
    const programs::Outcome r = f.piped({"--inspect", "all.woz", "comment.2mg", "mac.po", "text.txt"});
    static const QRegularExpression camel(QStringLiteral("^[a-z][a-zA-Z0-9]*$"));
    QStringList members;
    // A lambda cannot name itself through auto, so it is held in a std::function, which it
    // captures by reference to call itself on nested objects such as "container".
    std::function<void(const nlohmann::json &)> collect = [&](const nlohmann::json &value) {
        if (!value.is_object())
            return;
        for (const auto &[key, member] : value.items()) {
            members.append(QString::fromStdString(key));
            collect(member);
        }
    };
    for (const nlohmann::json &object : objectsOf(r.out))
        collect(object);
    for (const QString &member : members)
        QVERIFY2(camel.match(member).hasMatch(), qPrintable(member));
    // The META members a person knows by their WOZ names, renamed.
    for (const char *member : {"requiresMachine", "requiresRam", "sideName", "imageDate", "comment", "fileCount"})
        QVERIFY2(members.contains(QLatin1String(member)), member);
}

void TestInspectView::aNameThatIsNotUtf8IsOneFailedDisk_data()
{
    // Decides between a pipe and a pseudo-terminal. The last row uses a terminal and --json
    // together, so its output is still read as JSON.
    QTest::addColumn<bool>("terminal");
    QTest::addColumn<Bytes>("arguments");
    QTest::newRow("piped") << false << Bytes{"--inspect", "boots.po", latin1Name, "data.po"};
    QTest::newRow("on a terminal") << true << Bytes{"--inspect", "boots.po", latin1Name, "data.po"};
    QTest::newRow("after the end of options") << false << Bytes{"--inspect", "boots.po", "--", latin1Name, "data.po"};
    QTest::newRow("first, then --json") << true << Bytes{"--inspect", latin1Name, "boots.po", "data.po", "--json"};
}

void TestInspectView::aNameThatIsNotUtf8IsOneFailedDisk()
{
    QFETCH(bool, terminal);
    QFETCH(Bytes, arguments);
    Folder f;
    f.write("boots.po", bootable());
    f.write("data.po", fixtures::volumes::proDos(fixtures::volumes::dataProDos()));
    // The file is there: its name still cannot be opened by text.
    const QByteArray badPath = QFile::encodeName(f.dir.path()) + "/" + latin1Name;
    // O_EXCL makes the call fail if the file is there already, so a successful result means this
    // test created it. It stays empty; its name is what the test is about.
    const int fd = ::open(badPath.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
    QVERIFY(fd >= 0);
    ::close(fd);
    // The doubled backslash gives the visible text \xE9, four plain characters in place of the
    // byte that cannot be decoded.
    const QString message = QStringLiteral("The name \"caf\\xE9.po\" is not valid UTF-8, so it cannot be read; "
                                           "rename the file to read it.");
    const programs::Outcome r = terminal ? f.onTerminal(arguments) : f.piped(arguments);
    QCOMPARE(r.signal, 0);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    QStringList paths;
    QStringList errors;
    if (!terminal || arguments.contains("--json")) {
        for (const nlohmann::json &object : objectsOf(r.out)) {
            paths.append(text(object["path"]));
            errors.append(object.contains("error") ? text(object["error"]) : QString());
            // kind and error exclude each other: an object describes a disk or a failure, never
            // both and never neither.
            QCOMPARE(object.contains("kind"), !object.contains("error"));
        }
    } else {
        for (const Block &block : blocksOf(r.out)) {
            paths.append(block.path);
            errors.append(block.facts.value("Error"));
        }
    }
    // The bad name is the first disk only when it directly follows --inspect. In the other rows it
    // is the second, also after "--": its index there is 3, but the separator gives no output.
    const qsizetype bad = arguments.indexOf(latin1Name) == 1 ? 0 : 1;
    // The lists start with the two good disks and get the bad one inserted at its place, so one
    // comparison covers both the order and the absence of errors on the neighbours.
    QStringList expectedPaths{"boots.po", "data.po"};
    expectedPaths.insert(bad, QStringLiteral("caf\\xE9.po"));
    QCOMPARE(paths, expectedPaths);
    QStringList expectedErrors{QString(), QString()};
    expectedErrors.insert(bad, message);
    QCOMPARE(errors, expectedErrors);
    QCOMPARE(::unlink(badPath.constData()), 0); // beyond what the temporary folder can remove itself
}

void TestInspectView::otherFormsRefuseANameThatIsNotUtf8_data()
{
    // Unlike --inspect, these forms stop at such a name and read nothing. The rows cover an
    // option's value, the program without an option, and another language.
    QTest::addColumn<Bytes>("arguments");
    QTest::addColumn<QStringList>("settings");
    QTest::addColumn<QString>("message");
    QTest::newRow("--info") << Bytes{"--info", "caf\xE9.app"} << QStringList{}
                            << "The argument \"caf\\xE9.app\" is not valid UTF-8.";
    // A backslash in the name is doubled, so it cannot be confused with the start of an escaped
    // byte: a\b followed by 0xFF is shown as a\\b\xFF.
    QTest::newRow("--export, a backslash too")
        << Bytes{"--export", "a\\b\xFF.po", "--template", "T.app", "--output", "G.app"} << QStringList{}
        << "The argument \"a\\\\b\\xFF.po\" is not valid UTF-8.";
    QTest::newRow("the window") << Bytes{"caf\xE9.app"} << QStringList{}
                                << "The argument \"caf\\xE9.app\" is not valid UTF-8.";
    QTest::newRow("--info, German") << Bytes{"--info", "caf\xE9.app"} << QStringList{"LANG=de_DE.UTF-8"}
                                    << "Das Argument „caf\\xE9.app“ ist kein gültiges UTF-8.";
}

void TestInspectView::otherFormsRefuseANameThatIsNotUtf8()
{
    QFETCH(Bytes, arguments);
    QFETCH(QStringList, settings);
    QFETCH(QString, message);
    Folder f;
    const QMap<QString, QString> before = fixtures::treeState(f.dir.path());
    const programs::Outcome r = f.piped(arguments, settings);
    QCOMPARE(r.exitCode, 1);
    // The message and one newline are the whole error output, so no usage text or second message
    // may follow.
    QCOMPARE(r.err, message + u'\n');
    QVERIFY(r.out.isEmpty());
    // The folder was empty before the run and must still be, so the refused export leaves no part
    // of G.app behind.
    QCOMPARE(fixtures::treeState(f.dir.path()), before);
}

QTEST_GUILESS_MAIN(TestInspectView)
#include "TestInspectView.moc"
