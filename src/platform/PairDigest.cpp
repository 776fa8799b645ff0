#include "platform/PairDigest.h"

#include "platform/ThreadDigests.h"

#include <openssl/evp.h>

#include <algorithm>
#include <semaphore>
#include <thread>

namespace brindle {

// One digest fed by its own thread, part after part.
class PairDigest::Helper {
public:
    explicit Helper(EVP_MD_CTX *context)
        : m_context(context)
        , m_thread([this] { run(); })
    { }
    ~Helper()
    {
        wait();
        m_finished = true;
        m_ready.release();
        m_thread.join();
    }
    Helper(const Helper &) = delete;
    Helper &operator=(const Helper &) = delete;

    void hash(const char *data, size_t size)
    {
        wait();
        m_data = data;
        m_size = size;
        m_busy = true;
        m_ready.release();
    }
    // Returns once the part last given is hashed.
    void wait()
    {
        if (m_busy)
            m_done.acquire();
        m_busy = false;
    }

private:
    void run()
    {
        for (;;) {
            m_ready.acquire();
            if (m_finished)
                return;
            EVP_DigestUpdate(m_context, m_data, m_size);
            m_done.release();
        }
    }

    EVP_MD_CTX *m_context;
    std::binary_semaphore m_ready{0}, m_done{0};
    const char *m_data = nullptr;
    size_t m_size = 0;
    bool m_busy = false;     // the caller's own: a part is out and not yet waited for
    bool m_finished = false; // written before `m_ready` is released, read after it is acquired
    std::thread m_thread;
};

PairDigest::PairDigest(bool split)
    // Both contexts are this thread's; with a split each helper feeds one.
    : m_sha1(threadDigests::fresh(threadDigests::Algorithm::sha1))
    , m_sha256(threadDigests::fresh(threadDigests::Algorithm::sha256))
{
    if (split) {
        m_sha1Helper = std::make_unique<Helper>(m_sha1);
        m_sha256Helper = std::make_unique<Helper>(m_sha256);
    }
}

PairDigest::~PairDigest() = default;

void PairDigest::add(const char *data, size_t size)
{
    if (m_head.size() < 8)
        m_head.append(data, qsizetype(std::min<size_t>(size, size_t(8 - m_head.size()))));
    m_added += qint64(size);
    if (m_sha1Helper) {
        m_sha1Helper->hash(data, size);
        m_sha256Helper->hash(data, size);
        return;
    }
    EVP_DigestUpdate(m_sha1, data, size);
    EVP_DigestUpdate(m_sha256, data, size);
}

void PairDigest::addZeros(qint64 size)
{
    static const char zeros[64 * 1024] = {};
    // The zeros never change, but a split digest may still be hashing the
    // caller's last part: each piece waits for the one before.
    while (size > 0) {
        const size_t piece = size_t(std::min<qint64>(size, qint64(sizeof zeros)));
        add(zeros, piece);
        size -= qint64(piece);
    }
}

FileDigests PairDigest::finish()
{
    if (m_sha1Helper) {
        m_sha1Helper->wait();
        m_sha256Helper->wait();
    }
    return {threadDigests::finish(m_sha1), threadDigests::finish(m_sha256), m_head};
}

} // namespace brindle
