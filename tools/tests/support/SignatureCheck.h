#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

typedef void *plist_t;

// An independent reader of ad-hoc signatures for the tests: it re-reads a
// signed bundle from its bytes and recomputes every digest, sharing no code
// with the signer.
namespace signaturecheck {

struct CodeDirectory {
    quint32 version = 0;
    quint32 flags = 0;
    quint32 codeLimit = 0;
    quint8 hashType = 0;
    quint8 hashSize = 0;
    quint8 pageShift = 0;
    QByteArray identifier;
    quint64 execSegBase = 0;
    quint64 execSegLimit = 0;
    quint64 execSegFlags = 0;
    QList<QByteArray> special; // special[i] is slot -(i + 1)
    QList<QByteArray> code;
};

struct SliceSignature {
    quint32 cpuType = 0;
    quint32 fileType = 0;
    quint32 dataOffset = 0;
    quint32 dataSize = 0;
    quint64 textOffset = 0;
    quint64 textSize = 0;
    quint64 linkeditVmSize = 0;
    quint32 superLength = 0;         // as the super blob states it
    qint64 packedLength = 0;         // its index and blobs back to back
    QByteArray slice;                // the slice's bytes
    QMap<quint32, QByteArray> blobs; // by slot type
    CodeDirectory directory;         // slot 0
};

// Reads a code directory blob; problems are appended.
CodeDirectory readCodeDirectory(const QByteArray &blob, QStringList &problems);
// Every slice's embedded signature, after checking the file's structure
// (universal table, load commands, __LINKEDIT, super blob bounds).
QList<SliceSignature> readEmbedded(const QByteArray &file, QStringList &problems);
// Page digests of data[0, limit) for a hash type (1 SHA-1, 2 SHA-256).
QList<QByteArray> pageDigests(const QByteArray &data, quint32 limit, quint8 hashType);

// The keys of a property-list dictionary node, in stored order (none for
// anything else).
QStringList keysOf(plist_t dict);

// The full check of a signed bundle; empty when it is valid.
QStringList checkBundle(const QString &bundle);

} // namespace signaturecheck

// Fails the test with every problem found when the bundle's signature is not valid.
#define VERIFY_SIGNED(bundle)                                                                                          \
    do {                                                                                                               \
        const QStringList problems_ = signaturecheck::checkBundle(bundle);                                             \
        QVERIFY2(problems_.isEmpty(), qPrintable(problems_.join("; ")));                                               \
    } while (false)
