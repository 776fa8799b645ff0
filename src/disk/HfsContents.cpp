#include "disk/FileSystems.h"
#include "text/Text.h"

#include <array>

namespace brindle::fileSystems {

namespace {

constexpr int masterDirectoryBlock = 2;
constexpr uint16_t hfsSignature = 0x4244; // "BD"
constexpr int nameAt = 0x24;
constexpr int longestName = 27;

} // namespace

bool readHfs(const DiskVolume &volume, DiskContents &contents)
{
    std::array<uint8_t, DiskVolume::blockSize> block;
    if (!volume.readBlock(masterDirectoryBlock, block.data()))
        return false;
    const diskBytes::View mdb(block.data(), block.size());
    const int length = mdb.u8(nameAt);
    if (mdb.bigU16(0) != hfsSignature || length == 0 || length > longestName)
        return false;
    contents.fileSystem = QStringLiteral("HFS");
    // Mac OS Roman agrees with ASCII below 0x80; other bytes are not guessed at.
    QString name;
    for (int i = 0; i < length; ++i) {
        const uint8_t c = mdb.u8(uint64_t(nameAt + 1 + i));
        name.append(c < 0x80 && c >= 0x20 ? QChar(c) : QChar(QChar::ReplacementCharacter));
    }
    contents.volumeName = name;
    //: Builder: User-visible label, instruction, or error message.
    contents.startableReason =
        text::localized("Builder", "Whether an HFS volume starts is not judged.", "whetherAnHfsVolumeStarts");
    return true;
}

} // namespace brindle::fileSystems
