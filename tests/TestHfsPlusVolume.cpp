// HFS Plus volumes made from folders, checked by readers nobody here wrote:
// 7-Zip (lists, tests and extracts raw HFS Plus) and Debian's hfsplus tools
// (hpmount, hpls).
#include "dmg/HfsPlusNames.h"
#include "dmg/HfsPlusVolume.h"
#include "dmg/VolumeReader.h"

#include "platform/Error.h"

#include "support/HfsPlusListing.h"
#include "support/Programs.h"

#include <QDir>
#include <QFile>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

using brindle::Error;
using namespace brindle::dmg;

namespace {

// A tree made in code: files (path, bytes, mode), folders, links.
struct Shape {
    // A regular file to create. The path is relative to the root given to build, and its parent
    // folders are made on demand.
    struct File {
        QString path;
        QByteArray bytes;
        mode_t mode = 0644;
    };
    std::vector<File> files;
    // The target is written into the link as given, so it may be relative or point at nothing.
    std::vector<std::pair<QString, QString>> links; // path, target
    // These folders are created if no file has made them yet, so an entry here is also how a shape
    // gets an empty folder.
    std::vector<std::pair<QString, mode_t>> folderModes;
    // Runs after the files and links exist and before the folder modes are set, so it can alter
    // what the tables made. It may be empty, as build tests it before the call.
    std::function<void(const QString &root)> extra; // anything a table cannot say
};

// QVERIFY returns only from the function it stands in, so a failure here doesn't stop build. It
// marks the test as failed, and the test functions look at QTest::currentTestFailed() after
// building.
void makeFolderFor(const QString &path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
}

// Creates the shape under root in a fixed order: files, links, the extra step, then folder modes.
// Modes come last because a folder that has lost its write permission could refuse the entries
// still to be made in it.
void build(const Shape &shape, const QString &root)
{
    QVERIFY(QDir().mkpath(root));
    for (const Shape::File &file : shape.files) {
        const QString path = root + '/' + file.path;
        makeFolderFor(path);
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        QCOMPARE(out.write(file.bytes), file.bytes.size());
        out.close();
        // Set explicitly once the file is written: the mode of a newly created file depends on the
        // umask, and a mode such as 0444 would prevent opening it for writing.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), file.mode), 0);
    }
    for (const auto &[path, target] : shape.links) {
        makeFolderFor(root + '/' + path);
        QVERIFY(QFile::link(target, root + '/' + path));
    }
    if (shape.extra)
        shape.extra(root);
    for (const auto &[path, mode] : shape.folderModes) {
        QVERIFY(QDir().mkpath(root + '/' + path));
        QCOMPARE(::chmod(QFile::encodeName(root + '/' + path).constData(), mode), 0);
    }
}

// Makes repeatable bytes that don't compress to a simple run: the same size and seed give the same
// content, which lets a test restore a file exactly. The arithmetic wraps modulo 2^32 and each
// byte is the top eight bits of the state. With seed 0 the state starts at 1, becomes 1015568748,
// and the first byte is 60. A size of 0 gives an empty array.
QByteArray patterned(qsizetype size, int seed)
{
    QByteArray bytes(size, Qt::Uninitialized);
    quint32 state = quint32(seed) * 2654435761u + 1;
    for (qsizetype i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes[i] = char(state >> 24);
    }
    return bytes;
}

// Searches the directories of PATH and gives an empty string when the program isn't there, which
// callers turn into a skip.
QString findTool(const char *name)
{
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// Declares the variable in the caller's scope, so it has to stand as a statement of its own in the
// test function's body. QSKIP returns from that function, leaving the rest of the test unrun. The
// name must be a string literal, as it is joined to the message at compile time.
#define REQUIRE_TOOL(variable, name)                                                                                   \
    const QString variable = findTool(name);                                                                           \
    if (variable.isEmpty())                                                                                            \
    QSKIP(name " is not installed (Debian packages 7zip and hfsplus, scripts/install-deps.sh)")

// Describes the entry itself, without following a link. A failed call is reported as st_mode 0,
// which no existing entry can have because its type bits are never all zero.
struct stat lstatOf(const QString &path)
{
    struct stat info { };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        info.st_mode = 0;
    return info;
}

// Reads the raw bytes of a link's target. readlink adds no terminating null and returns the
// length, so the buffer is cut to it; a failure returns -1, which the max turns into an empty
// result.
QByteArray linkTarget(const QString &path)
{
    QByteArray target(4096, '\0');
    const ssize_t n = ::readlink(QFile::encodeName(path).constData(), target.data(), std::size_t(target.size()));
    target.truncate(std::max<ssize_t>(n, 0));
    return target;
}

// What a volume's reader should give back for a source path: every name
// decomposed as HFS Plus stores it.
QString storedPath(const QString &relative)
{
    // Converted one component at a time, since catalogName works on a single name and may itself
    // put a slash into it, as it does for a colon.
    QStringList parts = relative.split('/');
    for (QString &part : parts)
        part = hfsPlusNames::catalogName(part);
    return parts.join('/');
}

// Compares the extracted tree with its source: the same names (decomposed),
// the same bytes, modes and modification times for files, the same targets
// for links, the same modes for folders.
void compareTrees(const QString &source, const QString &extracted, const QString &relative = {})
{
    const QString from = relative.isEmpty() ? source : source + '/' + relative;
    const QString to = relative.isEmpty() ? extracted : extracted + '/' + storedPath(relative);
    const struct stat a = lstatOf(from);
    const struct stat b = lstatOf(to);
    QVERIFY2(b.st_mode != 0, qPrintable("missing from the extracted volume: " + relative));
    QCOMPARE(b.st_mode & S_IFMT, a.st_mode & S_IFMT);
    // Links end here: their target is compared as raw bytes, while their permissions and times are
    // not looked at.
    if (S_ISLNK(a.st_mode)) {
        QCOMPARE(linkTarget(to), linkTarget(from));
        return;
    }
    // Compared as octal text so that a failure prints 755 against 644 rather than decimal numbers.
    QCOMPARE(QString::number(b.st_mode & 07777, 8), QString::number(a.st_mode & 07777, 8));
    if (S_ISREG(a.st_mode)) {
        QCOMPARE(qint64(b.st_size), qint64(a.st_size));
        QCOMPARE(qint64(b.st_mtime), qint64(a.st_mtime));
        QFile left(from);
        QFile right(to);
        QVERIFY(left.open(QIODevice::ReadOnly));
        QVERIFY(right.open(QIODevice::ReadOnly));
        // Reads both files in steps of 1 MiB. Watching only the left file for its end is enough
        // because the sizes were found equal above.
        while (!left.atEnd())
            QVERIFY2(left.read(1 << 20) == right.read(1 << 20), qPrintable("differs: " + relative));
        return;
    }
    // The System filter is what brings in links whose target is missing; without it a dangling
    // link would escape the comparison on both sides.
    QStringList sourceNames =
        QDir(from).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    const QStringList extractedNames =
        QDir(to).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    QStringList expected;
    for (const QString &name : sourceNames)
        expected << hfsPlusNames::catalogName(name);
    // Sorted again after conversion, because decomposing a name can change its place among its
    // neighbours. Comparing whole lists also catches entries the volume has but the source
    // doesn't.
    expected.sort();
    QStringList got = extractedNames;
    got.sort();
    QCOMPARE(got, expected);
    for (const QString &name : sourceNames) {
        compareTrees(source, extracted, relative.isEmpty() ? name : relative + '/' + name);
        // A failed check in the recursive call returns from that call alone, so the loop has to
        // stop itself or later entries would pile further failures on the first.
        if (QTest::currentTestFailed())
            return;
    }
}

programs::Outcome sevenZip(const QString &tool, const QStringList &arguments)
{
    return programs::run(tool, arguments);
}

// Checks the printed text as well as the exit code, so a complaint that leaves the code at 0 still
// fails the test. The search ignores case and covers everything printed, so a path holding either
// word would fail too if the tool echoed it.
void requireClean(const programs::Outcome &outcome)
{
    QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.out + outcome.err));
    QVERIFY2(!outcome.out.contains("WARNING", Qt::CaseInsensitive)
                 && !outcome.err.contains("WARNING", Qt::CaseInsensitive),
             qPrintable(outcome.out + outcome.err));
    QVERIFY2(!outcome.out.contains("ERROR", Qt::CaseInsensitive) && !outcome.err.contains("ERROR", Qt::CaseInsensitive),
             qPrintable(outcome.out + outcome.err));
}

