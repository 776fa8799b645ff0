#pragma once

#include <cstddef>
#include <functional>
#include <future>
#include <system_error>

namespace brindle {

// Runs `work` on this thread and on up to `threads - 1` helper threads, and
// returns once all of them are done. `work` takes its items from a shared
// counter, so a helper the system refuses to start only makes it slower.
void runOnHelperThreads(size_t threads, const std::function<void()> &work);

// Starts `work` on a thread of its own; when the system starts no more
// threads, it runs when its result is first asked for. Whatever way, the
// future's end waits for the work.
template <typename Work>
auto inBackground(Work work) -> std::future<decltype(work())>
{
    try {
        return std::async(std::launch::async, work);
    } catch (const std::system_error &) {
        return std::async(std::launch::deferred, work);
    }
}

} // namespace brindle
