#pragma once

#include <QByteArray>

typedef struct evp_md_ctx_st EVP_MD_CTX;
typedef struct evp_md_st EVP_MD;

// OpenSSL digests with their costly parts made once: each algorithm is
// fetched once per process (an implicit fetch on every initialisation takes
// a global lock that hashing threads would fight over) and each context once
// per thread, then reset for every use.
namespace brindle::threadDigests {

enum class Algorithm { sha1, sha256, sha384 };

const EVP_MD *algorithm(Algorithm algorithm);

// This thread's context for `algorithm`, initialised for a new digest.
// Another thread may feed it meanwhile, as long as only one does at a time.
EVP_MD_CTX *fresh(Algorithm algorithm);

// The digest fed so far; the context is initialised again by fresh().
QByteArray finish(EVP_MD_CTX *context);

} // namespace brindle::threadDigests
