#pragma once

#include "model/DriveTypes.h"

#include <QString>

#include <array>

// Values every part of the program gives a player that names none: the
// window's first choices, the command line's and the exporter's defaults.
namespace brindle::playerDefaults {

// Expansion memory of a player that names none, and the window's first choice.
constexpr qint64 expansionMemoryKB = 8192;

// The speed of a player that names none (an opened player without one, the
// command line's export), and the speed the window picks for slot 6.
constexpr EmulationSpeed speed = EmulationSpeed::oneMHz;

// The speed the window picks for a startup slot until someone chooses one:
// 1 MHz for 5.25-inch disks, 2.8 MHz for 3.5-inch and hard disks.
constexpr EmulationSpeed speedForStartupSlot(qint64 slot)
{
    return slot == 6 ? EmulationSpeed::oneMHz : EmulationSpeed::twoPointEightMHz;
}

// The window's first choices for a new player: 2.8 MHz, starting up from
// slot 6 with one 5.25-inch drive.
constexpr EmulationSpeed newPlayerSpeed = EmulationSpeed::twoPointEightMHz;
constexpr qint64 newPlayerStartupSlot = 6;

// The slots a player machine can start up from.
constexpr bool isStartupSlot(qint64 slot)
{
    return slot >= 5 && slot <= 7;
}

// The most drives a slot can have: 16 SmartPort hard disks in slot 7, two
// floppy drives in slots 5 and 6, none elsewhere.
constexpr int mostDrivesInSlot(qint64 slot)
{
    if (slot == 7)
        return 16;
    return slot == 5 || slot == 6 ? 2 : 0;
}

// The same, in slot order (slot 6, slot 5, slot 7).
constexpr std::array<int, 3> mostDrives{mostDrivesInSlot(6), mostDrivesInSlot(5), mostDrivesInSlot(7)};

// What follows the maker's prefix in every bundle identifier the program makes.
inline const QString identifierStem = QStringLiteral("Ostrel-player.");

} // namespace brindle::playerDefaults
