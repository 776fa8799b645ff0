#include "model/DriveTypes.h"

#include "model/PlayerDefaults.h"

namespace brindle {

const QList<DriveAddress> &DriveAddress::all()
{
    static const QList<DriveAddress> addresses = [] {
        QList<DriveAddress> list;
        for (qint64 slot : {5, 6, 7}) {
            const qint64 drives = playerDefaults::mostDrivesInSlot(slot);
            for (qint64 drive = 0; drive < drives; ++drive)
                list.append({slot, drive});
        }
        return list;
    }();
    return addresses;
}

namespace emulationSpeed {

const QList<EmulationSpeed> &allCases()
{
    static const QList<EmulationSpeed> cases{EmulationSpeed::oneMHz, EmulationSpeed::twoPointEightMHz,
                                             EmulationSpeed::eightMHz, EmulationSpeed::unlimited};
    return cases;
}

std::optional<EmulationSpeed> fromRawValue(qint64 raw)
{
    if (raw < 0 || raw > 3)
        return std::nullopt;
    return EmulationSpeed(raw);
}

} // namespace emulationSpeed

} // namespace brindle
