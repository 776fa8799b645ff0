#include "app/BatchRunner.h"

#include <algorithm>
#include <optional>
#include <thread>
#include <vector>

namespace brindle {

// What each player reports to: nothing is shown per player, it only learns
// that the run was stopped.
class BatchRunner::StopProgress : public WorkProgress {
public:
    explicit StopProgress(const std::atomic<bool> &stopped)
        : m_stopped(stopped)
    { }
    void begin(Step, qint64) override { stopIfAsked(); }
    void advance(qint64) override { stopIfAsked(); }
    bool countsBytes() const override { return false; }

private:
    void stopIfAsked() const
    {
        if (m_stopped.load(std::memory_order_relaxed))
            throw workProgress::cancelled();
    }
    const std::atomic<bool> &m_stopped;
};

BatchRunner::BatchRunner(qsizetype count, int mostAtOnce)
    : m_mostAtOnce(std::max(1, mostAtOnce))
    , m_outcomes(count)
{ }

void BatchRunner::run(const Job &job, const Watch &watch, const std::function<void()> &tick)
{
    const qsizetype count = m_outcomes.size();
    const int workers = int(std::min<qsizetype>(m_mostAtOnce, count));
    {
        const std::lock_guard lock(m_lock);
        m_workers = workers;
    }
    std::vector<std::thread> threads;
    threads.reserve(size_t(workers));
    for (int i = 0; i < workers; ++i) {
        try {
            threads.emplace_back([this, &job, &watch] { work(job, watch); });
        } catch (const std::system_error &) {
            // A thread the system refuses only makes the run slower.
            const std::lock_guard lock(m_lock);
            --m_workers;
        }
    }
    if (threads.empty())
        work(job, watch);         // the system gave none: this thread makes them all
    std::optional<Error> failure; // of `tick`, thrown once the workers have ended
    std::unique_lock lock(m_lock);
    while (m_workers > 0) {
        m_changed.wait_for(lock, std::chrono::milliseconds(50));
        if (!tick || m_stopped)
            continue;
        lock.unlock();
        try {
            tick();
        } catch (const Error &error) {
            if (!workProgress::isCancellation(error))
                failure = error;
            stop();
        }
        lock.lock();
    }
    lock.unlock();
    for (std::thread &thread : threads)
        thread.join();
    if (failure)
        throw *failure;
}

void BatchRunner::work(const Job &job, const Watch &watch)
{
    StopProgress progress(m_stopped);
    for (;;) {
        qsizetype index = 0;
        {
            // Under the lock, so that a stop that found none running starts none after it.
            const std::lock_guard lock(m_lock);
            if (m_stopped.load() || m_next >= m_outcomes.size())
                break;
            index = m_next++;
            m_running.append(index);
        }
        if (watch.started)
            watch.started(index);
        batchPlayers::Outcome outcome;
        try {
            outcome = job(index, progress);
        } catch (const Error &error) {
            outcome = workProgress::isCancellation(error)
                ? batchPlayers::Outcome{batchPlayers::State::stopped, QString()}
                : batchPlayers::Outcome{batchPlayers::State::failed, error.description()};
        } catch (const std::exception &error) {
            outcome = {batchPlayers::State::failed, QString::fromLocal8Bit(error.what())};
        }
        {
            const std::lock_guard lock(m_lock);
            m_outcomes[index] = outcome;
            m_running.removeOne(index);
        }
        if (watch.finished)
            watch.finished(index, outcome);
        m_changed.notify_all();
    }
    {
        const std::lock_guard lock(m_lock);
        --m_workers;
    }
    m_changed.notify_all();
}

void BatchRunner::stop() noexcept
{
    {
        const std::lock_guard lock(m_lock);
        m_stopped = true;
    }
    m_changed.notify_all();
}

bool BatchRunner::waitUntilIdle(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_lock);
    return m_changed.wait_for(lock, limit, [this] { return m_running.isEmpty(); });
}

QList<batchPlayers::Outcome> BatchRunner::outcomes() const
{
    const std::lock_guard lock(m_lock);
    return m_outcomes;
}

QList<qsizetype> BatchRunner::running() const
{
    const std::lock_guard lock(m_lock);
    return m_running;
}

void BatchRunner::setOutcome(qsizetype index, const batchPlayers::Outcome &outcome)
{
    const std::lock_guard lock(m_lock);
    if (index >= 0 && index < m_outcomes.size())
        m_outcomes[index] = outcome;
}

} // namespace brindle
