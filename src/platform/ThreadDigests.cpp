#include "platform/ThreadDigests.h"

#include <openssl/evp.h>

#include <memory>
#include <new>

namespace brindle::threadDigests {

namespace {

struct AlgorithmDeleter {
    void operator()(EVP_MD *md) const { EVP_MD_free(md); }
};

struct ContextDeleter {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};

int indexOf(Algorithm a)
{
    return a == Algorithm::sha1 ? 0 : a == Algorithm::sha256 ? 1 : 2;
}

} // namespace

const EVP_MD *algorithm(Algorithm a)
{
    static const std::unique_ptr<EVP_MD, AlgorithmDeleter> fetched[3] = {
        std::unique_ptr<EVP_MD, AlgorithmDeleter>(EVP_MD_fetch(nullptr, "SHA1", nullptr)),
        std::unique_ptr<EVP_MD, AlgorithmDeleter>(EVP_MD_fetch(nullptr, "SHA256", nullptr)),
        std::unique_ptr<EVP_MD, AlgorithmDeleter>(EVP_MD_fetch(nullptr, "SHA384", nullptr))};
    const EVP_MD *md = fetched[indexOf(a)].get();
    if (!md)
        throw std::bad_alloc();
    return md;
}

EVP_MD_CTX *fresh(Algorithm a)
{
    thread_local std::unique_ptr<EVP_MD_CTX, ContextDeleter> contexts[3];
    std::unique_ptr<EVP_MD_CTX, ContextDeleter> &context = contexts[indexOf(a)];
    if (!context)
        context.reset(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex2(context.get(), algorithm(a), nullptr) != 1)
        throw std::bad_alloc();
    return context.get();
}

QByteArray finish(EVP_MD_CTX *context)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(context, out, &length) != 1)
        throw std::bad_alloc();
    return QByteArray(reinterpret_cast<const char *>(out), int(length));
}

} // namespace brindle::threadDigests
