#pragma once

#include "model/DriveTypes.h"
#include "model/PlayerDefaults.h"
#include "model/PlayerManifest.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brindle {

// The settings of a player being made or changed: what PlayerForm holds for
// the window, the command line and the batch, what an opened player reads
// back, and what the exporter takes.
//
// A member left empty where it is optional takes the exporter's default; the
// form and an opened player fill every one.
struct PlayerSettings {
    QStringList disks;                         // disk image paths, in disk order
    std::optional<QStringList> diskNames;      // one per disk; none: no names stored
    std::optional<QList<DriveAddress>> drives; // the configured drives; none: those the mounts use
    std::optional<QList<DiskMount>> mounts;    // none: the first disks in the startup slot's drives
    qint64 startupSlot = 0;                    // the chosen slot; a single drive overrides it
    EmulationSpeed speed = playerDefaults::speed;
    qint64 expansionMemoryKB = playerDefaults::expansionMemoryKB; // replaced by a snapshot's own value
    bool startInFullScreen = false;
    std::optional<QByteArray> icon;         // PNG data of the icon
    std::optional<QString> startupSnapshot; // a snapshot folder
    std::optional<QString> name;            // none: the destination's name
    // The disks' file names inside the player, one per disk; none: the
    // images' own names. A batch gives names cleaned of line breaks and
    // invisible characters, which a collection's files may carry.
    std::optional<QStringList> diskFiles;

    friend bool operator==(const PlayerSettings &, const PlayerSettings &) = default;

    // The slot the player starts from: a single configured drive's slot,
    // else the chosen one.
    qint64 bootSlot() const;
    // The mounts the player starts with: the chosen ones, or without a
    // choice the disks in the boot slot's drives in disk order.
    QList<DiskMount> initialMounts() const;
    // The disk in drive 1 of the boot slot, by index; none when that drive is empty.
    std::optional<qsizetype> diskInStartupDrive() const;
};

// The boot slot, refused with the window's and the exporter's one message
// when it is no startup slot or there is no disk.
qint64 checkedBootSlot(const PlayerSettings &settings);

// The manifest these settings give, without a configuration revision or a
// snapshot mark (the export adds both); not yet validated. The window checks
// it before anything is written, the exporter writes it.
PlayerManifest manifestFor(const PlayerSettings &settings);

} // namespace brindle
