#include "app/cli/CommandLineSettings.h"
#include "app/cli/OptionTable.h"

#include "app/Console.h"
#include "bundle/PictureModule.h"
#include "disk/DiskImageDevice.h"
#include "model/PlayerForm.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/LibraryOutput.h"
#include "text/Text.h"

#include <QFileInfo>

#include <cstdio>

namespace brindle::commandLine {

using commandLine::optionTable::Word;
using commandLine::optionTable::word;

void requireNamesFit(const Settings &settings, qsizetype diskCount)
{
    if (settings.diskNames.size() > diskCount)
        //: Builder: Formatted message. option: runtime text; keep its placeholder; names: numeric value; disks: numeric value
        throw UsageError(
            text::format(text::localized("Builder", "The option %1$@ is given %2$ld times for %3$ld disks.",
                                         "theOptionIsGivenTimesFor"),
                         {word(Word::diskName), qlonglong(settings.diskNames.size()), qlonglong(diskCount)}));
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

qint64 slotOfDisk(const QString &disk)
{
    return diskImageDevice::startupSlot(diskImageDevice::detect(disk));
}

// The given options, each as the window's control for it takes it; the
// mounts are taken as given, after the form (see takeGivenMounts).
void applyToForm(PlayerForm &form, const Settings &given)
{
    requireNamesFit(given, form.disks().size());
    for (qsizetype i = 0; i < given.diskNames.size(); ++i)
        form.setDiskName(i, given.diskNames[i]);
    if (given.startupSlot)
        form.chooseStartupSlot(*given.startupSlot);
    if (given.driveCounts) {
        // Counts given on a command line start every row afresh.
        form.forgetDriveChoices();
        form.chooseDriveCounts(*given.driveCounts);
    }
    if (given.speed)
        form.chooseSpeed(*given.speed);
    if (given.expansionMemoryKB)
        form.setExpansionMemoryKB(*given.expansionMemoryKB);
    if (given.startInFullScreen)
        form.setStartInFullScreen(*given.startInFullScreen);
    if (given.icon)
        form.setIcon(iconFrom(*given.icon));
    if (given.name)
        form.setName(*given.name);
    if (given.snapshot)
        form.setStartupSnapshot(given.snapshot);
    if (given.removeSnapshot)
        form.setStartupSnapshot(std::nullopt);
}

// Mounts given one by one may name drives the counts do not configure; the
// exporter's check names the fault.
void takeGivenMounts(PlayerSettings &settings, const Settings &given)
{
    if (given.mounts)
        settings.mounts = *given.mounts;
}

} // namespace

void warnOfUnrecognizedDisks(const QStringList &disks)
{
    for (const QString &disk : disks) {
        if (!isReadableFile(disk))
            continue;
        const diskImageDevice::Judgement judgement = diskImageDevice::judge(disk);
        if (!judgement.kind)
            console::printLine(
                stderr,
                //: Builder: Printed when a disk named on the command line is packed although its content shows no disk image; %1$@ is the file, %2$@ why.
                text::format(text::localized("Builder",
                                             "Warning: \"%1$@\" is packed as it is, but its content shows no disk "
                                             "image: %2$@",
                                             "warningPackedAsItIs"),
                             {QFileInfo(disk).fileName(), judgement.reason}));
    }
}

QByteArray iconFrom(const QString &picture)
{
    // libpng prints its errors itself; the program's own line says what failed.
    const libraryOutput::StandardErrorMuted quiet;
    return pictureModule::work().centredIconPngFromFile(picture);
}

void requireKeptIcon(const QByteArray &png, const QString &path)
{
    // libpng prints its errors itself; the program's own line says what failed.
    const libraryOutput::StandardErrorMuted quiet;
    pictureModule::work().requirePicture(png, path);
}

PlayerSettings exportSettings(const QStringList &disks, const Settings &given)
{
    const std::optional<qint64> startupSlot = given.startupSlot;
    PlayerForm form([startupSlot](const QString &disk) { return startupSlot ? *startupSlot : slotOfDisk(disk); });
    form.selectDisks(disks);
    applyToForm(form, given);

    PlayerSettings settings = form.settings();
    // What no option gave is the export's fixed value, not the window's choice.
    if (!given.driveCounts) {
        settings.drives.reset();
        settings.mounts.reset();
    }
    if (given.diskNames.isEmpty())
        settings.diskNames.reset();
    settings.speed = given.speed.value_or(playerDefaults::speed);
    settings.name = given.name;
    takeGivenMounts(settings, given);
    return settings;
}

PlayerSettings updateSettings(const PlayerSettings &opened, const Settings &given)
{
    PlayerForm form(slotOfDisk);
    form.open(opened);
    if (!given.addedDisks.isEmpty()) {
        const QString name = form.name();
        form.selectDisks(given.addedDisks);
        form.setName(name);
    }
    applyToForm(form, given);
    PlayerSettings settings = form.settings();
    takeGivenMounts(settings, given);
    return settings;
}

} // namespace brindle::commandLine
