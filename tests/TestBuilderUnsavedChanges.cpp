// No edit is lost without a question: the modified mark, and Quit, New,
// Open and closing the window asking to save first.
#include "app/window/Builder.h"
#include "bundle/PlayerReader.h"
#include "support/BuilderHarness.h"
#include "support/Fixtures.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

using namespace brindle;
using Answer = Desktop::UnsavedChanges;

// Registers Answer with the meta-type system, so that a test table can hold it as a column and
// QFETCH can read it back.
Q_DECLARE_METATYPE(Answer)

namespace {

// Looks only at the items directly in each top-level menu and compares their texts with every '&'
// taken out, so "New Player" finds "&New Player". An ellipsis belongs to the text and must be
// given. The first match wins; the result is null when nothing matches, so callers check it before
// they use it.
QAction *menuItem(const Builder &b, const QString &text)
{
    for (QAction *menu : b.window->menuBar()->actions()) {
        for (QAction *item : menu->menu()->actions()) {
            if (QString(item->text()).remove('&') == text)
                return item;
        }
    }
    return nullptr;
}

} // namespace

// Each test makes its own harness and puts the answers into its scripted desktop before it acts,
// because the builder's questions are answered from those lists while the request runs.
class TestBuilderUnsavedChanges : public QObject {
    Q_OBJECT
private slots:
    void theTitleMarksEditsUntilTheyAreSaved()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        QCOMPARE(shownTitle(*b.window), "Brindle");
        b.selectDisks({h.disk("Game.po")});
        QCOMPARE(shownTitle(*b.window), "Brindle*");
        const QString app = h.path("Game.app");
        // The answer for the save panel has to be waiting before createPlayer asks where to save.
        h.desktop.saveAnswers = {app};
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(shownTitle(*b.window), "Brindle");

