#include "app/BatchPlayers.h"

#include "bundle/FinalMove.h"
#include "bundle/OutputPlace.h"
#include "bundle/RunningPlayer.h"
#include "disk/DiskImageDevice.h"
#include "model/DriveConfiguration.h"
#include "model/PlayerForm.h"
#include "model/PlayerManifest.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/LiveWork.h"
#include "platform/RunningPrograms.h"
#include "platform/Uuid.h"
#include "platform/WorkFolder.h"
#include "text/Text.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace brindle::batchPlayers {

namespace {

DiskImageDevice kindOfSlot(qint64 slot)
{
    switch (slot) {
    case 5: return DiskImageDevice::threePointFiveInch;
    case 7: return DiskImageDevice::smartPortHardDisk;
    default: return DiskImageDevice::fivePointTwoFiveInch;
    }
}

// An archive is replaced whole: the new one is written in a hidden folder
// beside it under the archive's own name (its top folder is named after the
// archive) and renamed over it.
void replaceArchive(const Making &making, const PlayerExporter::ExportArguments &arguments, const QString &archive)
{
    const RemoveOnExit work(QFileInfo(archive).absolutePath() + QStringLiteral("/.a2-batch-") + newUuidString());
    if (::mkdir(QFile::encodeName(work.path()).constData(), 0700) != 0)
        throw Error::fromErrno(QStringLiteral("Could not create"), work.path(), errno);
    const QString fresh = work.path() + QLatin1Char('/') + QFileInfo(archive).fileName();
    making.writeArchive(arguments, fresh);
    const liveWork::HoldOff holdOff;
    if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(archive).constData()) != 0)
        throw Error::fromErrno(QStringLiteral("Could not move"), fresh, archive, errno);
}

// The identifier comes from the title, not from the first disk's file name:
// year, maker and dump flags of a collection's names are no part of it.
PlayerExporter::ExportArguments exportOf(const Making &making, const diskCollection::Title &title,
                                         const QString &output, WorkProgress *progress)
{
    return {.settings = making.settings(title),
            .templateBundle = making.templateBundle,
            .destination = output,
            .bundleIdentifier = PlayerExporter::identifierPrefix() + playerDefaults::identifierStem
                + PlayerManifest::normalizedName(title.name),
            .progress = progress};
}

// The output is replaced as --update replaces a player: its identifier stays.
void updateInPlace(const Making &making, const diskCollection::Title &title, const QString &app, WorkProgress *progress)
{
    const PlayerSettings settings = making.updateSettings(title, app);
    runningPlayer::requireNotRunning(app, runningPrograms::executables());
    PlayerExporter::update({.app = app, .settings = settings, .progress = progress});
}

} // namespace

QString stateName(State state)
{
    switch (state) {
    case State::planned: return QStringLiteral("planned");
    case State::made: return QStringLiteral("made");
    case State::updated: return QStringLiteral("updated");
    case State::skipped: return QStringLiteral("skipped");
    case State::failed: return QStringLiteral("failed");
    case State::stopped: return QStringLiteral("stopped");
    }
    return QString();
}

QString stateText(State state)
{
    switch (state) {
    //: Builder: The outcome of one player of --batch.
    case State::planned: return text::localized("Builder", "planned", "batchPlanned");
    //: Builder: The outcome of one player of --batch.
    case State::made: return text::localized("Builder", "made", "batchMade");
    //: Builder: The outcome of one player of --batch.
    case State::updated: return text::localized("Builder", "updated", "batchUpdated");
    //: Builder: The outcome of one player of --batch.
    case State::skipped: return text::localized("Builder", "skipped", "batchSkipped");
    //: Builder: The outcome of one player of --batch.
    case State::failed: return text::localized("Builder", "failed", "batchFailed");
    //: Builder: The outcome of one player of --batch.
    case State::stopped: return text::localized("Builder", "stopped", "batchStopped");
    }
    return QString();
}

qint64 startupSlot(const diskCollection::Title &title, std::optional<qint64> startupSlot)
{
    return startupSlot ? *startupSlot : diskImageDevice::startupSlot(title.disks.first().kind);
}

namespace {

// A drive for each disk of the startup slot's kind, disk i of that kind in
// drive i; a title whose first disk is of another kind still gets one drive.
void giveDrivesByKind(PlayerForm &form, const diskCollection::Title &title)
{
    const qint64 slot = form.startupSlot();
    const std::optional<int> kind = driveConfiguration::indexOfSlot(slot);
    const int most = driveConfiguration::maximumDrives(slot);
    if (!kind || most == 0)
        return;
    QList<std::optional<DriveAddress>> drives;
    int used = 0;
    for (const diskCollection::Disk &disk : title.disks) {
        if (disk.kind == kindOfSlot(slot) && used < most)
            drives.append(DriveAddress{slot, used++});
        else
            drives.append(std::nullopt);
    }
    if (used == 0 && !drives.isEmpty())
        drives[0] = DriveAddress{slot, used++};
    driveConfiguration::DriveCounts counts = {0, 0, 0};
    counts[size_t(*kind)] = used;
    form.forgetDriveChoices();
    form.chooseDriveCounts(counts);
    for (qsizetype i = 0; i < drives.size(); ++i)
        form.setMountChoice(i, drives[i]);
}

} // namespace

