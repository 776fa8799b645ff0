/*
 * Exercises the platform layer on real files, processes and threads: copying, moving, atomic
 * writing, clean-up of work folders, property lists, names that are not UTF-8, helper threads and
 * output paths. The usual course of a file test is to build a small tree in a temporary folder,
 * run one operation, and compare the tree or the error text with what was there before. Failures
 * are expected as Error with an exact description, so changing a message means changing it here as
 * well. Some state belongs to the whole process, namely the move fault injector, the umask and the
 * list of live work, and a test that sets it must restore it or work in a child.
 */
#include "platform/CopiedDigests.h"
#include "platform/Error.h"
#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "platform/FolderEntries.h"
#include "platform/HelperThreads.h"
#include "platform/LiveWork.h"
#include "platform/OutputPaths.h"
#include "platform/Process.h"
#include "platform/PropertyList.h"
#include "platform/PropertyListBounds.h"
#include "platform/TreeFlush.h"
#include "platform/Utf8.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "support/Fixtures.h"
#include "support/SpecialFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <plist/plist.h>
#include <signal.h>
#include <stdexcept>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace brindle;

namespace {

// `depth` counts the containers inside the outer dictionary. With "dict" the inner dictionaries
// have no keys, which is no valid content; it serves only where the depth is refused.
QByteArray nestedXml(int depth, const QByteArray &container = "array")
{
    return "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>k</key>"
        + QByteArray("<" + container + ">").repeated(depth) + QByteArray("</" + container + ">").repeated(depth)
        + "</dict></plist>";
}

// Takes `node` over and frees it, so a caller must not use it afterwards. The bytes are copied
// into the QByteArray before libplist's buffer is released.
QByteArray toBinary(plist_t node)
{
    char *bin = nullptr;
    uint32_t length = 0;
    plist_to_bin(node, &bin, &length);
    const QByteArray data(bin, length);
    free(bin);
    plist_free(node);
    return data;
}

// The array under "k" is the first level, so the loop adds depth - 1 more. Each node belongs to
// its parent once it is inserted; `inner` only points at the deepest one, and freeing the top in
// toBinary frees them all.
QByteArray nestedBinary(int depth)
{
    plist_t top = plist_new_dict();
    plist_t inner = plist_new_array();
    plist_dict_set_item(top, "k", inner);
    for (int i = 1; i < depth; ++i) {
        plist_t next = plist_new_array();
        plist_array_append_item(inner, next);
        inner = next;
    }
    return toBinary(top);
}

// A binary property list whose one array holds itself.
QByteArray cyclicBinary()
{
    QByteArray data("bplist00");
    data.append(char(0xA1)).append(char(0)); // object 0: array of one, member object 0
    // The table's single entry: object 0 starts at byte 8, right after the eight bytes of the
    // header. The object takes two bytes, which puts this table at byte 10, the number stored at
    // the trailer's end.
    const char offsetTable = 8;
    data.append(offsetTable);
    QByteArray trailer(32, '\0');
    trailer[6] = 1;   // offset size
    trailer[7] = 1;   // reference size
    trailer[15] = 1;  // one object
    trailer[23] = 0;  // top object 0
    trailer[31] = 10; // offset table at byte 10
    return data + trailer;
}

// The bytes of a name that is not valid UTF-8 (Latin-1 "é" and a lone 0xFF).
const QByteArray latin1Name("Caf\xe9 \xff.po");

} // namespace

