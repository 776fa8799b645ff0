#include "model/DriveConfiguration.h"

#include "model/PlayerDefaults.h"

#include <algorithm>

namespace brindle::driveConfiguration {

const std::array<qint64, 3> &slotOrder()
{
    static const std::array<qint64, 3> order = {6, 5, 7};
    return order;
}

std::optional<qint64> slotAtIndex(int index)
{
    if (index < 0 || index >= int(slotOrder().size()))
        return std::nullopt;
    return slotOrder()[size_t(index)];
}

std::optional<int> indexOfSlot(qint64 slot)
{
    const auto &order = slotOrder();
    const auto found = std::find(order.begin(), order.end(), slot);
    if (found == order.end())
        return std::nullopt;
    return int(found - order.begin());
}

int maximumDrives(qint64 slot)
{
    return playerDefaults::mostDrivesInSlot(slot);
}

QList<DriveAddress> configuredDrives(const DriveCounts &counts)
{
    QList<DriveAddress> drives;
    for (size_t k = 0; k < counts.size(); ++k) {
        const qint64 slot = slotOrder()[k];
        const int count = std::clamp(counts[k], 0, maximumDrives(slot));
        for (int drive = 0; drive < count; ++drive)
            drives.append(DriveAddress{slot, drive});
    }
    return drives;
}

DriveCounts countsHolding(const QList<DriveAddress> &drives)
{
    DriveCounts counts = {0, 0, 0};
    for (const DriveAddress &address : drives) {
        const std::optional<int> index = indexOfSlot(address.slot);
        if (!index || address.drive < 0 || address.drive >= maximumDrives(address.slot))
            continue;
        counts[size_t(*index)] = std::max(counts[size_t(*index)], int(address.drive) + 1);
    }
    return counts;
}

DriveCounts countsForStartupSlot(qint64 startupSlot)
{
    DriveCounts counts = {0, 0, 0};
    if (const std::optional<int> index = indexOfSlot(startupSlot))
        counts[size_t(*index)] = 1;
    return counts;
}

std::optional<qint64> startupSlotOfSingleDrive(const QList<DriveAddress> &configured)
{
    if (configured.size() != 1)
        return std::nullopt;
    return configured.first().slot;
}

qint64 bootSlot(qint64 chosenSlot, const QList<DriveAddress> &configured)
{
    return startupSlotOfSingleDrive(configured).value_or(chosenSlot);
}

DriveAddress defaultInitialDrive(qint64 startupSlot, int row)
{
    return DriveAddress{startupSlot, row};
}

std::optional<DriveAddress> initialDrive(int row, qint64 startupSlot, const QList<RememberedChoice> &remembered,
                                         const QList<DriveAddress> &configured)
{
    std::optional<DriveAddress> candidate;
    if (row < remembered.size() && remembered[row].has_value())
        candidate = *remembered[row];
    else
        candidate = defaultInitialDrive(startupSlot, row);

    if (row == 0 && configured.size() == 1) {
        const DriveAddress only = configured.first();
        const bool held = std::any_of(remembered.begin(), remembered.end(), [&](const RememberedChoice &choice) {
            return choice.has_value() && choice->has_value() && **choice == only;
        });
        if (!held)
            candidate = only;
    }

    if (candidate && !configured.contains(*candidate))
        return std::nullopt;
    return candidate;
}

int mountItem(const std::optional<DriveAddress> &drive, const QList<DriveAddress> &configured)
{
    if (!drive)
        return 0;
    const qsizetype position = configured.indexOf(*drive);
    return position < 0 ? 0 : int(position) + 1;
}

std::optional<DriveAddress> driveOfMountItem(int item, const QList<DriveAddress> &listed)
{
    if (item < 1 || item > listed.size())
        return std::nullopt;
    return listed[item - 1];
}

} // namespace brindle::driveConfiguration
