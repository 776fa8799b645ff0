#include "platform/HelperThreads.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace brindle {

namespace helperPool {

struct Job {
    enum class State { queued, running, done, dropped };
    std::function<void()> work;
    State state = State::queued;      // under the pool's lock
    std::condition_variable finished; // waited for under the pool's lock
    std::exception_ptr failure;
};

namespace {

class Pool {
public:
    explicit Pool(size_t most)
        : m_most(most)
    { }

    size_t most() const { return m_most; }

    void hand(const std::shared_ptr<Job> &job)
    {
        const std::lock_guard lock(m_lock);
        m_queue.push_back(job);
        // A thread is started only while the sleeping ones are fewer than the work waiting.
        if (m_sleeping < m_queue.size() && m_threads < m_most) {
            try {
                std::thread([this] { serve(); }).detach();
                ++m_threads;
            } catch (const std::system_error &) {
                // fewer threads only make it slower: the waiter runs what none takes
            }
        }
        m_work.notify_one();
    }

    void wait(Job &job)
    {
        std::unique_lock lock(m_lock);
        if (job.state == Job::State::queued) {
            job.state = Job::State::running;
            lock.unlock();
            run(job);
            return;
        }
        job.finished.wait(lock, [&] { return job.state == Job::State::done; });
    }

    // Drops the job if no thread has begun it; otherwise waits for it.
    void drop(Job &job)
    {
        std::unique_lock lock(m_lock);
        if (job.state == Job::State::queued) {
            job.state = Job::State::dropped;
            return;
        }
        job.finished.wait(lock, [&] { return job.state == Job::State::done; });
    }

private:
    void run(Job &job)
    {
        try {
            job.work();
        } catch (...) {
            job.failure = std::current_exception();
        }
        // What the work held is let go of on the thread that ran it.
        job.work = nullptr;
        const std::lock_guard lock(m_lock);
        job.state = Job::State::done;
        job.finished.notify_all();
    }

    void serve()
    {
        std::unique_lock lock(m_lock);
        for (;;) {
            while (!m_queue.empty() && m_queue.front()->state != Job::State::queued)
                m_queue.pop_front(); // taken back by its waiter, or dropped
            if (m_queue.empty()) {
                ++m_sleeping;
                m_work.wait(lock);
                --m_sleeping;
                continue;
            }
            const std::shared_ptr<Job> job = std::move(m_queue.front());
            m_queue.pop_front();
            job->state = Job::State::running;
            lock.unlock();
            run(*job);
            lock.lock();
        }
    }

    const size_t m_most;
    std::mutex m_lock;
    std::condition_variable m_work;
    std::deque<std::shared_ptr<Job>> m_queue;
    size_t m_threads = 0;
    size_t m_sleeping = 0;
};

// Never destroyed: its threads sleep on it until the process ends.
Pool &pool()
{
    static Pool *const only = new Pool(std::max(1u, std::thread::hardware_concurrency()));
    return *only;
}

} // namespace

} // namespace helperPool

HelperTask::HelperTask(std::function<void()> work)
    : m_job(std::make_shared<helperPool::Job>())
{
    m_job->work = std::move(work);
    helperPool::pool().hand(m_job);
}

HelperTask::~HelperTask()
{
    forget();
}

HelperTask &HelperTask::operator=(HelperTask &&other) noexcept
{
    if (this != &other) {
        forget();
        m_job = std::move(other.m_job);
    }
    return *this;
}

void HelperTask::forget() noexcept
{
    if (m_job)
        helperPool::pool().drop(*m_job);
    m_job.reset();
}

void HelperTask::wait()
{
    if (!m_job)
        return;
    helperPool::pool().wait(*m_job);
    if (m_job->failure)
        std::rethrow_exception(std::exchange(m_job->failure, nullptr));
}

size_t helperThreadCount()
{
    return helperPool::pool().most();
}

void runOnHelperThreads(size_t threads, const std::function<void()> &work)
{
    std::vector<HelperTask> helpers;
    const size_t wanted = std::min(threads > 0 ? threads - 1 : 0, helperThreadCount());
    helpers.reserve(wanted);
    for (size_t t = 0; t < wanted; ++t)
        helpers.emplace_back([&work] { work(); });
    work();
    // A helper that never began finds every item taken and returns at once.
    for (HelperTask &helper : helpers)
        helper.wait();
}

} // namespace brindle
