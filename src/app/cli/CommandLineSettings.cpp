/*
 * Turns parsed command-line values into changes on a PlayerSettings, which the caller owns and
 * passes by reference. The data runs from the disk list through names, startup slot and drives to
 * mounts, and later steps overwrite what earlier ones derived. Slot changes and drive counts both
 * go through drivesFor, so one set of rules decides where disks start. The disk list must be in
 * the settings before a slot is chosen or settings are applied, because its size limits the names
 * and mounts.
 */
#include "app/cli/CommandLineSettings.h"

#include "app/DiskImageChoice.h"
#include "bundle/PictureModule.h"
#include "disk/DiskImageDevice.h"
#include "model/DriveConfiguration.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/LibraryOutput.h"
#include "text/Text.h"

#include <QFileInfo>

namespace brindle::commandLine {

void requireNamesFit(const Settings &settings, qsizetype diskCount)
{
    if (settings.diskNames.size() > diskCount)
        //: Builder: Formatted message. option: runtime text; keep its placeholder; names: numeric value; disks: numeric value
        throw UsageError(
            text::format(text::localized("Builder", "The option %1$@ is given %2$ld times for %3$ld disks.",
                                         "theOptionIsGivenTimesFor"),
                         {QStringLiteral("--disk-name"), qlonglong(settings.diskNames.size()), qlonglong(diskCount)}));
}

namespace {

// Turns the throwing file check into a yes or no. Only Error is caught, so other exceptions still
// reach the caller.
bool isReadableFile(const QString &path)
{
    try {
        files::requireReadableFile(path);
        return true;
    } catch (const Error &) {
        return false;
    }
}

} // namespace

void requireDiskImages(const QStringList &disks)
{
    for (const QString &disk : disks) {
        // Readability is tested first, so the content check is skipped for a path that cannot be
        // read.
        if (isReadableFile(disk) && !diskImageChoice::isDiskImage(disk))
            throw Error::failure(diskImageChoice::notADiskImageText());
    }
}

QStringList diskNamesFor(const QStringList &disks, const QStringList &givenNames)
{
    QStringList names;
    // With disks a.dsk and b.dsk and the one name "Game", the result is "Game", "b.dsk". Surplus
    // names are ignored here; requireNamesFit is what refuses them.
    for (qsizetype i = 0; i < disks.size(); ++i)
        names.append(i < givenNames.size() ? givenNames[i] : QFileInfo(disks[i]).fileName());
    return names;
}

DriveChoice drivesFor(const DriveCounts &counts, qint64 chosenSlot, qsizetype diskCount)
{
    DriveChoice choice;
    choice.drives = driveConfiguration::configuredDrives(counts);
    // The slot may come back different from the chosen one, so the mounts below use this result
    // and callers must store it.
    choice.startupSlot = driveConfiguration::bootSlot(chosenSlot, choice.drives);
    // Fresh rows: nothing is remembered from before.
    const QList<driveConfiguration::RememberedChoice> remembered;
    for (qsizetype i = 0; i < diskCount; ++i) {
        // A disk that gets no initial drive is left out, so there can be fewer mounts than disks.
        // Disk indexes here start at 0.
        if (const auto drive = driveConfiguration::initialDrive(int(i), choice.startupSlot, remembered, choice.drives))
            choice.mounts.append(DiskMount{i, *drive});
    }
    return choice;
}

QByteArray iconFrom(const QString &picture)
{
    // libpng prints its errors itself; the program's own line says what failed.
    const libraryOutput::StandardErrorMuted quiet;
    return pictureModule::work().centredIconPngFromFile(picture);
}

void chooseDisks(PlayerSettings &settings, const QStringList &disks)
{
    settings.disks = disks;
    settings.diskNames = diskNamesFor(disks, {});
    settings.startupSnapshot.reset();
    // The list must not be empty, since its first disk is examined. The new list is already stored
    // because the mounts are counted from it.
    chooseStartupSlot(settings, diskImageDevice::startupSlot(diskImageDevice::detect(disks.first())));
}

void chooseStartupSlot(PlayerSettings &settings, qint64 slot)
{
    settings.startupSlot = slot;
    // Without drives the exporter's defaults follow the slot by themselves.
    if (!settings.drives)
        return;
    const DriveChoice choice =
        drivesFor(driveConfiguration::countsForStartupSlot(slot), settings.startupSlot, settings.disks.size());
    settings.startupSlot = choice.startupSlot;
    settings.drives = choice.drives;
    settings.mounts = choice.mounts;
}

void applySettings(PlayerSettings &settings, const Settings &given)
{
    // Checked before anything changes, so too many names leave the settings untouched.
    requireNamesFit(given, settings.disks.size());
    if (!given.diskNames.isEmpty()) {
        // Starts from the current names, so with three disks and one given name only the first
        // changes.
        QStringList names = settings.diskNames.value_or(diskNamesFor(settings.disks, {}));
        for (qsizetype i = 0; i < given.diskNames.size(); ++i)
            names[i] = given.diskNames[i];
        settings.diskNames = names;
    }
    if (given.bootSlot)
        chooseStartupSlot(settings, *given.bootSlot);
    // Runs after the boot slot, because the counts are resolved against the slot just stored and
    // replace the drives it produced.
    if (given.driveCounts) {
        const DriveChoice choice = drivesFor(*given.driveCounts, settings.startupSlot, settings.disks.size());
        settings.startupSlot = choice.startupSlot;
        settings.drives = choice.drives;
        settings.mounts = choice.mounts;
    }
    // Must follow the slot and the drive counts, as both rewrite the mounts. The given list
    // replaces them whole.
    if (given.mounts)
        settings.mounts = *given.mounts;
    if (given.speed)
        settings.speed = *given.speed;
    if (given.expansionMemoryKB)
        settings.expansionMemoryKB = *given.expansionMemoryKB;
    if (given.startInFullScreen)
        settings.startInFullScreen = *given.startInFullScreen;
    if (given.icon)
        settings.icon = iconFrom(*given.icon);
    if (given.name)
        settings.name = *given.name;
    if (given.snapshot)
        settings.startupSnapshot = given.snapshot;
    // Comes last, so removal wins if a snapshot was given as well.
    if (given.removeSnapshot)
        settings.startupSnapshot.reset();
}

} // namespace brindle::commandLine
