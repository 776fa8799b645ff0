// The runner both forms of a batch share: a bounded number of players at
// once, and a stop that starts nothing new, tells the running ones through
// their progress, and leaves the rest planned.
#include "app/BatchRunner.h"

#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

using namespace brindle;
using batchPlayers::Outcome;
using batchPlayers::State;

namespace {

// A job that asks its progress whether to go on every millisecond for `ms` milliseconds.
Outcome working(WorkProgress &progress, int ms)
{
    // Nothing looks at a result of advance(), so a stop can end this loop early only by an
    // exception thrown from that call. Left alone, the job takes at least `ms` milliseconds.
    for (int i = 0; i < ms; ++i) {
        progress.advance(0);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return {State::made, QString()};
}

// Drops the messages, so that a whole run can be compared with one list of states.
QList<State> states(const QList<Outcome> &outcomes)
{
    QList<State> list;
    for (const Outcome &outcome : outcomes)
        list.append(outcome.state);
    return list;
}

} // namespace

class TestBatchRunner : public QObject {
    Q_OBJECT

private slots:
    void runsABoundedNumberAtOnce_data();
    void runsABoundedNumberAtOnce();
    void stopStartsNothingNewAndStopsTheRunning();
    void aTickThatCancelsStopsTheRun();
    void failuresAreOutcomes();
    void waitingForAStuckPlayerGivesUp();
};

void TestBatchRunner::runsABoundedNumberAtOnce_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("mostAtOnce");
    QTest::newRow("one at a time") << 6 << 1;
    QTest::newRow("three of twenty") << 20 << 3;
    // With 2 players and 8 workers the bound that counts is the smaller number, 2.
    QTest::newRow("more workers than players") << 2 << 8;
}

void TestBatchRunner::runsABoundedNumberAtOnce()
{
    QFETCH(int, count);
    QFETCH(int, mostAtOnce);
    BatchRunner runner(count, mostAtOnce);
    std::atomic<int> now = 0;
    std::atomic<int> most = 0;
    std::atomic<int> started = 0;
    BatchRunner::Watch watch;
    watch.started = [&](qsizetype) { ++started; };
    runner.run(
        [&](qsizetype, WorkProgress &progress) {
            const int running = ++now;
            int seen = most.load();
            // Raises `most` to `running` unless it is already as high. When another thread gets in
            // first, the exchange fails and reloads `seen`: a job with running = 2 that finds 3
            // there leaves the loop and keeps the 3.
            while (running > seen && !most.compare_exchange_weak(seen, running)) {
            }
            const Outcome outcome = working(progress, 5);
            --now;
            return outcome;
        },
        watch);
    QCOMPARE(started.load(), count);
    // An upper bound, not an equality, because thread scheduling may keep the jobs from ever
    // reaching the limit together.
    QVERIFY2(most.load() <= std::min(count, mostAtOnce), qPrintable(QString::number(most.load())));
    QCOMPARE(states(runner.outcomes()), QList<State>(count, State::made));
    QVERIFY(!runner.isStopped());
    QVERIFY(runner.running().isEmpty());
}

void TestBatchRunner::stopStartsNothingNewAndStopsTheRunning()
{
    constexpr int count = 30;
    BatchRunner runner(count, 2);
    std::atomic<int> started = 0;
    // run() does not return until the batch is over, so the stop has to come from another thread.
    // It waits for two starts so that both places are taken.
    std::thread stopper([&] {
        while (started.load() < 2)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        runner.stop();
    });
    runner.run([&](qsizetype, WorkProgress &progress) {
        ++started;
        return working(progress, 2000); // far longer than the test waits
    });
    stopper.join();

    // The two running when it stopped ended at their next question; none started after.
    QVERIFY(runner.isStopped());
    QCOMPARE(started.load(), 2);
    // Players are handed out in index order, so the two that ran are 0 and 1, and the other 28
    // stay planned.
    QList<State> expected(count, State::planned);
    expected[0] = expected[1] = State::stopped;
    QCOMPARE(states(runner.outcomes()), expected);
    QVERIFY(runner.waitUntilIdle(std::chrono::milliseconds(0)));
}

void TestBatchRunner::aTickThatCancelsStopsTheRun()
{
    BatchRunner runner(10, 2);
    int ticks = 0;
    runner.run([](qsizetype, WorkProgress &progress) { return working(progress, 2000); }, {},
               [&ticks] {
                   // The first tick lets the run go on and the second throws out of it, which must
                   // have the same effect as stop().
                   if (++ticks == 2)
                       throw workProgress::cancelled();
               });
    QVERIFY(runner.isStopped());
    QCOMPARE(ticks, 2); // none after the stop
    const QList<State> outcome = states(runner.outcomes());
    QCOMPARE(outcome.count(State::stopped), 2);
    QCOMPARE(outcome.count(State::planned), 8);
}

void TestBatchRunner::failuresAreOutcomes()
{
    BatchRunner runner(3, 3);
    // The return type is written out because it cannot be deduced from a braced list.
    runner.run([](qsizetype index, WorkProgress &) -> Outcome {
        if (index == 1)
            throw Error::failure(QStringLiteral("The disk is gone."));
        return {State::made, QString()};
    });
    const QList<Outcome> outcomes = runner.outcomes();
    // An error thrown by one job becomes that player's outcome, and the jobs on either side of it
    // are unaffected.
    QCOMPARE(states(outcomes), QList<State>({State::made, State::failed, State::made}));
    QCOMPARE(outcomes[1].message, QString("The disk is gone."));
}

// Covers a job that never notices the stop: the wait must run out of time and still say who is
// running.
void TestBatchRunner::waitingForAStuckPlayerGivesUp()
{
    BatchRunner runner(2, 2);
    std::atomic<bool> release = false;
    std::atomic<int> started = 0;
    std::thread run([&] {
        runner.run([&](qsizetype, WorkProgress &) {
            ++started;
            while (!release) // asks its progress nothing: a stop cannot reach it
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            return Outcome{State::made, QString()};
        });
    });
    // Both jobs must be inside their loops before the stop, or one of them might never start and
    // running() would not be 2.
    while (started.load() < 2)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    runner.stop();
    QVERIFY(!runner.waitUntilIdle(std::chrono::milliseconds(50)));
    QCOMPARE(runner.running().size(), 2);
    // An outcome can be set from outside while the job itself is still running.
    runner.setOutcome(0, {State::failed, QStringLiteral("stuck")});
    // Has to come before join(), since run() cannot return while the jobs are still looping.
    release = true;
    run.join();
    QVERIFY(runner.waitUntilIdle(std::chrono::milliseconds(0)));
}

QTEST_GUILESS_MAIN(TestBatchRunner)
#include "TestBatchRunner.moc"
