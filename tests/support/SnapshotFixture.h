#pragma once

#include "model/DriveTypes.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>

// Snapshot directories written from a description, so that each test states
// only what differs from a complete, intact snapshot.
namespace fixtures {

using SnapshotJson = nlohmann::ordered_json;

// The identity that makeTemplateBundle writes into Snapshot-Core-ID.txt.
QByteArray templateCoreIdentity();

// The first 80 bytes of a machine state: magic, the 64-byte identity (cut
// or padded with spaces to 64 bytes), 4 uninterpreted bytes and the memory
// size in bytes, little-endian.
QByteArray machineStateHeader(const QByteArray &identity, quint32 memoryBytes,
                              const QByteArray &magic = QByteArrayLiteral("A2STATE1"));

// A machine state of `size` bytes with that header (cut to `size` when shorter).
QByteArray machineState(qint64 size, const QByteArray &identity, quint32 memoryBytes);

// An LZFSE stream made only of uncompressed blocks: for each block "bvx-",
// its length as 32-bit little-endian and the bytes, then "bvx$".
QByteArray storedLzfseStream(const QByteArray &raw, qsizetype blockSize = 1 << 20);

QString sha256Hex(const QByteArray &data);

// A 1 × 1 PNG picture.
QByteArray tinyPng();

struct SnapshotDisk {
    SnapshotDisk(QString name, QByteArray content = {}, bool compressed = false, qint64 generatedSize = 143360)
        : name(std::move(name))
        , content(std::move(content))
        , compressed(compressed)
        , generatedSize(generatedSize)
    { }
    QString name;
    QByteArray content; // empty: `generatedSize` bytes of a pattern
    bool compressed;
    qint64 generatedSize;
};

// An entry stored as exactly these bytes and listed as compressed with this
// expanded size and hash: streams from elsewhere, or broken on purpose while
// the snapshot stays intact as stored.
struct StoredStream {
    QByteArray stored;
    qint64 expandedSize = 0;
    QString expandedHash;
};

struct SnapshotDescription {
    QList<SnapshotDisk> disks = {SnapshotDisk{QStringLiteral("Game.po")}};
    QList<brindle::DiskMount> mounts = {brindle::DiskMount{0, {6, 0}}};
    qint64 version = 2;
    QString title = QStringLiteral("Level 3");
    QString gameName = QStringLiteral("Game");
    std::optional<QStringList> temporaryDiskFiles;
    std::optional<qint64> expansionMemoryKB; // absent: the header's memory size counts
    QByteArray coreIdentity = templateCoreIdentity();
    quint32 memoryBytes = 9437184; // 8 MiB of expansion RAM
    qint64 machineStateSize = 4096;
    std::optional<QByteArray> machineState; // replaces the generated state
    bool compressMachineState = false;
    QByteArray preview = tinyPng();
    QMap<QString, StoredStream> storedStreams; // by entry name
    // Last changes to the metadata before Snapshot.json is written.
    std::function<void(SnapshotJson &)> editMetadata;
    // Changes to the written directory, e.g. a damaged entry.
    std::function<void(const QString &snapshotDir)> damage;
};

// Writes the snapshot directory at `path` (made with missing parents) and
// returns `path`. Hashes and expanded sizes are those of the written files.
QString writeSnapshot(const QString &path, const SnapshotDescription &description = {});

// A change to the complete, intact snapshot, as a row of a table of cases
// states what it tests.
using SnapshotChange = std::function<void(SnapshotDescription &)>;

// Writes `root`/S.a2snapshot: the complete snapshot with `change` made.
QString writeChangedSnapshot(const QString &root, const SnapshotChange &change);

// Deterministic bytes with runs and noise, like a disk image.
QByteArray patternBytes(qint64 size, quint32 seed);

// Changes one byte of a file in place.
void flipByte(const QString &path, qint64 offset = 0);

} // namespace fixtures

Q_DECLARE_METATYPE(fixtures::SnapshotChange)
