#pragma once

#include "app/cli/CommandLineOptions.h"
#include "model/PlayerSettings.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Turning command-line settings into the values the window would give: the
// same drive rules, the same name trimming, the same icon crop.
namespace brindle::commandLine {

// A usage failure when more disk names are given than there are disks.
void requireNamesFit(const Settings &settings, qsizetype diskCount);

// Refuses a disk the person named whose content is no disk image, as the
// window's disk panel does. A missing or unreadable file or a folder is left
// to the export, which names it with the system's reason.
void requireDiskImages(const QStringList &disks);

// One name per disk: the i-th given name for disk i, the file name for the rest.
QStringList diskNamesFor(const QStringList &disks, const QStringList &givenNames);

// The drives and initial mounts that drive counts give fresh mount rows, as
// the window's rows do: the startup slot follows a single drive, disk i goes
// into drive i of the startup slot when it is configured, and a single drive
// takes disk 0.
struct DriveChoice {
    qint64 startupSlot = 0;
    QList<DriveAddress> drives;
    QList<DiskMount> mounts;
};
DriveChoice drivesFor(const DriveCounts &counts, qint64 chosenSlot, qsizetype diskCount);

// The 1024 x 1024 PNG icon of a picture, cropped as the crop view first shows it.
QByteArray iconFrom(const QString &picture);

// Choosing disks in the window: a new list drops the snapshot, names come
// from the files, and the first disk picks the startup slot.
void chooseDisks(PlayerSettings &settings, const QStringList &disks);

// Choosing a startup slot in the window: where drives are set, one drive of
// the slot's kind and every disk back on its default drive.
void chooseStartupSlot(PlayerSettings &settings, qint64 slot);

// Applies every given setting except the disk list onto `settings`, as the
// window's controls take them: disk names over the current ones, the startup
// slot, drive counts, mounts, speed, memory, full screen, icon (read and
// cropped here), name and snapshot. Settings that were not given stay as
// they are. A usage failure when more disk names are given than there are disks.
void applySettings(PlayerSettings &settings, const Settings &given);

} // namespace brindle::commandLine
