/*
 * Runs real child processes as temporary players and checks that each folder lasts as long as its
 * process and then disappears. One test goes all the way from createPlayer() with Alt held,
 * another calls temporaryPlayer::launch() directly with shell commands, and two make creation or
 * start fail and expect one alert and no folder. Waiting programs end when a release file appears,
 * which lets a test decide the moment. Removal follows the exit with some delay, so the checks
 * poll with a timeout.
 */
#include "app/window/Builder.h"
#include "app/window/TemporaryPlayerLauncher.h"

#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/PropertyList.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

using namespace brindle;

namespace {

// A template whose program records its arguments in `<log folder>/<pid>`
// and runs until a file named "release" appears beside the log (20 s at most).
void makeScriptedTemplate(const QString &resources, const QString &logFolder)
{
    const QString executable = resources + "/PlayerTemplate.app/Contents/MacOS/Player";
    files::remove(executable);
    // The shell's $$ names the log after its process, so players running together write separate
    // files. $0 and each argument go on their own line. QString::arg() replaces %1 and leaves
    // printf's %s alone.
    fixtures::makeWaitingProgram(executable, QStringLiteral("printf '%s\\n' \"$0\" \"$@\" > \"%1/$$\"").arg(logFolder),
                                 logFolder + "/release");
}

} // namespace

class TestBuilderTemporaryPlayer : public QObject {
    Q_OBJECT
private slots:
    // A fresh scope for each test keeps folders of an earlier one out of its counts.
    void init() { m_temp = std::make_unique<fixtures::TemporaryFolderScope>(); }
    void cleanup() { m_temp.reset(); }

    void altRunsATemporaryPlayerThatCleansUp()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // Declared before the release guard and so destroyed after it: the guard can still write
        // its file here when a failed check returns early. The guard's pointer must not be null,
        // or unique_ptr would skip the deleter.
        QTemporaryDir logs;
        makeScriptedTemplate(h.resources, logs.path());
        // Whatever happens below, the players are told to end.
        const std::unique_ptr<void, std::function<void(void *)>> release(
            &logs, [&](void *) { fixtures::writeFile(logs.filePath("release"), ""); });
        const QString edited = h.exportPlayer({h.disk("Game.po")}, "Game");
        // Emptied so that the later isEmpty() check speaks only for what happens after the export.
        h.desktop.suggestedNames.clear();
        QVERIFY(b.loadPlayer(edited, true));
        const auto tree = fixtures::treeState(edited);
        const QStringList before = visibleState(b);

        h.desktop.altHeld = true;
        b.createPlayer();
        QVERIFY(h.waitForWork());
        // The first player is still waiting for its release, so two run at once and must not share
        // a folder or an identifier.
        b.createPlayer();
        QVERIFY(h.waitForWork());
        // value(0) gives a default item for an empty list, where [0] would be out of range.
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        QVERIFY(h.desktop.suggestedNames.isEmpty());
        QCOMPARE(fixtures::treeState(edited), tree); // never a save into the edited player
        QCOMPARE(visibleState(b), before);

        QCOMPARE(h.desktop.starts.size(), 2);
        const QRegularExpression folderName(
            "^a2-preview-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$");
        QStringList identifiers;
        for (const auto &start : h.desktop.starts) {
            QCOMPARE(QFileInfo(start.folder).absolutePath(), QDir::tempPath());
            QVERIFY2(folderName.match(QFileInfo(start.folder).fileName()).hasMatch(), qPrintable(start.folder));
            QCOMPARE(start.executable, start.folder + "/Game.app/Contents/MacOS/Player");
            QCOMPARE(start.arguments, QStringList({"--temporary-player"}));
            identifiers << *PropertyList::readFile(start.folder + "/Game.app/Contents/Info.plist")
                                .stringValue("CFBundleIdentifier");
        }
        QVERIFY(h.desktop.starts[0].folder != h.desktop.starts[1].folder);
        QVERIFY(identifiers[0] != identifiers[1]);
        QVERIFY(identifiers[0].startsWith("org.brindle.Ostrel-player.preview."));
        // 36 is the length of a UUID in the form used by the folder names: 8+4+4+4+12 digits and 4
        // hyphens.
        QCOMPARE(identifiers[0].size(), QString("org.brindle.Ostrel-player.preview.").size() + 36);

