#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

// The process's helper threads: one pool, sized to the cores, started as
// work first needs them and kept until the process ends. Every player of a
// batch shares it, so no job starts or ends threads of its own (starting and
// ending threads takes the process's memory-map lock, which all threads then
// wait for).
namespace brindle {

namespace helperPool {
struct Job;
} // namespace helperPool

// One piece of work handed to the helper threads. Waiting for it runs it on
// the waiting thread when no helper has taken it yet, so work waiting for
// work it handed out never waits for a thread that is busy elsewhere: a busy
// pool only makes it slower.
class HelperTask {
public:
    HelperTask() = default;
    explicit HelperTask(std::function<void()> work);
    // Work no helper has begun is dropped; work begun is waited for.
    ~HelperTask();
    HelperTask(HelperTask &&other) noexcept = default;
    HelperTask &operator=(HelperTask &&other) noexcept;
    HelperTask(const HelperTask &) = delete;
    HelperTask &operator=(const HelperTask &) = delete;

    bool valid() const { return m_job != nullptr; }
    // Returns once the work is done, rethrowing what it threw.
    void wait();

private:
    void forget() noexcept;
    std::shared_ptr<helperPool::Job> m_job;
};

// How many helper threads the pool holds at most.
size_t helperThreadCount();

// Runs `work` on this thread and on up to `threads - 1` helper threads, and
// returns once all of them are done. `work` takes its items from a shared
// counter, so a helper that is busy elsewhere only makes it slower.
void runOnHelperThreads(size_t threads, const std::function<void()> &work);

// A result worked out on a helper thread while the caller goes on. Asked
// for before a helper has begun it, it is worked out on the asking thread.
// Dropped unasked, work not yet begun is never begun and work begun is
// waited for.
template <typename Result>
class Background {
public:
    Background() = default;
    template <typename Work>
    explicit Background(Work work)
        : m_result(std::make_shared<std::optional<Result>>())
        , m_task([result = m_result, work = std::move(work)]() mutable { result->emplace(work()); })
    { }

    bool valid() const { return m_task.valid(); }
    void wait() { m_task.wait(); }
    Result get()
    {
        m_task.wait();
        Result result = std::move(**m_result);
        m_task = HelperTask();
        return result;
    }

private:
    std::shared_ptr<std::optional<Result>> m_result;
    HelperTask m_task; // ends before the result it writes
};

template <typename Work>
auto inBackground(Work work) -> Background<decltype(work())>
{
    return Background<decltype(work())>(std::move(work));
}

} // namespace brindle
