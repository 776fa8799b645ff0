#include "platform/TrailingDigest.h"

#include "platform/Interrupted.h"
#include "platform/ThreadDigests.h"

#include <openssl/evp.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <unistd.h>

namespace brindle {

struct TrailingDigest::Shared {
    int fd;
    std::mutex lock;
    std::condition_variable moved;
    off_t ready = 0;       // bytes [0, ready) are final
    bool finished = false; // nothing more is written
    bool givenUp = false;
};

void TrailingDigest::follow(const std::shared_ptr<Shared> &shared, bool sha1, Made &made)
{
    constexpr size_t readSize = size_t(1) << 20;
    thread_local const std::unique_ptr<char[]> buffer(new char[readSize]);
    EVP_MD_CTX *const context =
        threadDigests::fresh(sha1 ? threadDigests::Algorithm::sha1 : threadDigests::Algorithm::sha256);
    Shared &s = *shared;
    for (off_t at = 0;;) {
        off_t until = 0;
        {
            std::unique_lock lock(s.lock);
            s.moved.wait(lock, [&] { return s.givenUp || s.finished || s.ready > at; });
            if (s.givenUp)
                return;
            until = s.ready;
            if (until <= at) // finished, and everything is hashed
                break;
        }
        while (at < until) {
            const ssize_t n = retryOnInterrupt(
                [&] { return ::pread(s.fd, buffer.get(), size_t(std::min<off_t>(until - at, off_t(readSize))), at); });
            if (n <= 0) {
                made.failed = true; // the writer's own file, shorter than written: leave it to be hashed anew
                return;
            }
            if (made.head.size() < 8)
                made.head.append(buffer.get(), qsizetype(std::min<ssize_t>(n, 8 - made.head.size())));
            EVP_DigestUpdate(context, buffer.get(), size_t(n));
            at += n;
        }
    }
    made.digest = threadDigests::finish(context);
}

TrailingDigest::TrailingDigest(int fd)
    : m_shared(std::make_shared<Shared>())
{
    m_shared->fd = fd;
    m_sha1Task = HelperTask([shared = m_shared, made = &m_sha1] { follow(shared, true, *made); });
    m_sha256Task = HelperTask([shared = m_shared, made = &m_sha256] { follow(shared, false, *made); });
}

TrailingDigest::~TrailingDigest()
{
    {
        const std::lock_guard lock(m_shared->lock);
        m_shared->givenUp = true;
    }
    m_shared->moved.notify_all();
}

void TrailingDigest::writtenUpTo(off_t end)
{
    {
        const std::lock_guard lock(m_shared->lock);
        m_shared->ready = std::max(m_shared->ready, end);
    }
    m_shared->moved.notify_all();
}

std::optional<FileDigests> TrailingDigest::finish()
{
    {
        const std::lock_guard lock(m_shared->lock);
        m_shared->finished = true;
    }
    m_shared->moved.notify_all();
    m_sha1Task.wait();
    m_sha256Task.wait();
    if (m_sha1.failed || m_sha256.failed)
        return std::nullopt;
    return FileDigests{m_sha1.digest, m_sha256.digest, m_sha1.head};
}

} // namespace brindle
