// Players and templates as a stranger could send them: links out of the
// bundle, documents built to be slow to read. Each row is given to the real
// program; a refusal names the fault in one line and leaves every file, the
// player's and those outside it, exactly as they were.
#include "app/ArchiveExport.h"
#include "app/BatchPlayers.h"
#include "bundle/PlayerArchive.h"
#include "bundle/PlayerVolume.h"
#include "disk/DiskCollection.h"
#include "platform/Files.h"
#include "support/FaultFixtures.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/SnapshotFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// What a stranger's bundle could point at: a file and a folder of the person
// who opens it.
struct Outside {
    // Path of Secret.po, the plain file that disk links lead to.
    QString file;
    // The folder holding Secret.po and MacOS/Player. Tests also move or copy parts of a bundle
    // into it before linking back to them.
    QString folder;
};

// Builds the targets under the test's own temporary folder, beside the player. The state of that
// whole folder is compared before and after a run, so a write through a link shows up there as
// well as one in the bundle.
Outside makeOutside(const QString &dir)
{
    // One mkpath makes both "outside" and "outside/MacOS"; writing the two files below needs them
    // to be there.
    QDir().mkpath(dir + "/outside/MacOS");
    fixtures::writeFile(dir + "/outside/MacOS/Player", "#!/bin/sh\necho someone else's program\n");
    fixtures::writeFile(dir + "/outside/Secret.po", QByteArray(143360, 's'));
    return {dir + "/outside/Secret.po", dir + "/outside"};
}

// A socket file at `path`, bound by the returned descriptor.
int boundSocket(const QString &path)
{
    // The socket address takes bytes, not a QString, so the length check below must be made on the
    // encoded name.
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The >= keeps one byte free for the closing zero. With the 108 bytes Linux gives sun_path, a
    // name of 107 bytes fits and one of 108 is turned away.
    if (size_t(native.size()) >= sizeof(address.sun_path))
        return -1;
    // The address was zero-initialised, so the byte after the copied name is already the
    // terminator.
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // It is bind that creates the file. A failed socket() gives -1, skips this block and is
    // returned as it is at the end.
    if (fd >= 0 && ::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) != 0) {
        ::close(fd);
        // The same -1 as for a name that is too long or a failed socket(), so callers need only
        // test for a negative value.
        return -1;
    }
    // The caller owns the descriptor and closes it. Closing does not remove the socket file, which
    // stays until it is unlinked.
    return fd;
}

// Swaps a file or a whole folder for a link. The target is stored as given, so a relative one is
// resolved from the folder of the link, not from the current folder. A QVERIFY that fails here
// marks the test as failed but returns only from this helper.
void replaceByLink(const QString &path, const QString &target)
{
    // QFile::link does not overwrite, so the old entry must go first; a folder needs the recursive
    // form because QFile::remove takes only files.
    QVERIFY(QFileInfo(path).isDir() ? QDir(path).removeRecursively() : QFile::remove(path));
    QVERIFY(QFile::link(target, path));
}

// `object` (a JSON object text) with `members` more members after its own.
QByteArray withManyMembers(const QByteArray &object, int members)
{
    // Cuts at the last closing brace, which is put back at the end, so the object's own members
    // stay in front.
    QByteArray text = object.left(object.lastIndexOf('}'));
    // A new member takes at most 11 bytes with a five-digit hex number, as in ,"m17317":0, so 12
    // each lets the loop append without growing the buffer again.
    text.reserve(text.size() + qsizetype(members) * 12);
    // An empty object must not get a comma before its first new member: "{}" with 2 members
    // becomes {"m0":0,"m1":0}, while {"a":1} with 1 becomes {"a":1,"m0":0}.
    bool first = object.simplified() == "{}";
    for (int i = 0; i < members; ++i) {
        // The running number makes the added names differ from one another, so they bring no
        // repeated member of their own.
        text += (first ? "\"m" : ",\"m") + QByteArray::number(i, 16) + "\":0";
        first = false;
    }
    return text + "}";
}

// A chain of folders below `folder`, each named by 200 letters, whose
// deepest path is longer than the system takes (made relative to each
// folder in turn, as only a program doing so can).
constexpr int deepLevels = 22;
// 22 levels of 200 letters and a slash make 4,422 bytes, past the 4,096 Linux takes for one path,
// while a single name stays below the usual limit of 255.
const QByteArray deepName(200, 'd');

// Steps down through folder descriptors, so that no call is handed more than one name. Returns
// false as soon as a step fails and leaves the levels made so far in place.
bool makeDeepChain(const QString &folder)
{
    // O_DIRECTORY makes the open fail on anything but a folder, and O_CLOEXEC keeps the descriptor
    // out of programs started later.
    int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int level = 0; at >= 0 && level < deepLevels; ++level) {
        // An existing folder of that name counts as a failure too, so the chain must not be there
        // already.
        if (::mkdirat(at, deepName.constData(), 0755) != 0) {
            ::close(at);
            // The parent is closed first, since this return passes by the closing at the end.
            return false;
        }
        // The child is named relative to its parent, so the parent may be closed only after this
        // call.
        const int next = ::openat(at, deepName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(at);
        // Only one descriptor is carried from level to level. A failed openat puts a negative
        // value here, which ends the loop.
        at = next;
    }
    // Reached with a negative value when the first folder or one of the levels could not be
    // opened; there is nothing left to close then.
    if (at < 0)
        return false;
    ::close(at);
    return true;
}

// Removes that chain again, deepest first, wherever it still is.
void removeDeepChain(const QString &folder)
{
    // rmdir needs an empty folder, so each round removes the one at the present depth: first level
    // 22, then 21, up to level 1 directly in `folder`. Errors are passed over, so a chain that was
    // made only in part goes too.
    for (int depth = deepLevels; depth > 0; --depth) {
        // Every round starts from the top again, because the deepest folder cannot be reached by
        // one full path.
        int at = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // Opens depth - 1 levels and stops at the parent of the folder to remove. For depth 22
        // that is 21 steps; for depth 1 it is none, and `at` is still `folder` itself.
        for (int level = 0; at >= 0 && level + 1 < depth; ++level) {
            const int next = ::openat(at, deepName.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
            ::close(at);
            at = next;
        }
        // Negative when a level on the way is missing; this round then removes nothing and the
        // next tries one level higher.
        if (at >= 0) {
            ::unlinkat(at, deepName.constData(), AT_REMOVEDIR);
            ::close(at);
        }
    }
}

} // namespace

