#pragma once

#include "model/BundleLayout.h"
#include "model/DriveTypes.h"
#include "platform/Error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <vector>

namespace brindle {

// The whole machine configuration of one player, stored as
// Contents/Resources/Player.json inside the player bundle.
struct PlayerManifest {
    std::optional<QString> configurationRevision;
    std::optional<bool> startupSnapshot;
    std::optional<qint64> expansionMemoryKB;
    std::optional<bool> startInFullScreen;
    std::optional<EmulationSpeed> initialSpeed;
    std::optional<QList<DriveAddress>> availableDrives;
    std::optional<QStringList> diskNames;
    std::optional<QList<DiskMount>> initialMounts;
    qint64 version = 1;
    QStringList diskFiles;
    qint64 bootSlot = 0;
    std::vector<uint8_t> bram1;
    std::vector<uint8_t> bram3;

    friend bool operator==(const PlayerManifest &, const PlayerManifest &) = default;

    static const QList<qint64> &expansionMemoryChoices();

    // The initial mounts: the stored ones, or disks 0 and 1 in drives 0 and 1
    // of the boot slot.
    QList<DiskMount> mounts() const;
    // The machine's drives: the stored ones, or the drives the mounts use.
    QList<DriveAddress> drives() const;

    // Player.json: compact, members in declaration order, absent values left out.
    QByteArray encode() const;
    // Throws a decoding error naming `source` for anything that is not a
    // complete manifest; never checks the rules (that is validate()).
    static PlayerManifest decode(const QByteArray &json, const QString &source = bundleLayout::manifestName);

    // Throws the message of the first broken rule.
    void validate() const;

    static QString checkedName(const QString &name);
    static QString normalizedName(const QString &name);

    static std::vector<uint8_t> batteryRAM(qint64 slot, bool rom3);
};

} // namespace brindle
