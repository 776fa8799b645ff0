#include "app/cli/CommandLineSettings.h"

#include "bundle/IconImage.h"
#include "model/DriveConfiguration.h"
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
    return iconImage::centredIconPngFromFile(picture);
}

} // namespace brindle::commandLine