        // Both players run with the one argument; when they end their folders go.
        QTRY_COMPARE_WITH_TIMEOUT(QDir(logs.path()).entryList(QDir::Files).size(), 2, 10000);
        for (const QString &log : QDir(logs.path()).entryList(QDir::Files)) {
            const QByteArray recorded = files::readAll(logs.filePath(log));
            // Matching the end of the log shows that --temporary-player is the sole argument,
            // while the start of the path may vary.
            QVERIFY(recorded.endsWith("/Game.app/Contents/MacOS/Player\n--temporary-player\n"));
        }
        // qWait() keeps processing events, so a removal that came too early would have time to
        // show.
        QTest::qWait(200);
        QCOMPARE(fixtures::previewFolders().size(), 2); // not before the players end
        // Both scripts watch this one file, so writing it ends both players.
        fixtures::writeFile(logs.filePath("release"), "");
        QTRY_COMPARE_WITH_TIMEOUT(fixtures::previewFolders(), QStringList(), 10000);
    }

    void endingOnePlayerRemovesOnlyItsFolder()
    {
        QTemporaryDir work;
        QStringList folders;
        for (const char *name : {"one", "two"}) {
            const QString folder = work.filePath(QString::fromUtf8(name));
            // A nested file means that removal has to take a folder with contents, not just an
            // empty one.
            fixtures::writeFile(folder + "/Player.app/marker", "x");
            folders << folder;
        }
        // Reaches the first shell as $1, because the word "sh" before it takes $0. The loop sleeps
        // 0.05 s up to 400 times, which makes the 20 s.
        const QString release = work.filePath("release-one");
        // The launcher passes paths as they are: spaces, quotes and $ stay literal.
        const QString odd = work.filePath("it's $HOME \"x\"");
        fixtures::writeFile(odd + "/keep", "x");
        // Waits for its release, at most 20 s so that a failed test leaves nothing running.
        temporaryPlayer::launch(
            "/bin/sh",
            {"-c", "i=0; while [ ! -e \"$1\" ] && [ $i -lt 400 ]; do sleep 0.05; i=$((i+1)); done", "sh", release},
            folders[0]);
        // The second player ends on its own a little later.
        temporaryPlayer::launch("/bin/sh", {"-c", "sleep 2"}, folders[1]);
        QTest::qWait(200);
        QVERIFY(files::exists(folders[0]));
        fixtures::writeFile(release, "");
        QTRY_VERIFY_WITH_TIMEOUT(!files::exists(folders[0]), 10000);
        // The second shell sleeps for 2 s and its folder must last as long, whatever happens to
        // the first.
        QVERIFY(files::exists(folders[1]));
        QTRY_VERIFY_WITH_TIMEOUT(!files::exists(folders[1]), 10000);
        // Ends at once, so this checks the removal of a folder whose name a shell would split or
        // expand.
        temporaryPlayer::launch("/bin/true", {}, odd);
        QTRY_VERIFY_WITH_TIMEOUT(!files::exists(odd), 10000);
        // Only the folders passed to launch() go; the one that contains them stays.
        QVERIFY(files::exists(work.path()));
    }

    void aPlayerWithoutAProgramLeavesNoFolder()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // With the template's program gone, creation fails before any start, so starts stays empty
        // and a partly built folder must not remain.
        files::remove(h.resources + "/PlayerTemplate.app/Contents/MacOS/Player");
        b.selectDisks({h.disk("Game.po")});
        h.desktop.altHeld = true;
        const QStringList before = visibleState(b);
        b.createPlayer();
        h.desktop.altHeld = false; // let go once the button is pressed
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, "Could not create player");
        QVERIFY(h.desktop.starts.isEmpty());
        QCOMPARE(fixtures::previewFolders(), QStringList());
        QCOMPARE(visibleState(b), before);
    }

    void aFailedStartLeavesNoFolder()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.selectDisks({h.disk("Game.po")});
        h.desktop.altHeld = true;
        // Stands in for the process start and throws. Unlike the test above, the player has
        // already been built by then, so its folder must be removed on this path too.
        h.desktop.starter = [](const ScriptedDesktop::Start &start) {
            throw Error::fromErrno("Could not start", start.executable, EACCES);
        };
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        // The text given to fromErrno() has to reach the user in the alert's details.
        QVERIFY(h.desktop.alerts[0].informativeText.startsWith("Could not start"));
        QCOMPARE(fixtures::previewFolders(), QStringList());
    }

private:
    std::unique_ptr<fixtures::TemporaryFolderScope> m_temp;
};

QTEST_MAIN(TestBuilderTemporaryPlayer)
#include "TestBuilderTemporaryPlayer.moc"
