#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

namespace brindle {

// One emulated drive: slot 5 holds the 3.5-inch drives, slot 6 the 5.25-inch
// drives, slot 7 the SmartPort hard disks; drives count from 0.
struct DriveAddress {
    qint64 slot = 0;
    qint64 drive = 0;

    friend bool operator==(const DriveAddress &, const DriveAddress &) = default;

    // Every drive a player machine can have: slot 5 drives 0-1, slot 6
    // drives 0-1, slot 7 drives 0-15, in this order.
    static const QList<DriveAddress> &all();
};

inline size_t qHash(const DriveAddress &address, size_t seed = 0)
{
    return qHashMulti(seed, address.slot, address.drive);
}

// Disk image `diskIndex` starts in drive `address`.
struct DiskMount {
    qint64 diskIndex = 0;
    DriveAddress address;

    friend bool operator==(const DiskMount &, const DiskMount &) = default;
};

// CPU speed at start-up; the raw value is the JSON form.
enum class EmulationSpeed : qint64 {
    oneMHz = 1,
    twoPointEightMHz = 2,
    eightMHz = 3,
    unlimited = 0,
};

namespace emulationSpeed {
// Declaration order, the order of the speed pop-up.
const QList<EmulationSpeed> &allCases();
std::optional<EmulationSpeed> fromRawValue(qint64 raw);
inline qint64 rawValue(EmulationSpeed speed)
{
    return qint64(speed);
}
} // namespace emulationSpeed

} // namespace brindle
