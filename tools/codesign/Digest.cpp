#include "Digest.h"

#include "Failure.h"
#include "platform/Interrupted.h"

#include <QFile>

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace brindle::codesign {

namespace {

const EVP_MD *algorithm(HashType type)
{
    switch (type) {
    case HashType::Sha1: return EVP_sha1();
    case HashType::Sha256: return EVP_sha256();
    case HashType::Sha384: return EVP_sha384();
    }
    return EVP_sha256();
}

struct ContextDeleter {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

Context newContext(HashType type)
{
    Context context(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex(context.get(), algorithm(type), nullptr) != 1)
        throw std::bad_alloc();
    return context;
}

QByteArray finish(EVP_MD_CTX *context)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_DigestFinal_ex(context, out, &length);
    return QByteArray(reinterpret_cast<const char *>(out), int(length));
}

struct FileCloser {
    int fd;
    ~FileCloser() { ::close(fd); }
};

} // namespace

int hashSize(HashType type)
{
    switch (type) {
    case HashType::Sha1: return 20;
    case HashType::Sha256: return 32;
    case HashType::Sha384: return 48;
    }
    return 0;
}

bool isKnownHashType(uint8_t value)
{
    return value == 1 || value == 2 || value == 4;
}

QByteArray digest(HashType type, const char *data, size_t size)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(data, size, out, &length, algorithm(type), nullptr) != 1)
        throw std::bad_alloc();
    return QByteArray(reinterpret_cast<const char *>(out), int(length));
}

QByteArray pageHashes(HashType type, const char *data, size_t limit, size_t pageSize)
{
    const size_t pages = (limit + pageSize - 1) / pageSize;
    const int size = hashSize(type);
    QByteArray out(qsizetype(pages * size_t(size)), Qt::Uninitialized);
    Context context(EVP_MD_CTX_new());
    if (!context)
        throw std::bad_alloc();
    const EVP_MD *md = algorithm(type);
    for (size_t page = 0; page < pages; ++page) {
        const size_t start = page * pageSize;
        const size_t length = std::min(pageSize, limit - start);
        unsigned int written = 0;
        EVP_DigestInit_ex(context.get(), md, nullptr);
        EVP_DigestUpdate(context.get(), data + start, length);
        EVP_DigestFinal_ex(context.get(), reinterpret_cast<unsigned char *>(out.data()) + page * size_t(size),
                           &written);
    }
    return out;
}

FileDigests digestFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    FileCloser closer{fd};
    struct stat info;
    if (::fstat(fd, &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    if (!S_ISREG(info.st_mode))
        throw failure(path, QStringLiteral("not a regular file, cannot be sealed"));
    Context sha1 = newContext(HashType::Sha1);
    Context sha256 = newContext(HashType::Sha256);
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t n = retryOnInterrupt([&] { return ::read(fd, buffer.data(), buffer.size()); });
        if (n < 0)
            throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
        if (n == 0)
            break;
        EVP_DigestUpdate(sha1.get(), buffer.data(), size_t(n));
        EVP_DigestUpdate(sha256.get(), buffer.data(), size_t(n));
    }
    return {finish(sha1.get()), finish(sha256.get())};
}

} // namespace brindle::codesign
