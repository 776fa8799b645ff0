#pragma once

#include "model/DriveTypes.h"

#include <QList>

#include <array>
#include <optional>

// The drive rules of a player machine, shared by the builder window and the
// command line. No widgets: counts, slots and choices are plain values.
//
// Wherever the three drive kinds are listed they come in the "slot order":
// slot 6 (5.25-inch floppies), slot 5 (3.5-inch floppies), slot 7 (SmartPort
// hard disks). Index 0, 1, 2 of a count list or of the startup-slot pop-up
// follows that order.
namespace brindle::driveConfiguration {

// Number of drives of each kind, in slot order.
using DriveCounts = std::array<int, 3>;

// The slots in the order the window lists them: slot 6, slot 5, slot 7.
const std::array<qint64, 3> &slotOrder();

// The slot at a slot-order index (0 -> 6, 1 -> 5, 2 -> 7); none outside 0..2.
std::optional<qint64> slotAtIndex(int index);
// The slot-order index of a slot (6 -> 0, 5 -> 1, 7 -> 2); none for other slots.
std::optional<int> indexOfSlot(qint64 slot);

// The most drives a slot can have: 16 in slot 7, 2 in slots 5 and 6, 0 elsewhere.
int maximumDrives(qint64 slot);

// The drives that the counts configure: all slot 6 drives, then slot 5, then
// slot 7, each from drive 0 upwards. Counts are clamped to 0..maximumDrives.
QList<DriveAddress> configuredDrives(const DriveCounts &counts);

// The counts that hold every drive of `drives`: per slot the highest drive
// number + 1, 0 for a slot with none. Gaps are filled (a lone drive 1 gives
// two drives); drives outside slots 5-7 or beyond a slot's limit are ignored.
DriveCounts countsHolding(const QList<DriveAddress> &drives);

// One drive of the startup slot's kind and none of the others.
DriveCounts countsForStartupSlot(qint64 startupSlot);

// A single configured drive decides the startup slot; with more or fewer
// drives there is no such slot.
std::optional<qint64> startupSlotOfSingleDrive(const QList<DriveAddress> &configured);

// The boot slot a player gets: the single configured drive's slot, else the
// chosen startup slot.
qint64 bootSlot(qint64 chosenSlot, const QList<DriveAddress> &configured);

// The drive a fresh disk row i starts in: drive i of the startup slot (which
// may not be configured).
DriveAddress defaultInitialDrive(qint64 startupSlot, int row);

// What a disk row remembers from before a rebuild: absent when the row is
// new, else its choice (which may be "no drive").
using RememberedChoice = std::optional<std::optional<DriveAddress>>;

// The drive disk row `row` starts in after a rebuild, or none for "not
// initially mounted":
// - a remembered choice is kept, a fresh row takes defaultInitialDrive;
// - single-drive rule: with exactly one configured drive that no remembered
//   choice holds, row 0 gets it, even if it chose no drive before;
// - a candidate that is not configured becomes none.
std::optional<DriveAddress> initialDrive(int row, qint64 startupSlot, const QList<RememberedChoice> &remembered,
                                         const QList<DriveAddress> &configured);

// The item of a mount pop-up that shows a drive: its position in
// `configured` + 1, or 0 ("not initially mounted") for none or an
// unconfigured drive.
int mountItem(const std::optional<DriveAddress> &drive, const QList<DriveAddress> &configured);

// The drive a mount pop-up item stands for: none for item 0 or out of range.
std::optional<DriveAddress> driveOfMountItem(int item, const QList<DriveAddress> &listed);

} // namespace brindle::driveConfiguration
