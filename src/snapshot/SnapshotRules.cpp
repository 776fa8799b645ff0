// The content rules of snapshot metadata, checked after decoding and before
// any entry is touched.
#include "snapshot/PlayerSnapshot.h"
#include "snapshot/SnapshotLayout.h"

#include "platform/FileNames.h"
#include "text/Intl.h"

#include <QSet>

namespace brindle::snapshotLayout {

namespace {

constexpr qsizetype maximumDiskFiles = 256;

template <typename T>
bool allDifferent(const QList<T> &items)
{
    return QSet<T>(items.cbegin(), items.cend()).size() == items.size();
}

bool validContent(const PlayerSnapshot &s)
{
    if (s.version != 1 && s.version != 2)
        return false;
    if (s.title.isEmpty())
        return false;
    if (s.diskFiles.isEmpty() || s.diskFiles.size() > maximumDiskFiles)
        return false;
    const QStringList all = entries(s);
    if (!allDifferent(all))
        return false;
    for (const QString &name : s.diskFiles) {
        if (!fileNames::isBareFileName(name))
            return false;
    }
    if (qsizetype(s.hashes.size()) != all.size())
        return false;
    for (const QString &entry : all) {
        if (!s.hashes.contains(entry))
            return false;
    }
    if (s.temporaryDiskFiles) {
        if (!allDifferent(*s.temporaryDiskFiles))
            return false;
        for (const QString &name : *s.temporaryDiskFiles) {
            if (!s.diskFiles.contains(name))
                return false;
        }
    }
    const QList<DriveAddress> &drives = DriveAddress::all();
    QSet<DriveAddress> addresses;
    QSet<qint64> disks;
    for (const DiskMount &mount : s.mounts) {
        if (mount.diskIndex < 0 || mount.diskIndex >= s.diskFiles.size() || !drives.contains(mount.address))
            return false;
        if (addresses.contains(mount.address) || disks.contains(mount.diskIndex))
            return false;
        addresses.insert(mount.address);
        disks.insert(mount.diskIndex);
    }
    return true;
}

bool validPayloads(const PlayerSnapshot &s)
{
    if (!s.compressedPayloads)
        return true;
    for (const auto &[name, payload] : *s.compressedPayloads) {
        if (name != machineStateName && !s.diskFiles.contains(name))
            return false;
        if (payload.size < 1 || payload.size > PlayerSnapshot::maximumExpandedSize)
            return false;
    }
    return true;
}

} // namespace

QStringList entries(const PlayerSnapshot &snapshot)
{
    return snapshot.diskFiles + QStringList{machineStateName, previewName};
}

bool isTopLevelEntry(const QString &name)
{
    return name == machineStateName || name == previewName;
}

} // namespace brindle::snapshotLayout

namespace brindle {

bool PlayerSnapshot::usesFirstDisksOf(const QStringList &playerDiskFiles) const
{
    return diskFiles.size() <= playerDiskFiles.size() && playerDiskFiles.mid(0, diskFiles.size()) == diskFiles;
}

} // namespace brindle

namespace brindle::snapshotLayout {

QString location(const PlayerSnapshot &snapshot, const QString &snapshotDir, const QString &name)
{
    if (!fileNames::isBareFileName(name) || !entries(snapshot).contains(name))
        throw incompleteOrDamaged(name);
    if (isTopLevelEntry(name))
        return snapshotDir + QLatin1Char('/') + name;
    return snapshotDir + QLatin1Char('/') + disksName + QLatin1Char('/') + name;
}

void checkMetadata(const PlayerSnapshot &snapshot)
{
    if (!validContent(snapshot))
        //: PlayerSnapshot: User-visible label, instruction, or error message.
        throw Error::failure(text::localized(
            "PlayerSnapshot", "The snapshot metadata is invalid or uses an unsupported format.", "invalidMetadata"));
    if (!validPayloads(snapshot))
        //: PlayerSnapshot: User-visible label, instruction, or error message.
        throw Error::failure(text::localized("PlayerSnapshot", "The compressed snapshot metadata is invalid.",
                                             "theCompressedSnapshotMetadataIsInvalid"));
}

Error incompleteOrDamaged(const QString &name)
{
    return Error::failure(playerSnapshotIntl().theSnapshotIsIncompleteOrDamaged(name));
}

Error payloadDamaged(const QString &name)
{
    return Error::failure(playerSnapshotIntl().theCompressedSnapshotPayloadIsDamaged(name));
}

} // namespace brindle::snapshotLayout