// The class keeps no fields: a test that needs files makes its own temporary folder, which goes
// when the test ends, so the tests do not depend on their order.
class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void failureCarriesTheMessageUnchanged()
    {
        // The text holds "%1" and a bare "%" on purpose: passing it through QString::arg or a
        // printf-like call on the way to description() or what() would alter it.
        const Error e = Error::failure("Some message %1$@ 100%");
        QCOMPARE(e.domain(), Error::programDomain);
        QCOMPARE(e.domain(), QString("Tamber"));
        QCOMPARE(e.code(), 1);
        QCOMPARE(e.description(), QString("Some message %1$@ 100%"));
        QCOMPARE(QByteArray(e.what()), QByteArray("Some message %1$@ 100%"));
    }

    void copyKeepsLinksAndPermissions()
    {
        QTemporaryDir dir;
        const QString from = fixtures::makeTemplateBundle(dir.filePath("T.app"));
        fixtures::writeFile(from + "/Contents/Resources/locked.bin", "data");
        // The source may only be read, and the copy must end up the same. Its data therefore has
        // to be written through a descriptor opened before the final bits apply, or before those
        // bits are set.
        QFile::setPermissions(from + "/Contents/Resources/locked.bin", QFileDevice::ReadOwner);
        // The target does not exist, so a copy that followed links would fail here instead of
        // making an equal link.
        QFile::link("/nonexistent/target", from + "/Contents/dangling");
        files::copy(from, dir.filePath("Copy.app"));
        QCOMPARE(fixtures::treeState(dir.filePath("Copy.app")), fixtures::treeState(from));
        QVERIFY(QFileInfo(dir.filePath("Copy.app/Contents/Frameworks/Core.framework/Versions/Current")).isSymLink());
        QVERIFY(QFileInfo(dir.filePath("Copy.app/Contents/MacOS/Player")).isExecutable());
    }

    // Files are copied on several threads; every one arrives whole, and a
    // read-only folder gets its bits only once its files are in.
    void copyOfManyFilesKeepsEveryOne()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath("Many");
        // Thirty files in each of ten folders, with sizes from i * 37 % 5000: file 0 is empty,
        // file 10 has 370 bytes, file 136 wraps round to 32. Each is filled with its own number as
        // a byte, so mixed-up contents show in the tree comparison.
        for (int i = 0; i < 300; ++i)
            fixtures::writeFile(QString("%1/f%2/file%3.bin").arg(from).arg(i % 10).arg(i),
                                QByteArray(i * 37 % 5000, char(i)));
        QVERIFY(QFile::link("file3.bin", from + "/f3/alias"));
        // Had the copy's f7 been given 0555 at its creation, an ordinary user could put no file
        // into it. Both folders get their write bit back at the end, as the temporary folder could
        // not be emptied otherwise.
        QVERIFY(::chmod(QFile::encodeName(from + "/f7").constData(), 0555) == 0);
        files::copy(from, dir.filePath("Copy"));
        QCOMPARE(fixtures::treeState(dir.filePath("Copy")), fixtures::treeState(from));
        ::chmod(QFile::encodeName(from + "/f7").constData(), 0755);
        ::chmod(QFile::encodeName(dir.filePath("Copy/f7")).constData(), 0755);
    }

    void copyNeverReplaces()
    {
        QTemporaryDir dir;
        const QString from = fixtures::writeFile(dir.filePath("a.po"), "new");
        const QString to = fixtures::writeFile(dir.filePath("b.po"), "old");
        try {
            files::copy(from, to);
            QFAIL("copy replaced an existing file");
        } catch (const Error &e) {
            QCOMPARE(e.description(), QStringLiteral("Could not copy \"%1\" to \"%2\": File exists").arg(from, to));
        }
        QCOMPARE(files::readAll(to), QByteArray("old"));
        // The call for a single file keeps to the same rule as the one for trees, and the old
        // bytes are read again after each attempt.
        QVERIFY_THROWS_EXCEPTION(Error, files::copyFileContents(from, to));
        QCOMPARE(files::readAll(to), QByteArray("old"));
    }

    void failedCopyLeavesNothing()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath("src");
        fixtures::writeFile(from + "/a", "a");
        fixtures::writeFile(from + "/b", "b");
        // A pipe is neither file, folder nor link, so the copy has to fail on it. The two plain
        // files may have been copied by then, and the destination must still be gone as a whole.
        QVERIFY(::mkfifo(QFile::encodeName(from + "/pipe").constData(), 0600) == 0);
        QVERIFY_THROWS_EXCEPTION(Error, files::copy(from, dir.filePath("dst")));
        QVERIFY(!files::exists(dir.filePath("dst")));
    }

    void copyRefusesAFolderIntoItself()
    {
        QTemporaryDir dir;
        const QString from = fixtures::makeTemplateBundle(dir.filePath("T.app"));
        const auto before = fixtures::treeState(from);
        // One destination lies deep in the source and one directly below it. A copy let into its
        // own source could meet its own output while still reading, so it is refused before
        // anything is made, as the unchanged tree shows.
        for (const QString &to : {from + "/Contents/Copy.app", from + "/Copy.app"}) {
            QCOMPARE(fixtures::errorOf([&] { files::copy(from, to); }),
                     QStringLiteral("Could not copy \"%1\" to \"%2\": Invalid argument").arg(from, to));
        }
        QCOMPARE(fixtures::treeState(from), before);
        files::copy(from, dir.filePath("T.app.copy")); // a sibling whose name starts the same is fine
        QCOMPARE(fixtures::treeState(dir.filePath("T.app.copy")), before);
    }

    // Unlike files::copy, which keeps a link as a link, this call copies the bytes the link leads
    // to and makes a plain file. A folder as source is an error.
    void copyFileContentsFollowsALink()
    {
        QTemporaryDir dir;
        const QString real = fixtures::writeFile(dir.filePath("real.po"), "disk bytes");
        QFile::link(real, dir.filePath("link.po"));
        files::copyFileContents(dir.filePath("link.po"), dir.filePath("copy.po"));
        QVERIFY(!QFileInfo(dir.filePath("copy.po")).isSymLink());
        QCOMPARE(files::readAll(dir.filePath("copy.po")), QByteArray("disk bytes"));
        QVERIFY_THROWS_EXCEPTION(Error, files::copyFileContents(dir.path(), dir.filePath("folder.po")));
    }

    // Files copied along a tree arrive as copyFileContents makes them (a
    // linked source is followed), only into folders the copy itself made,
    // and a failure leaves nothing of the whole copy.
    void copyAlongATree_data()
    {
        QTest::addColumn<QString>("alongside"); // the destination, below the copy
        QTest::addColumn<QString>("error");     // empty: the copy succeeds
        QTest::newRow("into a folder of the tree") << "Contents/Resources/disk.po" << QString();
        QTest::newRow("into a link copied in a folder's place") << "Contents/Linked/disk.po"
                                                                << "Invalid argument";
        QTest::newRow("into no folder of the tree") << "Contents/Missing/disk.po"
                                                    << "Invalid argument";
        QTest::newRow("over a file of the tree") << "Contents/Resources/keep.bin"
                                                 << "File exists";
        QTest::newRow("from a missing source") << "Contents/Resources/missing.po"
                                               << "No such file or directory";
    }
    void copyAlongATree()
    {
        // Each row names a place below the copy; the test adds the copy's path in front, since
        // copyAlong takes pairs of source and full destination.
        QFETCH(QString, alongside);
        QFETCH(QString, error);
        QTemporaryDir dir;
        const QString from = fixtures::makeTemplateBundle(dir.filePath("T.app"));
        fixtures::writeFile(from + "/Contents/Resources/keep.bin", "template");
        const QString outside = dir.filePath("outside");
        QVERIFY(QDir().mkpath(outside));
        // The template carries a link to a folder outside it, and the copy will have the same
        // link. A file sent to Contents/Linked would land in that outside folder if the
        // destination were opened through the link.
        QVERIFY(QFile::link(outside, from + "/Contents/Linked"));
        const QString real = fixtures::writeFile(dir.filePath("real.po"), QByteArray(3 << 20, 'd'));
        QVERIFY(QFile::link(real, dir.filePath("link.po")));
        // The comparison is case-sensitive: only the row ending in "missing.po" gets a source that
        // does not exist. The row with the folder "Missing" still uses the good link, so its
        // failure comes from the destination alone.
        const QString source = dir.filePath(alongside.contains("missing") ? "missing.po" : "link.po");
        const QString to = dir.filePath("Copy.app");
        const QString description = fixtures::errorOf([&] {
            files::copyAlong(from, to, {{source, to + "/" + alongside}});
        });
        // Checked for every row, before success and failure part ways: nothing may arrive through
        // the link.
        QVERIFY(fixtures::entries(outside).isEmpty());
        if (!error.isEmpty()) {
            QVERIFY2(description.endsWith(error), qPrintable(description));
            QVERIFY(!files::exists(to));
            return;
        }
        QCOMPARE(description, QString());
        QVERIFY(!QFileInfo(to + "/" + alongside).isSymLink());
        QCOMPARE(files::readAll(to + "/" + alongside), files::readAll(real));
        QCOMPARE(files::readAll(to + "/Contents/Resources/keep.bin"), QByteArray("template"));
    }

    // A work folder registered before a termination's clean-up, but made by
    // a copy only after it, must not stay: the copy takes it away again and
    // goes no further. In a child, which the clean-up leaves to its end.
    void aWorkFolderCopiedAfterTheExitCleanUpDoesNotStay()
    {
        QTemporaryDir dir;
        const QString from = fixtures::makeTemplateBundle(dir.filePath("T.app"));
        const QString work = dir.filePath(".a2-export-copied-late.app");
        // The clean-up for exit changes the state of the process that calls it, so only a child
        // may do it here. The child leaves by _exit, which runs no destructors; otherwise it would
        // remove the temporary folder the parent still uses.
        const pid_t child = ::fork();
        if (child == 0) {
            liveWork::add(work);
            liveWork::removeAllForExit();
            try {
                files::copy(from, work);
            } catch (...) {
            }
            ::_exit(0);
        }
        QVERIFY(child > 0);
        // Until the child has ended (the copy went through) or sleeps for good.
        QElapsedTimer waited;
        waited.start();
        bool ended = false;
        int sleepingRounds = 0;
        // Three rounds in a row must find the child asleep, since a single one could catch it in a
        // short wait. The limit of 20 seconds ends the loop for a child that does neither.
        while (!ended && sleepingRounds < 3 && waited.elapsed() < 20000) {
            QThread::msleep(5);
            // With WNOHANG, waitpid gives 0 while the child runs and its process number once it
            // has ended, which also reaps it. In that case it must not be waited for again below.
            ended = ::waitpid(child, nullptr, WNOHANG) == child;
            QFile stat(QStringLiteral("/proc/%1/stat").arg(child));
            // In Linux's /proc stat line the state letter follows the program name in parentheses;
            // S is an interruptible sleep.
            const bool sleeping = stat.open(QIODevice::ReadOnly) && stat.readAll().contains(") S ");
            sleepingRounds = sleeping ? sleepingRounds + 1 : 0;
        }
        if (!ended) {
            ::kill(child, SIGKILL);
            ::waitpid(child, nullptr, 0);
        }
        // A child that ended got back from files::copy, by return or by exception. What is wanted
        // is a call that never comes back and a work folder that is gone.
        QVERIFY2(!ended, "the copy went on after the clean-up");
        QVERIFY(!files::exists(work));
    }

    // What already stands at the destination. The empty folder matters because rename(2) by itself
    // puts a folder in the place of an empty one; the dangling link, because a check that follows
    // links would find nothing there.
    void moveNeverReplaces_data()
    {
        QTest::addColumn<QString>("existing");
        QTest::newRow("file") << "file";
        QTest::newRow("empty folder") << "folder";
        QTest::newRow("dangling link") << "link";
    }
    void moveNeverReplaces()
    {
        QFETCH(QString, existing);
        QTemporaryDir dir;
        const QString from = fixtures::writeFile(dir.filePath("from/x"), "x");
        const QString to = dir.filePath("to");
        if (existing == "file")
            fixtures::writeFile(to, "keep");
        else if (existing == "folder")
            QDir().mkpath(to);
        else
            QFile::link("/nowhere", to);
        // The state covers source and destination together, so a move that failed halfway would
        // show on either side.
        const auto before = fixtures::treeState(dir.path());
        QVERIFY_THROWS_EXCEPTION(Error, files::moveNoReplace(dir.filePath("from"), to));
        QCOMPARE(fixtures::treeState(dir.path()), before);
        QVERIFY(files::exists(from));
    }

    void moveFaultInjection()
    {
        QTemporaryDir dir;
        fixtures::writeFile(dir.filePath("a"), "a");
        // The injector's result is taken as the error number of the move, here an I/O error that
        // is hard to bring about on a real disk.
        files::setMoveFaultInjector([](const QString &, const QString &) { return EIO; });
        QVERIFY_THROWS_EXCEPTION(Error, files::moveNoReplace(dir.filePath("a"), dir.filePath("b")));
        // An empty function takes the injector away. It holds for the whole process, so left in
        // place it would also make moves fail in later tests. The same move then succeeds, which
        // shows that the failed one left nothing in its way.
        files::setMoveFaultInjector({});
        QVERIFY(files::exists(dir.filePath("a")));
        files::moveNoReplace(dir.filePath("a"), dir.filePath("b"));
        QVERIFY(files::exists(dir.filePath("b")) && !files::exists(dir.filePath("a")));
    }

    void atomicWriteReplacesWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir.filePath("f.json"), "old content that is long");
        // The new text is shorter than the old one: writing over the file in place without cutting
        // it would leave the old tail behind.
        files::writeAtomically(path, "new");
        QCOMPARE(files::readAll(path), QByteArray("new"));
        // A folder that does not exist: the error names the file, nothing appears.
        try {
            files::writeAtomically(dir.filePath("missing/f.json"), "x");
            QFAIL("write into a missing folder succeeded");
        } catch (const Error &e) {
            QVERIFY2(e.description().contains(dir.filePath("missing/f.json")), qPrintable(e.description()));
        }
        // Hidden entries are listed too, so a temporary file left by either write would be
        // noticed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{"f.json"});
    }

    void atomicWriteKeepsPermissionsAndNeverWritesThroughALink()
    {
        QTemporaryDir dir;
        const QString existing = fixtures::writeFile(dir.filePath("tool.sh"), "old");
        // The execute bit has to survive although the file is replaced by another one: the
        // replacement must be given the mode of the file it succeeds.
        QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        files::writeAtomically(existing, "new");
        QCOMPARE(files::readAll(existing), QByteArray("new"));
        QVERIFY(QFileInfo(existing).isExecutable());

        // A new file gets 0666 less the umask.
        const mode_t mask = ::umask(022);
        // The umask was set to 022 just before, so the expected mode is 0666 & ~022 = 0644
        // whatever the user's setting. It belongs to the whole process and is put back right after
        // the write.
        files::writeAtomically(dir.filePath("new.json"), "x");
        ::umask(mask);
        struct stat made;
        QVERIFY(::stat(QFile::encodeName(dir.filePath("new.json")).constData(), &made) == 0);
        // Masking with 07777 drops the file type and keeps the permission bits.
        QCOMPARE(int(made.st_mode & 07777), 0644);
        QVERIFY(QFile::remove(dir.filePath("new.json")));

        const QString outside = fixtures::writeFile(dir.filePath("outside.txt"), "keep");
        QVERIFY(QFile::link(outside, dir.filePath("link.json")));
        // The link itself is replaced by a plain file, and the file it led to keeps its bytes. The
        // final listing also shows that no temporary file stayed.
        files::writeAtomically(dir.filePath("link.json"), "new");
        QVERIFY(!QFileInfo(dir.filePath("link.json")).isSymLink());
        QCOMPARE(files::readAll(dir.filePath("link.json")), QByteArray("new"));
        QCOMPARE(files::readAll(outside), QByteArray("keep"));
        QCOMPARE(fixtures::entries(dir.path()), (QStringList{"link.json", "outside.txt", "tool.sh"}));
    }

    // `place` is relative to a folder that holds a folder named "folder" and a file named "file";
    // "missing" does not exist there.
    void atomicWriteReasons_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder"
                                  << "Is a directory";
        QTest::newRow("missing parent") << "missing/f.json"
                                        << "No such file or directory";
        QTest::newRow("parent is a file") << "file/f.json"
                                          << "Not a directory";
    }
    void atomicWriteReasons()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("folder"));
        fixtures::writeFile(dir.filePath("file"), "x");
        const auto before = fixtures::treeState(dir.path());
        // The message must name the path the caller asked for and not that of a temporary file,
        // with the system's own reason after it.
        QCOMPARE(fixtures::errorOf([&] { files::writeAtomically(dir.filePath(place), "data"); }),
                 QStringLiteral("Could not write \"%1\": %2").arg(dir.filePath(place), reason));
        QCOMPARE(fixtures::treeState(dir.path()), before);
    }

    void readErrorNamesTheFile()
    {
        try {
            files::readAll("/nonexistent/Player.json");
            QFAIL("read of a missing file succeeded");
        } catch (const Error &e) {
            QCOMPARE(e.description(),
                     QStringLiteral("Could not read \"/nonexistent/Player.json\": No such file or directory"));
            // The code is the system's error number here, whereas Error::failure above gives 1;
            // callers can tell a missing file from other failures by it.
            QCOMPARE(e.code(), ENOENT);
        }
    }

    void removeOnExitRemovesTreeWithoutFollowingLinks()
    {
        QTemporaryDir dir;
        const QString outside = fixtures::writeFile(dir.filePath("outside/keep"), "keep");
        {
            // The object guards a path; the folder comes into being only with the first file
            // written below it. Leaving the block destroys the object and takes the tree away.
            RemoveOnExit work(dir.filePath("work"));
            fixtures::writeFile(work.path() + "/deep/file", "x");
            // Removal has to take the link as an entry of its own. Following it would delete the
            // file in "outside", which is read again below.
            QFile::link(dir.filePath("outside"), work.path() + "/link");
        }
        QVERIFY(!files::exists(dir.filePath("work")));
        QCOMPARE(files::readAll(outside), QByteArray("keep"));
        // The same must hold when the scope is left by an exception, as it is when a job fails.
        try {
            RemoveOnExit work(dir.filePath("work2"));
            fixtures::writeFile(work.path() + "/file", "x");
            throw std::runtime_error("failure");
        } catch (const std::runtime_error &) {
        }
        QVERIFY(!files::exists(dir.filePath("work2")));
    }

    // Work of a killed run (its lock file there, unlocked) is removed; work
    // of a running job (locked) and hidden folders without a lock file stay.
    void staleWorkIsRemovedAndLiveWorkKept()
    {
        QTemporaryDir dir;
        // The three leftovers of one job share a stem: the work itself, its lock file and the
        // ".removing" folder. All of them must go together, so none appears in the list below.
        const QString stale = dir.filePath(".a2-export-11111111-1111-1111-1111-111111111111.app");
        fixtures::writeFile(stale + "/Contents/Info.plist", "x");
        fixtures::writeFile(stale + ".lock", "");
        fixtures::writeFile(stale + ".removing/half", "x"); // cut short while being removed
        // The name has the same form as the stale one. Only the lock file beside it tells the
        // program's own abandoned work from something else, and without one the folder is not
        // touched.
        const QString unlocked = dir.filePath(".a2-export-22222222-2222-2222-2222-222222222222.app");
        fixtures::writeFile(unlocked + "/file", "x");
        fixtures::writeFile(dir.filePath(".hidden-of-someone-else"), "x");
        {
            // While this object lives, its lock file lies beside the work and is held, so the
            // clean-up must pass over it even though the holder is this same process.
            const RemoveOnExit live(dir.filePath(".a2-update-33333333-3333-3333-3333-333333333333.app"));
            fixtures::writeFile(live.path() + "/file", "x");
            removeStaleWork(dir.path());
            QCOMPARE(
                fixtures::entries(dir.path()),
                (QStringList{".a2-export-22222222-2222-2222-2222-222222222222.app",
                             ".a2-update-33333333-3333-3333-3333-333333333333.app",
                             ".a2-update-33333333-3333-3333-3333-333333333333.app.lock", ".hidden-of-someone-else"}));
        }
        // The job's own end takes its work and its lock file.
        QCOMPARE(fixtures::entries(dir.path()),
                 (QStringList{".a2-export-22222222-2222-2222-2222-222222222222.app", ".hidden-of-someone-else"}));
    }

    void readAllRefusesPipesAndDevices()
    {
        QTemporaryDir dir;
        // Nobody writes to this pipe, so a plain open for reading would wait for ever; reading
        // /dev/zero would never come to an end. Both have to be recognised by their kind, the
        // second one through a link.
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600) == 0);
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero")));
        for (const char *name : {"pipe", "zero"})
            QCOMPARE(fixtures::errorOf([&] { files::readAll(dir.filePath(name)); }),
                     QStringLiteral("Could not read \"%1\": Invalid argument").arg(dir.filePath(name)));
        const QString real = fixtures::writeFile(dir.filePath("real"), "bytes");
        QVERIFY(QFile::link(real, dir.filePath("link")));
        QCOMPARE(files::readAll(dir.filePath("link")), QByteArray("bytes"));
        // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4. The
        // refusal is an error and not a shortened result.
        QCOMPARE(files::readAll(real, 5), QByteArray("bytes"));
        QCOMPARE(fixtures::errorOf([&] { files::readAll(real, 4); }),
                 QStringLiteral("Could not read \"%1\": File too large").arg(real));
    }

    void uuidStrings()
    {
        // Capital hexadecimal digits in groups of 8, 4, 4, 4 and 12, with nothing before or after.
        // The second call checks that a fresh string comes each time.
        const QRegularExpression form("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        const QString a = newUuidString();
        QVERIFY2(form.match(a).hasMatch(), qPrintable(a));
        QVERIFY(a != newUuidString());
    }

    void propertyListsReadBothFormsAndWriteXml()
    {
        plist_t dict = plist_new_dict();
        plist_dict_set_item(dict, "CFBundleName", plist_new_string("Binary"));
        plist_dict_set_item(dict, "Count", plist_new_uint(3));
        // toBinary has freed `dict` after this line; from here on only the bytes are used.
        const QByteArray binary = toBinary(dict);

        PropertyList fromBinary = PropertyList::parse(binary, "Info.plist");
        QVERIFY(fromBinary.isDictionary());
        QCOMPARE(fromBinary.stringValue("CFBundleName"), std::optional<QString>("Binary"));
        // A number is not turned into text: the key exists, yet stringValue gives no value, the
        // same answer type a caller must be ready for in any list.
        QCOMPARE(fromBinary.stringValue("Count"), std::nullopt); // not text
        fromBinary.setString("CFBundleName", "Ünïcode / name");
        const QByteArray xml = fromBinary.toXml("Info.plist");
        QVERIFY(xml.startsWith("<?xml"));
        const PropertyList again = PropertyList::parse(xml, "Info.plist");
        QCOMPARE(again.stringValue("CFBundleName"), std::optional<QString>("Ünïcode / name"));

        QVERIFY_THROWS_EXCEPTION(Error, PropertyList::parse("not a plist at all", "x"));
        QVERIFY_THROWS_EXCEPTION(Error, PropertyList::parse("", "x"));
        // parse accepts any kind of top node, so code that needs keys has to ask isDictionary
        // first.
        QVERIFY(!PropertyList::parse("<plist version=\"1.0\"><array/></plist>", "x").isDictionary());
    }

    // The rows lie on both sides of the limits for depth and size, with lists that merely look
    // deep and lists whose structure is broken.
    void propertyListBounds_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("error"); // empty: read
        const QString deep =
            "The property list \"x\" could not be read because it is nested more than 256 levels deep.";
        const QString format = "The property list \"x\" could not be read because it is not in the correct format.";
        QTest::newRow("XML 200 deep") << nestedXml(200) << "";
        QTest::newRow("XML 257 deep") << nestedXml(257) << deep;
        // A reader that calls itself for each level could run out of stack at this depth, so the
        // limit must take effect while going down, or before.
        QTest::newRow("XML 50,000 deep dictionaries") << nestedXml(50000, "dict") << deep;
        // Each <array/> opens and closes at once, so the depth stays at two. Counting opened tags
        // without the closing ones would refuse this list.
        QTest::newRow("XML empty arrays do not nest")
            << "<plist><array>" + QByteArray("<array/>").repeated(5000) + "</array></plist>"
            << "";
        // Tags within a comment are text. A depth check that scans the raw bytes has to step over
        // comments, or it would count 5000 levels here.
        QTest::newRow("XML nesting in a comment is not nesting")
            << "<plist><!-- " + QByteArray("<array>").repeated(5000) + " --><dict/></plist>"
            << "";
        QTest::newRow("binary 200 deep") << nestedBinary(200) << "";
        QTest::newRow("binary 300 deep") << nestedBinary(300) << deep;
        QTest::newRow("binary array inside itself") << cyclicBinary() << format;
        // Nine bytes in all, while the trailer of a binary list alone takes 32: looking for it
        // from the end without checking the length would read before the data.
        QTest::newRow("binary truncated trailer") << QByteArray("bplist00\xa0") << format;
        // The letters alone fill 4 MB, so with the tags around them the data is just over the
        // limit.
        QTest::newRow("larger than 4 MB")
            << "<plist><string>" + QByteArray(4 * 1024 * 1024, 'a') + "</string></plist>"
            << "The property list \"x\" could not be read because it is larger than 4 MB.";
    }
    void propertyListBounds()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, error);
        // errorOf gives an empty string when nothing is thrown, which is why an empty `error`
        // column stands for a list that is read.
        QCOMPARE(fixtures::errorOf([&] { PropertyList::parse(data, "x"); }), error);
    }

    void propertyListFilesAreReadOnlyUpToTheLimit()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Info.plist");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The shift needs a 64-bit type, as 1 << 40 does not fit an int. The file takes up almost
        // no space, yet its size must be refused before its contents are loaded, by readFile and
        // readBytes alike.
        QVERIFY(file.resize(qint64(1) << 40)); // a terabyte of hole: reading it would never end
        file.close();
        QCOMPARE(
            fixtures::errorOf([&] { PropertyList::readFile(path); }),
            QStringLiteral("The property list \"%1\" could not be read because it is larger than 4 MB.").arg(path));
        QCOMPARE(
            fixtures::errorOf([&] { PropertyList::readBytes(path); }),
            QStringLiteral("The property list \"%1\" could not be read because it is larger than 4 MB.").arg(path));
    }

    // Only the data is copied: a sparse disk image stays sparse, its bytes unchanged.
    void copyKeepsHoles()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath("app/Sparse.hdv");
        fixtures::writeFile(from, "start");
        {
            QFile file(from);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Data lies only at the start and at 256 MB, and resize adds another hole up to 512
            // MB. The copy thus meets a hole between two pieces of data and one at the end, where
            // no data follows to set the size.
            QVERIFY(file.seek(256 << 20));
            QVERIFY(file.write("middle") == 6);
            QVERIFY(file.resize(512 << 20));
        }
        struct stat source { };
        QCOMPARE(::stat(QFile::encodeName(from).constData(), &source), 0);
        // st_blocks counts units of 512 bytes, so this is the space really taken. Two tiny pieces
        // of data need far less than 1 MB; more means the file system filled the holes, and the
        // test could prove nothing.
        if (source.st_blocks * 512 > (1 << 20))
            QSKIP("this file system keeps no holes");
        files::copy(dir.filePath("app"), dir.filePath("copy"));
        files::copyFileContents(from, dir.filePath("single.hdv"));
        // The tree copy and the copy of a single file are held to the same: full size, little
        // space, and the right bytes at each place.
        for (const QString &copy : {dir.filePath("copy/Sparse.hdv"), dir.filePath("single.hdv")}) {
            struct stat info { };
            QCOMPARE(::stat(QFile::encodeName(copy).constData(), &info), 0);
            QCOMPARE(info.st_size, qint64(512 << 20));
            QVERIFY2(info.st_blocks * 512 <= (1 << 20), qPrintable(QString::number(info.st_blocks)));
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.read(5), QByteArray("start"));
            QVERIFY(file.seek(256 << 20));
            QCOMPARE(file.read(6), QByteArray("middle"));
            // The last four bytes belong to the hole at the end, which reads as zeros.
            QVERIFY(file.seek((512 << 20) - 4));
            QCOMPARE(file.read(4), QByteArray(4, '\0'));
        }
    }

    // A copy that hashes what it copies: the same tree as a plain copy, and
    // for every file the digests of the copy's own bytes, holes as zeros,
    // large files (hashed by two threads in parts) cut at part ends or not.
    void copyWithDigestsHashesEveryByteOfTheCopy()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath("app");
        // Small files of i * 977 % 9000 bytes: file 0 is empty, file 9 has 8793 and file 10 wraps
        // to 770. Several are shorter than the eight bytes kept as head only in the case of the
        // empty ones, which must have digests too.
        for (int i = 0; i < 40; ++i)
            fixtures::writeFile(QString("%1/f%2/file%3.bin").arg(from).arg(i % 4).arg(i),
                                QByteArray(i * 977 % 9000, char(i)));
        fixtures::writeFile(from + "/empty", "");
        // One size is an exact multiple of a megabyte, the other runs seven bytes past one, so the
        // last piece hashed can be full or very short.
        for (const qint64 size : {qint64(4 << 20), qint64(5 << 20) + 7}) {
            QByteArray large(size, Qt::Uninitialized);
            for (qint64 i = 0; i < size; ++i)
                large[i] = char((i * 7919 + i / 4099) & 0xFF);
            fixtures::writeFile(QString("%1/large-%2").arg(from).arg(size), large);
        }
        const QString sparse = from + "/Sparse.hdv";
        fixtures::writeFile(sparse, "start");
        {
            QFile file(sparse);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Two pieces of data in 48 MB. The copy may skip the holes, but the digests must cover
            // them as zeros, since that is what a reader of the copy gets.
            QVERIFY(file.seek(24 << 20));
            QVERIFY(file.write("middle") == 6);
            QVERIFY(file.resize(48 << 20));
        }
        QVERIFY(QFile::link("empty", from + "/alias"));

        CopiedDigests copied;
        // Told before the copy starts and by the path of the destination, not of the source. The
        // copy still happens; only its digests are left out.
        copied.leaveUnhashed(dir.filePath("copy/f1/file1.bin")); // as a main executable is
        files::copy(from, dir.filePath("copy"), nullptr, &copied);
        // The same object collects the digests of both calls, each file under the path it was
        // copied to.
        files::copyFileContents(sparse, dir.filePath("single.hdv"), nullptr, &copied);
        QCOMPARE(fixtures::treeState(dir.filePath("copy")), fixtures::treeState(from));
        QStringList copies{dir.filePath("single.hdv")};
        // NoSymLinks leaves the alias out, so that only files with bytes of their own are counted;
        // the alias is asked for at the end.
        for (QDirIterator it(dir.filePath("copy"), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
             it.hasNext();)
            copies << it.next();
        // Forty small files, the empty one, two large ones and the sparse one make 44 in the tree;
        // the single copy brings it to 45. A new file in the fixture changes this number.
        QCOMPARE(copies.size(), 45);
        for (const QString &copy : copies) {
            const std::optional<FileDigests> digests = copied.unchanged(copy);
            // Having no digests is the expected answer here and must not be taken for a failure by
            // the check that follows.
            if (copy.endsWith("/f1/file1.bin")) {
                QVERIFY(!digests);
                continue;
            }
            QVERIFY2(digests, qPrintable(copy));
            QFile file(copy);
            QVERIFY(file.open(QIODevice::ReadOnly));
            // Read back from the copy and not from the source, so the digests are checked against
            // what really lies on the disk.
            const QByteArray bytes = file.readAll();
            QCOMPARE(digests->sha1, QCryptographicHash::hash(bytes, QCryptographicHash::Sha1));
            QCOMPARE(digests->sha256, QCryptographicHash::hash(bytes, QCryptographicHash::Sha256));
            // The head is the first eight bytes, or all of a shorter file.
            QCOMPARE(digests->head, bytes.left(8));
        }
        // A link is no copied file.
        QVERIFY(!copied.unchanged(dir.filePath("copy/alias")));
    }

    void flushTreeNamesWhatItCannotFlush()
    {
        QTemporaryDir dir;
        const QString from = fixtures::makeTemplateBundle(dir.filePath("T.app"));
        QFile::link("/nonexistent/target", from + "/Contents/dangling");
        files::flushTree(from); // links are not followed, a dangling one included
        try {
            // A missing folder is an error and not an empty success, and the message must carry
            // its path.
            files::flushTree(dir.filePath("missing"));
            QFAIL("a missing folder was flushed");
        } catch (const Error &error) {
            QVERIFY2(error.description().contains(dir.filePath("missing")), qPrintable(error.description()));
        }
    }

    void namesThatAreNotUtf8AreCopiedAndListedAsTheyAre()
    {
        QTemporaryDir dir;
        // From here the paths are bytes given straight to the system. Through a QString the name's
        // 0xE9 and 0xFF would not come back as they were.
        const QByteArray root = QFile::encodeName(dir.path());
        QVERIFY(::mkdir(root + "/app", 0755) == 0);
        QVERIFY(::mkdir(root + "/app/" + latin1Name + ".d", 0755) == 0);
        const int fd = ::open(root + "/app/" + latin1Name, O_WRONLY | O_CREAT, 0644);
        QVERIFY(fd >= 0);
        QCOMPARE(::write(fd, "disk", 4), ssize_t(4));
        ::close(fd);
        files::copy(dir.filePath("app"), dir.filePath("copy"));
        FolderEntries entries(root + "/copy");
        std::optional<std::vector<QByteArray>> names = entries.all();
        QVERIFY(names);
        // A folder is listed in no promised order. The plain name is the beginning of the one
        // ending in ".d", so it sorts first.
        std::sort(names->begin(), names->end());
        QCOMPARE(*names, (std::vector<QByteArray>{latin1Name, latin1Name + ".d"}));
        struct stat info { };
        QCOMPARE(::stat(root + "/copy/" + latin1Name, &info), 0);
        QCOMPARE(info.st_size, qint64(4));
        files::remove(dir.filePath("copy"));
        QVERIFY(!files::exists(dir.filePath("copy")));
        files::remove(dir.filePath("app")); // beyond what the temporary folder can remove itself

        FolderEntries missing(root + "/nothing");
        // No value, as opposed to an empty list, says that the folder could not be read; error()
        // then holds the system's number.
        QVERIFY(!missing.all());
        QCOMPARE(missing.error(), ENOENT);
    }

    // A name that is not UTF-8 is shown with its stray bytes as \xHH, every
    // valid character kept, so two such names never look the same.
    void bytesThatAreNotUtf8AreShownEscaped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // Valid characters of two, three and four bytes, which must pass without any escape.
        QTest::newRow("valid text") << QByteArray("Caf\xC3\xA9 \xE2\x84\xA2 \xF0\x9F\x92\xBE.po")
                                    << QStringLiteral("Café ™ 💾.po");
        QTest::newRow("Latin-1 byte") << QByteArray("caf\xE9.dsk") << QStringLiteral("caf\\xE9.dsk");
        // The input holds a backslash followed by the letters xE9, then a real stray byte. The
        // backslash is doubled, as otherwise the written "\xE9" could not be told from an escaped
        // byte.
        QTest::newRow("backslash beside a stray byte") << QByteArray("a\\xE9\xFF") << QStringLiteral("a\\\\xE9\\xFF");
        // Two bytes that would spell "/" in a longer form than UTF-8 allows. They have to be shown
        // as bytes, since a lenient decoder would make a path separator of them.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringLiteral("\\xC0\\xAF");
        // These bytes would encode U+D800, half of a surrogate pair, which UTF-8 does not permit.
        // The next row would be U+110000, one past the last code point.
        QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80") << QStringLiteral("\\xED\\xA0\\x80");
        QTest::newRow("past U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\\xF4\\x90\\x80\\x80");
        // E2 84 begins a character of three bytes, as the ™ of the first row, but the text ends
        // before the third. The check must not read on past the end.
        QTest::newRow("cut short at the end") << QByteArray("ok\xE2\x84") << QStringLiteral("ok\\xE2\\x84");
        // The literal is split because a hexadecimal escape takes in every digit that follows, and
        // "a" is one.
        QTest::newRow("stray continuation") << QByteArray("\x80"
                                                          "a")
                                            << QStringLiteral("\\x80a");
    }
    void bytesThatAreNotUtf8AreShownEscaped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QCOMPARE(escapedUtf8(bytes), shown);
        // Only text that is not UTF-8 gets an escape; a valid name is itself.
        if (isValidUtf8(bytes) && !bytes.contains('\\'))
            QCOMPARE(escapedUtf8(bytes), QString::fromUtf8(bytes));
    }

    // Only a file (or a link) at the destination is replaced; anything else
    // stays as it was, and the reason says what is there.
    void atomicWriteLeavesDevicesPipesAndSockets_data()
    {
        QTest::addColumn<fixtures::SpecialFile::Kind>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("pipe") << fixtures::SpecialFile::pipe << "It is a pipe, not a file, and is left as it is.";
        QTest::newRow("socket") << fixtures::SpecialFile::socket << "It is a socket, not a file, and is left as it is.";
        QTest::newRow("device") << fixtures::SpecialFile::device << "It is a device, not a file, and is left as it is.";
    }
    void atomicWriteLeavesDevicesPipesAndSockets()
    {
        QFETCH(fixtures::SpecialFile::Kind, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("Disk.po");
        const QByteArray native = QFile::encodeName(path);
        // The object makes the pipe, socket or device at the path and stays alive until the end of
        // the test, so the write finds it in place.
        const fixtures::SpecialFile special(path, kind);
        if (kind == fixtures::SpecialFile::device && !special.made())
            QSKIP("making a device node needs root");
        QVERIFY(special.made());
        struct stat before { };
        // lstat looks at the entry itself without opening it. Comparing st_mode, which includes
        // the file type, and st_rdev, the device number, shows that no plain file has taken its
        // place.
        QCOMPARE(::lstat(native.constData(), &before), 0);
        QCOMPARE(fixtures::errorOf([&] { files::writeAtomically(path, "data"); }),
                 QStringLiteral("Could not write \"%1\": %2").arg(path, reason));
        struct stat after { };
        QCOMPARE(::lstat(native.constData(), &after), 0);
        QCOMPARE(after.st_mode, before.st_mode);
        QCOMPARE(after.st_rdev, before.st_rdev);
        QCOMPARE(fixtures::entries(dir.path()), QStringList{"Disk.po"});
    }

    void atomicWriteLeavesAHoleForTheRest()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("Disk.hdv");
        // The third argument is the size of the whole file: four bytes are written, and the rest
        // up to 64 MB must take no space, which the block count below confirms.
        files::writeAtomically(path, "head", 64 << 20);
        struct stat info { };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_size, qint64(64 << 20));
        QVERIFY(info.st_blocks * 512 <= (1 << 20));
        // The length is given because the literal contains zeros, and without it the array would
        // end before them.
        QCOMPARE(files::readAll(path).left(6), QByteArray("head\0\0", 6));
    }

    // Work waited for before a helper has taken it runs on the waiting
    // thread: work nested far deeper and wider than the pool has threads
    // still ends, each piece exactly once, on both ways of handing it out.
    void helperWorkNestedBeyondThePoolEnds()
    {
        std::atomic<int> leaves{0};
        // A std::function, since a lambda cannot call itself by name. The tasks refer to it by
        // reference, which holds because every level waits for its children before it returns.
        std::function<void(int)> nest = [&](int depth) {
            if (depth == 0) {
                ++leaves;
                return;
            }
            std::vector<HelperTask> children;
            for (int i = 0; i < 3; ++i)
                children.emplace_back([&nest, depth] { nest(depth - 1); });
            // However many of the threads run the body, only those that draw 0 or 1 go deeper.
            // Each level thus has three tasks and two shared pieces, five in all, and five levels
            // give 5 * 5 * 5 * 5 * 5 = 3125 leaves.
            std::atomic<int> taken{0};
            runOnHelperThreads(4, [&] {
                while (taken.fetch_add(1) < 2)
                    nest(depth - 1);
            });
            for (HelperTask &child : children)
                child.wait();
        };
        nest(5); // 5^5 leaves, thousands of pieces waiting at once
        QCOMPARE(leaves.load(), 3125);
    }

    // What helper work throws reaches whoever waits for it, and a result
    // worked out beside the caller is the work's own.
    void helperWorkGivesItsResultOrItsFailure()
    {
        HelperTask failing([] { throw std::runtime_error("helper failed"); });
        // The exception must arrive with its own type and not as a general Error, and only at
        // wait(), not where the task is made.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, failing.wait());
        Background<QString> result = inBackground([] { return QStringLiteral("worked out"); });
        QVERIFY(result.valid());
        QCOMPARE(result.get(), QStringLiteral("worked out"));
        // get() hands the result over, so it can be taken once; afterwards valid() is false.
        QVERIFY(!result.valid());
    }

    void processesReportStatusAndStartFailures()
    {
        // A status other than zero is a result for the caller to judge and is not thrown. Only a
        // program that cannot be started raises an Error, and it names the program.
        QCOMPARE(runProcess("/bin/sh", {"-c", "exit 3"}), 3);
        QCOMPARE(runProcess("/bin/sh", {"-c", "exit 0"}), 0);
        try {
            runProcess("/nonexistent/tool", {});
            QFAIL("a missing program started");
        } catch (const Error &e) {
            QVERIFY(e.description().contains("/nonexistent/tool"));
        }
    }

    // An output's place as the kernel finds it: ".." after a link is taken
    // from where the link leads, folders still to be made as written. In a
    // folder holding a/b/c and "link", a link to a/b/c.
    void outputPathsResolveAsTheKernelDoes_data()
    {
        QTest::addColumn<QString>("given");  // from the folder
        QTest::addColumn<QString>("folder"); // resolvedFolder, from the folder; empty: refused
        QTest::addColumn<QString>("output"); // resolvedOutput, from the folder; empty: refused
        QTest::newRow("plain") << "a/x"
                               << "a/x"
                               << "a/x";
        QTest::newRow("through the link") << "link/x"
                                          << "a/b/c/x"
                                          << "a/b/c/x";
        // The link leads to a/b/c, whose parent is a/b, hence a/b/x. Cleaning the text first would
        // strike out "link/.." and give x in the top folder, a different place.
        QTest::newRow("'..' after the link") << "link/../x"
                                             << "a/b/x"
                                             << "a/b/x";
        // From a/b/c three steps up pass a/b and a and end at the top folder, so x lies there.
        QTest::newRow("'..' twice after the link") << "link/../../../x"
                                                   << "x"
                                                   << "x";
        // A folder that does not exist yet cannot be a link, so ".." simply takes back the name
        // before it: new/more/.. is new.
        QTest::newRow("missing folders, then '..'") << "new/more/../x"
                                                    << "new/x"
                                                    << "new/x";
        QTest::newRow("trailing slash") << "link/Game.app/"
                                        << "a/b/c/Game.app"
                                        << "a/b/c/Game.app";
        // A path ending in "." or ".." can stand for a folder but gives an output no name of its
        // own, so resolvedFolder accepts these last two rows and resolvedOutput refuses them.
        QTest::newRow("'.' as the last name") << "a/."
                                              << "a"
                                              << "";
        QTest::newRow("'..' as the last name") << "link/.."
                                               << "a/b"
                                               << "";
    }
    void outputPathsResolveAsTheKernelDoes()
    {
        QFETCH(QString, given);
        QFETCH(QString, folder);
        QFETCH(QString, output);
        QTemporaryDir dir;
        // The temporary folder may itself be reached through a link. Starting from its canonical
        // path keeps such a link from appearing as a difference in the results.
        const QString root = QFileInfo(dir.path()).canonicalFilePath();
        QVERIFY(QDir().mkpath(root + "/a/b/c"));
        QVERIFY(QFile::link(root + "/a/b/c", root + "/link"));
        const QString path = root + "/" + given;
        QCOMPARE(brindle::outputPaths::resolvedFolder(path), QDir::cleanPath(root + "/" + folder));
        if (output.isEmpty())
            QVERIFY(!fixtures::errorOf([&] { brindle::outputPaths::resolvedOutput(path); }).isEmpty());
        else
            QCOMPARE(brindle::outputPaths::resolvedOutput(path), QDir::cleanPath(root + "/" + output));
        // Made where it was resolved, nothing where the cleaned text points.
        const QString resolved = QDir::cleanPath(root + "/" + folder);
        const QString cleaned = QDir::cleanPath(path);
        // Taken before makeFolders runs, since for some rows the cleaned place exists from the
        // start: "link/.." cleans to the top folder itself.
        const bool cleanedThere = QFileInfo::exists(cleaned);
        QCOMPARE(brindle::outputPaths::makeFolders(path), resolved);
        QVERIFY(QFileInfo(resolved).isDir());
        // Rows whose cleaned path still goes through the link are left out: root/link/x is the
        // very folder made as root/a/b/c/x, so it rightly exists afterwards. For "link/../x" the
        // cleaned root/x must not have appeared.
        if (cleaned != resolved && !cleaned.startsWith(root + "/link"))
            QCOMPARE(QFileInfo::exists(cleaned), cleanedThere);
    }
};

// The main function makes an application object without a display. The .moc file has to be
// included at the end because the class with Q_OBJECT is defined in this source and not in a
// header.
QTEST_GUILESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
