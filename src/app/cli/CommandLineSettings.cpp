#include "app/cli/CommandLineSettings.h"

#include "bundle/PictureModule.h"
#include "model/DriveConfiguration.h"

#include <QFileInfo>

namespace brindle::commandLine {

void requireNamesFit(const Settings &settings, qsizetype diskCount)
{
    if (settings.diskNames.size() > diskCount)
        throw UsageError(QStringLiteral("The option --disk-name is given %1 times for %2 disks.")
                             .arg(settings.diskNames.size())
                             .arg(diskCount));
}

QStringList diskNamesFor(const QStringList &disks, const QStringList &givenNames)
{
    QStringList names;
    for (qsizetype i = 0; i < disks.size(); ++i)
        names.append(i < givenNames.size() ? givenNames[i] : QFileInfo(disks[i]).fileName());
    return names;
}

DriveChoice drivesFor(const DriveCounts &counts, qint64 chosenSlot, qsizetype diskCount)
{
    DriveChoice choice;
    choice.drives = driveConfiguration::configuredDrives(counts);
    choice.startupSlot = driveConfiguration::bootSlot(chosenSlot, choice.drives);
    // Fresh rows: nothing is remembered from before.
    const QList<driveConfiguration::RememberedChoice> remembered;
    for (qsizetype i = 0; i < diskCount; ++i) {
        if (const auto drive = driveConfiguration::initialDrive(int(i), choice.startupSlot, remembered, choice.drives))
            choice.mounts.append(DiskMount{i, *drive});
    }
    return choice;
}

QByteArray iconFrom(const QString &picture)
{
    return pictureModule::work().centredIconPngFromFile(picture);
}

} // namespace brindle::commandLine
