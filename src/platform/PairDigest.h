#pragma once

#include "platform/HelperThreads.h"

#include <QByteArray>

#include <cstddef>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace brindle {

// What a resource seal takes of a file: its SHA-1 and SHA-256, and its
// first bytes (up to 8), which tell a Mach-O file.
struct FileDigests {
    QByteArray sha1;
    QByteArray sha256;
    QByteArray head;
};

// Both digests of bytes fed part after part, every byte hashed once by each.
// Split, each part's two digests are handed to the process's helper threads,
// both over the same part at once, while the caller reads or writes the next
// part: for a large file the time is then that of the slower digest, not the
// sum of both.
class PairDigest {
public:
    // From this size on a file is worth the two helper threads.
    static constexpr qint64 splitSize = qint64(4) << 20;

    explicit PairDigest(bool split = false);
    ~PairDigest();
    PairDigest(const PairDigest &) = delete;
    PairDigest &operator=(const PairDigest &) = delete;

    // Split, the part is hashed after this returns: its bytes must stay as
    // they are until the next add() or finish() returns.
    void add(const char *data, size_t size);
    // Hashes `size` zero bytes (a hole of a sparse file).
    void addZeros(qint64 size);
    FileDigests finish();
    qint64 bytesAdded() const { return m_added; }

private:
    void waitForParts();

    EVP_MD_CTX *m_sha1;
    EVP_MD_CTX *m_sha256;
    bool m_split;
    HelperTask m_sha1Part, m_sha256Part; // the last part given, while it is hashed
    QByteArray m_head;
    qint64 m_added = 0;
};

} // namespace brindle