// Most slots come in pairs: Qt Test runs the slot without the suffix once for each row its "_data"
// partner adds. Tests build their input in a fresh temporary folder and share no state. Some start
// the built program and look at its exit code, its error text and the files; others call the
// library directly, where they need to step in at the moment a file is moved into place.
class TestFaultsSharedPlayers : public QObject {
    Q_OBJECT

    // Long enough for a loaded machine, far below what a hang or a
    // quadratic step takes on these inputs.
    static constexpr qint64 timeBoundMs = 5000;

private slots:
    // Qt Test calls this once before the first test; a failure or a skip here keeps the others
    // from running.
    void initTestCase() { REQUIRE_BRINDLE(); }

    // "fault" picks the damage done to the bundle, "form" the command that meets it, and "message"
    // a piece of text its error output must contain. The fault is matched by its text in
    // refusedCleanly, so a new name here needs a branch there.
    void refusedCleanly_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("form"); // update, info, pack, export or sign
        QTest::addColumn<QString>("message");
        const QString link = "is a symbolic link";
        // Four commands times four links gives 16 rows, which hold the commands to one wording.
        for (const char *form : {"update", "info", "pack", "packDiskImage"}) {
            QTest::addRow("%s: disk linked to a file outside", form) << "diskLink" << form << link;
            QTest::addRow("%s: disk linked up out of the player", form) << "diskRelativeLink" << form << link;
            QTest::addRow("%s: Resources linked to a folder outside", form) << "resourcesLink" << form << link;
            QTest::addRow("%s: Player.json a link", form) << "manifestLink" << form << link;
        }
        // The one reader refuses what no copy, archive or signature could
        // take, for every form alike and in the same words.
        const QString special = "\", which is not a file, a folder or a link: it can be neither copied nor signed.";
        // Packing to a disk image is left out of this loop; the two image rows further down cover
        // other faults.
        for (const char *form : {"update", "info", "pack"}) {
            QTest::addRow("%s: a pipe in Resources", form)
                << "resourcesPipe" << form << "Contents/Resources/Pipe" + special;
            QTest::addRow("%s: a socket in Resources", form)
                << "resourcesSocket" << form << "Contents/Resources/Socket" + special;
            QTest::addRow("%s: a device deep in Resources", form)
                << "resourcesDevice" << form << "Contents/Resources/More/Null" + special;
            // The %1 stays open here, since the temporary folder comes into being only when the
            // row runs; the test fills it in.
            QTest::addRow("%s: another player in Resources", form)
                << "nestedApp" << form
                << "holds another app, \"" + QString("%1/P.app/Contents/Resources/Game 1.app") + "\"";
        }
        // Walked to a bound, not without end.
        QTest::newRow("info: folders 300 deep in Resources") << "deepFolders"
                                                             << "info"
                                                             << "The player's folders go more than 256 deep, at \"";
        QTest::newRow("update: icon linked to a file outside") << "iconLink"
                                                               << "update" << link;
        QTest::newRow("update: Info.plist linked to a file outside") << "infoLink"
                                                                     << "update" << link;
        // Shared by the export rows and the signer rows, so both programs must give the same
        // reason for a linked folder.
        const QString realFolders = "must be real folders";
        QTest::newRow("export: template MacOS linked to a folder outside") << "templateMacOSLink"
                                                                           << "export" << realFolders;
        QTest::newRow("export: template Frameworks linked to a folder outside") << "templateFrameworksLink"
                                                                                << "export" << realFolders;
        QTest::newRow("export: template Info.plist linked outside") << "templateInfoLink"
                                                                    << "export" << link;
        // The "sign" form starts the signing program directly on the template, without an export
        // around it.
        QTest::newRow("signer: bundle MacOS linked to a folder outside") << "templateMacOSLink"
                                                                         << "sign" << realFolders;
        QTest::newRow("signer: bundle Contents linked to a folder outside") << "templateContentsLink"
                                                                            << "sign" << realFolders;
        // The archive's path names a link outside the player, so its text alone does not show that
        // the file would end up in the app's Resources.
        QTest::newRow("pack: archive named through a link into the player") << "archiveThroughLink"
                                                                            << "pack"
                                                                            << "it would lie inside the app";
        QTest::newRow("pack: a file name not valid UTF-8") << "nameNotUtf8"
                                                           << "pack"
                                                           << "is not valid UTF-8";
        QTest::newRow("packDiskImage: image named through a link into the player") << "archiveThroughLink"
                                                                                   << "packDiskImage"
                                                                                   << "it would lie inside the app";
        QTest::newRow("packDiskImage: a file name not valid UTF-8") << "nameNotUtf8"
                                                                    << "packDiskImage"
                                                                    << "is not valid UTF-8";
        // The expected words are the system's own text for ENAMETOOLONG.
        QTest::newRow("update: a path in the player longer than the system takes") << "longPath"
                                                                                   << "update"
                                                                                   << "File name too long";
        QTest::newRow("info: Player.json with a repeated member") << "repeatedMember"
                                                                  << "info"
                                                                  << "more than once";
        // The system's text for EFBIG, though the limit that is hit is the program's own.
        QTest::newRow("info: Player.json over 1 MB") << "manifestTooLarge"
                                                     << "info"
                                                     << "File too large";
        QTest::newRow("info: Player.json 100,000 arrays deep") << "manifestDeep"
                                                               << "info"
                                                               << "nested more than 64 levels deep";
        // Named as the file of the template or snapshot, never by a work folder of the copy.
        QTest::newRow("export: a pipe in the template") << "templatePipe"
                                                        << "export"
                                                        << "T.app/Contents/Resources/Pipe\": It is a pipe, not a file.";
        QTest::newRow("export: a socket in the template") << "templateSocket"
                                                          << "export"
                                                          << "It is a socket, not a file.";
        QTest::newRow("export: a pipe in the startup snapshot") << "snapshotPipe"
                                                                << "export"
                                                                << "S.a2snapshot/Pipe\": It is a pipe, not a file.";
        // Kept below 1 MB on purpose, so that the refusal has to come from the contents and not
        // from the size.
        QTest::newRow("export: Snapshot.json of 1 MB, many members") << "snapshotManyMembers"
                                                                     << "export"
                                                                     << "isn't in the correct format";
    }
    void refusedCleanly()
    {
        // Runs one row in four steps: damage the bundle, choose the command, run it between two
        // pictures of the whole folder, then check the outcome.
        QFETCH(QString, fault);
        QFETCH(QString, form);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // Made first, because many of the branches below link to these targets or move things into
        // that folder.
        const Outside outside = makeOutside(dir.path());
        // The fixture also leaves Disk.po and T.app beside the player; the export form and the
        // template faults rely on both.
        const QString app = faultFixtures::exportPlayer(dir.path());
        const QString templateBundle = dir.filePath("T.app");
        const QString resources = app + "/Contents/Resources";
        // Stays -1 in rows without a socket, which tells the end of the test that there is nothing
        // to close.
        int socketFd = -1;

        // Just one branch runs in a row. A fault name that matches none would leave the player
        // undamaged.
        if (fault == "diskLink") {
            replaceByLink(resources + "/Disk.po", outside.file);
        } else if (fault == "diskRelativeLink") {
            // Resolved from Contents/Resources: the first ".." is Contents, the second P.app, the
            // third the test's folder, so the link ends at outside/Secret.po just as the absolute
            // one does.
            replaceByLink(resources + "/Disk.po", "../../../outside/Secret.po");
        } else if (fault == "resourcesLink") {
            // The real folder is moved out and linked back, so its contents can still be reached
            // and the link is the only thing wrong.
            QVERIFY(QDir(resources).rename(resources, outside.folder + "/Resources"));
            QVERIFY(QFile::link(outside.folder + "/Resources", resources));
        } else if (fault == "manifestLink") {
            // The manifest behind the link is the player's own, unchanged; a reader that followed
            // the link would find nothing to complain of.
            QVERIFY(QFile::rename(resources + "/Player.json", outside.folder + "/Player.json"));
            QVERIFY(QFile::link(outside.folder + "/Player.json", resources + "/Player.json"));
        } else if (fault == "iconLink") {
            // The target is no picture. The expected words speak of the link, so an error about
            // the image data would not satisfy the row.
            fixtures::writeFile(outside.folder + "/Picture.png", "not read");
            QVERIFY(QFile::link(outside.folder + "/Picture.png", resources + "/PlayerIcon.png"));
        } else if (fault == "infoLink") {
            // Copied before it is replaced, so the link leads to a complete property list with the
            // same contents.
            QVERIFY(QFile::copy(app + "/Contents/Info.plist", outside.folder + "/Info.plist"));
            replaceByLink(app + "/Contents/Info.plist", outside.folder + "/Info.plist");
        } else if (fault == "templateMacOSLink") {
            QVERIFY(QDir(templateBundle + "/Contents/MacOS").removeRecursively());
            QVERIFY(QFile::link(outside.folder + "/MacOS", templateBundle + "/Contents/MacOS"));
        } else if (fault == "templateFrameworksLink") {
            // Frameworks is linked to the whole outside folder, so a copy that followed it would
            // take in Secret.po.
            QVERIFY(QDir(templateBundle + "/Contents/Frameworks").removeRecursively());
            QVERIFY(QFile::link(outside.folder, templateBundle + "/Contents/Frameworks"));
        } else if (fault == "templateInfoLink") {
            QVERIFY(QFile::copy(templateBundle + "/Contents/Info.plist", outside.folder + "/Info.plist"));
            replaceByLink(templateBundle + "/Contents/Info.plist", outside.folder + "/Info.plist");
        } else if (fault == "templateContentsLink") {
            // Contents goes outside whole, MacOS and Info.plist with it, and is reached again
            // through the link.
            QVERIFY(QDir().rename(templateBundle + "/Contents", outside.folder + "/Contents"));
            QVERIFY(QFile::link(outside.folder + "/Contents", templateBundle + "/Contents"));
        } else if (fault == "resourcesPipe") {
            // Opening a pipe for reading waits until somebody writes to it, and nobody does here,
            // so a program that simply opened it would hang.
            QCOMPARE(::mkfifo(QFile::encodeName(resources + "/Pipe").constData(), 0644), 0);
        } else if (fault == "resourcesSocket") {
            // The descriptor is kept open while the program runs and is closed after the checks on
            // the files and the exit code.
            socketFd = boundSocket(resources + "/Socket");
            QVERIFY(socketFd >= 0);
        } else if (fault == "resourcesDevice") {
            QVERIFY(QDir().mkpath(resources + "/More"));
            // Device 1, 3 is the null device on Linux. Making a node needs a privilege, so without
            // it the row is skipped and not failed.
            if (::mknod(QFile::encodeName(resources + "/More/Null").constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
                QSKIP("making a device node needs root");
        } else if (fault == "nestedApp") {
            // As an output inside it once left one: a whole player of its own.
            QVERIFY(QDir().mkpath(resources + "/Game 1.app/Contents/Resources"));
            // A folder ending in .app with a manifest of its own is enough here; the manifest can
            // be an empty object.
            fixtures::writeFile(resources + "/Game 1.app/Contents/Resources/Player.json", "{}");
            // Completes the path in the expected text now that the temporary folder is known.
            message = message.arg(dir.path());
        } else if (fault == "deepFolders") {
            // The 300 folders add only 600 bytes to the path, so the limit on depth is met well
            // before the system's limit on path length.
            QVERIFY(QDir().mkpath(resources + QString("/d").repeated(300)));
        } else if (fault == "archiveThroughLink") {
            // Here the link lies outside the player and leads into it: "reslink/P.zip" really
            // means Contents/Resources/P.zip.
            QVERIFY(QFile::link(resources, dir.filePath("reslink")));
        } else if (fault == "nameNotUtf8") {
            // The single byte E9 opens a three-byte sequence in UTF-8, but a full stop follows it,
            // so the name is invalid. It is put together as raw bytes and opened by the system
            // call, since a QString would encode the letter properly.
            const QByteArray name = QFile::encodeName(resources) + "/Caf\xe9.txt";
            const int fd = ::open(name.constData(), O_WRONLY | O_CREAT, 0644);
            QVERIFY(fd >= 0);
            ::close(fd);
        } else if (fault == "longPath") {
            // Goes below Resources, where the program meets it while going through the player's
            // files.
            QVERIFY(makeDeepChain(resources));
        } else if (fault == "repeatedMember") {
            // Read in full and closed before the same path is written again below.
            QFile file(resources + "/Player.json");
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QByteArray json = file.readAll();
            file.close();
            // mid(1) drops the manifest's opening brace, so the new text reads {"version":1,
            // followed by the old members, among them the manifest's own version.
            fixtures::writeFile(resources + "/Player.json", "{\"version\":1," + json.mid(1));
        } else if (fault == "manifestTooLarge") {
            // 130,000 members come to 1,360,097 bytes, clearly above the limit of 1,048,576.
            fixtures::writeFile(resources + "/Player.json", withManyMembers("{}", 130000));
        } else if (fault == "manifestDeep") {
            // Brackets and braces are balanced and the text is only 200,006 bytes long, so the
            // depth is what remains to be refused.
            fixtures::writeFile(resources + "/Player.json",
                                "{\"a\":" + QByteArray("[").repeated(100000) + QByteArray("]").repeated(100000) + "}");
        } else if (fault == "templatePipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(templateBundle + "/Contents/Resources/Pipe").constData(), 0644), 0);
        } else if (fault == "templateSocket") {
            socketFd = boundSocket(templateBundle + "/Contents/Resources/Socket");
            QVERIFY(socketFd >= 0);
        } else if (fault == "snapshotPipe") {
            // The snapshot is written whole with its disk first; the pipe is then the one thing
            // added to it.
            fixtures::SnapshotDescription snapshot;
            snapshot.disks = {fixtures::SnapshotDisk{"Disk.po"}};
            fixtures::writeSnapshot(dir.filePath("S.a2snapshot"), snapshot);
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("S.a2snapshot/Pipe")).constData(), 0644), 0);
        } else if (fault == "snapshotManyMembers") {
            // Only the folders and the oversized manifest are made, with none of the members a
            // snapshot would need.
            QVERIFY(QDir().mkpath(dir.filePath("S.a2snapshot/Disks")));
            fixtures::writeFile(dir.filePath("S.a2snapshot/Snapshot.json"), withManyMembers("{}", 95000));
            // The text is 975,097 bytes long. This check guards the row's meaning: if the member
            // count were raised too far, the size limit would answer instead.
            QVERIFY(QFileInfo(dir.filePath("S.a2snapshot/Snapshot.json")).size() < 1048576);
        }

        QStringList arguments;
        // The program under test is the default; only the "sign" form puts another in its place.
        QString program = programs::brindle();
        if (form == "update")
            arguments = {"--update", app, "--speed", "8"};
        else if (form == "info")
            arguments = {"--info", app};
        else if (form == "pack" || form == "packDiskImage") {
            // The archive's ending is the only difference between the two pack forms on the
            // command line.
            const QString archive = form == "pack" ? "P.zip" : "P.dmg";
            // For the link row the archive is asked for through reslink; in other rows it goes
            // beside the player.
            arguments = {"--pack", app, dir.filePath(fault == "archiveThroughLink" ? "reslink/" + archive : archive)};
        } else if (form == "export")
            arguments = {"--export", dir.filePath("Disk.po"), "--template", templateBundle,
                         "--output", dir.filePath("New.app")};
        // Both snapshot faults come with the "export" form, so these words are added to an export
        // command.
        if (fault == "snapshotManyMembers" || fault == "snapshotPipe")
            arguments << "--snapshot" << dir.filePath("S.a2snapshot");
        if (form == "sign") {
            // Replaces program and arguments together. The "-" asks codesign for an ad-hoc
            // signature, which needs no certificate.
            program = programs::codesign();
            arguments = {"--force", "--sign", "-", templateBundle};
        }

        // Taken after the damage is done, so the fault itself is in both pictures and only what
        // the program changes can differ.
        const QMap<QString, QString> before = fixtures::treeState(dir.path());
        const programs::Outcome outcome = programs::run(program, arguments);
        const QMap<QString, QString> after = fixtures::treeState(dir.path());
        // Must come after the second picture, which would otherwise miss the chain, and before the
        // first check, because a failing check returns at once and would leave the chain on the
        // disk.
        if (fault == "longPath")
            removeDeepChain(resources);
        QCOMPARE(after, before);
        // A crash ends by a signal, and so does being killed; neither counts as a refusal,
        // whatever the exit code says.
        QCOMPARE(outcome.signal, 0);
        // Any code but 0 will do, since these rows cover both the program and the signer.
        QVERIFY2(outcome.exitCode != 0, qPrintable(outcome.out));
        if (socketFd >= 0)
            ::close(socketFd);
        QVERIFY2(outcome.err.contains(message), qPrintable(outcome.err));
        // Work folders have names beginning with ".a2-"; a user could not find such a path again
        // after the run.
        QVERIFY2(!outcome.err.contains("/.a2-"), qPrintable("names a work folder: " + outcome.err));
        // One newline means one line of text: no list of follow-up errors and no empty output.
        QCOMPARE(outcome.err.count('\n'), 1);
        QVERIFY2(outcome.milliseconds <= timeBoundMs, qPrintable(QString("took %1 ms").arg(outcome.milliseconds)));
        brindle::files::removeIgnoringErrors(dir.path()); // names the temporary folder cannot remove itself
    }

    // Every output form, asked to write inside a player (directly, through a
    // link into it, through ".." after such a link, or into a plain folder
    // named as an app in another case), refuses before writing anything,
    // naming the app; a path whose ".." climbs out of the player through the
    // link writes where the kernel takes it, never where the cleaned text
    // would. The current folder is "work", which holds "linkres", a link to
    // Host.app/Contents/Resources.
    void outputsGoWhereTheKernelPutsThemAndNeverIntoAnApp_data()
    {
        // The paths in "place" are read from "work", those in "lands" from the test's folder. An
        // empty "lands" marks the rows in which the command must refuse.
        QTest::addColumn<QString>("form");  // export, exportZip, pack, batch or report
        QTest::addColumn<QString>("place"); // the folder asked for, from "work"
        QTest::addColumn<QString>("lands"); // the folder it lands in, from the test's folder; empty: refused
        QTest::addColumn<QString>("app");   // the app a refusal names
        for (const char *form : {"export", "exportZip", "pack", "batch", "report"}) {
            QTest::addRow("%s: in a player's Resources", form) << form << "../Host.app/Contents/Resources"
                                                               << ""
                                                               << "Host.app";
            QTest::addRow("%s: through a link into a player", form) << form << "linkres"
                                                                    << ""
                                                                    << "Host.app";
            // The two readings differ here: the kernel follows the link first and ends in
            // Host.app/Contents, while shortening the text "linkres/.." would give "work", outside
            // the app.
            QTest::addRow("%s: '..' after a link into a player", form) << form << "linkres/.."
                                                                       << ""
                                                                       << "Host.app";
            QTest::addRow("%s: in a folder named .APP", form) << form << "../Plain.APP/inner"
                                                              << ""
                                                              << "Plain.APP";
            // The kernel goes from Resources to Contents, to Host.app, to the test's folder, so
            // the write is allowed. The shortened text would be "../..", the folder above the
            // test's own.
            QTest::addRow("%s: '..' out of the player the link leads into", form) << form << "linkres/../../.."
                                                                                  << "."
                                                                                  << "";
        }
    }
    void outputsGoWhereTheKernelPutsThemAndNeverIntoAnApp()
    {
        QFETCH(QString, form);
        QFETCH(QString, place);
        QFETCH(QString, lands);
        QFETCH(QString, app);
        QTemporaryDir dir;
        // Made canonical because the refusal is compared with this path; a temporary folder that
        // is itself reached through a link would otherwise be spelled in two ways.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        const QString host = faultFixtures::exportPlayer(root, "Host.app");
        QVERIFY(QDir().mkpath(root + "/work"));
        // A plain folder with no bundle inside; the ending of its name alone must be enough for a
        // refusal.
        QVERIFY(QDir().mkpath(root + "/Plain.APP/inner"));
        QVERIFY(QDir().mkpath(root + "/games"));
        // Gives the batch a single title, whose player is looked for later as Game.app.
        QVERIFY(QFile::copy(root + "/Disk.po", root + "/games/Game.po"));
        QVERIFY(QFile::link(host + "/Contents/Resources", root + "/work/linkres"));
        // Unique, so that a write the cleaned text would send above the
        // test's folder is told apart from any other.
        const QString stem = QFileInfo(root).fileName();
        // The ending tells the export of an app from the export of a zip, since both are given the
        // same options.
        QString name = stem + (form == "export" ? ".app" : form == "report" ? ".json" : ".zip");
        // A batch is given a folder to fill and not a file, so its name has no ending.
        if (form == "batch")
            name = stem + "-players";
        const QString output = place + "/" + name;
        QStringList arguments;
        if (form == "export" || form == "exportZip")
            arguments = {"--export", "../Disk.po", "--template", "../T.app", "--output", output};
        else if (form == "pack")
            arguments = {"--pack", "../Host.app", output};
        else if (form == "batch")
            arguments = {"--batch", "../games", "--template", "../T.app", "--output-dir", output};
        else
            arguments = {"--batch", "../games",  "--template", "../T.app", "--output-dir",
                         "../out",  "--dry-run", "--report",   output};

        // The whole folder is compared only when the command refuses. The host's own state is kept
        // apart because it must hold in the other rows too.
        const QMap<QString, QString> before = fixtures::treeState(root);
        const QMap<QString, QString> hostBefore = fixtures::treeState(host);
        // The last argument sets the current folder of the program, from which the relative paths
        // above are read.
        const programs::Outcome outcome = programs::run(programs::brindle(), arguments, {}, root + "/work");
        QCOMPARE(outcome.signal, 0);
        // Looks in the folder above the test's, where shortening "linkres/../../.." as text would
        // have sent the file.
        QVERIFY2(!QFileInfo::exists(QFileInfo(root).absolutePath() + "/" + name), "written by the cleaned text");
        if (lands.isEmpty()) {
            QCOMPARE(outcome.exitCode, 1);
            QCOMPARE(outcome.err.count('\n'), 1);
            // Names the real app by its canonical path, also when the request reached it through
            // the link or "..".
            QVERIFY2(outcome.err.contains("it would lie inside the app \"" + root + "/" + app + "\""),
                     qPrintable(outcome.err));
            QCOMPARE(fixtures::treeState(root), before);
        } else {
            QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
            // cleanPath is harmless here, as "lands" is the plain "." and contains no link; the
            // result is the test's folder itself.
            const QString at = QDir::cleanPath(root + "/" + lands) + "/" + name;
            QVERIFY2(QFileInfo::exists(at), qPrintable(at + " is missing"));
            // An empty string means that the player was found sound. For a zip or a report only
            // its being there is checked.
            if (form == "batch")
                QCOMPARE(faultFixtures::playerProblem(at + "/Game.app", 4096, "Game.po"), QString());
            if (form == "export")
                QCOMPARE(faultFixtures::playerProblem(at, 4096), QString());
        }
        // The player the link leads into is as it was, and still sound.
        QCOMPARE(fixtures::treeState(host), hostBefore);
        // The host must still open as a player as well as being unchanged.
        const programs::Outcome info = programs::run(programs::brindle(), {"--info", host});
        QVERIFY2(info.exitCode == 0, qPrintable(info.err));
    }

    // Two batches into one folder at once: the run whose export finds the
    // title made by the other meanwhile counts it as existing, exactly as
    // when it is found at planning (skipped, or updated with --replace). The
    // other run is made to finish in between: when this one's player is
    // about to move into place, the other run makes the same title whole.
    void twoBatchesMakingOneTitle_data()
    {
        // "diskImage" matters only together with "archive", so there is no row with a disk image
        // alone.
        QTest::addColumn<bool>("replace");
        QTest::addColumn<bool>("archive");
        QTest::addColumn<bool>("diskImage");
        QTest::newRow("players") << false << false << false;
        QTest::newRow("players, replacing") << true << false << false;
        QTest::newRow("archives") << false << true << false;
        QTest::newRow("archives, replacing") << true << true << false;
        QTest::newRow("disk images") << false << true << true;
        QTest::newRow("disk images, replacing") << true << true << true;
    }
    void twoBatchesMakingOneTitle()
    {
        QFETCH(bool, replace);
        QFETCH(bool, archive);
        QFETCH(bool, diskImage);
        using namespace brindle;
        QTemporaryDir dir;
        const faultFixtures::ExportInputs inputs = faultFixtures::makeExportInputs(dir.path(), 4096);
        QVERIFY(QDir().mkpath(dir.filePath("games")));
        QVERIFY(QFile::copy(inputs.disk, dir.filePath("games/Game.po")));
        // Canonical, because the hook below compares paths as text and would miss the move if the
        // folder were spelled differently.
        const QString out = QFileInfo(dir.path()).canonicalFilePath() + "/out";
        QVERIFY(QDir().mkpath(out));
        const diskCollection::Plan plan = diskCollection::plan(dir.filePath("games"));
        QCOMPARE(plan.titles.size(), 1);
        // A reference into the plan, which therefore has to live as long as the title is used.
        const diskCollection::Title &title = plan.titles.first();
        batchPlayers::Making making;
        making.templateBundle = inputs.templateBundle;
        making.outputDir = out;
        making.replace = replace;
        making.settings = [](const diskCollection::Title &t) { return batchPlayers::forTitle(t, {}); };
        // Gives the same settings as a new player would get; the folder's existing player, the
        // second argument, is not looked at.
        making.updateSettings = [](const diskCollection::Title &t, const QString &) {
            return batchPlayers::forTitle(t, {});
        };
        // Left unset for plain players; setting it makes the run write archives.
        if (archive)
            making.writeArchive = archiveExport::exportToArchive;
        // Set in all rows, but passed on below only when archives are written.
        making.archiveFormat = diskImage ? playerArchive::Format::diskImage : playerArchive::Format::zip;
        const QString output = batchPlayers::outputOf(making.outputDir, title,
                                                      archive ? std::optional(making.archiveFormat) : std::nullopt);

        // The other run, at this run's last move.
        std::optional<batchPlayers::Outcome> other;
        // Called with the two paths of a move before it happens. Returning 0 reports no error, so
        // the move goes on and meets what the other run has just put there.
        files::setMoveFaultInjector([&](const QString &, const QString &to) {
            if (to == output && !other) {
                // Filled before the inner run starts. That run makes a move to the same output and
                // enters this hook again; with `other` still empty it would start yet another run,
                // without end.
                other = batchPlayers::Outcome{};
                other = batchPlayers::makePlayer(making, title, nullptr);
            }
            return 0;
        });
        const batchPlayers::Outcome raced = batchPlayers::makePlayer(making, title, nullptr);
        // Taken out before the next run, which has to work without interference.
        files::setMoveFaultInjector({});
        // Shows that the move was really intercepted; otherwise the comparison below would prove
        // nothing about a race.
        QVERIFY(other);
        // The inner run finished first and found the name free, so it is the one that made the
        // title.
        QCOMPARE(int(other->state), int(batchPlayers::State::made));
        // The same title found at planning, for comparison.
        const batchPlayers::Outcome planned = batchPlayers::makePlayer(making, title, nullptr);
        // Both the words and the state must agree, whether the title was found at the move or
        // beforehand.
        QCOMPARE(raced.message, planned.message);
        QCOMPARE(int(raced.state), int(planned.state));
        // Guards against both runs being wrong in the same way: without replacing the title is
        // skipped, with replacing it is updated.
        QCOMPARE(int(raced.state), int(replace ? batchPlayers::State::updated : batchPlayers::State::skipped));
        // An update takes the builder's own template, whose payload is none of ours.
        if (!archive)
            QCOMPARE(faultFixtures::playerProblem(output, replace ? -1 : 4096, "Game.po"), QString());
        else if (!diskImage)
            QVERIFY(!fixtures::archiveEntry(output, "Game.app/Contents/Resources/Player.json").isEmpty());
        else if (const QString sevenZip = QStandardPaths::findExecutable("7zz"); !sevenZip.isEmpty())
            QVERIFY(
                programs::run(sevenZip, {"l", output}).out.contains("Game/Game.app/Contents/Resources/Player.json"));
        // The losing run must have cleared away its hidden work entries as well.
        QCOMPARE(faultFixtures::hiddenEntries(making.outputDir), QStringList());
    }

    // Whatever is at the archive's name stays: a zip or a disk image alike.
    void packRefusesWhatIsThere_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::newRow("zip") << "P.zip";
        QTest::newRow("disk image") << "P.dmg";
        // The ending in capitals has to lead to the same refusal as the one in small letters.
        QTest::newRow("disk image, upper case") << "P.DMG";
    }

    void packRefusesWhatIsThere()
    {
        QFETCH(QString, archive);
        QTemporaryDir dir;
        const QString app = faultFixtures::exportPlayer(dir.path());
        // The file is no archive at all, so its contents cannot be the reason for keeping it.
        fixtures::writeFile(dir.filePath(archive), "someone's file");
        const programs::Outcome pack = programs::run(programs::brindle(), {"--pack", app, dir.filePath(archive)});
        QCOMPARE(pack.exitCode, 1);
        QVERIFY2(pack.err.contains("The archive \"" + dir.filePath(archive) + "\" already exists."),
                 qPrintable(pack.err));
        // Read back after the run, because a refusal that had already emptied the file would look
        // the same in the error text.
        QCOMPARE(brindle::files::readAll(dir.filePath(archive)), QByteArray("someone's file"));
        QCOMPARE(faultFixtures::hiddenEntries(dir.path()), QStringList());
    }

    // A disk image's volume is named after the player and takes its icon
    // only as a regular file: a link or a pipe there is never opened.
    void diskImageVolumeOfAPlayer_data()
    {
        QTest::addColumn<QString>("icon"); // file, none, link or pipe
        QTest::newRow("an icon") << "file";
        QTest::newRow("no icon") << "none";
        QTest::newRow("the icon a link to a file outside") << "link";
        QTest::newRow("the icon a pipe") << "pipe";
    }

    void diskImageVolumeOfAPlayer()
    {
        QFETCH(QString, icon);
        QTemporaryDir dir;
        const QString app = faultFixtures::exportPlayer(dir.path());
        const QString iconPath = app + "/Contents/Resources/Player.icns";
        // Clears any icon the exported player brought, so the four rows start alike; "none" then
        // needs no branch of its own.
        brindle::files::removeIgnoringErrors(iconPath);
        // Differs from the bytes of the "file" row, so following the link would be seen in the
        // comparison at the end.
        const QByteArray outside = "icns of someone else's";
        fixtures::writeFile(dir.filePath("elsewhere.icns"), outside);
        if (icon == "file")
            fixtures::writeFile(iconPath, "icns bytes");
        else if (icon == "link")
            QVERIFY(QFile::link(dir.filePath("elsewhere.icns"), iconPath));
        else if (icon == "pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(iconPath).constData(), 0644), 0);

        // Called in this process. An attempt to read the pipe would wait for a writer that never
        // comes, and the test would hang.
        const brindle::dmg::HfsPlusInput input = brindle::playerVolume::inputFor(app, "Lode Runner.app");
        // The volume takes the name without its ".app", while the folder on it keeps the whole
        // name.
        QCOMPARE(input.volumeName, QString("Lode Runner"));
        QCOMPARE(input.topName, QString("Lode Runner.app"));
        QCOMPARE(input.bundle, app);
        QVERIFY(input.applicationsLink);
        QCOMPARE(input.volumeIcon, icon == "file" ? QByteArray("icns bytes") : QByteArray());
    }

    // Two runs packing to one archive: the one that finds it taken at the
    // last moment says so in the archive's words and leaves nothing behind.
    void archiveRaceLoserIsToldTheArchiveExists()
    {
        QTemporaryDir dir;
        const QString app = faultFixtures::exportPlayer(dir.path());
        const QString archive = dir.filePath("P.zip");
        // Plays the other run: the file appears after the archive has been built but before it is
        // moved to its name, so a check made at the start cannot find it.
        brindle::files::setMoveFaultInjector([&](const QString &, const QString &to) {
            if (to == archive)
                fixtures::writeFile(archive, "the winner's archive");
            // No error is injected; the move itself has to notice that the name is taken.
            return 0;
        });
        const QString error = fixtures::errorOf([&] { brindle::playerArchive::write(app, "P.app", archive); });
        brindle::files::setMoveFaultInjector({});
        // The whole text is compared, so neither a work file's name nor a system error may be
        // added to it.
        QCOMPARE(error, QString("The archive \"%1\" already exists.").arg(archive));
        QCOMPARE(brindle::files::readAll(archive), QByteArray("the winner's archive"));
        QCOMPARE(faultFixtures::hiddenEntries(dir.path()), QStringList());
    }

    // A pack started while an update of the same player signs waits for it
    // and carries the new player whole: its file list and signature agree.
    void packDuringUpdateCarriesOnePlayer()
    {
        QTemporaryDir dir;
        const QString app = faultFixtures::exportPlayer(dir.path());
        const QString slowSigner = dir.filePath("slow-codesign");
        // Waits a second and then becomes the real signer with the same arguments. The pause keeps
        // the update busy long enough for the pack to start.
        fixtures::writeFile(slowSigner,
                            "#!/bin/sh\nsleep 1\nexec \"" + QFile::encodeName(programs::codesign()) + "\" \"$@\"\n");
        // Execute permission lets it be started, and the shell needs read permission to load the
        // script.
        QVERIFY(QFile::setPermissions(slowSigner, QFile::ReadOwner | QFile::ExeOwner));
        // Starts the update without waiting for it. The environment variable points the program to
        // the slow signer.
        programs::Running update(programs::brindle(), {"--update", app, "--speed", "8", "--disk-name", "New"},
                                 {"BRINDLE_CODESIGN=" + slowSigner});
        // The update's hidden work entry shows that it is under way; a pack started earlier might
        // simply come first and prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(faultFixtures::hiddenEntries(dir.path()).join(' ').contains(".a2-update-"), 5000);
        const QString archive = dir.filePath("P.zip");
        // Runs to its end while the update is still going; only afterwards is the update's own
        // result collected.
        const programs::Outcome pack = programs::run(programs::brindle(), {"--pack", app, archive});
        const programs::Outcome updated = update.wait();
        QVERIFY2(updated.exitCode == 0, qPrintable(updated.err));
        QVERIFY2(pack.exitCode == 0, qPrintable(pack.err));
        // The manifest and the list of signed files are both changed by an update, so a mixture of
        // old and new would show in one of them.
        for (const QString entry : {"Contents/Resources/Player.json", "Contents/_CodeSignature/CodeResources"}) {
            QFile file(app + "/" + entry);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Compared with the files as they stand after the update, byte for byte.
            QCOMPARE(fixtures::archiveEntry(archive, "P.app/" + entry), file.readAll());
        }
        // "New" is the disk name set by the update, so the archive holds the player as it was
        // afterwards and not before.
        QVERIFY(fixtures::archiveEntry(archive, "P.app/Contents/Resources/Player.json").contains("\"New\""));
    }

    // Damaged pictures as icons: a refusal is the program's one line, and
    // neither a refusal nor a success carries what the image libraries say.
    void pictureLibrariesStayQuiet_data()
    {
        // "format" serves both as file ending and, in capitals, as the format name given to
        // QImage.
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("kept"); // the share of the file left
        QTest::newRow("empty PNG") << "png" << 0.0;
        QTest::newRow("PNG cut in its image data") << "png" << 0.6;
        QTest::newRow("JPEG cut short") << "jpg" << 0.5;
        QTest::newRow("TIFF cut short") << "tiff" << 0.9;
        QTest::newRow("BMP cut short") << "bmp" << 0.5;
    }
    void pictureLibrariesStayQuiet()
    {
        QFETCH(QString, format);
        QFETCH(double, kept);
        QTemporaryDir dir;
        QImage picture(256, 256, QImage::Format_RGB32);
        // A fixed start value gives the same noise in each run. Noise hardly compresses, so most
        // of a PNG file is image data and cutting it at 0.6 falls within that data.
        quint32 state = 1;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                // The unsigned 32-bit sum wraps around by definition. From 1 it goes to
                // 1,015,568,748, and the shift by 8 then gives the pixel value 3,967,065.
                state = state * 1664525u + 1013904223u;
                picture.setPixel(x, y, state >> 8);
            }
        }
        const QString path = dir.filePath("icon." + format);
        QVERIFY(picture.save(path, format.toUpper().toLatin1().constData()));
        QFile file(path);
        // Keeps the front part of the file: 0.6 leaves the first 60 percent, and 0.0 an empty
        // file.
        QVERIFY(file.resize(qint64(double(file.size()) * kept)));
        const QStringList exportArguments =
            faultFixtures::makeExportInputs(dir.path(), 4096).exportArguments(dir.filePath("Game.app"));
        const programs::Outcome outcome =
            programs::run(programs::brindle(), exportArguments + QStringList{"--icon", path});
        // Either outcome is allowed, because a decoder may still make a picture out of a shortened
        // file; a crash or another code is not.
        QVERIFY2(outcome.exitCode == 0 || outcome.exitCode == 1, qPrintable(outcome.err));
        if (outcome.exitCode == 1) {
            QCOMPARE(outcome.err.count('\n'), 1);
            // Named: a batch or a script may hand many pictures around.
            QVERIFY2(outcome.err.contains(QString("The icon image \"%1\" is invalid").arg(path)),
                     qPrintable(outcome.err));
        }
        // Checked after a success as well, since a library can print a warning and still deliver a
        // picture.
        for (const char *library : {"libpng", "TIFF", "jpeg", "JPEG", "qt.", "QImage"})
            QVERIFY2(!outcome.err.contains(library), qPrintable(outcome.err));

        // The same picture as a player's own icon, remade by an update.
        const QString player = dir.filePath("Kept.app");
        const QStringList keptArguments = faultFixtures::makeExportInputs(dir.path(), 4096).exportArguments(player);
        QCOMPARE(programs::run(programs::brindle(), keptArguments).exitCode, 0);
        const QString keptIcon = player + "/Contents/Resources/PlayerIcon.png";
        // QFile::copy does not overwrite, so a picture already there has to go; a failed removal
        // shows up in the copy below.
        QFile::remove(keptIcon);
        QVERIFY(QFile::copy(path, keptIcon));
        // Changing the memory setting is only the occasion for an update, which then reads the
        // damaged picture kept in the player.
        const programs::Outcome updated = programs::run(programs::brindle(), {"--update", player, "--memory", "4096"});
        QVERIFY2(updated.exitCode == 0 || updated.exitCode == 1, qPrintable(updated.err));
        if (updated.exitCode == 1) {
            // Must open the error text, not merely occur in it, and must name the picture inside
            // the player.
            QVERIFY2(updated.err.startsWith(QString("The icon image \"%1\" is invalid").arg(keptIcon)),
                     qPrintable(updated.err));
            QCOMPARE(updated.err.count('\n'), 1);
        }
        for (const char *library : {"libpng", "TIFF", "jpeg", "JPEG", "qt.", "QImage"})
            QVERIFY2(!updated.err.contains(library), qPrintable(updated.err));
    }

    // Large but sound documents are read, in time linear in their size.
    void acceptedWithinBound_data()
    {
        QTest::addColumn<QString>("form");
        QTest::newRow("info") << "info";
        QTest::newRow("update") << "update";
        QTest::newRow("pack") << "pack";
    }
    // The counterpart to the refusals: a sound manifest with many unknown members has to pass,
    // within the same time limit.
    void acceptedWithinBound()
    {
        QFETCH(QString, form);
        QTemporaryDir dir;
        const QString app = faultFixtures::exportPlayer(dir.path());
        const QString manifest = app + "/Contents/Resources/Player.json";
        QFile file(manifest);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray json = file.readAll();
        file.close();
        // Just below the size limit: about 95,000 members the player does not use.
        const QByteArray large = withManyMembers(json, 95000);
        // The new members add 975,096 bytes, which leaves about 73,000 for the exported manifest;
        // if that grew beyond it, this check would say so before the program refuses the size.
        QVERIFY(large.size() < 1048576);
        fixtures::writeFile(manifest, large);
        // Anything other than "info" or "update" means packing, which matches the three rows
        // above.
        const QStringList arguments = form == "info" ? QStringList{"--info", app}
            : form == "update"                       ? QStringList{"--update", app, "--speed", "8"}
                                                     : QStringList{"--pack", app, dir.filePath("P.zip")};
        const programs::Outcome outcome = programs::run(programs::brindle(), arguments);
        QVERIFY2(outcome.exitCode == 0, qPrintable(outcome.err));
        QVERIFY2(outcome.milliseconds <= timeBoundMs, qPrintable(QString("took %1 ms").arg(outcome.milliseconds)));
    }
};

// Runs the tests under a QCoreApplication, so no display is needed; QImage works without one. The
// include after it brings in the code moc makes for a Q_OBJECT class declared in a .cpp file.
QTEST_GUILESS_MAIN(TestFaultsSharedPlayers)
#include "TestFaultsSharedPlayers.moc"
