#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>

typedef struct evp_md_ctx_st EVP_MD_CTX;

namespace brindle {

// Streaming SHA-256 (OpenSSL EVP). The text form of a digest is 64
// lower-case hexadecimal digits.
class Sha256 {
public:
    // Files are fed in reads of this many bytes, so hashing never holds more
    // than one block of a file in memory.
    static constexpr size_t readSize = 1 << 20;

    Sha256();
    ~Sha256();
    Sha256(const Sha256 &) = delete;
    Sha256 &operator=(const Sha256 &) = delete;

    void update(const void *data, size_t size);
    // Ends the computation; the object is fresh again afterwards.
    QString finishHex();

    static QString hex(const void *data, size_t size);
    static QString hex(const QByteArray &data) { return hex(data.constData(), size_t(data.size())); }

    // The digest of an open file descriptor's bytes from its current offset
    // to its end; `path` only names the file in errors. Read errors throw.
    static QString ofDescriptor(int fd, const QString &path);
    // The digest of a file's bytes (a link to a file is followed).
    static QString ofFile(const QString &path);

private:
    EVP_MD_CTX *m_context;
};

} // namespace brindle