        QVERIFY(b.loadPlayer(app, true));
        QCOMPARE(shownTitle(*b.window), "Edit Game.app");
        b.diskNameFields[0]->setText("Side A");
        QCOMPARE(shownTitle(*b.window), "Edit Game.app*");
        // No save answer is scripted this time: a loaded player is written back to its own path,
        // which the read at the end confirms.
        b.createPlayer();
        QVERIFY(h.waitForWork());
        QCOMPARE(shownTitle(*b.window), "Edit Game.app");
        QCOMPARE(*playerReader::read(app).manifest.diskNames, QStringList{"Side A"});
    }

    void leavingEditsAsks_data()
    {
        QTest::addColumn<QString>("request");
        QTest::addColumn<Answer>("answer");
        // The first three requests are menu item texts and are looked up as such; the other three
        // are matched by string in the test below. Changing a wording here means changing it there
        // too.
        for (const char *request : {"Quit", "New Player", "Open Player…", "closing the window", "dropping a player",
                                    "a player handed over"}) {
            QTest::addRow("%s, Save", request) << QString(request) << Answer::save;
            QTest::addRow("%s, Don't Save", request) << QString(request) << Answer::discard;
            QTest::addRow("%s, Cancel", request) << QString(request) << Answer::cancel;
        }
    }
    void leavingEditsAsks()
    {
        QFETCH(QString, request);
        QFETCH(Answer, answer);
        BuilderHarness h;
        Builder &b = *h.builder;
        const QString app = h.exportPlayer({h.disk("Game.po")}, "Game");
        const QString other = h.exportPlayer({h.disk("Other.po")}, "Other");
        QVERIFY(b.loadPlayer(app, true));
        b.appName->setText("Renamed");
        bool quit = false;
        // A flag takes the place of quitting, so the test goes on running and can check whether
        // the request got that far.
        b.quitProgram = [&quit] { quit = true; };
        h.desktop.saveChangesAnswers = {answer};
        // Set in every row, though only Open Player… needs it. With Cancel the panel must not even
        // have opened, which the last check of the test confirms.
        h.desktop.openAnswers = {{other}};

        if (request == "closing the window") {
            b.window->close();
        } else if (request == "dropping a player") {
            b.acceptDroppedFiles({other});
        } else if (request == "a player handed over") {
            QVERIFY(b.applicationOpenFiles({other}));
        } else {
            QAction *item = menuItem(b, request);
            QVERIFY(item);
            item->trigger();
        }
        // Quit and closing go through the event loop; a save is long work.
        QCoreApplication::processEvents();
        QVERIFY(h.waitForWork());
        // A second round lets whatever the finished save has queued run before the results are
        // read.
        QCoreApplication::processEvents();

        // Comparing the whole list proves that the question came exactly once; a repeated question
        // fails as surely as a missing one.
        QCOMPARE(
            h.desktop.saveChangesQuestions,
            QStringList{"Do you want to save the changes to Game.app?|Your changes are lost if you don't save them."});
        // Read back from the file, not from the window: Save must have written the new name, while
        // the other two answers leave "Game" on disk.
        QCOMPARE(playerReader::read(app).name(), answer == Answer::save ? "Renamed" : "Game");
        // Save and Don't Save both let the request go on. Comparing with this value also proves
        // that Cancel stopped it.
        const bool goesOn = answer != Answer::cancel;
        if (request == "Quit" || request == "closing the window")
            QCOMPARE(quit, goesOn);
        else if (request == "New Player")
            QCOMPARE(!b.editingPlayer, goesOn);
        else
            QCOMPARE(b.editingPlayer == other, goesOn);
        if (!goesOn) {
            // Cancel keeps everything: the player, the edit and its mark.
            QCOMPARE(b.editingPlayer, app);
            QCOMPARE(b.appName->text(), "Renamed");
            QVERIFY(b.window->isWindowModified());
            QCOMPARE(h.desktop.openPanels.size(), 0);
        }
    }

    // A typed name alone is dropped without a question; one chosen disk makes the same request
    // ask. The question then names the player after the disk, "Game", and not "Typed".
    void aNewPlayerAsksOnceItHasDisks()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        b.appName->setText("Typed");
        b.requestNewPlayer();
        QVERIFY(h.desktop.saveChangesQuestions.isEmpty());
        b.selectDisks({h.disk("Game.po")});
        h.desktop.saveChangesAnswers = {Answer::cancel};
        b.requestNewPlayer();
        QCOMPARE(h.desktop.saveChangesQuestions,
                 QStringList{"Do you want to create the player \u201cGame\u201d first?|Your changes are lost if you "
                             "don't save them."});
        QCOMPARE(b.disks().size(), 1);
        // Save asks where, as Create Player… does; a cancelled panel goes nowhere.
        h.desktop.saveChangesAnswers = {Answer::save};
        // No value plays a cancelled panel. The disk must survive it, since a save that did not
        // happen must not clear the form.
        h.desktop.saveAnswers = {std::nullopt};
        b.requestNewPlayer();
        QCOMPARE(b.disks().size(), 1);
        QCOMPARE(h.desktop.suggestedNames, QStringList{"Game.app"});
    }

    void runNowHasAKey()
    {
        BuilderHarness h;
        Builder &b = *h.builder;
        // The starter does nothing, so the start is recorded for the checks below without a
        // program being run.
        h.desktop.starter = [](const ScriptedDesktop::Start &) {};
        b.selectDisks({h.disk("Game.po")});
        QAction *item = menuItem(b, "Run Now");
        QVERIFY(item);
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
        item->trigger();
        QVERIFY(h.waitForWork());
        // value(0) yields a default alert for an empty list, so the message can be built even when
        // there was no alert.
        QVERIFY2(h.desktop.alerts.isEmpty(), qPrintable(h.desktop.alerts.value(0).informativeText));
        QCOMPARE(h.desktop.starts.size(), 1);
        QCOMPARE(h.desktop.starts[0].arguments, QStringList{"--temporary-player"});
        // Never a save panel, never a save.
        QVERIFY(h.desktop.suggestedNames.isEmpty());
    }
};

QTEST_MAIN(TestBuilderUnsavedChanges)
#include "TestBuilderUnsavedChanges.moc"
