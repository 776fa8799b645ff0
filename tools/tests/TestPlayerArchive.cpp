// Zip archives of players, from --pack and from --output NAME.zip: extracted
// with Python's zipfile (as a Mac's archive utility does it) and with unzip,
// they give back the player's tree, modes, links and times, and its
// signature still verifies.
#include "platform/FileCopy.h"
#include "platform/Files.h"
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/SignatureCheck.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using Json = nlohmann::json;

namespace {

struct ToolRun {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

ToolRun runTool(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(300000);
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

QString extractor()
{
    return QStringLiteral(BRINDLE_SOURCE_DIR "/tools/tests/support/extract_zip.py");
}

// Every entry's modification time (of the entry itself, not a link's target).
QMap<QString, qint64> mtimes(const QString &root, bool withLinks = true)
{
    QMap<QString, qint64> times;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat info { };
        ::lstat(QFile::encodeName(path).constData(), &info);
        if (!withLinks && S_ISLNK(info.st_mode))
            continue;
        times.insert(QDir(root).relativeFilePath(path), qint64(info.st_mtime));
    }
    return times;
}

struct Setup {
    QTemporaryDir dir;
    // Signed for real: the archive must keep what the signature covers.
    QStringList environment{"BRINDLE_CODESIGN", "BRINDLE_XATTR"};

    QString path(const QString &relative) const { return dir.filePath(relative); }
    programs::Outcome run(const QStringList &arguments)
    {
        return programs::run(programs::brindle(), arguments, environment, dir.path());
    }
    // The builder's template with a link, an executable script and a private
    // file among the resources, as real templates have.
    QString richTemplate()
    {
        const QString copy = path("Template.app");
        brindle::files::copy(programs::builtTemplate(), copy);
        const QString resources = copy + "/Contents/Resources/";
        fixtures::writeFile(resources + "Manual.txt", "How to play\n");
        QFile::link("Manual.txt", resources + "Read Me");
        QFile::link("../MacOS", resources + "Programs");
        fixtures::writeFile(resources + "helper.sh", "#!/bin/sh\nexit 0\n");
        ::chmod(QFile::encodeName(resources + "helper.sh").constData(), 0755);
        fixtures::writeFile(resources + "private.dat", "secret");
        ::chmod(QFile::encodeName(resources + "private.dat").constData(), 0600);
        return copy;
    }
};

} // namespace

class TestPlayerArchive : public QObject {
    Q_OBJECT

