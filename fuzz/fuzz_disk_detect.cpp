// Disk image headers: detection never fails, whatever the bytes, and closes the file.
#include "disk/DiskImageDevice.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static QTemporaryDir dir;
    const char *names[] = {"image.2mg", "image.woz", "image.po"};
    const QString path = dir.filePath(names[size % 3]);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();
    (void)brindle::diskImageDevice::detect(path);
    return 0;
}
