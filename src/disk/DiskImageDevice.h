#pragma once

#include <QString>

namespace brindle {

// The kind of drive a disk image suits, decided from its name extension,
// 2IMG or WOZ header and size. Detection never fails.
enum class DiskImageDevice {
    fivePointTwoFiveInch,
    threePointFiveInch,
    smartPortHardDisk,
};

namespace diskImageDevice {

DiskImageDevice detect(const QString &path);
int startupSlot(DiskImageDevice device);

} // namespace diskImageDevice

} // namespace brindle
