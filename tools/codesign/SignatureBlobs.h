#pragma once

#include "Digest.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

// The blobs of a code signature: code directories, the requirement set,
// entitlements, the signature wrapper and the super blob that indexes them.
// All fields are big-endian.
namespace brindle::codesign::blobs {

constexpr uint32_t magicRequirementSet = 0xfade0c01;
constexpr uint32_t magicCodeDirectory = 0xfade0c02;
constexpr uint32_t magicEmbeddedSignature = 0xfade0cc0;
constexpr uint32_t magicEntitlements = 0xfade7171;
constexpr uint32_t magicDerEntitlements = 0xfade7172;
constexpr uint32_t magicBlobWrapper = 0xfade0b01;

constexpr uint32_t slotCodeDirectory = 0;
constexpr uint32_t slotInfoPlist = 1;
constexpr uint32_t slotRequirements = 2;
constexpr uint32_t slotResourceDirectory = 3;
constexpr uint32_t slotEntitlements = 5;
constexpr uint32_t slotDerEntitlements = 7;
constexpr uint32_t slotAlternateCodeDirectories = 0x1000;
constexpr uint32_t alternateCodeDirectoryLimit = 5;
constexpr uint32_t slotSignature = 0x10000;

constexpr uint32_t flagAdhoc = 0x2;
constexpr uint32_t flagLinkerSigned = 0x20000;
// Code directory versions and the header each ends with: a Mach-O file's
// states its executable segment; a file that is not Mach-O has none, and its
// directory stops after the scatter offset, as the system's signer writes it.
constexpr uint32_t codeDirectoryVersionScatter = 0x20100;
constexpr uint32_t codeDirectoryVersion = 0x20400; // with the executable segment fields
constexpr uint32_t codeDirectoryHeaderSizeScatter = 48;
constexpr uint32_t codeDirectoryHeaderSize = 88;
constexpr uint8_t pageSizeLog2 = 12;
constexpr uint32_t pageSize = 1u << pageSizeLog2;

constexpr uint64_t execSegMainBinary = 0x1;
constexpr uint64_t execSegAllowUnsigned = 0x10;

// A requirement set with no requirements, as ad-hoc signatures carry.
QByteArray emptyRequirementSet();
// The signature wrapper of an ad-hoc signature: it holds no signature.
QByteArray emptySignatureWrapper();

struct CodeDirectoryFields {
    uint32_t version = codeDirectoryVersion; // codeDirectoryVersion or codeDirectoryVersionScatter
    HashType hashType = HashType::Sha256;
    QByteArray identifier; // UTF-8, without the terminating NUL
    uint32_t flags = flagAdhoc;
    uint32_t codeLimit = 0;
    uint64_t execSegBase = 0;
    uint64_t execSegLimit = 0;
    uint64_t execSegFlags = 0;
    // specialSlots[i] is the digest for slot -(i + 1); an empty one is zeros.
    std::vector<QByteArray> specialSlots;
};

uint32_t codeSlotCount(uint32_t codeLimit);
uint32_t codeDirectorySize(const CodeDirectoryFields &fields);
// `codeHashes` holds codeSlotCount(codeLimit) page digests back to back.
QByteArray codeDirectory(const CodeDirectoryFields &fields, const QByteArray &codeHashes);

// Builds a super blob; the entries are placed in the order of their types.
QByteArray superBlob(std::map<uint32_t, QByteArray> entries);

// The blobs of a super blob by slot type. Throws a failure naming `path`
// when an index entry or a blob does not lie within the super blob.
std::map<uint32_t, QByteArray> parseSuperBlob(const char *data, size_t size, const QString &path);

// Checks that a blob is a well-formed code directory; returns its hash type.
HashType checkCodeDirectory(const QByteArray &blob, const QString &path);

// The executable segment flags that follow from the file type and entitlements.
uint64_t execSegFlags(uint32_t fileType, const QByteArray &entitlementsBlob);

} // namespace brindle::codesign::blobs
