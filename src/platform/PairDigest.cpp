#include "platform/PairDigest.h"

#include "platform/ThreadDigests.h"

#include <openssl/evp.h>

#include <algorithm>

namespace brindle {

PairDigest::PairDigest(bool split)
    // Both contexts are this thread's; with a split each helper feeds one.
    : m_sha1(threadDigests::fresh(threadDigests::Algorithm::sha1))
    , m_sha256(threadDigests::fresh(threadDigests::Algorithm::sha256))
    , m_split(split)
{ }

// The parts still being hashed read the caller's bytes and feed this object's contexts.
PairDigest::~PairDigest() = default;

void PairDigest::waitForParts()
{
    m_sha1Part.wait();
    m_sha256Part.wait();
}

void PairDigest::add(const char *data, size_t size)
{
    if (m_head.size() < 8)
        m_head.append(data, qsizetype(std::min<size_t>(size, size_t(8 - m_head.size()))));
    m_added += qint64(size);
    if (m_split) {
        waitForParts();
        EVP_MD_CTX *const sha1 = m_sha1;
        EVP_MD_CTX *const sha256 = m_sha256;
        m_sha1Part = HelperTask([sha1, data, size] { EVP_DigestUpdate(sha1, data, size); });
        m_sha256Part = HelperTask([sha256, data, size] { EVP_DigestUpdate(sha256, data, size); });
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
    waitForParts();
    return {threadDigests::finish(m_sha1), threadDigests::finish(m_sha256), m_head};
}

} // namespace brindle
