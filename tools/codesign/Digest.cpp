#include "Digest.h"

#include "Failure.h"
#include "platform/FileDescriptor.h"
#include "platform/Interrupted.h"

#include <QFile>

#include <openssl/evp.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <new>
#include <semaphore>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brindle::codesign {

namespace {

struct AlgorithmDeleter {
    void operator()(EVP_MD *md) const { EVP_MD_free(md); }
};

// Fetched once: an implicit fetch on every initialisation takes a global
// lock that hashing threads would fight over.
const EVP_MD *algorithm(HashType type)
{
    static const std::unique_ptr<EVP_MD, AlgorithmDeleter> sha1(EVP_MD_fetch(nullptr, "SHA1", nullptr));
    static const std::unique_ptr<EVP_MD, AlgorithmDeleter> sha256(EVP_MD_fetch(nullptr, "SHA256", nullptr));
    static const std::unique_ptr<EVP_MD, AlgorithmDeleter> sha384(EVP_MD_fetch(nullptr, "SHA384", nullptr));
    const EVP_MD *md = nullptr;
    switch (type) {
    case HashType::Sha1: md = sha1.get(); break;
    case HashType::Sha256: md = sha256.get(); break;
    case HashType::Sha384: md = sha384.get(); break;
    }
    if (!md)
        throw std::bad_alloc();
    return md;
}

struct ContextDeleter {
    void operator()(EVP_MD_CTX *context) const { EVP_MD_CTX_free(context); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

// One context per digest and thread, made once and reset for every use.
EVP_MD_CTX *threadContext(HashType type)
{
    thread_local Context contexts[3];
    Context &context = contexts[type == HashType::Sha1 ? 0 : type == HashType::Sha256 ? 1 : 2];
    if (!context)
        context.reset(EVP_MD_CTX_new());
    if (!context || EVP_DigestInit_ex2(context.get(), algorithm(type), nullptr) != 1)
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

// Reads are this large; small files take one read.
constexpr size_t readSize = size_t(1) << 20;
// From this size on a file's two digests are made on two threads.
constexpr qint64 splitSize = qint64(4) << 20;

// One read buffer per thread, reused for every file (never zero-filled).
char *threadBuffer()
{
    thread_local std::unique_ptr<char[]> buffer(new char[readSize]);
    return buffer.get();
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

QByteArray headOf(const char *data, size_t size)
{
    return QByteArray(data, qsizetype(std::min<size_t>(size, 8)));
}

FileDigests digestSmall(int fd, const QString &path)
{
    EVP_MD_CTX *sha1 = threadContext(HashType::Sha1);
    EVP_MD_CTX *sha256 = threadContext(HashType::Sha256);
    char *buffer = threadBuffer();
    QByteArray head;
    bool first = true;
    for (;;) {
        const size_t n = readSome(fd, buffer, readSize, path);
        if (first)
            head = headOf(buffer, n);
        first = false;
        if (n == 0)
            break;
        EVP_DigestUpdate(sha1, buffer, n);
        EVP_DigestUpdate(sha256, buffer, n);
    }
    return {finish(sha1), finish(sha256), head};
}

// One digest fed by its own thread, part after part.
class DigestHelper {
public:
    explicit DigestHelper(EVP_MD_CTX *context)
        : m_context(context)
        , m_thread([this] { run(); })
    { }
    ~DigestHelper()
    {
        m_finished = true;
        m_ready.release();
        m_thread.join();
    }
    DigestHelper(const DigestHelper &) = delete;
    DigestHelper &operator=(const DigestHelper &) = delete;

    void hash(const char *data, size_t size)
    {
        m_data = data;
        m_size = size;
        m_ready.release();
    }
    void wait() { m_done.acquire(); }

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
    bool m_finished = false; // written before `m_ready` is released, read after it is acquired
    std::thread m_thread;
};

// SHA-1 and SHA-256 each on a helper thread over the same part in memory,
// while this thread reads the next part into the other buffer: the time is
// that of the slowest of the three, not their sum.
FileDigests digestLarge(int fd, const QString &path)
{
    constexpr size_t partSize = size_t(4) << 20;
    const std::unique_ptr<char[]> parts[2] = {std::unique_ptr<char[]>(new char[partSize]),
                                              std::unique_ptr<char[]>(new char[partSize])};
    // Both contexts are this thread's; each helper feeds one of them.
    EVP_MD_CTX *sha1 = threadContext(HashType::Sha1);
    EVP_MD_CTX *sha256 = threadContext(HashType::Sha256);
    QByteArray head;
    {
        DigestHelper sha1Helper(sha1), sha256Helper(sha256);
        int current = 0;
        size_t n = readSome(fd, parts[0].get(), partSize, path);
        head = headOf(parts[0].get(), n);
        while (n > 0) {
            sha1Helper.hash(parts[current].get(), n);
            sha256Helper.hash(parts[current].get(), n);
            size_t next = 0;
            try {
                next = readSome(fd, parts[1 - current].get(), partSize, path);
            } catch (...) {
                // The helpers finish the part they have before they are stopped.
                sha1Helper.wait();
                sha256Helper.wait();
                throw;
            }
            sha1Helper.wait();
            sha256Helper.wait();
            current = 1 - current;
            n = next;
        }
    }
    return {finish(sha1), finish(sha256), head};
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
    EVP_MD_CTX *context = threadContext(type);
    EVP_DigestUpdate(context, data, size);
    return finish(context);
}

QByteArray pageHashes(HashType type, const char *data, size_t limit, size_t pageSize)
{
    const size_t pages = (limit + pageSize - 1) / pageSize;
    const int size = hashSize(type);
    QByteArray out(qsizetype(pages * size_t(size)), Qt::Uninitialized);
    EVP_MD_CTX *context = threadContext(type);
    const EVP_MD *md = algorithm(type);
    for (size_t page = 0; page < pages; ++page) {
        const size_t start = page * pageSize;
        const size_t length = std::min(pageSize, limit - start);
        unsigned int written = 0;
        EVP_DigestInit_ex2(context, md, nullptr);
        EVP_DigestUpdate(context, data + start, length);
        EVP_DigestFinal_ex(context, reinterpret_cast<unsigned char *>(out.data()) + page * size_t(size), &written);
    }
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
    if (info.st_size < splitSize)
        return digestSmall(fd.get(), path);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    return digestLarge(fd.get(), path);
}

qint64 bytesDigested()
{
    return digestedBytes.load(std::memory_order_relaxed);
}

} // namespace brindle::codesign