// Stretches read from anywhere in the volume, as readers that share the
// work read them, are the bytes written out whole.
void requireStretchesRead(const VolumeImage &image, const QString &raw)
{
    QFile file(raw);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The offsets start at the beginning, before the volume header at 1024, off any block boundary
    // (12305), in the middle and near the end. The last needs an image of at least 1500 bytes, as
    // the subtraction is unsigned.
    for (quint64 offset : {quint64(0), quint64(1000), quint64(4096 * 3 + 17), image.size / 2, image.size - 1500}) {
        VolumeReader reader(image);
        reader.seek(offset);
        QByteArray bytes(70000, Qt::Uninitialized);
        // Near the end fewer than 70000 bytes remain: from size - 1500 the reader can give 1500.
        // Cutting the buffer to the count read makes it comparable with the file's equally short
        // read.
        bytes.truncate(reader.read(bytes.data(), bytes.size()));
        QVERIFY(file.seek(qint64(offset)));
        QCOMPARE(bytes, file.read(70000));
    }
}

// The volume header and the catalog B-tree's header and first leaf, read
// from a raw volume as TN1150 lays them out.
struct RawVolume {
    QByteArray header;
    QByteArray catalogHeaderNode;
    QByteArray firstLeaf;
    // The header record follows the node's 14-byte descriptor, and its first field is the depth of
    // the tree. A depth of 1 means that the root is itself a leaf.
    quint16 catalogDepth() const { return qFromBigEndian<quint16>(catalogHeaderNode.constData() + 14); }
};

