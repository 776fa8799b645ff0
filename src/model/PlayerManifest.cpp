#include "model/PlayerManifest.h"

namespace brindle {

const QList<qint64> &PlayerManifest::expansionMemoryChoices()
{
    static const QList<qint64> choices{0, 256, 512, 1024, 2048, 3072, 4096, 6144, 8192, 10240, 12288, 14336};
    return choices;
}

QList<DiskMount> PlayerManifest::mounts() const
{
    if (initialMounts)
        return *initialMounts;
    // At most two disks, also for slot 7: the player's own default.
    QList<DiskMount> result;
    for (qint64 i = 0; i < diskFiles.size() && i < 2; ++i)
        result.append(DiskMount{i, {bootSlot, i}});
    return result;
}

QList<DriveAddress> PlayerManifest::drives() const
{
    if (availableDrives)
        return *availableDrives;
    const QList<DiskMount> used = mounts();
    QList<DriveAddress> result;
    for (const DriveAddress &address : DriveAddress::all()) {
        for (const DiskMount &mount : used) {
            if (mount.address == address) {
                result.append(address);
                break;
            }
        }
    }
    return result;
}

} // namespace brindle
