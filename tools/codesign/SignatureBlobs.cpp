#include "SignatureBlobs.h"

#include "Bytes.h"
#include "Failure.h"
#include "platform/PropertyList.h"

#include <plist/plist.h>

namespace brindle::codesign::blobs {

using namespace bytes;

namespace {

QByteArray header(uint32_t magic, uint32_t length)
{
    QByteArray out;
    appendBig32(out, magic);
    appendBig32(out, length);
    return out;
}

QString malformedSignature(const QString &detail)
{
    return QStringLiteral("malformed code signature (%1)").arg(detail);
}

} // namespace

QByteArray emptyRequirementSet()
{
    QByteArray out = header(magicRequirementSet, 12);
    appendBig32(out, 0);
    return out;
}

QByteArray emptySignatureWrapper()
{
    return header(magicBlobWrapper, 8);
}

uint32_t codeSlotCount(uint32_t codeLimit)
{
    return (codeLimit + pageSize - 1) / pageSize;
}

namespace {

uint32_t headerSize(const CodeDirectoryFields &fields)
{
    return fields.version == codeDirectoryVersionScatter ? codeDirectoryHeaderSizeScatter : codeDirectoryHeaderSize;
}

} // namespace

uint32_t codeDirectorySize(const CodeDirectoryFields &fields)
{
    const uint32_t hash = uint32_t(hashSize(fields.hashType));
    return headerSize(fields) + uint32_t(fields.identifier.size()) + 1
        + hash * uint32_t(fields.specialSlots.size() + codeSlotCount(fields.codeLimit));
}

QByteArray codeDirectory(const CodeDirectoryFields &fields, const QByteArray &codeHashes)
{
    const uint32_t hash = uint32_t(hashSize(fields.hashType));
    const uint32_t specialCount = uint32_t(fields.specialSlots.size());
    const uint32_t codeCount = codeSlotCount(fields.codeLimit);
    Q_ASSERT(fields.version == codeDirectoryVersion || fields.version == codeDirectoryVersionScatter);
    const uint32_t identOffset = headerSize(fields);
    const uint32_t hashOffset = identOffset + uint32_t(fields.identifier.size()) + 1 + specialCount * hash;
    const uint32_t length = codeDirectorySize(fields);
    Q_ASSERT(uint32_t(codeHashes.size()) == codeCount * hash);

    QByteArray out = header(magicCodeDirectory, length);
    out.reserve(qsizetype(length));
    appendBig32(out, fields.version);
    appendBig32(out, fields.flags);
    appendBig32(out, hashOffset);
    appendBig32(out, identOffset);
    appendBig32(out, specialCount);
    appendBig32(out, codeCount);
    appendBig32(out, fields.codeLimit);
    out.append(char(hash));
    out.append(char(fields.hashType));
    out.append(char(0)); // platform
    out.append(char(pageSizeLog2));
    appendBig32(out, 0); // spare2
    appendBig32(out, 0); // scatterOffset
    if (fields.version == codeDirectoryVersion) {
        appendBig32(out, 0); // teamOffset
        appendBig32(out, 0); // spare3
        appendBig64(out, 0); // codeLimit64: the 32-bit limit holds it
        appendBig64(out, fields.execSegBase);
        appendBig64(out, fields.execSegLimit);
        appendBig64(out, fields.execSegFlags);
    }
    Q_ASSERT(uint32_t(out.size()) == identOffset);
    out.append(fields.identifier);
    out.append('\0');
    // Special slots are stored from the highest number down to -1.
    for (uint32_t slot = specialCount; slot >= 1; --slot) {
        const QByteArray &digest = fields.specialSlots[slot - 1];
        out.append(digest.isEmpty() ? QByteArray(qsizetype(hash), '\0') : digest);
    }
    out.append(codeHashes);
    Q_ASSERT(uint32_t(out.size()) == length);
    return out;
}

QByteArray superBlob(std::map<uint32_t, QByteArray> entries)
{
    const uint32_t count = uint32_t(entries.size());
    uint32_t length = 12 + 8 * count;
    for (const auto &[type, blob] : entries)
        length += uint32_t(blob.size());
    QByteArray out = header(magicEmbeddedSignature, length);
    out.reserve(qsizetype(length));
    appendBig32(out, count);
    uint32_t offset = 12 + 8 * count;
    for (const auto &[type, blob] : entries) {
        appendBig32(out, type);
        appendBig32(out, offset);
        offset += uint32_t(blob.size());
    }
    for (const auto &[type, blob] : entries)
        out.append(blob);
    return out;
}

std::map<uint32_t, QByteArray> parseSuperBlob(const char *data, size_t size, const QString &path)
{
    if (size < 12 || readBig32(data) != magicEmbeddedSignature)
        throw failure(path, malformedSignature(QStringLiteral("no signature super blob")));
    const uint32_t length = readBig32(data + 4);
    const uint32_t count = readBig32(data + 8);
    if (length < 12 || length > size || (length - 12) / 8 < count)
        throw failure(path, malformedSignature(QStringLiteral("bad super blob length")));
    std::map<uint32_t, QByteArray> blobs;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t type = readBig32(data + 12 + 8 * i);
        const uint32_t offset = readBig32(data + 16 + 8 * i);
        if (offset < 12 + 8 * count || offset > length - 8)
            throw failure(path, malformedSignature(QStringLiteral("blob %1 lies outside the super blob").arg(i)));
        const uint32_t blobLength = readBig32(data + offset + 4);
        if (blobLength < 8 || blobLength > length - offset)
            throw failure(path, malformedSignature(QStringLiteral("blob %1 runs past the super blob").arg(i)));
        blobs[type] = QByteArray(data + offset, qsizetype(blobLength));
    }
    return blobs;
}

HashType checkCodeDirectory(const QByteArray &blob, const QString &path)
{
    const char *p = blob.constData();
    if (blob.size() < 44 || readBig32(p) != magicCodeDirectory || readBig32(p + 4) != uint32_t(blob.size()))
        throw failure(path, malformedSignature(QStringLiteral("bad code directory")));
    const uint8_t type = uint8_t(p[37]);
    if (!isKnownHashType(type) || uint8_t(p[36]) != hashSize(HashType(type)))
        throw failure(path, malformedSignature(QStringLiteral("unknown code directory hash type %1").arg(type)));
    return HashType(type);
}

uint64_t execSegFlags(uint32_t fileType, const QByteArray &entitlementsBlob)
{
    uint64_t flags = fileType == 2 /* executable */ ? execSegMainBinary : 0;
    if (entitlementsBlob.size() > 8) {
        try {
            const PropertyList entitlements =
                PropertyList::parse(entitlementsBlob.mid(8), QStringLiteral("entitlements"));
            if (entitlements.isDictionary()) {
                plist_t value = plist_dict_get_item(entitlements.node(), "get-task-allow");
                uint8_t allowed = 0;
                if (value && plist_get_node_type(value) == PLIST_BOOLEAN)
                    plist_get_bool_val(value, &allowed);
                if (allowed)
                    flags |= execSegAllowUnsigned;
            }
        } catch (const Error &) {
            // Unreadable entitlements grant nothing; they are kept as they are.
        }
    }
    return flags;
}

} // namespace brindle::codesign::blobs