// Follows the volume header to the catalog's first extent, then the catalog's header node to its
// first leaf. Nodes are taken to be 4096 bytes and the leaf to lie within that first extent; a
// change of node size in the volume must be matched here. If the file can't be opened, all three
// arrays stay empty.
RawVolume readRaw(const QString &path)
{
    RawVolume raw;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return raw;
    file.seek(1024);
    raw.header = file.read(512);
    const quint32 blockSize = qFromBigEndian<quint32>(raw.header.constData() + 40);
    // The catalog's fork data begins at 272 in the volume header, and its first extent's start
    // block lies 16 bytes further, after the size and block counts.
    const quint32 catalogStart = qFromBigEndian<quint32>(raw.header.constData() + 272 + 16);
    file.seek(qint64(catalogStart) * blockSize);
    raw.catalogHeaderNode = file.read(4096);
    const quint32 firstLeaf = qFromBigEndian<quint32>(raw.catalogHeaderNode.constData() + 14 + 10);
    file.seek(qint64(catalogStart) * blockSize + qint64(firstLeaf) * 4096);
    raw.firstLeaf = file.read(4096);
    return raw;
}

// The root folder's record: the catalog's first, under (1, volume name).
QByteArray rootFolderRecord(const RawVolume &raw)
{
    const QByteArray &node = raw.firstLeaf;
    // A node's record offsets are stored backwards from its end, so the last two bytes locate the
    // first record.
    const quint16 offset = qFromBigEndian<quint16>(node.constData() + node.size() - 2);
    const quint16 keyLength = qFromBigEndian<quint16>(node.constData() + offset);
    // The key length doesn't count its own two bytes. A volume name of 11 units has a key of 4 + 2
    // + 22 = 28 bytes, so with the key at 14 the record starts at 14 + 2 + 28 = 44. A folder
    // record is 88 bytes long.
    return node.mid(offset + 2 + keyLength, 88);
}

// Plans a volume without writing it and returns the error's description; an empty string means
// that the plan succeeded. Exceptions of other types pass through to the test.
QString refusal(const HfsPlusInput &input)
{
    try {
        hfsPlusVolume(input);
    } catch (const Error &error) {
        return error.description();
    }
    return {};
}

} // namespace

// Qt Test finds the private slots through the meta-object. A slot ending in _data fills a table
// first, and the slot of the same name then runs once for each row.
class TestHfsPlusVolume : public QObject {
    Q_OBJECT

private slots:
    void readersGiveBackTheFolder_data();
    void readersGiveBackTheFolder();
    void catalogGrowsIndexLevels();
    void applicationsLinkAndVolumeIcon();
    void sparseDiskIsReadOnlyWhenWritten();
    void refusals_data();
    void refusals();
    void changedFileIsRefusedWhenWritten();
    void namesOrderAndDecomposeAsOnAMac_data();
    void namesOrderAndDecomposeAsOnAMac();
};

