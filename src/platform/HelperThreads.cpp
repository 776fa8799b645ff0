#include "platform/HelperThreads.h"

#include <system_error>
#include <thread>
#include <vector>

namespace brindle {

void runOnHelperThreads(size_t threads, const std::function<void()> &work)
{
    std::vector<std::thread> helpers;
    for (size_t t = 1; t < threads; ++t) {
        try {
            helpers.emplace_back(work);
        } catch (const std::system_error &) {
            break; // fewer threads only make it slower
        }
    }
    work();
    for (std::thread &helper : helpers)
        helper.join();
}

} // namespace brindle