    // Extracts with both tools and checks the result against the bundle.
    void checkArchive(const QString &archive, const QString &bundle, const QString &topFolder)
    {
        QTemporaryDir byPython;
        const ToolRun python = runTool("python3", {extractor(), archive, byPython.path()});
        QVERIFY2(python.status == 0, python.err.constData());
        QTemporaryDir byUnzip;
        const ToolRun unzip = runTool("unzip", {"-q", archive, "-d", byUnzip.path()});
        QVERIFY2(unzip.status == 0, unzip.err.constData());

        // One top folder; every entry made by a Unix host, with UTF-8 names flagged.
        const QMap<QString, qint64> times = mtimes(bundle);
        int entries = 0;
        for (const QByteArray &line : python.out.split('\n')) {
            if (line.isEmpty())
                continue;
            ++entries;
            const Json entry = Json::parse(line.toStdString());
            const QString name = QString::fromStdString(entry["name"].get<std::string>());
            QVERIFY2(name == topFolder + "/" || name.startsWith(topFolder + "/"), qPrintable(name));
            QCOMPARE(entry["host"].get<int>(), 3);
            bool plain = true;
            for (const QChar c : name)
                plain = plain && c.unicode() < 128;
            QCOMPARE(entry["utf8"].get<bool>(), !plain);
            QString relative = name.mid(topFolder.size() + 1);
            if (relative.endsWith('/'))
                relative.chop(1);
            const qint64 expected =
                relative.isEmpty() ? QFileInfo(bundle).lastModified().toSecsSinceEpoch() : times.value(relative, -1);
            QCOMPARE(entry["mtime"].get<qint64>(), expected);
            // The DOS time is the local time, rounded down to two seconds.
            const QDateTime local = QDateTime::fromSecsSinceEpoch(expected);
            const auto dos = entry["dosTime"];
            const QDateTime dosTime(QDate(dos[0], dos[1], dos[2]), QTime(dos[3], dos[4], dos[5]));
            QVERIFY2(dosTime <= local && dosTime.secsTo(local) < 2, qPrintable(name));
            if (S_ISLNK(entry["mode"].get<int>())) {
                QCOMPARE(entry["method"].get<int>(), 0);
                char target[4096];
                const ssize_t n =
                    ::readlink(QFile::encodeName(bundle + "/" + relative).constData(), target, sizeof target);
                QVERIFY(n > 0);
                QCOMPARE(QByteArray::fromStdString(entry["link"].get<std::string>()), QByteArray(target, n));
            }
        }
        QCOMPARE(entries, times.size() + 1);

        const auto expected = fixtures::treeState(bundle);
        for (const QString &root : {byPython.filePath(topFolder), byUnzip.filePath(topFolder)}) {
            QCOMPARE(fixtures::entries(QFileInfo(root).absolutePath()), QStringList{topFolder});
            QCOMPARE(fixtures::treeState(root), expected);
            // unzip sets no time on a link itself; the archive carries it (checked above).
            const bool withLinks = root.startsWith(byPython.path());
            QCOMPARE(mtimes(root, withLinks), mtimes(bundle, withLinks));
            VERIFY_SIGNED(root);
        }
    }

private slots:
    void initTestCase()
    {
        REQUIRE_BRINDLE();
        REQUIRE_BUILT_TEMPLATE();
        if (QStandardPaths::findExecutable("unzip").isEmpty() || QStandardPaths::findExecutable("python3").isEmpty())
            QSKIP("unzip or python3 is not installed");
    }

    void packKeepsWhatAMacNeeds_data()
    {
        QTest::addColumn<QString>("player");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<QString>("archive");
        QTest::newRow("plain names") << "Game.app"
                                     << "game.po"
                                     << "Game.zip";
        QTest::newRow("spaces and letters beyond ASCII") << "Spiel für zwei.app"
                                                         << "Disk é 1.po"
                                                         << "Ärchiv mit Lücke.zip";
    }
    void packKeepsWhatAMacNeeds()
    {
        QFETCH(QString, player);
        QFETCH(QString, disk);
        QFETCH(QString, archive);
        Setup s;
        fixtures::makeDiskImage(s.path(disk), 819200);
        const programs::Outcome made = s.run({"--export", disk, "--template", s.richTemplate(), "--output", player});
        QVERIFY2(made.exitCode == 0, qPrintable(made.err));
        VERIFY_SIGNED(s.path(player));
        // Older times survive too.
        const QString manual = s.path(player + "/Contents/Resources/Manual.txt");
        const struct timespec old[2] = {{1000000001, 0}, {1000000001, 0}};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(manual).constData(), old, AT_SYMLINK_NOFOLLOW), 0);

