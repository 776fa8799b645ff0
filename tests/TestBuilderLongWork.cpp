// The window's long work over the scripted desktop: controls locked and the
// step shown while it runs, Cancel, the quit question, open requests that
// wait, and the one alert after the work.
#include "app/window/Builder.h"

#include "platform/Files.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"
#include "support/SnapshotFixture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

using namespace brindle;

namespace {

// A signing tool that says it has started and then waits until the test
// releases it (or 20 s pass); ended by a stop like the real one.
struct HeldSigner {
    // The folder has to exist before the tool is written into it. The environment variable is set
    // here, so make this object after exports that should run freely and before the one that
    // should be held.
    explicit HeldSigner(const QString &folder)
        : started(folder + "/signing")
        , release(folder + "/release")
    {
        QDir().mkpath(folder);
        // The tool writes its fourth argument into the started file. The file's existence says
        // that signing has begun, and its content names the path being signed.
        const QString tool = fixtures::makeWaitingProgram(folder + "/held-sign",
                                                          QStringLiteral("echo \"$4\" > \"%1\"").arg(started), release);
        qputenv("BRINDLE_CODESIGN", tool.toUtf8());
    }
    // Releases a tool that still waits when a test returns early, so that it need not run out its
    // time.
    ~HeldSigner() { letGo(); }
    // Runs the event loop while it waits, so the window can carry its work as far as signing.
    // False after 20 seconds without a sign of the tool.
    [[nodiscard]] bool waitUntilSigning() const
    {
        return QTest::qWaitFor([this] { return QFile::exists(started); }, 20000);
    }
    // The file's existence is the signal, so its content stays empty and a second call, as from
    // the destructor, changes nothing.
    void letGo() const { fixtures::writeFile(release, ""); }

    // Rebuilt from the started file's folder; it has to match the name the constructor gave the
    // tool.
    QString tool() const { return QFileInfo(started).absolutePath() + "/held-sign"; }

    QString started;
    QString release;
};

// Exports Game.po as Game.app through the window; true once the work waits
// in the held signer.
[[nodiscard]] bool startHeldExport(BuilderHarness &h, const HeldSigner &signer)
{
    // Needs the signer to exist already, or the export would run through without stopping. The
    // save answer is queued before createPlayer, which asks for it, and createPlayer returns while
    // the work is still going on.
    h.builder->selectDisks({h.disk("Game.po")});
    h.builder->appName->setText("Game");
    h.desktop.saveAnswers = {h.path("Game.app")};
    h.builder->createPlayer();
    return signer.waitUntilSigning();
}

// Whether a process runs whose command line names `path`.
bool programRunning(const QString &path)
{
    for (const QString &pid : QDir("/proc").entryList(QDir::Dirs)) {
        QFile cmdline(QString("/proc/%1/cmdline").arg(pid));
        // Folders of /proc that are not processes turn into the number 0 and are skipped, as are
        // processes that cannot be read. The path may stand anywhere in the command line, so it
        // should be one that no other program would mention.
        if (pid.toInt() > 0 && cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains(path.toUtf8()))
            return true;
    }
    return false;
}

// Looks through the direct items of each menu, not through submenus, and gives null for an unknown
// title. Titles must match in full, the "…" included; callers use the result without checking it.
QAction *menuItem(const Builder &b, const QString &title)
{
    for (QAction *menu : b.window->menuBar()->actions())
        for (QAction *item : menu->menu()->actions())
            if (QString(item->text()).remove('&') == title) // as shown, without its keyboard letter
                return item;
    return nullptr;
}

// What a person sees of the work while it runs.
QStringList workState(const Builder &b)
{
    // Visibility is asked relative to the window, because several tests do not show the window and
    // plain visibility would then be false for everything. The order of these lines must stay that
    // of the two expected lists below.
    return {QStringLiteral("working: %1").arg(b.isWorking()),
            QStringLiteral("main button enabled: %1").arg(b.exportButton->isEnabled()),
            QStringLiteral("name field enabled: %1").arg(b.appName->isEnabled()),
            QStringLiteral("status shown: %1").arg(b.summary->isVisibleTo(b.window)),
            QStringLiteral("progress shown: %1").arg(b.workRow->isVisibleTo(b.window)),
            QStringLiteral("New Player enabled: %1").arg(menuItem(b, "New Player")->isEnabled()),
            QStringLiteral("Open Player enabled: %1").arg(menuItem(b, "Open Player…")->isEnabled()),
            QStringLiteral("drops taken: %1").arg(b.window->centralWidget()->acceptDrops())};
}

// The status line and the progress row trade places: one is shown while the other is hidden.
const QStringList whileWorking = {
    "working: 1",        "main button enabled: 0", "name field enabled: 0",  "status shown: 0",
    "progress shown: 1", "New Player enabled: 0",  "Open Player enabled: 0", "drops taken: 0"};
const QStringList idle = {"working: 0",        "main button enabled: 1", "name field enabled: 1",  "status shown: 1",
                          "progress shown: 0", "New Player enabled: 1",  "Open Player enabled: 1", "drops taken: 1"};

} // namespace

