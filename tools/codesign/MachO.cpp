#include "MachO.h"

#include "Bytes.h"
#include "Failure.h"

#include <algorithm>
#include <limits>

namespace brindle::codesign::macho {

using namespace bytes;

namespace {

constexpr uint32_t magic32 = 0xfeedface;
constexpr uint32_t magic64 = 0xfeedfacf;
constexpr uint32_t fatMagic = 0xcafebabe;
constexpr uint32_t fatMagic64 = 0xcafebabf;
constexpr uint32_t commandSegment = 0x1;
constexpr uint32_t commandSegment64 = 0x19;
constexpr uint32_t commandCodeSignature = 0x1d;
constexpr uint32_t codeSignatureCommandSize = 16;
// More architectures than this in a "fat" header means another format with
// the same magic (a Java class file).
constexpr uint32_t maxArchitectures = 32;

QString malformed(const QString &detail)
{
    return QStringLiteral("malformed Mach-O file (%1)").arg(detail);
}

uint64_t pageSize(uint32_t cpuType)
{
    return cpuType == cpuTypeArm64 || cpuType == 12 /* arm */ ? 0x4000 : 0x1000;
}

bool fits(uint64_t offset, uint64_t length, uint64_t size)
{
    return offset <= size && length <= size - offset;
}

} // namespace

uint32_t Slice::codeLimit() const
{
    return isSigned() ? signatureOffset : uint32_t(alignUp(linkeditEnd(), 16));
}

bool looksLikeMachO(const QByteArray &head)
{
    if (head.size() < 8)
        return false;
    const uint32_t little = readLittle32(head.constData());
    if (little == magic32 || little == magic64)
        return true;
    const uint32_t big = readBig32(head.constData());
    if (big == magic32 || big == magic64)
        return true; // big-endian: recognised, then refused when signing
    if (big == fatMagic || big == fatMagic64) {
        const uint32_t count = readBig32(head.constData() + 4);
        return count > 0 && count <= maxArchitectures;
    }
    return false;
}

Slice parseSlice(const char *data, size_t size, const QString &path)
{
    return parseSlice(data, size, size, path);
}

Slice parseSlice(const char *data, size_t available, size_t size, const QString &path)
{
    if (available < 28 || size < 28)
        throw failure(path, malformed(QStringLiteral("shorter than a Mach-O header")));
    const uint32_t magic = readLittle32(data);
    if (readBig32(data) == magic32 || readBig32(data) == magic64)
        throw failure(path, QStringLiteral("big-endian Mach-O files are not supported"));
    if (magic != magic32 && magic != magic64)
        throw failure(path, malformed(QStringLiteral("no Mach-O magic")));
    Slice slice;
    slice.is64 = magic == magic64;
    slice.headerSize = slice.is64 ? 32 : 28;
    if (available < slice.headerSize)
        throw failure(path, malformed(QStringLiteral("shorter than a Mach-O header")));
    slice.cpuType = readLittle32(data + 4);
    slice.cpuSubtype = readLittle32(data + 8);
    slice.fileType = readLittle32(data + 12);
    slice.commandCount = readLittle32(data + 16);
    slice.commandsSize = readLittle32(data + 20);
    if (!fits(slice.headerSize, slice.commandsSize, std::min(available, size)))
        throw failure(path, malformed(QStringLiteral("load commands run past the end of the file")));

    const uint64_t commandsEnd = uint64_t(slice.headerSize) + slice.commandsSize;
    slice.firstContentOffset = size;
    std::vector<Segment> segments;
    bool haveLinkedit = false;
    uint64_t at = slice.headerSize;
    for (uint32_t i = 0; i < slice.commandCount; ++i) {
        if (at + 8 > commandsEnd)
            throw failure(path, malformed(QStringLiteral("load command %1 runs past the load commands").arg(i)));
        const uint32_t command = readLittle32(data + at);
        const uint32_t commandSize = readLittle32(data + at + 4);
        if (commandSize < 8 || commandSize % 4 != 0 || commandSize > commandsEnd - at)
            throw failure(path, malformed(QStringLiteral("load command %1 has a bad size").arg(i)));
        const char *p = data + at;
        if (command == commandSegment || command == commandSegment64) {
            const bool wide = command == commandSegment64;
            const uint32_t fixed = wide ? 72 : 56;
            const uint32_t sectionSize = wide ? 80 : 68;
            if (commandSize < fixed)
                throw failure(path, malformed(QStringLiteral("segment command %1 is too short").arg(i)));
            Segment segment;
            segment.commandOffset = size_t(at);
            const QByteArray name(p + 8, int(qstrnlen(p + 8, 16)));
            uint32_t sections = 0;
            if (wide) {
                segment.vmSize = readLittle64(p + 32);
                segment.fileOffset = readLittle64(p + 40);
                segment.fileSize = readLittle64(p + 48);
                sections = readLittle32(p + 64);
            } else {
                segment.vmSize = readLittle32(p + 28);
                segment.fileOffset = readLittle32(p + 32);
                segment.fileSize = readLittle32(p + 36);
                sections = readLittle32(p + 48);
            }
            if (uint64_t(fixed) + uint64_t(sections) * sectionSize > commandSize)
                throw failure(
                    path,
                    malformed(QStringLiteral("segment %1 has more sections than fit").arg(QString::fromLatin1(name))));
            if (!fits(segment.fileOffset, segment.fileSize, size))
                throw failure(
                    path,
                    malformed(
                        QStringLiteral("segment %1 runs past the end of the file").arg(QString::fromLatin1(name))));
            if (segment.fileSize > 0 && segment.fileOffset > 0)
                slice.firstContentOffset = std::min(slice.firstContentOffset, segment.fileOffset);
            for (uint32_t s = 0; s < sections; ++s) {
                const char *section = p + fixed + s * sectionSize;
                const uint32_t offset = readLittle32(section + (wide ? 48 : 40));
                const uint32_t type = readLittle32(section + (wide ? 64 : 56)) & 0xff;
                const bool zeroFill = type == 0x1 || type == 0xc || type == 0x12;
                if (offset != 0 && !zeroFill)
                    slice.firstContentOffset = std::min<uint64_t>(slice.firstContentOffset, offset);
            }
            if (name == "__TEXT")
                slice.text = segment;
            if (name == "__LINKEDIT") {
                if (haveLinkedit)
                    throw failure(path, malformed(QStringLiteral("two __LINKEDIT segments")));
                haveLinkedit = true;
                slice.linkedit = segment;
            } else {
                segments.push_back(segment);
            }
        } else if (command == commandCodeSignature) {
            if (commandSize != codeSignatureCommandSize || slice.signatureCommandOffset)
                throw failure(path, malformed(QStringLiteral("bad LC_CODE_SIGNATURE")));
            slice.signatureCommandOffset = size_t(at);
            slice.signatureOffset = readLittle32(p + 8);
            slice.signatureSize = readLittle32(p + 12);
        }
        at += commandSize;
    }
    if (!haveLinkedit)
        throw failure(path, malformed(QStringLiteral("no __LINKEDIT segment")));
    for (const Segment &segment : segments) {
        if (segment.fileSize > 0 && segment.fileOffset + segment.fileSize > slice.linkedit.fileOffset)
            throw failure(path, malformed(QStringLiteral("__LINKEDIT is not the last segment in the file")));
    }
    if (slice.firstContentOffset < commandsEnd)
        throw failure(path, malformed(QStringLiteral("section data overlaps the load commands")));
    if (slice.isSigned()) {
        if (!fits(slice.signatureOffset, slice.signatureSize, size))
            throw failure(path, malformed(QStringLiteral("the code signature runs past the end of the file")));
        if (slice.signatureOffset < slice.linkedit.fileOffset
            || uint64_t(slice.signatureOffset) + slice.signatureSize != slice.linkeditEnd())
            throw failure(path, malformed(QStringLiteral("the code signature is not at the end of __LINKEDIT")));
    }
    // Bytes after __LINKEDIT would be lost: only zero padding may follow it.
    for (uint64_t i = slice.linkeditEnd(); i < std::min(available, size); ++i) {
        if (data[i] != 0)
            throw failure(path, malformed(QStringLiteral("data follows the __LINKEDIT segment")));
    }
    if (!slice.isSigned() && alignUp(slice.linkeditEnd(), 16) > std::numeric_limits<uint32_t>::max())
        throw failure(path, QStringLiteral("too large to sign"));
    return slice;
}

Image parseImage(const QByteArray &file, const QString &path)
{
    return parseImage(file, uint64_t(file.size()), path);
}

Image parseImage(const QByteArray &head, uint64_t size, const QString &path)
{
    Image image;
    const char *data = head.constData();
    const uint64_t available = uint64_t(head.size());
    const uint32_t magic = available >= 8 ? readBig32(data) : 0;
    if (magic != fatMagic && magic != fatMagic64) {
        image.architectures.push_back({0, 0, 0, size, 0, 0});
        return image;
    }
    image.universal = true;
    image.universal64 = magic == fatMagic64;
    const uint32_t count = readBig32(data + 4);
    const uint64_t entrySize = image.universal64 ? 32 : 20;
    if (count == 0 || count > maxArchitectures || 8 + count * entrySize > available)
        throw failure(path, malformed(QStringLiteral("bad universal header")));
    const uint64_t tableEnd = 8 + count * entrySize;
    for (uint32_t i = 0; i < count; ++i) {
        const char *p = data + 8 + i * entrySize;
        Architecture arch;
        arch.cpuType = readBig32(p);
        arch.cpuSubtype = readBig32(p + 4);
        if (image.universal64) {
            arch.offset = readBig64(p + 8);
            arch.size = readBig64(p + 16);
            arch.align = readBig32(p + 24);
            arch.reserved = readBig32(p + 28);
        } else {
            arch.offset = readBig32(p + 8);
            arch.size = readBig32(p + 12);
            arch.align = readBig32(p + 16);
        }
        if (arch.align > 20 || arch.offset < tableEnd || !fits(arch.offset, arch.size, size)
            || arch.offset % (uint64_t(1) << arch.align) != 0)
            throw failure(path, malformed(QStringLiteral("bad universal slice %1").arg(i)));
        image.architectures.push_back(arch);
    }
    // Slices must not overlap.
    std::vector<Architecture> byOffset = image.architectures;
    std::sort(byOffset.begin(), byOffset.end(),
              [](const Architecture &a, const Architecture &b) { return a.offset < b.offset; });
    for (size_t i = 1; i < byOffset.size(); ++i) {
        if (byOffset[i - 1].offset + byOffset[i - 1].size > byOffset[i].offset)
            throw failure(path, malformed(QStringLiteral("universal slices overlap")));
    }
    return image;
}

uint32_t signatureSpace(const Slice &slice, uint32_t length)
{
    if (slice.isSigned() && length <= slice.signatureSize)
        return slice.signatureSize;
    return uint32_t(alignUp(length, 16));
}

QByteArray withSignatureSpace(const char *data, size_t size, const Slice &slice, uint32_t space, const QString &path)
{
    const uint32_t codeLimit = slice.codeLimit();
    QByteArray out(qsizetype(codeLimit), '\0');
    std::memcpy(out.data(), data, std::min<size_t>(size, codeLimit));
    char *p = out.data();

    if (slice.isSigned()) {
        writeLittle32(p + *slice.signatureCommandOffset + 12, space);
    } else {
        const uint64_t at = uint64_t(slice.headerSize) + slice.commandsSize;
        if (at + codeSignatureCommandSize > slice.firstContentOffset)
            throw failure(path, QStringLiteral("no room for a code signature load command before the section data"));
        for (uint64_t i = at; i < at + codeSignatureCommandSize; ++i) {
            if (p[i] != 0)
                throw failure(path,
                              QStringLiteral("no room for a code signature load command before the section data"));
        }
        writeLittle32(p + at, commandCodeSignature);
        writeLittle32(p + at + 4, codeSignatureCommandSize);
        writeLittle32(p + at + 8, codeLimit);
        writeLittle32(p + at + 12, space);
        writeLittle32(p + 16, slice.commandCount + 1);
        writeLittle32(p + 20, slice.commandsSize + codeSignatureCommandSize);
    }

    const uint64_t fileSize = uint64_t(codeLimit) + space - slice.linkedit.fileOffset;
    // Mapped in whole pages; a larger size the segment already had is kept.
    const uint64_t page = pageSize(slice.cpuType);
    const uint64_t wanted = std::max(slice.linkedit.vmSize, fileSize);
    if (wanted > std::numeric_limits<uint64_t>::max() - page)
        throw failure(path, malformed(QStringLiteral("__LINKEDIT vmsize out of range")));
    const uint64_t vmSize = alignUp(wanted, page);
    char *segment = p + slice.linkedit.commandOffset;
    if (slice.is64) {
        writeLittle64(segment + 32, vmSize);
        writeLittle64(segment + 48, fileSize);
    } else {
        if (vmSize > std::numeric_limits<uint32_t>::max())
            throw failure(path, QStringLiteral("too large to sign"));
        writeLittle32(segment + 28, uint32_t(vmSize));
        writeLittle32(segment + 36, uint32_t(fileSize));
    }
    return out;
}

QByteArray assembleUniversal(const Image &original, const std::vector<QByteArray> &slices, const QString &path)
{
    const uint64_t entrySize = original.universal64 ? 32 : 20;
    const size_t count = original.architectures.size();
    std::vector<uint64_t> offsets(count);
    uint64_t end = 8 + count * entrySize;
    for (size_t i = 0; i < count; ++i) {
        offsets[i] = alignUp(end, uint64_t(1) << original.architectures[i].align);
        end = offsets[i] + uint64_t(slices[i].size());
    }
    if (!original.universal64 && end > std::numeric_limits<uint32_t>::max())
        throw failure(path, QStringLiteral("too large to sign"));
    QByteArray out(qsizetype(end), '\0');
    char *p = out.data();
    writeBig32(p, original.universal64 ? fatMagic64 : fatMagic);
    writeBig32(p + 4, uint32_t(count));
    for (size_t i = 0; i < count; ++i) {
        const Architecture &arch = original.architectures[i];
        char *entry = p + 8 + i * entrySize;
        writeBig32(entry, arch.cpuType);
        writeBig32(entry + 4, arch.cpuSubtype);
        if (original.universal64) {
            writeBig64(entry + 8, offsets[i]);
            writeBig64(entry + 16, uint64_t(slices[i].size()));
            writeBig32(entry + 24, arch.align);
            writeBig32(entry + 28, arch.reserved);
        } else {
            writeBig32(entry + 8, uint32_t(offsets[i]));
            writeBig32(entry + 12, uint32_t(slices[i].size()));
            writeBig32(entry + 16, arch.align);
        }
        std::memcpy(p + offsets[i], slices[i].constData(), size_t(slices[i].size()));
    }
    return out;
}

} // namespace brindle::codesign::macho
