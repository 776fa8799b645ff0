#include "disk/BlankDiskVolumes.h"

#include "disk/BlankDiskImage.h"

#include <cstring>

namespace brindle::blankDiskImage::detail {

namespace {

constexpr qsizetype blockSize = 512;
constexpr int firstDirectoryBlock = 2;
constexpr int lastDirectoryBlock = 5;
constexpr int bitmapBlock = 6;
constexpr int maximumNameLength = 15;

void put16(QByteArray &image, qsizetype at, int value)
{
    image[at] = char(value & 0xFF);
    image[at + 1] = char((value >> 8) & 0xFF);
}

bool isNameCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.';
}

} // namespace

QByteArray proDOSVolumeName(const QString &baseName)
{
    // Byte by byte, so a character outside ASCII leaves one full stop per
    // byte of its UTF-8 form.
    const QByteArray bytes = baseName.toUpper().toUtf8();
    QByteArray name;
    for (const char c : bytes) {
        if (name.size() == maximumNameLength)
            break;
        name.append(isNameCharacter(c) ? c : '.');
    }
    if (name.isEmpty())
        return QByteArrayLiteral("UNTITLED");
    if (name[0] < 'A' || name[0] > 'Z')
        return 'D' + name.left(maximumNameLength - 1);
    return name;
}

int proDOSUsedBlocks(int totalBlocks)
{
    return bitmapBlock + (totalBlocks + 4095) / 4096;
}

void initializeProDOS(QByteArray &image, qsizetype offset, int totalBlocks, const QString &baseName)
{
    const auto block = [offset](int number) { return offset + number * blockSize; };

    std::memcpy(image.data() + block(0), proDOSBootBlock.data(), proDOSBootBlock.size());

    // The directory blocks are linked both ways: previous, then next.
    for (int number = firstDirectoryBlock; number <= lastDirectoryBlock; ++number) {
        put16(image, block(number), number == firstDirectoryBlock ? 0 : number - 1);
        put16(image, block(number) + 2, number == lastDirectoryBlock ? 0 : number + 1);
    }

    const QByteArray name = proDOSVolumeName(baseName);
    const qsizetype header = block(firstDirectoryBlock);
    image[header + 4] = char(0xF0 | name.size()); // storage type 15: volume directory header
    std::memcpy(image.data() + header + 5, name.constData(), size_t(name.size()));
    image[header + 34] = char(0xC3); // access: destroy, rename, write, read
    image[header + 35] = char(0x27); // entry length
    image[header + 36] = char(0x0D); // entries per block
    put16(image, header + 37, 0);    // file count
    put16(image, header + 39, bitmapBlock);
    put16(image, header + 41, totalBlocks);

    // One bitmap bit per block, set when the block is free; bits past the
    // end of the volume stay clear.
    const qsizetype bitmap = block(bitmapBlock);
    for (int b = proDOSUsedBlocks(totalBlocks); b < totalBlocks; ++b)
        image[bitmap + b / 8] = char(uchar(image[bitmap + b / 8]) | (0x80 >> (b % 8)));
}

} // namespace brindle::blankDiskImage::detail