void TestHfsPlusVolume::readersGiveBackTheFolder_data()
{
    QTest::addColumn<Shape>("shape");

    Shape one;
    one.files.push_back({"Contents/Info.plist", "<plist/>\n", 0644});
    QTest::newRow("one file") << one;

    Shape many;
    for (int folder = 0; folder < 30; ++folder)
        for (int file = 0; file < 100; ++file)
            many.files.push_back({QStringLiteral("Contents/Resources/Set %1/Deeper/Item %2.dat").arg(folder).arg(file),
                                  patterned(file * 37 % 9000, folder * 1000 + file), 0644});
    QTest::newRow("thousands of files in nested folders") << many;

    Shape accents;
    accents.files.push_back({QString::fromUtf8("Contents/Résumé/Café.txt"), "coffee", 0644});
    accents.files.push_back({QString::fromUtf8("Contents/Résumé/Ärger über naïve Œuvre.txt"), "trouble", 0600});
    accents.files.push_back({QString::fromUtf8("Contents/한국어.txt"), "hangul", 0644});
    QTest::newRow("names with accents") << accents;

    Shape links;
    links.files.push_back({"Contents/Resources/disk.po", patterned(140 * 1024, 3), 0644});
    links.files.push_back({"Contents/Info.plist", "<plist/>\n", 0644});
    links.links.push_back({"Contents/Disks", "Resources"});
    links.links.push_back({"Contents/Current disk", "Resources/disk.po"});
    // A relative target that doesn't exist: the link must be stored as text, without being
    // resolved.
    links.links.push_back({"Contents/Nowhere", "../missing/target"});
    QTest::newRow("a link to a folder and a link to a file") << links;

    Shape largest;
    largest.files.push_back({"Contents/" + QString(255, 'L'), "longest ASCII name", 0644});
    // Named only in the mode table, so this folder is created there and remains empty.
    largest.folderModes.push_back({"Contents/" + QString(254, 'F'), 0755});
    QTest::newRow("the largest names") << largest;

    Shape modes;
    modes.files.push_back({"Contents/MacOS/player", patterned(70000, 9), 0755});
    modes.files.push_back({"Contents/MacOS/helper", "#!/bin/sh\n", 0750});
    modes.files.push_back({"Contents/Resources/read-only.txt", "locked", 0444});
    modes.files.push_back({"Contents/Resources/private.txt", "mine", 0600});
    modes.files.push_back({"Contents/Resources/empty", "", 0644});
    modes.folderModes.push_back({"Contents/Resources", 0700});
    modes.extra = [](const QString &root) {
        // A date long ago, kept to the second.
        const QString old = root + "/Contents/Resources/empty";
        // The first pair is the access time and the second the modification time, the one
        // compareTrees checks. It has to be set after the file is written, since writing would
        // update it.
        const struct timeval times[2] = {{0, 0}, {946684800, 0}};
        QCOMPARE(::utimes(QFile::encodeName(old).constData(), times), 0);
    };
    QTest::newRow("modes, executable bits and dates") << modes;
}

void TestHfsPlusVolume::readersGiveBackTheFolder()
{
    REQUIRE_TOOL(sevenZip7zz, "7zz");
    QFETCH(Shape, shape);
    QTemporaryDir dir;
    const QString source = dir.path() + "/Player.app";
    build(shape, source);
    if (QTest::currentTestFailed())
        return;

    HfsPlusInput input;
    input.volumeName = "Player";
    input.bundle = source;
    input.topName = "Player.app";
    const QString raw = dir.path() + "/volume.img";
    const VolumeImage image = hfsPlusVolume(input);
    writeRawVolume(image, raw);

    // The archive test comes before extraction, so a damaged structure is reported as such rather
    // than as a difference between trees.
    requireClean(sevenZip(sevenZip7zz, {"t", raw}));
    requireStretchesRead(image, raw);
    const QString out = dir.path() + "/out";
    requireClean(sevenZip(sevenZip7zz, {"x", "-snld", "-o" + out, raw}));
    // Extraction puts the volume's name on top as a folder, hence Player above Player.app.
    compareTrees(source, out + "/Player/Player.app");
    if (QTest::currentTestFailed())
        return;
    // compareTrees saw only the bundle, so the volume's top level is checked here: the
    // Applications link is there though this input never asks for it, and no hidden entry has been
    // added.
    QCOMPARE(QDir(out + "/Player").entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList({"Applications", "Player.app"}));

    // Looked up this late so that the 7-Zip checks above have already run when these tools are
    // absent.
    const QString hpmount = findTool("hpmount");
    const QString hpls = findTool("hpls");
    if (hpmount.isEmpty() || hpls.isEmpty())
        QSKIP("hpmount and hpls are not installed (Debian package hfsplus)");
    // The expected listing is built from the source bundle alone, so the link beside it is added
    // by hand.
    QSet<QString> expected = hfsPlusListing::expectedListing(source, "Player.app");
    expected.insert("Applications");
    const hfsPlusListing::Listing listed = hfsPlusListing::list(hpmount, hpls, raw, dir.path());
    QVERIFY2(listed.problem.isEmpty(), qPrintable(listed.problem));
    QVERIFY2(listed.entries == expected, qPrintable(hfsPlusListing::difference(expected, listed.entries)));
}

