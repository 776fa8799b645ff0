#include "disk/TwoImgHeader.h"

#include "platform/MacRoman.h"

#include <cstring>

namespace brindle::twoImgHeader {

namespace {

// The fields this reader uses end at byte 48; detection takes data from byte 32 on.
constexpr uint64_t fieldsEnd = 48;
constexpr uint64_t minimumDataOffset = 32;
constexpr uint32_t lockedFlag = 0x80000000u;
constexpr uint32_t volumeNumberFlag = 0x100u;
constexpr uint32_t proDosOrder = 1;
// Comments longer than this are not shown: real ones are a line or two.
constexpr uint32_t commentLimit = 64 * 1024;

} // namespace

std::optional<Parsed> parse(diskBytes::View file)
{
    if (file.size() < fieldsEnd || std::memcmp(file.data(), "2IMG", 4) != 0)
        return std::nullopt;
    Parsed parsed;
    DiskContents::TwoImgInfo &info = parsed.info;
    for (int i = 4; i < 8; ++i) {
        const uint8_t c = file.u8(uint64_t(i));
        info.creator.append(c >= 0x20 && c < 0x7F ? QChar(c) : QChar(QLatin1Char('?')));
    }
    info.format = int(file.u32(12));
    const uint32_t flags = file.u32(16);
    info.locked = flags & lockedFlag;
    if (flags & volumeNumberFlag)
        info.volumeNumber = int(flags & 0xFF);

    uint64_t length = file.u32(28);
    if (length == 0 && uint32_t(info.format) == proDosOrder)
        length = uint64_t(file.u32(20)) * 512;
    const uint64_t offset = file.u32(24);
    // A data offset inside the fixed fields, or data past the end of the file, leaves no data to read.
    if (offset >= minimumDataOffset && file.holds(offset, length))
        parsed.data = file.part(offset, length);

    const uint32_t commentLength = file.u32(36);
    if (commentLength <= commentLimit) {
        const diskBytes::View comment = file.part(file.u32(32), commentLength);
        // Comments written on a Mac are in its script, not UTF-8; every byte is kept either way.
        info.comment = macRoman::decodeUtf8OrMacRoman(
                           QByteArray(reinterpret_cast<const char *>(comment.data()), qsizetype(comment.size())))
                           .trimmed();
    }
    const uint32_t creatorLength = file.u32(44);
    if (file.holds(file.u32(40), creatorLength))
        info.creatorDataLength = creatorLength;
    return parsed;
}

} // namespace brindle::twoImgHeader
