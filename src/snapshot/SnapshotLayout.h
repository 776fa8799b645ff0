#pragma once

// The fixed names of a snapshot directory and the snapshot messages, shared
// by the reader and the operations on a read snapshot.
#include "model/PlayerManifest.h"
#include "platform/Error.h"

#include <QString>
#include <QStringList>

namespace brindle {
struct PlayerSnapshot;
}

namespace brindle::snapshotLayout {

inline const QString metadataName = QStringLiteral("Snapshot.json");
inline const QString machineStateName = QStringLiteral("Machine.state");
inline const QString previewName = QStringLiteral("Preview.png");
inline const QString disksName = QStringLiteral("Disks");

// Snapshot.json is refused from this size on, before it is read.
constexpr qint64 metadataSizeLimit = 1048576;

// The entries of a snapshot, in checking order: the disk files, then the
// machine state and the preview.
QStringList entries(const PlayerSnapshot &snapshot);

// True for the entries that live in the snapshot directory itself rather
// than in Disks.
bool isTopLevelEntry(const QString &name);

// Where an entry is stored. Only names that are entries of `snapshot` and
// bare names are located, so no name reaches outside the snapshot; any
// other name fails as a missing entry.
QString location(const PlayerSnapshot &snapshot, const QString &snapshotDir, const QString &name);

// The content rules of decoded metadata, checked before any entry is touched.
void checkMetadata(const PlayerSnapshot &snapshot);

// The formatted failures, as the program's own errors with the PlayerSnapshot texts.
Error incompleteOrDamaged(const QString &name);
Error payloadDamaged(const QString &name);

} // namespace brindle::snapshotLayout
