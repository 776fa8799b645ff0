#pragma once

#include "app/cli/CommandLineOptions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// Turning command-line settings into the values the window would give: the
// same drive rules, the same name trimming, the same icon crop.
namespace brindle::commandLine {

// A usage failure when more disk names are given than there are disks.
void requireNamesFit(const Settings &settings, qsizetype diskCount);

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

} // namespace brindle::commandLine
