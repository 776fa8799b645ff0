// Disk image headers: detection never fails, whatever the bytes, and closes the file.
#include "disk/DiskImageDevice.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace {

// The lowest free descriptor number: it moves up when a descriptor leaks.
int lowestFreeDescriptor()
{
    const int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (fd >= 0)
        ::close(fd);
    return fd;
}

} // namespace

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
    const int before = lowestFreeDescriptor();
    const brindle::DiskImageDevice kind = brindle::diskImageDevice::detect(path);
    if (lowestFreeDescriptor() != before)
        std::abort(); // the image was left open
    const int slot = brindle::diskImageDevice::startupSlot(kind);
    if (slot < 5 || slot > 7)
        std::abort();
    return 0;
}