void TestHfsPlusVolume::catalogGrowsIndexLevels()
{
    QTemporaryDir dir;
    // Names in mixed case and with accents, so that finding one depends on
    // the case-insensitive order of the keys.
    const auto fileName = [](int file) {
        switch (file % 3) {
        case 0: return QStringLiteral("item %1").arg(file);
        case 1: return QStringLiteral("Item %1").arg(file);
        default: return QString::fromUtf8("\u00c9lan %1").arg(file);
        }
    };
    Shape many;
    // Integer division spreads the files over F0 to F7, 500 in each, with the three name forms
    // mixed in every folder.
    for (int file = 0; file < 4000; ++file)
        many.files.push_back(
            {QStringLiteral("Contents/F%1/%2").arg(file / 500).arg(fileName(file)), QByteArray::number(file), 0644});
    build(many, dir.path() + "/Many.app");
    // The false leaves out the Applications link, which would otherwise be one more item in the
    // exact counts below.
    HfsPlusInput input{"Many", dir.path() + "/Many.app", "Many.app", false, {}, 0};
    const QString raw = dir.path() + "/volume.img";
    writeRawVolume(hfsPlusVolume(input), raw);
    const RawVolume volume = readRaw(raw);
    // A root index node over index nodes over the leaves.
    QCOMPARE(volume.catalogDepth(), quint16(3));
    QCOMPARE(qFromBigEndian<quint32>(volume.header.constData() + 32), quint32(4000));      // files
    QCOMPARE(qFromBigEndian<quint32>(volume.header.constData() + 36), quint32(1 + 1 + 8)); // folders
    // Items get IDs from 16 on: the bundle, Contents, 8 folders, 4000 files.
    QCOMPARE(qFromBigEndian<quint32>(volume.header.constData() + 64), quint32(16 + 4010));
    // Leaf records: a record and a thread for each item, the root's included.
    QCOMPARE(qFromBigEndian<quint32>(volume.catalogHeaderNode.constData() + 14 + 6), quint32(2 * 4011));

    // libhfsp finds files by descending the index nodes, asked for in
    // another case (by ASCII names: it does not decompose what it is asked).
    const QString hpmount = findTool("hpmount");
    const QString hpcd = findTool("hpcd");
    const QString hpcopy = findTool("hpcopy");
    if (hpmount.isEmpty() || hpcd.isEmpty() || hpcopy.isEmpty())
        QSKIP("hpmount, hpcd and hpcopy are not installed (Debian package hfsplus)");
    const QStringList environment = hfsPlusListing::ownHome(dir.path());
    const QString view = hfsPlusListing::libhfspView(raw, dir.path());
    QVERIFY(!view.isEmpty());
    // These include the first and last files and the edges of folders, such as 1498 in F2 and 1500
    // at the start of F3. None leaves a remainder of 2 when divided by 3, so the accented names
    // are never asked for.
    for (const int file : {0, 1, 1498, 1500, 1501, 2221, 3997, 3999}) {
        // Mounting again for each file starts from the volume's root, which the folder changes
        // below depend on: each moves one level down from the last. For file 1500 they are
        // MANY.APP, contents and f3, and then ITEM 1500 is asked for.
        QCOMPARE(programs::run(hpmount, {"-r", view}, environment).exitCode, 0);
        for (const QString &folder :
             {QStringLiteral("MANY.APP"), QStringLiteral("contents"), QStringLiteral("f%1").arg(file / 500)})
            QCOMPARE(programs::run(hpcd, {folder}, environment).exitCode, 0);
        const QString copied = dir.path() + "/copied";
        // Without this, a copy left from the previous file could be read back in place of a
        // missing one.
        QFile::remove(copied);
        const QString asked = fileName(file).toUpper();
        const programs::Outcome copy = programs::run(hpcopy, {"-r", asked, copied}, environment);
        QVERIFY2(copy.exitCode == 0, qPrintable(asked + ": " + copy.err));
        QFile back(copied);
        QVERIFY(back.open(QIODevice::ReadOnly));
        // Each file holds its own number, so a search that ends at the wrong record is caught by
        // the content.
        QCOMPARE(back.readAll(), QByteArray::number(file));
    }
}

