#pragma once

#include "platform/PairDigest.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// Digests through OpenSSL EVP. Code directories name their digest by a
// one-byte type; sizes follow from it.
namespace brindle::codesign {

enum class HashType : uint8_t { Sha1 = 1, Sha256 = 2, Sha384 = 4 };

int hashSize(HashType type);
bool isKnownHashType(uint8_t value);

QByteArray digest(HashType type, const char *data, size_t size);
inline QByteArray digest(HashType type, const QByteArray &data)
{
    return digest(type, data.constData(), size_t(data.size()));
}

// One digest per page of `pageSize` bytes of data[0, limit); the last page
// may be short. Returned back to back.
QByteArray pageHashes(HashType type, const char *data, size_t limit, size_t pageSize = 4096);

using brindle::FileDigests;

// The threads the signer spreads its hashing over: one a core, up to 16.
unsigned hashingCores();

// Both digests of a file's bytes, every byte read once. A large file is
// hashed by two threads at once, one per digest, while the next part is read.
FileDigests digestFile(const QString &path);

// The bytes read for file digests in this process so far, by every thread:
// what a watcher of a signing in this process reports as its progress.
qint64 bytesDigested();

} // namespace brindle::codesign
