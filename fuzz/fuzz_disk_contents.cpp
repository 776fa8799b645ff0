// Disk image contents: whatever the bytes, the reader ends, reads nothing
// outside them and reports only the values it knows.
#include "disk/DiskContents.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // The name's extension picks the sector order and the .nib reading.
    static const char *const names[] = {"image.po", "image.do", "image.dsk", "image.nib", "image.2mg", "image.woz"};
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const brindle::DiskContents contents =
        brindle::diskContents::readBytes(bytes, QString::fromLatin1(names[size % std::size(names)]));
    static const QString known[] = {QStringLiteral("ProDOS"), QStringLiteral("DOS 3.3"), QStringLiteral("HFS"),
                                    QStringLiteral("unknown")};
    if (std::find(std::begin(known), std::end(known), contents.fileSystem) == std::end(known))
        std::abort();
    if (contents.badSectors < 0 || contents.missingSectors < 0 || contents.startableReason.isEmpty())
        std::abort();
    if (contents.freeBlocks && contents.totalBlocks && *contents.freeBlocks > *contents.totalBlocks)
        std::abort();
    return 0;
}