void TestHfsPlusVolume::applicationsLinkAndVolumeIcon()
{
    REQUIRE_TOOL(sevenZip7zz, "7zz");
    QTemporaryDir dir;
    Shape player;
    player.files.push_back({"Contents/Info.plist", "<plist/>\n", 0644});
    build(player, dir.path() + "/Game.app");
    // Text, to come back unchanged through 7-Zip's standard output.
    const QByteArray icon = "icns" + patterned(2500, 1).toHex();

    for (const bool withIcon : {false, true}) {
        HfsPlusInput input{QString::fromUtf8("Jeu d’été"),
                           dir.path() + "/Game.app",
                           "Game.app",
                           true,
                           withIcon ? icon : QByteArray(),
                           {}};
        const QString raw = dir.path() + (withIcon ? "/icon.img" : "/plain.img");
        writeRawVolume(hfsPlusVolume(input), raw);
        requireClean(sevenZip(sevenZip7zz, {"t", raw}));
        // The reader knows the volume by its stored name, so the accents must be decomposed before
        // the name is used in a path.
        const QString volumeName = hfsPlusNames::catalogName(input.volumeName);
        const programs::Outcome target = sevenZip(sevenZip7zz, {"x", "-so", raw, volumeName + "/Applications"});
        // Extracting a link to standard output gives its target as the content.
        QCOMPARE(target.out, QString("/Applications"));
        const programs::Outcome listed = sevenZip(sevenZip7zz, {"l", "-slt", raw, volumeName + "/Applications"});
        QVERIFY2(listed.out.contains("Mode = lrwxr-xr-x"), qPrintable(listed.out));

        const programs::Outcome iconOut = sevenZip(sevenZip7zz, {"x", "-so", raw, volumeName + "/.VolumeIcon.icns"});
        // Without an icon there is no such entry and the output can't equal the icon, so one
        // comparison serves both turns; the exit code is left unchecked for that reason.
        QCOMPARE(iconOut.out.toLatin1() == icon, withIcon);
        const QByteArray rootRecord = rootFolderRecord(readRaw(raw));
        QCOMPARE(qFromBigEndian<quint16>(rootRecord.constData()), quint16(1));     // a folder record
        QCOMPARE(qFromBigEndian<quint32>(rootRecord.constData() + 8), quint32(2)); // the root's ID
        // Finder info's frFlags: kHasCustomIcon exactly when there is an icon.
        QCOMPARE((qFromBigEndian<quint16>(rootRecord.constData() + 56) & 0x0400) != 0, withIcon);
        // The root's direct children: the bundle and the Applications link, and the icon file when
        // there is one.
        QCOMPARE(qFromBigEndian<quint32>(rootRecord.constData() + 4), quint32(withIcon ? 3 : 2)); // valence
    }

    // A player without a name gives the volume its bundle's.
    const QString unnamed = dir.path() + "/unnamed.img";
    writeRawVolume(hfsPlusVolume({{}, dir.path() + "/Game.app", "Game.app", true, {}, {}}), unnamed);
    const programs::Outcome listed = sevenZip(sevenZip7zz, {"l", "-slt", unnamed});
    // The line breaks on both sides tie the match to a whole line, so the path must begin with
    // Game, the bundle's name without its extension.
    QVERIFY2(listed.out.contains("\nPath = Game/Game.app/Contents/Info.plist\n"), qPrintable(listed.out));
}

void TestHfsPlusVolume::sparseDiskIsReadOnlyWhenWritten()
{
    QTemporaryDir dir;
    const QString bundle = dir.path() + "/Disk.app";
    const QString disk = bundle + "/Contents/Resources/hard disk.2mg";
    QVERIFY(QDir().mkpath(QFileInfo(disk).absolutePath()));
    // 2 GiB is 2147483648 bytes, one more than a signed 32-bit number can hold, so a length kept
    // in one would fail here.
    constexpr qint64 diskSize = qint64(2) << 30;
    {
        QFile file(disk);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Growing an empty file leaves a hole, so the test needs hardly any disk space for the
        // source.
        QVERIFY(file.resize(diskSize));
    }
    HfsPlusInput input{"Disk", bundle, "Disk.app", true, {}, {}};
    const VolumeImage image = hfsPlusVolume(input);
    // The plan holds the disk as a range of the file and nothing of its data.
    quint64 heldBytes = 0;
    // Points into image.pieces, which stays valid because the image is const and lives to the end
    // of the test.
    const VolumePiece *diskPiece = nullptr;
    for (const VolumePiece &piece : image.pieces) {
        heldBytes += quint64(piece.bytes.size());
        if (piece.kind == VolumePiece::Kind::FileRange && piece.path == disk)
            diskPiece = &piece;
    }
    QVERIFY(diskPiece);
    QCOMPARE(diskPiece->length, quint64(diskSize));
    QCOMPARE(diskPiece->fileSize, quint64(diskSize));
    QVERIFY2(heldBytes < 2 * 1024 * 1024, qPrintable(QString::number(heldBytes)));

    // What the disk holds when the volume is written is what the volume holds.
    const QByteArray marker = "written after planning";
    {
        QFile file(disk);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The marker stays inside the existing length, so the file keeps its size and identity.
        // Such a change is accepted at writing, unlike the ones in
        // changedFileIsRefusedWhenWritten.
        QVERIFY(file.seek(diskSize - 4096));
        QCOMPARE(file.write(marker), marker.size());
    }
    const QString raw = dir.path() + "/volume.img";
    writeRawVolume(image, raw);
    QCOMPARE(QFileInfo(raw).size(), qint64(image.size));
    struct stat written { };
    QCOMPARE(::stat(QFile::encodeName(raw).constData(), &written), 0);
    // st_blocks counts units of 512 bytes whatever the file system's block size. Under 64 MiB
    // allocated for a volume of more than 2 GiB shows that the zeros weren't written out.
    QVERIFY2(qint64(written.st_blocks) * 512 < 64 * 1024 * 1024, "the raw volume's zeros are holes");
    QFile volume(raw);
    QVERIFY(volume.open(QIODevice::ReadOnly));
    // The piece's offset is its place in the volume, so the marker's place in the source file is
    // simply added to it.
    QVERIFY(volume.seek(qint64(diskPiece->offset) + diskSize - 4096));
    QCOMPARE(volume.read(marker.size()), marker);

    const QString sevenZip7zz = findTool("7zz");
    if (sevenZip7zz.isEmpty())
        QSKIP("7zz is not installed (Debian package 7zip)");
    requireClean(sevenZip(sevenZip7zz, {"t", raw}));
}

