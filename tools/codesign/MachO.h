#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// Reading Mach-O files (thin or universal) and making room for a code
// signature at the end of a slice's __LINKEDIT segment.
namespace brindle::codesign::macho {

constexpr uint32_t cpuTypeX86_64 = 0x01000007;
constexpr uint32_t cpuTypeArm64 = 0x0100000c;
constexpr uint32_t fileTypeExecute = 2;

struct Segment {
    uint64_t fileOffset = 0;
    uint64_t fileSize = 0;
    uint64_t vmSize = 0;
    size_t commandOffset = 0; // of its load command within the slice
};

// One architecture's image, as read from its header and load commands.
struct Slice {
    bool is64 = false;
    uint32_t cpuType = 0;
    uint32_t cpuSubtype = 0;
    uint32_t fileType = 0;
    uint32_t headerSize = 0;
    uint32_t commandCount = 0;
    uint32_t commandsSize = 0;
    std::optional<Segment> text;
    Segment linkedit;
    std::optional<size_t> signatureCommandOffset;
    uint32_t signatureOffset = 0;
    uint32_t signatureSize = 0;
    uint64_t firstContentOffset = 0; // where section data begins: load commands may grow up to here

    bool isSigned() const { return signatureCommandOffset.has_value(); }
    uint64_t linkeditEnd() const { return linkedit.fileOffset + linkedit.fileSize; }
    // Where the code ends and the signature begins once the slice is signed.
    uint32_t codeLimit() const;
};

// Throws a failure naming `path` when the bytes are not a well-formed slice.
// `available` is how many bytes of the slice `data` holds: at least the load
// commands when only they were read, else `size`.
Slice parseSlice(const char *data, size_t size, const QString &path);
Slice parseSlice(const char *data, size_t available, size_t size, const QString &path);

struct Architecture {
    uint32_t cpuType = 0;
    uint32_t cpuSubtype = 0;
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t align = 0; // log2
    uint32_t reserved = 0;
};

struct Image {
    bool universal = false;
    bool universal64 = false;                // 64-bit fat header
    std::vector<Architecture> architectures; // a thin file: one, covering the file
};

// True when the bytes begin like a Mach-O file, thin or universal.
bool looksLikeMachO(const QByteArray &head);

Image parseImage(const QByteArray &file, const QString &path);
// Same, from the first bytes of a file of `fileSize` bytes (enough for the table).
Image parseImage(const QByteArray &head, uint64_t fileSize, const QString &path);

// The slice's bytes up to its code limit, with the load commands saying that
// a signature of `space` bytes follows: LC_CODE_SIGNATURE added or updated,
// __LINKEDIT grown to end with the signature.
QByteArray withSignatureSpace(const char *data, size_t size, const Slice &slice, uint32_t space, const QString &path);

// The room a signature of `length` bytes takes: the slice's present room when
// it fits, else the length rounded up.
uint32_t signatureSpace(const Slice &slice, uint32_t length);

// A universal file holding `slices` (in the order of `original`'s table),
// each at an offset aligned as before, the table rewritten to match.
QByteArray assembleUniversal(const Image &original, const std::vector<QByteArray> &slices, const QString &path);

} // namespace brindle::codesign::macho
