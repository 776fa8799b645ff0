#include "platform/Sha256.h"

#include "platform/Error.h"
#include "platform/Interrupted.h"

#include <QFile>

#include <openssl/evp.h>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace brindle {

namespace {

[[noreturn]] void hashFailure()
{
    throw Error(Error::platformDomain, 0, QStringLiteral("The SHA-256 computation failed."));
}

void begin(EVP_MD_CTX *context)
{
    if (EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1)
        hashFailure();
}

} // namespace

Sha256::Sha256()
    : m_context(EVP_MD_CTX_new())
{
    if (!m_context)
        hashFailure();
    try {
        begin(m_context);
    } catch (...) {
        EVP_MD_CTX_free(m_context);
        throw;
    }
}

Sha256::~Sha256()
{
    EVP_MD_CTX_free(m_context);
}

void Sha256::update(const void *data, size_t size)
{
    if (size && EVP_DigestUpdate(m_context, data, size) != 1)
        hashFailure();
}

QString Sha256::finishHex()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(m_context, digest, &length) != 1 || length != 32)
        hashFailure();
    begin(m_context);
    static const char digits[] = "0123456789abcdef";
    QString text(64, Qt::Uninitialized);
    QChar *out = text.data();
    for (unsigned int i = 0; i < length; ++i) {
        out[2 * i] = QLatin1Char(digits[digest[i] >> 4]);
        out[2 * i + 1] = QLatin1Char(digits[digest[i] & 0x0F]);
    }
    return text;
}

QString Sha256::hex(const void *data, size_t size)
{
    Sha256 sha;
    sha.update(data, size);
    return sha.finishHex();
}

QString Sha256::ofDescriptor(int fd, const QString &path)
{
    Sha256 sha;
    const std::unique_ptr<char[]> buffer(new char[readSize]);
    for (;;) {
        const ssize_t n = retryOnInterrupt([&] { return ::read(fd, buffer.get(), readSize); });
        if (n == 0)
            break;
        if (n < 0)
            throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
        sha.update(buffer.get(), size_t(n));
    }
    return sha.finishHex();
}

QString Sha256::ofFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw Error::fromErrno(QStringLiteral("Could not read"), path, errno);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    try {
        const QString digest = ofDescriptor(fd, path);
        ::close(fd); // the bytes are hashed; a close error changes nothing
        return digest;
    } catch (...) {
        ::close(fd);
        throw;
    }
}

} // namespace brindle
