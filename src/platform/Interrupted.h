#pragma once

#include <cerrno>
#include <cstddef>
#include <unistd.h>

// A system call that a signal interrupts before it did anything fails with
// EINTR and is simply made again.
namespace brindle {

// Calls `call` until it returns something other than -1 with EINTR.
template <typename Call>
auto retryOnInterrupt(Call call)
{
    for (;;) {
        auto result = call();
        if (result != -1 || errno != EINTR)
            return result;
    }
}

// Writes all `count` bytes, continuing after short writes; false with errno
// set when a write fails.
inline bool writeAll(int fd, const void *data, std::size_t count)
{
    const char *p = static_cast<const char *>(data);
    while (count > 0) {
        const ssize_t n = retryOnInterrupt([&] { return ::write(fd, p, count); });
        if (n < 0)
            return false;
        p += n;
        count -= std::size_t(n);
    }
    return true;
}

} // namespace brindle
