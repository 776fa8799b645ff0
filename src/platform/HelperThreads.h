#pragma once

#include <cstddef>
#include <functional>

namespace brindle {

// Runs `work` on this thread and on up to `threads - 1` helper threads, and
// returns once all of them are done. `work` takes its items from a shared
// counter, so a helper the system refuses to start only makes it slower.
void runOnHelperThreads(size_t threads, const std::function<void()> &work);

} // namespace brindle
