#pragma once

#include "model/DriveTypes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

namespace brindle {

class CopiedDigests;

// The size and SHA-256 of a snapshot entry after LZFSE expansion.
struct ExpandedPayload {
    qint64 size = 0;
    QString hash;

    friend bool operator==(const ExpandedPayload &, const ExpandedPayload &) = default;
};

// The metadata (Snapshot.json) of a snapshot directory. Obtained only
// through read(), which has checked the layout, the metadata and the hash
// of every entry.
struct PlayerSnapshot {
    qint64 version = 0;
    QString id; // UUID text
    QString title;
    QString gameName;
    double createdAt = 0; // seconds since 2001-01-01 00:00:00 UTC
    QStringList diskFiles;
    QList<DiskMount> mounts;
    std::map<QString, QString> hashes;
    std::optional<QStringList> temporaryDiskFiles;
    std::optional<qint64> expansionMemoryKB;
    std::optional<std::map<QString, ExpandedPayload>> compressedPayloads;

    friend bool operator==(const PlayerSnapshot &, const PlayerSnapshot &) = default;

    static constexpr qint64 maximumExpandedSize = 67108864;

    static PlayerSnapshot read(const QString &snapshotDir);
    // read() without hashing the entries, for a reader about to copy them,
    // which then checks them on the copy with verifyCopiedEntries(). The
    // layout and the metadata are checked.
    static PlayerSnapshot readLeavingEntries(const QString &snapshotDir);
    // Checks the hash of every entry of a copy of this snapshot (at
    // `copyDir`, made from `snapshotDir`) as read() does, with the same
    // failures: an entry whose copy `copied` holds digests of is not read
    // again; any other is read from the snapshot.
    void verifyCopiedEntries(const QString &snapshotDir, const QString &copyDir, const CopiedDigests &copied) const;
    // SHA-256 of a file as 64 lower-case hexadecimal digits, streamed.
    static QString digest(const QString &file);

    // Recreates the plain file of one entry at `destination`.
    void extract(const QString &name, const QString &snapshotDir, const QString &destination) const;
    // True when the snapshot's disks are the first of a player's disks, in
    // the same order: a player may carry more disks than were in use.
    bool usesFirstDisksOf(const QStringList &playerDiskFiles) const;
    // Passes only when the machine state was written by the emulator core of `bundle`.
    static void checkCore(const QString &snapshotDir, const QString &bundle);
    // The same for this snapshot, read from `snapshotDir`, without reading it again.
    void checkCoreMatches(const QString &snapshotDir, const QString &bundle) const;
    qint64 capturedExpansionMemoryKB(const QString &snapshotDir) const;

    static PlayerSnapshot decode(const QByteArray &json, const QString &source = QStringLiteral("Snapshot.json"));
    QByteArray encode() const;
};

} // namespace brindle