// Stops an export or a save at a known point by means of HeldSigner, looks at the window there,
// and then cancels, quits or lets the work go on. Work needs the event loop, so results are read
// after waitForWork or a retrying check.
class TestBuilderLongWork : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test and each data row, so every run starts with a temporary
    // folder scope of its own.
    void init() { m_temp = std::make_unique<fixtures::TemporaryFolderScope>(); }
    void cleanup() { m_temp.reset(); }

    void cancelLeavesNothingOfTheWork_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("export") << "export";
        QTest::newRow("save in place") << "save";
        QTest::newRow("temporary player") << "temporary";
    }
    void cancelLeavesNothingOfTheWork()
    {
        QFETCH(QString, kind);
        BuilderHarness h;
        Builder &b = *h.builder;
        QDir().mkpath(h.path("out"));
        // The save case needs a finished player first. It is exported before the held signer is
        // made, so this export is signed without waiting.
        const QString edited = kind == "save" ? h.exportPlayer({h.disk("Game.po")}, "Game") : QString();
        if (kind == "save") {
            QVERIFY(b.loadPlayer(edited, true));
            // An edit is needed for the save case to have something to lose on Cancel.
            b.appName->setText("Renamed");
        } else {
            b.selectDisks({h.disk("Game.po")});
            b.appName->setText("Game");
        }
        const auto tree = kind == "save" ? fixtures::treeState(edited) : QMap<QString, QString>();
        // The preparing export used the same scripted desktop, so its traces are removed before
        // the counts below.
        h.desktop.suggestedNames.clear();
        h.desktop.revealed.clear();
        const QStringList before = visibleState(b);
        const QString destination = h.path("out/Game.app");
        h.desktop.saveAnswers = {destination};
        // Alt held turns the button into a run of a temporary player, which asks for no
        // destination.
        h.desktop.altHeld = kind == "temporary";
        const HeldSigner signer(h.path("held"));
        QCOMPARE(workState(b), idle);

        b.createPlayer();
        h.desktop.altHeld = false; // let go once the button is pressed
        QVERIFY(signer.waitUntilSigning());
        QCOMPARE(workState(b), whileWorking);
        QVERIFY(b.workCancelButton->isEnabled());
        // The step's text reaches the window through the event loop and may come a little after
        // the tool has started.
        QTRY_COMPARE(b.workStep->text(), QString("Signing the player…"));
        b.createPlayer(); // a second press while it runs does nothing
        // An export has asked for one name and the second press for no other. Saving in place and
        // the temporary player do not ask at all.
        QCOMPARE(h.desktop.suggestedNames.size(), kind == "export" ? 1 : 0);

        b.workCancelButton->click();
        // Cancel answers at once, before the work has ended, and cannot be pressed twice.
        QVERIFY(!b.workCancelButton->isEnabled());
        QCOMPARE(b.workStep->text(), QString("Stopping…"));
        QVERIFY(h.waitForWork());
        QCOMPARE(workState(b), idle);
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        // Only the line under the form says that nothing was made or changed;
        // the edits stay in the form, marked as unsaved.
        QStringList expected = before;
        const QString cancelled = kind == "export" ? "Cancelled: no player was created."
            : kind == "save"                       ? "Save cancelled: the player was not changed."
                                                   : QString();
        // For the temporary player the text is null, so its summary must read just as before the
        // work.
        for (QString &line : expected) {
            if (!cancelled.isEmpty() && line.startsWith("summary: "))
                line = "summary: " + cancelled;
        }
        QCOMPARE(visibleState(b), expected);
        QVERIFY(b.window->isWindowModified());
        QVERIFY(h.desktop.revealed.isEmpty());
        // Cancelled before it was complete, the temporary player must not have been started.
        QVERIFY(h.desktop.starts.isEmpty());
        QCOMPARE(fixtures::previewFolders(), QStringList());
        QCOMPARE(fixtures::hiddenWork(h.path("out")), QStringList());
        QCOMPARE(fixtures::hiddenWork(h.dir.path()), QStringList());
        QVERIFY(!files::exists(destination));
        if (kind == "save")
            QCOMPARE(fixtures::treeState(edited), tree);
        // The signer was ended, not waited for (it still waits for its release).
        QVERIFY(!programRunning(signer.tool()));
        // The release file is missing, so the tool cannot have ended because it was let go.
        QVERIFY(!files::exists(signer.release));
        // The started file holds the path that was being signed, with the line break that echo
        // adds; trimmed, it names the unfinished copy, which must be gone.
        QVERIFY(!files::exists(QString::fromUtf8(files::readAll(signer.started)).trimmed()));
    }

    void quittingDuringWorkAsksFirst_data()
    {
        QTest::addColumn<bool>("byClosing");
        QTest::addColumn<bool>("stop");
        QTest::newRow("Quit, go on") << false << false;
        QTest::newRow("Quit, stop") << false << true;
        QTest::newRow("close button, go on") << true << false;
        QTest::newRow("close button, stop") << true << true;
    }
    void quittingDuringWorkAsksFirst()
    {
        QFETCH(bool, byClosing);
        QFETCH(bool, stop);
        BuilderHarness h;
        Builder &b = *h.builder;
        int quits = 0;
        // Counts instead of quitting, as a real quit would end the test program.
        b.quitProgram = [&] { ++quits; };
        b.window->show();
        const HeldSigner signer(h.path("held"));
        QVERIFY(startHeldExport(h, signer));

        h.desktop.stopWorkAnswers = {stop};
        if (byClosing)
            QVERIFY(!b.window->close()); // the window stays while the work is undone or goes on
        else
            menuItem(b, "Quit")->trigger();
        // The question may come from the event loop and not from within the close or the menu
        // action.
        QTRY_COMPARE(h.desktop.stopWorkQuestions.size(), 1);
        // The scripted desktop joins the title, the explanation and the two button labels with
        // "|".
        QCOMPARE(h.desktop.stopWorkQuestions[0],
                 "Stop the work in progress and quit?|Nothing of the unfinished work is kept: a player being saved "
                 "stays as it was.|Stop and Quit|Continue");
        // The signer is released only when the work is to go on; after "stop" the builder has to
        // end it by itself.
        if (!stop)
            signer.letGo();
        QVERIFY(h.waitForWork());
        QTest::qWait(20); // a quit would be on its way by now
        QCOMPARE(quits, stop ? 1 : 0);
        // Going on leaves the finished app and no quit, while stopping leaves one quit and no app.
        QCOMPARE(files::exists(h.path("Game.app")), !stop);
        QCOMPARE(fixtures::hiddenWork(h.dir.path()), QStringList());
        QVERIFY(h.desktop.alerts.isEmpty());

        // Without work the program quits without a question.
        h.desktop.stopWorkQuestions.clear();
        if (!stop) {
            // True means that nothing stands in the way of quitting now.
            QVERIFY(b.requestQuit());
            QVERIFY(h.desktop.stopWorkQuestions.isEmpty());
        }
    }

    void closingTheWindowQuitsWhileOtherWindowsAreOpen()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        int quits = 0;
        b.quitProgram = [&] { ++quits; };
        b.window->show();
        // Qt's own quit waits for the last window to close, which this one prevents, so the
        // builder has to ask for the quit itself.
        QWidget other; // as the icon picker's or the credits' window
        other.show();
        QVERIFY(b.window->close());
        QTRY_COMPARE(quits, 1);
        QVERIFY(h.desktop.stopWorkQuestions.isEmpty());
    }

    void workThatEndsDuringTheQuestionQuitsWithItsResult()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const HeldSigner signer(h.path("held"));
        QVERIFY(startHeldExport(h, signer));
        h.desktop.stopWorkAnswers = {true};
        // Runs while the question is open, so the export finishes before the answer "stop" is
        // given. A failed check in here leaves just this function, not the test.
        h.desktop.whileAskingToStop = [&] {
            signer.letGo();
            QVERIFY(h.waitForWork());
        };
        QVERIFY(b.requestQuit()); // nothing left to stop: quit now
        QVERIFY(files::exists(h.path("Game.app")));
    }

    void theAlertComesOnceTheWorkHasEnded()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // Signing is the step that fails here, late enough that a partly made player already
        // exists and has to be cleared away.
        qputenv("BRINDLE_CODESIGN", fixtures::makeRecordingTool(h.path("tools/failing"), h.path("f.log"), 1).toUtf8());
        b.selectDisks({h.disk("Game.po")});
        b.appName->setText("Game");
        h.desktop.saveAnswers = {h.path("Game.app")};
        QStringList stateAtAlert;
        // Records the window at the moment of the alert. The controls must be free again by then,
        // not just after the alert is closed.
        h.desktop.onAlert = [&] { stateAtAlert = workState(b); };
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(h.desktop.alerts.size(), 1);
        QCOMPARE(h.desktop.alerts[0].text, "Could not create player");
        QCOMPARE(h.desktop.alerts[0].informativeText, "Could not sign the exported player.");
        QCOMPARE(stateAtAlert, idle);
        QVERIFY(!files::exists(h.path("Game.app")));
    }

    void anOpenRequestDuringWorkWaitsForIt()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // Exported before the held signer exists, or this export would wait for a release too.
        const QString other = h.exportPlayer({h.disk("Other.po")}, "Other");
        const HeldSigner signer(h.path("held"));
        QVERIFY(startHeldExport(h, signer));
        // True means the request was accepted, although the player is not opened yet: the next
        // line still finds none being edited.
        QVERIFY(b.applicationOpenFiles({other}));
        QCOMPARE(b.editingPlayer, std::nullopt);
        signer.letGo();
        QVERIFY(h.waitForWork());
        QCOMPARE(b.editingPlayer, std::optional<QString>(other));
        QVERIFY(files::exists(h.path("Game.app")));
    }

    void aSnapshotIsUnpackedAsWork()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString snapshot = fixtures::writeSnapshot(h.path("Level.a2snapshot"));
        h.desktop.openAnswers = {{snapshot}};
        b.chooseSnapshot();
        QVERIFY(h.waitForWork());
        QVERIFY(h.desktop.alerts.isEmpty());
        QCOMPARE(b.startupSnapshot(), std::optional<QString>(snapshot));
        // The label shows a name from within the snapshot and not the file name, which would give
        // "Level".
        QCOMPARE(b.snapshotLabel->text(), "Level 3");
        QVERIFY(b.snapshotDisksDirectory && files::isDirectory(*b.snapshotDisksDirectory));
    }

    void aDroppedSnapshotIsUnpackedAsWorkAndTheDropGoesOn()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString snapshot = fixtures::writeSnapshot(h.path("Level.a2snapshot"));
        const QString broken = h.path("Broken.a2snapshot");
        // An empty folder with a snapshot's extension: it is recognised by its name but cannot be
        // unpacked.
        QDir().mkpath(broken);
        const QString disk = h.disk("Extra.po");
        b.acceptDroppedFiles({disk, snapshot, broken});
        QVERIFY(b.isWorking());
        // The alert ends the drop, so waiting for it covers both snapshots and the disk.
        QTRY_COMPARE_WITH_TIMEOUT(h.desktop.alerts.size(), 1, 20000);
        QVERIFY(!b.isWorking());
        QVERIFY(h.desktop.alerts[0].informativeText.contains("Broken.a2snapshot"));
        QVERIFY(!h.desktop.alerts[0].informativeText.contains("Level.a2snapshot"));
        // The snapshot's disk, then the dropped disk after it.
        QCOMPARE(b.disks().size(), 2);
        QCOMPARE(QFileInfo(b.disks()[0]).fileName(), "Game.po");
        QCOMPARE(b.disks()[1], disk);
        // The name follows the snapshot's disk, now first in the list, although Extra.po came
        // first in the drop.
        QCOMPARE(b.appName->text(), "Game");
    }

private:
    // Held by pointer so that init can make a new scope for each run and cleanup can end it.
    std::unique_ptr<fixtures::TemporaryFolderScope> m_temp;
};

QTEST_MAIN(TestBuilderLongWork)
#include "TestBuilderLongWork.moc"
