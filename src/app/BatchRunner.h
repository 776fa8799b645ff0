#pragma once

#include "app/BatchPlayers.h"
#include "platform/WorkProgress.h"

#include <QList>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace brindle {

// Makes the players of a run, a bounded number at once, and stops soundly:
// once stopped, no new player starts, and each running one is told to stop
// through its WorkProgress at its next step or piece of data, so that it
// removes its own work as it unwinds. Outcomes of players that never started
// stay `planned`.
class BatchRunner {
public:
    // Makes player `index`; reports to `progress`, which throws the
    // cancellation once the run is stopped.
    using Job = std::function<batchPlayers::Outcome(qsizetype index, WorkProgress &progress)>;
    // Both are called on the worker that makes the player.
    struct Watch {
        std::function<void(qsizetype index)> started;
        std::function<void(qsizetype index, const batchPlayers::Outcome &outcome)> finished;
    };

    BatchRunner(qsizetype count, int mostAtOnce);
    BatchRunner(const BatchRunner &) = delete;
    BatchRunner &operator=(const BatchRunner &) = delete;

    // Makes every player and returns once none runs any more: all are done,
    // or the run was stopped and the running ones have ended. `tick` runs on
    // the calling thread about every 50 ms meanwhile; when it throws the
    // cancellation, the run stops.
    void run(const Job &job, const Watch &watch = {}, const std::function<void()> &tick = {});

    // From any thread, also while `run` waits.
    void stop() noexcept;
    bool isStopped() const noexcept { return m_stopped.load(); }
    // After a stop: waits until no player runs, at most `limit`; false when
    // one still runs then.
    bool waitUntilIdle(std::chrono::milliseconds limit);

    QList<batchPlayers::Outcome> outcomes() const;
    // The players being made right now.
    QList<qsizetype> running() const;
    // Sets the outcome of a player that did not end in time (after a stop).
    void setOutcome(qsizetype index, const batchPlayers::Outcome &outcome);

private:
    class StopProgress;
    void work(const Job &job, const Watch &watch);

    const int m_mostAtOnce;
    std::atomic<bool> m_stopped = false;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    QList<batchPlayers::Outcome> m_outcomes; // guarded by m_lock
    QList<qsizetype> m_running;              // guarded by m_lock
    int m_workers = 0;                       // guarded by m_lock: workers not yet ended
    qsizetype m_next = 0;                    // guarded by m_lock: the next player to start
};

} // namespace brindle
