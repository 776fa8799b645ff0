// What a batch shows while it runs: the status line fits the terminal and is
// redrawn in place, the time left shows once the pace is known, the lines
// about titles go above it; and the real program on a narrow pseudo-terminal.
#include "support/Fixtures.h"
#include "support/Programs.h"
#include "support/VolumeFixtures.h"

#include "app/cli/BatchProgress.h"
#include "app/cli/TerminalText.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

using brindle::batchPlayers::State;
using brindle::terminalText::displayWidth;

namespace {

// Everything a progress wrote, read back from its stream.
struct Captured {
    // Each test declares its Captured before the BatchProgress that writes to it. Locals are
    // destroyed in reverse order, so the progress is gone before this destructor closes the
    // stream.
    std::FILE *stream = std::tmpfile();
    ~Captured() { std::fclose(stream); }
    QString text() const
    {
        // Flushing first brings buffered output into the file, and since the position rests at the
        // end, ftell gives the number of bytes written. The final fseek puts the position back
        // there: later writes append, and C requires a repositioning between reading and writing
        // on the same stream. So text() may be called in the middle of a test.
        std::fflush(stream);
        const long size = std::ftell(stream);
        QByteArray bytes(size, '\0');
        std::rewind(stream);
        const size_t got = std::fread(bytes.data(), 1, size_t(size), stream);
        std::fseek(stream, 0, SEEK_END);
        return QString::fromUtf8(bytes.left(qsizetype(got)));
    }
};

// Carriage return to the first column, then the terminal sequence that erases to the end of the
// line. Nothing here moves to another row, so a status line that wrapped would leave its upper
// part on screen.
const QString redraw = QStringLiteral("\r\033[K");

// Each piece between redraws: the lines printed, then the status line drawn.
void verifyRedrawsFit(const QString &written, int columns)
{
    // Only what follows a piece's last newline is measured, so lines about titles may be wider
    // than the terminal. Without a newline lastIndexOf gives -1, and mid(0) keeps the whole piece.
    for (const QString &piece : written.split(redraw)) {
        const QString status = piece.mid(piece.lastIndexOf(QLatin1Char('\n')) + 1);
        // The comparison is strict: at 40 columns a status line may take 39 cells at most. A
        // failing QVERIFY2 returns from this helper only; the calling test is marked failed but
        // runs on.
        QVERIFY2(displayWidth(status) < columns,
                 qPrintable(QStringLiteral("%1 columns: \"%2\"").arg(displayWidth(status)).arg(status)));
    }
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs each as a test; the _data slot
// supplies rows to the slot of the same name.
class TestBatchProgress : public QObject {
    Q_OBJECT

private slots:
    void theStatusLineFitsTheTerminal_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<bool>("shortened");
        const QString longTitle = QStringLiteral("The Bard's Tale II: The Destiny Knight");
        QTest::newRow("wide terminal") << 120 << QStringList{"Karateka", longTitle} << false;
        QTest::newRow("narrow terminal") << 40 << QStringList{"Karateka", longTitle} << true;
        QTest::newRow("very narrow terminal") << 12 << QStringList{longTitle} << true;
        // Nine characters of two cells each: after "0 of 24 done · " (15 cells) the line needs 33
        // cells, over the 29 allowed. Counted in characters it would be 24 and seem to fit, so
        // this row fails if width is not measured in cells.
        QTest::newRow("wide characters") << 30
                                         << QStringList{QStringLiteral(
                                                "\u4e09\u56fd\u5fd7\u82f1\u5091\u4f1d\u30b2\u30fc\u30e0")}
                                         << true;
        QTest::newRow("combining accents")
            << 30 << QStringList{QStringLiteral("Cafe\u0301 Cre\u0300me Bru\u0302le\u0301e Deluxe")} << true;
    }

    void theStatusLineFitsTheTerminal()
    {
        QFETCH(int, columns);
        QFETCH(QStringList, titles);
        QFETCH(bool, shortened);
        Captured out;
        BatchProgress progress(24,
                               {.stream = out.stream,
                                .terminal = true,
                                .columns = [columns] { return columns; },
                                .elapsedMs = [] { return qint64(0); }});
        for (const QString &title : titles)
            progress.started(title);
        const QString status = progress.statusLine();
        QVERIFY2(displayWidth(status) < columns, qPrintable(status));
        // The 12-column row leaves at most 11 cells, so there the count need not open the line.
        QVERIFY(status.startsWith(QStringLiteral("0 of 24")) || columns < 14);
        QCOMPARE(status.contains(QChar(0x2026)), shortened);
        if (shortened) {
            // Cut between characters: no accent stands before the ellipsis without its letter.
            const qsizetype cut = status.indexOf(QChar(0x2026));
            // Also guards the next check, which reads the character before the ellipsis.
            QVERIFY(cut > 0);
            QVERIFY(status.at(cut - 1).category() != QChar::Mark_NonSpacing || status.at(cut - 2).isLetter());
        }
        const QString written = out.text();
        QVERIFY2(!written.contains(QLatin1Char('\n')), qPrintable(written)); // redrawn in place, never a new line
        QVERIFY(written.startsWith(redraw));
        verifyRedrawsFit(written, columns);
    }

    void timeLeftShowsOnceThePaceIsKnown()
    {
        // The clock is a local captured by reference, so the test moves time by assignment and
        // needs no waiting.
        qint64 now = 0;
        Captured out;
        BatchProgress progress(4,
                               {.stream = out.stream,
                                .terminal = true,
                                .columns = [] { return 200; },
                                .elapsedMs = [&now] { return now; }});
        progress.started("A");
        progress.started("B");
        QVERIFY2(!progress.statusLine().contains(" left"), qPrintable(progress.statusLine()));
        // A skipped player takes no time: it says nothing of the pace.
        now = 10;
        progress.finished("A", State::skipped, {});
        QCOMPARE(progress.statusLine(), QStringLiteral("1 of 4 done \u00b7 B"));
        // One made in 10 s with 3 to go: 30 s, whatever the skipped one took.
        now = 10000;
        progress.finished("B", State::made, {});
        // Ten seconds for the one player made, times the two still unfinished, gives 0:20. No
        // title follows, as A and B are both finished.
        QCOMPARE(progress.statusLine(), QStringLiteral("2 of 4 done, 0:20 left"));
        // Work left is never "0:00 left".
        now = 10001;
        progress.started("C");
        progress.finished("C", State::failed, {});
        QVERIFY2(progress.statusLine().startsWith(QStringLiteral("3 of 4 done, 1 failed, 0:")),
                 qPrintable(progress.statusLine()));
        QVERIFY(!progress.statusLine().contains(QStringLiteral("0:00 left")));
        // D was never announced with started(), yet it must count as done. With nothing unfinished
        // the time left disappears, while the failure count stays.
        progress.finished("D", State::made, {});
        QCOMPARE(progress.statusLine(), QStringLiteral("4 of 4 done, 1 failed"));
    }

    void aStoppedPlayerIsNotDone()
    {
        Captured out;
        // Without a terminal the test gives neither width nor clock, although statusLine() is
        // still called below.
        BatchProgress progress(3, {.stream = out.stream, .terminal = false, .columns = {}, .elapsedMs = {}});
        progress.started("A");
        progress.started("B");
        progress.finished("A", State::made, {"made A"});
        // The stopped player's lines are printed like the others, but the count stays at 1 of 3.
        progress.finished("B", State::stopped, {"stopped B"});
        QVERIFY2(progress.statusLine().startsWith(QStringLiteral("1 of 3 done")), qPrintable(progress.statusLine()));
        // Piped: the lines alone, no status line.
        QCOMPARE(out.text(), QStringLiteral("made A\nstopped B\n"));
    }

    void linesGoAboveTheStatusLine()
    {
        Captured out;
        BatchProgress progress(2,
                               {.stream = out.stream,
                                .terminal = true,
                                .columns = [] { return 80; },
                                .elapsedMs = [] { return qint64(0); }});
        progress.print({"Skipped notes.txt: Not a disk image."});
        progress.started("Game");
        progress.finished("Game", State::made, {"made Game.app", "  Warning: two disks"});
        progress.end();
        // The whole byte sequence is compared. Nothing is erased before the first print, since no
        // status line is drawn yet. finished() erases the status, prints its lines and draws the
        // status anew, and end() leaves the row empty. The clock stands at 0, so the estimate
        // would be zero; 0:01 is the least shown while work is left.
        QCOMPARE(out.text(),
                 QStringLiteral("Skipped notes.txt: Not a disk image.\n") + redraw + "0 of 2 done" + redraw
                     + "0 of 2 done \u00b7 Game" + redraw + "made Game.app\n  Warning: two disks\n" + redraw
                     + "1 of 2 done, 0:01 left" + redraw);
    }

    void theProgramOnANarrowTerminal()
    {
        REQUIRE_BRINDLE();
        QTemporaryDir dir;
        const QString root = dir.filePath("collection");
        const QString templateBundle = fixtures::makeTemplateBundle(dir.filePath("Template.app"));
        const QByteArray disk = fixtures::volumes::proDos(fixtures::volumes::startableProDos());
        // The summary checked below spells this number out as 6, so both must change together.
        constexpr int titles = 6;
        // Each name is 47 characters before its extension, more than the 40 columns, so a status
        // line naming one has to be cut.
        for (int i = 0; i < titles; ++i)
            fixtures::writeFile(root + QStringLiteral("/A Title Much Longer Than The Terminal Is Wide %1.po").arg(i),
                                disk);
        // This file must be reported once, without counting as a player or a failure and without
        // changing the exit code.
        fixtures::writeFile(root + "/notes.txt", "not a disk\n");
        constexpr int columns = 40;
        const programs::Outcome r =
            programs::runOnTerminal(programs::brindle(),
                                    programs::utf8({"--batch", root, "--template", templateBundle, "--output-dir",
                                                    dir.filePath("out"), "--jobs", "2"}),
                                    {}, dir.path(), columns);
        QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
        verifyRedrawsFit(r.out, columns);
        // The lines about titles and files, each once, above the status line.
        QCOMPARE(r.out.count(QStringLiteral("\nmade ")) + r.out.count(redraw + "made "), titles);
        QCOMPARE(r.out.count(QStringLiteral("notes.txt: Not a disk image.\n")), 1);
        QVERIFY2(r.out.contains("Made 6, updated 0, skipped 0, failed 0 of 6 players"), qPrintable(r.out));
        QVERIFY(!r.out.contains(QStringLiteral("0:00 left")));
    }
};

// The guiless main creates a QCoreApplication, so no display is needed. The .moc include below it
// is required because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestBatchProgress)
#include "TestBatchProgress.moc"
