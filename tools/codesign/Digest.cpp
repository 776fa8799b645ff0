#include "Digest.h"

#include "Failure.h"
#include "platform/FileDescriptor.h"
#include "platform/HelperThreads.h"
#include "platform/Interrupted.h"
#include "platform/ThreadDigests.h"

#include <QFile>

#include <openssl/evp.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brindle::codesign {

namespace {

threadDigests::Algorithm algorithmOf(HashType type)
{
    switch (type) {
    case HashType::Sha1: return threadDigests::Algorithm::sha1;
    case HashType::Sha256: return threadDigests::Algorithm::sha256;
    case HashType::Sha384: return threadDigests::Algorithm::sha384;
    }
    throw std::bad_alloc();
}

// Reads are this large; small files take one read.
constexpr size_t readSize = size_t(1) << 20;

// Two read buffers per thread, reused for every file (never zero-filled):
// a split digest hashes one while the next part is read into the other.
char *threadBuffer(int which)
{
    thread_local std::unique_ptr<char[]> buffers[2];
    if (!buffers[which])
        buffers[which].reset(new char[readSize]);
    return buffers[which].get();
}

std::atomic<qint64> digestedBytes = 0;

size_t readSome(int fd, char *buffer, size_t size, const QString &path)
{
    const ssize_t n = retryOnInterrupt([&] { return ::read(fd, buffer, size); });
    if (n < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    digestedBytes.fetch_add(n, std::memory_order_relaxed);
    return size_t(n);
}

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
    EVP_MD_CTX *context = threadDigests::fresh(algorithmOf(type));
    EVP_DigestUpdate(context, data, size);
    return threadDigests::finish(context);
}

unsigned hashingCores()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
}

QByteArray pageHashes(HashType type, const char *data, size_t limit, size_t pageSize)
{
    const size_t pages = (limit + pageSize - 1) / pageSize;
    const int size = hashSize(type);
    QByteArray out(qsizetype(pages * size_t(size)), Qt::Uninitialized);
    unsigned char *const hashes = reinterpret_cast<unsigned char *>(out.data());
    // Pages are independent: each thread takes runs of them from a shared
    // counter and writes their digests straight into their places.
    constexpr size_t pagesPerRun = 256;
    const size_t runs = (pages + pagesPerRun - 1) / pagesPerRun;
    std::atomic<size_t> nextRun{0};
    auto work = [&] {
        EVP_MD_CTX *context = threadDigests::fresh(algorithmOf(type));
        const EVP_MD *md = threadDigests::algorithm(algorithmOf(type));
        for (size_t run = nextRun++; run < runs; run = nextRun++) {
            const size_t last = std::min(pages, (run + 1) * pagesPerRun);
            for (size_t page = run * pagesPerRun; page < last; ++page) {
                const size_t start = page * pageSize;
                const size_t length = std::min(pageSize, limit - start);
                unsigned int written = 0;
                EVP_DigestInit_ex2(context, md, nullptr);
                EVP_DigestUpdate(context, data + start, length);
                EVP_DigestFinal_ex(context, hashes + page * size_t(size), &written);
            }
        }
    };
    runOnHelperThreads(std::min<size_t>(runs, hashingCores()), work);
    return out;
}

FileDigests digestFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    const FileDescriptor fd(::open(native.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (fd.get() < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    struct stat info;
    if (::fstat(fd.get(), &info) != 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
    if (!S_ISREG(info.st_mode))
        throw failure(path, QStringLiteral("not a regular file, cannot be sealed"));
    const bool split = qint64(info.st_size) >= PairDigest::splitSize;
#ifdef POSIX_FADV_SEQUENTIAL
    if (split)
        ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    PairDigest digest(split);
    for (int current = 0;; current = 1 - current) {
        char *buffer = threadBuffer(current);
        const size_t n = readSome(fd.get(), buffer, readSize, path);
        if (n == 0)
            break;
        digest.add(buffer, n);
    }
    return digest.finish();
}

qint64 bytesDigested()
{
    return digestedBytes.load(std::memory_order_relaxed);
}

} // namespace brindle::codesign