void TestHfsPlusVolume::refusals_data()
{
    QTest::addColumn<Shape>("shape");
    // Texts that must all appear in the error: the offending paths, or the limit that was passed.
    QTest::addColumn<QStringList>("named");

    // Both files can exist only where the source's file system tells case apart; elsewhere the
    // second would overwrite the first and nothing would clash.
    Shape caseOnly;
    caseOnly.files.push_back({"Contents/Resources/Readme.txt", "a", 0644});
    caseOnly.files.push_back({"Contents/Resources/README.TXT", "b", 0644});
    QTest::newRow("names that differ only in case")
        << caseOnly << QStringList{"Contents/Resources/Readme.txt", "Contents/Resources/README.TXT"};

    Shape composedTwice;
    composedTwice.files.push_back({QString::fromUtf8("Contents/caf\u00e9"), "composed", 0644});
    composedTwice.files.push_back({QString::fromUtf8("Contents/cafe\u0301"), "decomposed", 0644});
    QTest::newRow("one name composed and decomposed")
        << composedTwice
        << QStringList{QString::fromUtf8("Contents/caf\u00e9"), QString::fromUtf8("Contents/cafe\u0301")};

    Shape ignorable;
    ignorable.files.push_back({QString::fromUtf8("Contents/Game"), "plain", 0644});
    ignorable.files.push_back({QString::fromUtf8("Contents/Ga\u200Dme"), "with a joiner", 0644});
    QTest::newRow("names equal but for an ignored character")
        << ignorable << QStringList{"Contents/Game", QString::fromUtf8("Contents/Ga\u200Dme")};

    Shape tooLong;
    // 86 of U+01D5 are 172 bytes here and 258 units decomposed.
    tooLong.files.push_back({"Contents/" + QString(86, QChar(0x01D5)), "long", 0644});
    QTest::newRow("a name longer than 255 units once decomposed")
        << tooLong << QStringList{"Contents/" + QString(86, QChar(0x01D5)), "255"};

    Shape notText;
    notText.extra = [](const QString &root) {
        QVERIFY(QDir().mkpath(root + "/Contents"));
        // The byte 0xFF never occurs in UTF-8. The name is built as raw bytes and opened with
        // open(), since a QString couldn't carry it. The error is expected to name the folder, as
        // the entry's own name can't be shown.
        const QByteArray name = QFile::encodeName(root + "/Contents/") + QByteArray("bad\xff");
        const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        ::close(fd);
    };
    QTest::newRow("a name that is not text") << notText << QStringList{"Contents", "not valid text"};

    Shape pipe;
    pipe.extra = [](const QString &root) {
        QVERIFY(QDir().mkpath(root + "/Contents"));
        QCOMPARE(::mkfifo(QFile::encodeName(root + "/Contents/pipe").constData(), 0644), 0);
    };
    QTest::newRow("a pipe") << pipe << QStringList{"Contents/pipe"};

    Shape deep;
    // Seventy folders below Contents, enough to pass the limit of 64 that the message must give.
    deep.files.push_back({QString("Contents/") + QString("d/").repeated(70) + "file", "deep", 0644});
    QTest::newRow("folders nested too deep") << deep << QStringList{"64"};
}

void TestHfsPlusVolume::refusals()
{
    QFETCH(Shape, shape);
    QFETCH(QStringList, named);
    QTemporaryDir dir;
    const QString source = dir.path() + "/Bad.app";
    build(shape, source);
    if (QTest::currentTestFailed())
        return;
    const QString message = refusal({"Bad", source, "Bad.app", true, {}, {}});
    QVERIFY2(!message.isEmpty(), "the volume was planned");
    for (const QString &part : named)
        QVERIFY2(message.contains(part), qPrintable(message));
    // A name that is not text is beyond QDir's removal.
    programs::run(QStandardPaths::findExecutable("rm"), {"-rf", source});
}

