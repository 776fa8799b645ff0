#pragma once

#include "model/DriveTypes.h"
#include "model/PlayerDefaults.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace brindle {

// The settings of a player being made or changed. The window fills it from
// its controls, the command line from its options, an update from the player
// it opened; the exporter's arguments are made from it in one place
// (PlayerExporter::exportArguments and updateArguments).
//
// A member left empty where it is optional takes the exporter's default; the
// window and an opened player fill every one.
struct PlayerSettings {
    QStringList disks;                         // disk image paths, in disk order
    std::optional<QStringList> diskNames;      // one per disk; none: no names stored
    std::optional<QList<DriveAddress>> drives; // the configured drives; none: those the mounts use
    std::optional<QList<DiskMount>> mounts;    // none: the first disks in the startup slot's drives
    qint64 startupSlot = 0;                    // the chosen slot; a single drive overrides it
    EmulationSpeed speed = EmulationSpeed::oneMHz;
    qint64 expansionMemoryKB = playerDefaults::expansionMemoryKB; // replaced by a snapshot's own value
    bool startInFullScreen = false;
    std::optional<QByteArray> icon;         // PNG data of the icon
    std::optional<QString> startupSnapshot; // a snapshot folder
    std::optional<QString> name;            // none: the destination's name

    friend bool operator==(const PlayerSettings &, const PlayerSettings &) = default;
};

} // namespace brindle
