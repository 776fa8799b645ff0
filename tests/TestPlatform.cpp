#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "platform/Process.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "support/Fixtures.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <plist/plist.h>
#include <sys/stat.h>

using namespace brindle;

class TestPlatform : public QObject {
    Q_OBJECT
private slots:
    void failureCarriesTheMessageUnchanged()
    {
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
        QFile::setPermissions(from + "/Contents/Resources/locked.bin", QFileDevice::ReadOwner);
        QFile::link("/nonexistent/target", from + "/Contents/dangling");
        files::copy(from, dir.filePath("Copy.app"));
        QCOMPARE(fixtures::treeState(dir.filePath("Copy.app")), fixtures::treeState(from));
        QVERIFY(QFileInfo(dir.filePath("Copy.app/Contents/Frameworks/Core.framework/Versions/Current")).isSymLink());
        QVERIFY(QFileInfo(dir.filePath("Copy.app/Contents/MacOS/Player")).isExecutable());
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
            QCOMPARE(e.description(),
                     QStringLiteral("Could not copy \"%1\" to \"%2\": File exists").arg(from, to));
        }
        QCOMPARE(files::readAll(to), QByteArray("old"));
        QVERIFY_THROWS_EXCEPTION(Error, files::copyFileContents(from, to));
        QCOMPARE(files::readAll(to), QByteArray("old"));
    }

    void failedCopyLeavesNothing()
    {
        QTemporaryDir dir;
        const QString from = dir.filePath("src");
        fixtures::writeFile(from + "/a", "a");
        fixtures::writeFile(from + "/b", "b");
        QVERIFY(::mkfifo(QFile::encodeName(from + "/pipe").constData(), 0600) == 0);
        QVERIFY_THROWS_EXCEPTION(Error, files::copy(from, dir.filePath("dst")));
        QVERIFY(!files::exists(dir.filePath("dst")));
    }

    void copyRefusesAFolderIntoItself()
    {
        QTemporaryDir dir;
        const QString from = fixtures::makeTemplateBundle(dir.filePath("T.app"));
        const auto before = fixtures::treeState(from);
        for (const QString &to : {from + "/Contents/Copy.app", from + "/Copy.app"}) {
            QCOMPARE(fixtures::errorOf([&] { files::copy(from, to); }),
                     QStringLiteral("Could not copy \"%1\" to \"%2\": Invalid argument").arg(from, to));
        }
        QCOMPARE(fixtures::treeState(from), before);
        files::copy(from, dir.filePath("T.app.copy")); // a sibling whose name starts the same is fine
        QCOMPARE(fixtures::treeState(dir.filePath("T.app.copy")), before);
    }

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
        const auto before = fixtures::treeState(dir.path());
        QVERIFY_THROWS_EXCEPTION(Error, files::moveNoReplace(dir.filePath("from"), to));
        QCOMPARE(fixtures::treeState(dir.path()), before);
        QVERIFY(files::exists(from));
    }

    void moveFaultInjection()
    {
        QTemporaryDir dir;
        fixtures::writeFile(dir.filePath("a"), "a");
        files::setMoveFaultInjector([](const QString &, const QString &) { return EIO; });
        QVERIFY_THROWS_EXCEPTION(Error, files::moveNoReplace(dir.filePath("a"), dir.filePath("b")));
        files::setMoveFaultInjector({});
        QVERIFY(files::exists(dir.filePath("a")));
        files::moveNoReplace(dir.filePath("a"), dir.filePath("b"));
        QVERIFY(files::exists(dir.filePath("b")) && !files::exists(dir.filePath("a")));
    }

    void atomicWriteReplacesWholeOrNothing()
    {
        QTemporaryDir dir;
        const QString path = fixtures::writeFile(dir.filePath("f.json"), "old content that is long");
        files::writeAtomically(path, "new");
        QCOMPARE(files::readAll(path), QByteArray("new"));
        // A folder that does not exist: the error names the file, nothing appears.
        try {
            files::writeAtomically(dir.filePath("missing/f.json"), "x");
            QFAIL("write into a missing folder succeeded");
        } catch (const Error &e) {
            QVERIFY2(e.description().contains(dir.filePath("missing/f.json")), qPrintable(e.description()));
        }
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{"f.json"});
    }

    void atomicWriteKeepsPermissionsAndNeverWritesThroughALink()
    {
        QTemporaryDir dir;
        const QString existing = fixtures::writeFile(dir.filePath("tool.sh"), "old");
        QFile::setPermissions(existing, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        files::writeAtomically(existing, "new");
        QCOMPARE(files::readAll(existing), QByteArray("new"));
        QVERIFY(QFileInfo(existing).isExecutable());

        // A new file gets 0666 less the umask.
        const mode_t mask = ::umask(022);
        files::writeAtomically(dir.filePath("new.json"), "x");
        ::umask(mask);
        struct stat made;
        QVERIFY(::stat(QFile::encodeName(dir.filePath("new.json")).constData(), &made) == 0);
        QCOMPARE(int(made.st_mode & 07777), 0644);
        QVERIFY(QFile::remove(dir.filePath("new.json")));

        const QString outside = fixtures::writeFile(dir.filePath("outside.txt"), "keep");
        QVERIFY(QFile::link(outside, dir.filePath("link.json")));
        files::writeAtomically(dir.filePath("link.json"), "new");
        QVERIFY(!QFileInfo(dir.filePath("link.json")).isSymLink());
        QCOMPARE(files::readAll(dir.filePath("link.json")), QByteArray("new"));
        QCOMPARE(files::readAll(outside), QByteArray("keep"));
        QCOMPARE(fixtures::entries(dir.path()), (QStringList{"link.json", "outside.txt", "tool.sh"}));
    }

    void atomicWriteReasons_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a folder") << "folder" << "Is a directory";
        QTest::newRow("missing parent") << "missing/f.json" << "No such file or directory";
        QTest::newRow("parent is a file") << "file/f.json" << "Not a directory";
    }
    void atomicWriteReasons()
    {
        QFETCH(QString, place);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath("folder"));
        fixtures::writeFile(dir.filePath("file"), "x");
        const auto before = fixtures::treeState(dir.path());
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
            QCOMPARE(e.code(), ENOENT);
        }
    }

    void removeOnExitRemovesTreeWithoutFollowingLinks()
    {
        QTemporaryDir dir;
        const QString outside = fixtures::writeFile(dir.filePath("outside/keep"), "keep");
        {
            RemoveOnExit work(dir.filePath("work"));
            fixtures::writeFile(work.path() + "/deep/file", "x");
            QFile::link(dir.filePath("outside"), work.path() + "/link");
        }
        QVERIFY(!files::exists(dir.filePath("work")));
        QCOMPARE(files::readAll(outside), QByteArray("keep"));
        try {
            RemoveOnExit work(dir.filePath("work2"));
            fixtures::writeFile(work.path() + "/file", "x");
            throw std::runtime_error("failure");
        } catch (const std::runtime_error &) {
        }
        QVERIFY(!files::exists(dir.filePath("work2")));
    }

    void readAllRefusesPipesAndDevices()
    {
        QTemporaryDir dir;
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0600) == 0);
        QVERIFY(QFile::link("/dev/zero", dir.filePath("zero")));
        for (const char *name : {"pipe", "zero"})
            QCOMPARE(fixtures::errorOf([&] { files::readAll(dir.filePath(name)); }),
                     QStringLiteral("Could not read \"%1\": Invalid argument").arg(dir.filePath(name)));
        const QString real = fixtures::writeFile(dir.filePath("real"), "bytes");
        QVERIFY(QFile::link(real, dir.filePath("link")));
        QCOMPARE(files::readAll(dir.filePath("link")), QByteArray("bytes"));
        QCOMPARE(files::readAll(real, 5), QByteArray("bytes"));
        QCOMPARE(fixtures::errorOf([&] { files::readAll(real, 4); }),
                 QStringLiteral("Could not read \"%1\": File too large").arg(real));
    }

    void uuidStrings()
    {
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
        char *bin = nullptr;
        uint32_t length = 0;
        plist_to_bin(dict, &bin, &length);
        const QByteArray binary(bin, length);
        free(bin);
        plist_free(dict);

        PropertyList fromBinary = PropertyList::parse(binary, "Info.plist");
        QVERIFY(fromBinary.isDictionary());
        QCOMPARE(fromBinary.stringValue("CFBundleName"), std::optional<QString>("Binary"));
        QCOMPARE(fromBinary.stringValue("Count"), std::nullopt); // not text
        fromBinary.setString("CFBundleName", "Ünïcode / name");
        const QByteArray xml = fromBinary.toXml("Info.plist");
        QVERIFY(xml.startsWith("<?xml"));
        const PropertyList again = PropertyList::parse(xml, "Info.plist");
        QCOMPARE(again.stringValue("CFBundleName"), std::optional<QString>("Ünïcode / name"));

        QVERIFY_THROWS_EXCEPTION(Error, PropertyList::parse("not a plist at all", "x"));
        QVERIFY_THROWS_EXCEPTION(Error, PropertyList::parse("", "x"));
        QVERIFY(!PropertyList::parse("<plist version=\"1.0\"><array/></plist>", "x").isDictionary());
    }

    void processesReportStatusAndStartFailures()
    {
        QCOMPARE(runProcess("/bin/sh", {"-c", "exit 3"}), 3);
        QCOMPARE(runProcess("/bin/sh", {"-c", "exit 0"}), 0);
        try {
            runProcess("/nonexistent/tool", {});
            QFAIL("a missing program started");
        } catch (const Error &e) {
            QVERIFY(e.description().contains("/nonexistent/tool"));
        }
    }
};

QTEST_GUILESS_MAIN(TestPlatform)
#include "TestPlatform.moc"