void TestHfsPlusVolume::changedFileIsRefusedWhenWritten()
{
    QTemporaryDir dir;
    Shape player;
    player.files.push_back({"Contents/Resources/disk.po", patterned(100000, 5), 0644});
    player.files.push_back({"Contents/Resources/other.po", patterned(1000, 6), 0644});
    build(player, dir.path() + "/Game.app");
    const QString disk = dir.path() + "/Game.app/Contents/Resources/disk.po";
    const QString other = dir.path() + "/Game.app/Contents/Resources/other.po";

    // The path is the one the error must name, which for each change is the file that was altered.
    struct Change {
        const char *what;
        std::function<void()> make;
        QString path;
    };
    const std::vector<Change> changes{
        {"grown",
         [&] {
             QFile file(disk);
             QVERIFY(file.open(QIODevice::Append));
             file.write("more");
         },
         disk},
        {"replaced by another file of the same size",
         [&] {
             // As a whole-file write replaces it: a new file moved over it.
             QFile file(other + ".new");
             QVERIFY(file.open(QIODevice::WriteOnly));
             file.write(patterned(1000, 7));
             file.close();
             QCOMPARE(::rename(QFile::encodeName(other + ".new").constData(), QFile::encodeName(other).constData()), 0);
         },
         other},
        {"replaced by a link",
         [&] {
             QVERIFY(QFile::remove(disk));
             QVERIFY(QFile::link(other, disk));
         },
         disk},
    };
    for (const Change &change : changes) {
        // Planned afresh on every turn and before the change is made, so each image describes the
        // bundle as it stood just before. That is also why the replaced other.po needn't be
        // restored.
        const VolumeImage image = hfsPlusVolume({"Game", dir.path() + "/Game.app", "Game.app", true, {}, {}});
        change.make();
        const QString raw = dir.path() + "/volume.img";
        QString message;
        try {
            writeRawVolume(image, raw);
        } catch (const Error &error) {
            message = error.description();
        }
        QVERIFY2(message.contains(change.path), qPrintable(QString(change.what) + ": " + message));
        QVERIFY2(!QFileInfo::exists(raw), change.what);
        // Hidden entries are listed too, so a partly written output left under another name would
        // also fail here.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Game.app"});
        // Back to a sound player for the next change.
        QVERIFY(QFile::remove(disk));
        QFile restored(disk);
        QVERIFY(restored.open(QIODevice::WriteOnly));
        restored.write(patterned(100000, 5));
    }
}

void TestHfsPlusVolume::namesOrderAndDecomposeAsOnAMac_data()
{
    QTest::addColumn<QString>("posix");
    QTest::addColumn<QString>("stored");

    QTest::newRow("plain") << "Game.app"
                           << "Game.app";
    QTest::newRow("accents decomposed") << QString::fromUtf8("Café") << QString::fromUtf8("Cafe\u0301");
    QTest::newRow("two marks, in canonical order") << QString::fromUtf8("\u01D5") << QString::fromUtf8("U\u0308\u0304");
    QTest::newRow("hangul syllables decomposed") << QString::fromUtf8("한") << QString::fromUtf8("\u1112\u1161\u11AB");
    // All three characters have canonical decompositions in Unicode, so running a general
    // normalisation over the name would change them and fail this row.
    QTest::newRow("the excluded ranges stay composed")
        << QString::fromUtf8("\u2126 \u212B \uF900") << QString::fromUtf8("\u2126 \u212B \uF900");
    QTest::newRow("a colon is stored as the slash a Mac shows")
        << QString::fromUtf8("Disk: Side A") << QString::fromUtf8("Disk/ Side A");
}

void TestHfsPlusVolume::namesOrderAndDecomposeAsOnAMac()
{
    QFETCH(QString, posix);
    QFETCH(QString, stored);
    QCOMPARE(hfsPlusNames::catalogName(posix), stored);
    // Case and ignorable characters aside, names order by their units;
    // the null character sorts last.
    QCOMPARE(hfsPlusNames::compare(stored, stored.toUpper()), 0);
    // By raw units B (0x42) comes before a (0x61), and Z (0x5A) before a as well; both checks hold
    // only if case is folded before comparing.
    QVERIFY(hfsPlusNames::compare("a", "B") < 0);
    QVERIFY(hfsPlusNames::compare("Z", "a") > 0);
    QVERIFY(hfsPlusNames::compare("ab", "abc") < 0);
    // By its value the null character would come first, so it needs a rule of its own in compare.
    QVERIFY(hfsPlusNames::compare(QString(QChar(0)), "z") > 0);
    QCOMPARE(hfsPlusNames::compare(QString::fromUtf8("a\u200Cb"), "AB"), 0);
    // This letter has no decomposition, so it can occur in a stored name and its two cases must
    // compare as equal.
    QCOMPARE(hfsPlusNames::compare(QString::fromUtf8("\u00C6"), QString::fromUtf8("\u00E6")), 0);
    // Letters with a decomposition compare as themselves: stored names hold none.
    QVERIFY(hfsPlusNames::compare(QString::fromUtf8("\u00C9"), QString::fromUtf8("\u00E9")) != 0);
}

// Creates an application object without a GUI, so the test runs without a display. The .moc file
// included after it is needed because the class with Q_OBJECT is declared in a source file and not
// in a header.
QTEST_GUILESS_MAIN(TestHfsPlusVolume)
#include "TestHfsPlusVolume.moc"