        const auto before = fixtures::treeState(s.path(player));
        const programs::Outcome r = s.run({"--pack", player, archive});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, s.path(archive) + "\n");
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(fixtures::treeState(s.path(player)), before);
        checkArchive(s.path(archive), s.path(player), player);
        for (const QString &entry : fixtures::entries(s.dir.path()))
            QVERIFY2(!entry.startsWith(".a2-"), qPrintable(entry));
    }

    void exportWritesOnlyTheArchive()
    {
        Setup s;
        fixtures::makeDiskImage(s.path("game.po"), 143360);
        const QString templateBundle = s.richTemplate();
        const programs::Outcome r =
            s.run({"--export", "game.po", "--template", templateBundle, "--output", "Lode Runner.ZIP", "--speed", "8"});
        QCOMPARE(r.err, QString());
        QCOMPARE(r.out, QString("Player exported.\n"));
        QStringList left = fixtures::entries(s.dir.path());
        left.sort();
        QCOMPARE(left, (QStringList{"Lode Runner.ZIP", "Template.app", "game.po"}));

        // The player inside is the one an export to a bundle makes.
        QTemporaryDir out;
        QCOMPARE(runTool("python3", {extractor(), s.path("Lode Runner.ZIP"), out.path()}).status, 0);
        QCOMPARE(fixtures::entries(out.path()), QStringList{"Lode Runner.app"});
        const QString app = out.filePath("Lode Runner.app");
        VERIFY_SIGNED(app);
        const programs::Outcome info = s.run({"--info", app});
        QCOMPARE(info.exitCode, 0);
        const Json described = Json::parse(info.out.toStdString());
        QCOMPARE(QString::fromStdString(described["name"].get<std::string>()), QString("Lode Runner"));
        QCOMPARE(described["initialSpeed"].get<int>(), 3);
        checkArchive(s.path("Lode Runner.ZIP"), app, "Lode Runner.app");
    }

    void archivesNeverReplaceOrHalfAppear_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<QString>("message");
        QTest::newRow("pack onto an archive") << "pack existing"
                                              << "The archive \"%1/P.zip\" already exists.";
        QTest::newRow("export onto an archive") << "export existing"
                                                << "The archive \"%1/P.zip\" already exists.";
        QTest::newRow("pack a broken player") << "broken"
                                              << "This player is missing a bundled disk image.";
        // The one reader refuses it, as --info and --update do.
        QTest::newRow("a pipe in the player") << "pipe"
                                              << "The player holds \"%1/P.app/Contents/Resources/pipe\", which is "
                                                 "not a file, a folder or a link: it can be neither copied nor signed.";
        QTest::newRow("archive inside the player")
            << "inside"
            << "Could not write \"%1/P.app/P.zip\": it would lie inside the app \"%1/P.app\", whose signature it "
               "would break. Choose a place outside every app.";
        QTest::newRow("no folder for the archive") << "no folder"
                                                   << "";
    }
    void archivesNeverReplaceOrHalfAppear()
    {
        QFETCH(QString, situation);
        QFETCH(QString, message);
        Setup s;
        s.environment << "BRINDLE_CODESIGN=" + fixtures::makeRecordingTool(s.path("sign"), s.path("sign.log"), 0);
        fixtures::makeDiskImage(s.path("game.po"), 143360);
        QCOMPARE(s.run({"--export", "game.po", "--template", programs::builtTemplate(), "--output", "P.app"}).exitCode,
                 0);
        fixtures::writeFile(s.path("P.zip"), "an earlier archive");
        QStringList arguments{"--pack", "P.app", "New.zip"};
        if (situation == "pack existing") {
            arguments = {"--pack", "P.app", "P.zip"};
        } else if (situation == "export existing") {
            arguments = {"--export", "game.po", "--template", programs::builtTemplate(), "--output", "P.zip"};
        } else if (situation == "broken") {
            brindle::files::remove(s.path("P.app/Contents/Resources/game.po"));
        } else if (situation == "pipe") {
            QCOMPARE(::mkfifo(QFile::encodeName(s.path("P.app/Contents/Resources/pipe")).constData(), 0644), 0);
        } else if (situation == "inside") {
            arguments = {"--pack", "P.app", "P.app/P.zip"};
        } else if (situation == "no folder") {
            arguments = {"--pack", "P.app", "missing/New.zip"};
        }
        const auto before = fixtures::treeState(s.dir.path());
        const programs::Outcome r = s.run(arguments);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.out, QString());
        QCOMPARE(r.err.count('\n'), 1);
        if (!message.isEmpty())
            QCOMPARE(r.err, (message.contains("%1") ? message.arg(s.dir.path()) : message) + "\n");
        QCOMPARE(fixtures::treeState(s.dir.path()), before);
    }
};

QTEST_GUILESS_MAIN(TestPlayerArchive)
#include "TestPlayerArchive.moc"