PlayerSettings forTitle(const diskCollection::Title &title, const Shared &shared)
{
    // The kinds were read when the collection was planned; nothing is read again.
    PlayerForm form([&title](const QString &path) {
        for (const diskCollection::Disk &disk : title.disks) {
            if (disk.path == path)
                return qint64(diskImageDevice::startupSlot(disk.kind));
        }
        return qint64(diskImageDevice::startupSlot(DiskImageDevice::fivePointTwoFiveInch));
    });
    QStringList paths;
    for (const diskCollection::Disk &disk : title.disks)
        paths.append(disk.path);
    form.selectDisks(paths);
    if (shared.startupSlot)
        form.chooseStartupSlot(*shared.startupSlot);
    if (shared.driveCounts) {
        form.forgetDriveChoices();
        form.chooseDriveCounts(*shared.driveCounts);
    } else {
        giveDrivesByKind(form, title);
    }
    for (qsizetype i = 0; i < title.disks.size(); ++i)
        form.setDiskName(i, title.disks[i].name);
    form.setName(title.name);
    if (shared.speed)
        form.chooseSpeed(*shared.speed);
    form.setExpansionMemoryKB(shared.expansionMemoryKB);
    form.setStartInFullScreen(shared.startInFullScreen);
    form.setIcon(shared.icon);
    PlayerSettings settings = form.settings();
    settings.startupSnapshot = shared.startupSnapshot;
    QStringList diskFiles;
    for (const diskCollection::Disk &disk : title.disks)
        diskFiles.append(disk.fileName.isEmpty() ? QFileInfo(disk.path).fileName() : disk.fileName);
    settings.diskFiles = diskFiles;
    return settings;
}

std::optional<QString> keptSnapshot(const PlayerSettings &opened, const diskCollection::Title &title)
{
    return opened.disks.size() == title.disks.size() ? opened.startupSnapshot : std::nullopt;
}

QString outputOf(const QString &outputDir, const diskCollection::Title &title,
                 std::optional<playerArchive::Format> archive)
{
    return outputDir + QLatin1Char('/') + title.name
        + (archive ? playerArchive::extensionOf(*archive) : QStringLiteral(".app"));
}

bool somethingAt(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

Outcome makePlayer(const Making &making, const diskCollection::Title &title, WorkProgress *progress)
{
    const QString output =
        outputOf(making.outputDir, title, making.writeArchive ? std::optional(making.archiveFormat) : std::nullopt);
    try {
        workProgress::advance(progress, 0); // a stopped run starts nothing more
        if (!somethingAt(output)) {
            try {
                PlayerExporter::ExportArguments arguments = exportOf(making, title, output, progress);
                if (making.writeArchive) {
                    making.writeArchive(arguments, output);
                } else {
                    std::call_once(*making.staleWorkRemoved,
                                   [&] { removeStaleWork(QFileInfo(outputPlace::checked(output)).absolutePath()); });
                    arguments.staleWorkRemoved = true;
                    PlayerExporter::exportPlayer(arguments);
                }
                return {State::made, QString()};
            } catch (const Error &error) {
                // Another run into the same folder made it meanwhile: it
                // exists, as if it had been there when this run began.
                if (!finalMove::isDestinationTaken(error) || !somethingAt(output))
                    throw;
            }
        }
        if (!making.replace)
            //: Builder: Why --batch skipped a player: its output is there already.
            return {State::skipped, text::localized("Builder", "exists", "batchOutputExists")};
        if (making.writeArchive)
            replaceArchive(making, exportOf(making, title, output, progress), output);
        else
            updateInPlace(making, title, output, progress);
        return {State::updated, QString()};
    } catch (const Error &error) {
        if (workProgress::isCancellation(error))
            return {State::stopped, QString()};
        return {State::failed, error.description()};
    }
}

QString summaryLine(const QList<Outcome> &outcomes, const QList<diskCollection::Skipped> &skipped, bool stopped)
{
    const qsizetype alternateDumps = std::count_if(
        skipped.begin(), skipped.end(), [](const diskCollection::Skipped &file) { return file.alternateDump; });
    const qsizetype skippedFiles = skipped.size() - alternateDumps;
    int counts[6] = {};
    for (const Outcome &outcome : outcomes)
        ++counts[int(outcome.state)];
    QString line = text::format(
        //: Builder: The summary of --batch: players made, updated, skipped and failed.
        text::localized("Builder", "Made %1$ld, updated %2$ld, skipped %3$ld, failed %4$ld", "batchSummary"),
        {qlonglong(counts[int(State::made)]), qlonglong(counts[int(State::updated)]),
         qlonglong(counts[int(State::skipped)]), qlonglong(counts[int(State::failed)])});
    if (stopped)
        line += text::format(
            //: Builder: Part of the summary of --batch when it was stopped.
            text::localized("Builder", "; stopped before %1$ld", "batchSummaryStopped"),
            {qlonglong(counts[int(State::planned)] + counts[int(State::stopped)])});
    //: Builder: Part of the summary of --batch: the number of players planned.
    line += text::localized("Builder", " of %n players", "batchSummaryOf", int(outcomes.size()));
    if (skippedFiles > 0)
        //: Builder: Part of the summary of --batch: files that were left out.
        line += text::localized("Builder", "; %n files were not disk images or could not be read",
                                "batchSummaryFilesSkipped", int(skippedFiles));
    if (alternateDumps > 0)
        //: Builder: Part of the summary of --batch: dumps left out because a better dump of the same disk was used.
        line += text::localized("Builder", "; %n alternate dumps were left out", "batchSummaryDumpsLeftOut",
                                int(alternateDumps));
    return line;
}

QStringList summaryDetails(const diskCollection::Plan &plan, const QList<Outcome> &outcomes)
{
    QStringList lines;
    for (qsizetype i = 0; i < outcomes.size() && i < plan.titles.size(); ++i) {
        if (outcomes[i].state == State::failed || outcomes[i].state == State::skipped)
            lines.append(QStringLiteral("%1 %2: %3")
                             .arg(stateText(outcomes[i].state), plan.titles[i].name, outcomes[i].message));
    }
    return lines;
}

} // namespace brindle::batchPlayers
