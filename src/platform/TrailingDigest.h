#pragma once

#include "platform/HelperThreads.h"
#include "platform/PairDigest.h"

#include <memory>
#include <optional>
#include <sys/types.h>

namespace brindle {

// The SHA-1 and SHA-256 of a file being written, made on two helper threads
// (one digest each) that follow the writer: each reads back what is written
// as soon as it is final, from the page cache, so the writer never waits for
// the digests and no byte is read from the disk twice. For a large file the
// time is that of the slowest of the three, not their sum.
class TrailingDigest {
public:
    // `fd` is open for reading the file being written, and stays open until
    // this object ends.
    explicit TrailingDigest(int fd);
    // Work not yet done is given up.
    ~TrailingDigest();
    TrailingDigest(const TrailingDigest &) = delete;
    TrailingDigest &operator=(const TrailingDigest &) = delete;

    // Bytes [0, end) of the file are final (holes read as the zeros they are).
    void writtenUpTo(off_t end);
    // The digests of the file's first bytes up to the last end given; none
    // when reading it back failed (its digests are then made anew elsewhere).
    std::optional<FileDigests> finish();

private:
    struct Shared;
    struct Made {
        QByteArray digest;
        QByteArray head;
        bool failed = false;
    };
    static void follow(const std::shared_ptr<Shared> &shared, bool sha1, Made &made);

    std::shared_ptr<Shared> m_shared;
    Made m_sha1, m_sha256;
    HelperTask m_sha1Task, m_sha256Task; // end before what they write
};

} // namespace brindle
