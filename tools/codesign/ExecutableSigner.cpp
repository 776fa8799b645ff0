#include "ExecutableSigner.h"

#include "Bytes.h"
#include "Failure.h"
#include "MachO.h"
#include "SignatureBlobs.h"

#include <QStringList>

#include <limits>

namespace brindle::codesign {

namespace {

// Entitlements blobs that an existing signature carries, by slot.
std::map<uint32_t, QByteArray> carriedEntitlements(const char *slice, const macho::Slice &layout, const QString &path)
{
    std::map<uint32_t, QByteArray> kept;
    if (!layout.isSigned())
        return kept;
    const auto existing = blobs::parseSuperBlob(slice + layout.signatureOffset, layout.signatureSize, path);
    const std::pair<uint32_t, uint32_t> wanted[] = {{blobs::slotEntitlements, blobs::magicEntitlements},
                                                    {blobs::slotDerEntitlements, blobs::magicDerEntitlements}};
    for (const auto &[slot, magic] : wanted) {
        const auto found = existing.find(slot);
        if (found != existing.end() && bytes::readBig32(found->second.constData()) == magic)
            kept[slot] = found->second;
    }
    return kept;
}

std::vector<QByteArray> specialSlots(HashType type, const BoundFiles &bound, const QByteArray &requirements,
                                     const std::map<uint32_t, QByteArray> &entitlements)
{
    std::vector<QByteArray> digests(3);
    digests[blobs::slotInfoPlist - 1] = digest(type, bound.infoPlist);
    digests[blobs::slotRequirements - 1] = digest(type, requirements);
    digests[blobs::slotResourceDirectory - 1] = digest(type, bound.codeResources);
    for (const auto &[slot, blob] : entitlements) {
        if (digests.size() < slot)
            digests.resize(slot);
        digests[slot - 1] = digest(type, blob);
    }
    return digests;
}

QByteArray signSlice(const char *data, size_t size, const QString &path, const BoundFiles &bound,
                     const macho::Architecture *tableEntry = nullptr)
{
    const macho::Slice layout = macho::parseSlice(data, size, path);
    if (tableEntry && tableEntry->cpuType != layout.cpuType)
        throw failure(path,
                      QStringLiteral("malformed Mach-O file (a slice's CPU type differs from the universal table)"));
    const std::map<uint32_t, QByteArray> entitlements = carriedEntitlements(data, layout, path);
    const QByteArray requirements = blobs::emptyRequirementSet();

    blobs::CodeDirectoryFields fields;
    fields.hashType = HashType::Sha256;
    fields.identifier = bound.identifier;
    fields.flags = blobs::flagAdhoc;
    fields.codeLimit = layout.codeLimit();
    if (layout.text) {
        fields.execSegBase = layout.text->fileOffset;
        fields.execSegLimit = layout.text->fileSize;
    }
    const auto xmlEntitlements = entitlements.find(blobs::slotEntitlements);
    fields.execSegFlags = blobs::execSegFlags(
        layout.fileType, xmlEntitlements != entitlements.end() ? xmlEntitlements->second : QByteArray());
    fields.specialSlots = specialSlots(fields.hashType, bound, requirements, entitlements);

    // Every blob's size is known before any page is hashed, so the load
    // commands can say where the signature goes and be hashed as they will be.
    const QByteArray wrapper = blobs::emptySignatureWrapper();
    uint64_t length =
        12 + 8 * (3 + entitlements.size()) + blobs::codeDirectorySize(fields) + requirements.size() + wrapper.size();
    for (const auto &entry : entitlements)
        length += uint64_t(entry.second.size());
    if (length > std::numeric_limits<uint32_t>::max() / 2)
        throw failure(path, QStringLiteral("too large to sign"));
    const uint32_t space = macho::signatureSpace(layout, uint32_t(length));
    QByteArray out = macho::withSignatureSpace(data, size, layout, space, path);

    const QByteArray codeHashes = pageHashes(fields.hashType, out.constData(), fields.codeLimit, blobs::pageSize);
    std::map<uint32_t, QByteArray> entries = entitlements;
    entries[blobs::slotCodeDirectory] = blobs::codeDirectory(fields, codeHashes);
    entries[blobs::slotRequirements] = requirements;
    entries[blobs::slotSignature] = wrapper;
    const QByteArray signature = blobs::superBlob(std::move(entries));
    Q_ASSERT(uint64_t(signature.size()) == length);
    out.reserve(out.size() + qsizetype(space));
    out.append(signature);
    out.append(QByteArray(qsizetype(space) - signature.size(), '\0'));
    return out;
}

} // namespace

QByteArray signMachO(const QByteArray &file, const QString &path, const BoundFiles &bound)
{
    const macho::Image image = macho::parseImage(file, path);
    if (!image.universal)
        return signSlice(file.constData(), size_t(file.size()), path, bound);
    std::vector<QByteArray> slices;
    for (const macho::Architecture &arch : image.architectures)
        slices.push_back(signSlice(file.constData() + arch.offset, size_t(arch.size), path, bound, &arch));
    return macho::assembleUniversal(image, slices, path);
}

SignatureFiles signDetached(const QByteArray &file, const QString &path, const BoundFiles &bound)
{
    if (uint64_t(file.size()) > std::numeric_limits<uint32_t>::max())
        throw failure(path, QStringLiteral("too large to sign"));
    const QByteArray requirements = blobs::emptyRequirementSet();
    // Code that is not Mach-O states no system version, so it is signed for
    // every version: a SHA-1 code directory first, a SHA-256 one beside it.
    auto directory = [&](HashType type) {
        blobs::CodeDirectoryFields fields;
        fields.version = blobs::codeDirectoryVersionScatter; // no executable segment to state
        fields.hashType = type;
        fields.identifier = bound.identifier;
        fields.flags = blobs::flagAdhoc;
        fields.codeLimit = uint32_t(file.size());
        fields.specialSlots = specialSlots(type, bound, requirements, {});
        return blobs::codeDirectory(fields, pageHashes(type, file.constData(), size_t(file.size()), blobs::pageSize));
    };
    return {{QStringLiteral("CodeDirectory"), directory(HashType::Sha1)},
            {QStringLiteral("CodeRequirements"), requirements},
            {QStringLiteral("CodeRequirements-1"), directory(HashType::Sha256)},
            {QStringLiteral("CodeSignature"), blobs::emptySignatureWrapper()}};
}

QStringList detachedSignatureNames()
{
    QStringList names{QStringLiteral("CodeDirectory"), QStringLiteral("CodeRequirements"),
                      QStringLiteral("CodeSignature"), QStringLiteral("CodeEntitlements")};
    for (uint32_t i = 1; i <= blobs::alternateCodeDirectoryLimit; ++i)
        names << QStringLiteral("CodeRequirements-%1").arg(i);
    return names;
}

} // namespace brindle::codesign
