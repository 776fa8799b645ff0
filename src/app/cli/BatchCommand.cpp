#include "app/cli/HeadlessCommands.h"

#include "app/Console.h"
#include "app/cli/BatchPlayerSettings.h"
#include "app/cli/BatchProgress.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/CommandLineSettings.h"
#include "bundle/PlayerExporter.h"
#include "bundle/PlayerReader.h"
#include "bundle/RunningPlayer.h"
#include "disk/DiskCollection.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/LiveWork.h"
#include "platform/RunningPrograms.h"
#include "platform/TerminationSignals.h"
#include "platform/Uuid.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace brindle::headless {

namespace {

using namespace commandLine;

constexpr qint64 mostJobs = 256;

struct Request {
    QString folder;
    QString templateBundle;
    QString outputDir;
    Settings given;
    int jobs = 1;
    bool zip = false;
    bool dryRun = false;
    bool replace = false;
    std::optional<QString> report;
};

enum class State { planned, made, updated, skipped, failed, stopped };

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

// The outcome as the person reads it; the report keeps stateName.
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

struct Outcome {
    State state = State::planned;
    QString message;
};

Request readRequest(const QStringList &arguments)
{
    Request request;
    request.folder =
        absolutePath(requiredValue(arguments, QStringLiteral("--batch"), batchUsage()), QStringLiteral("--batch"));
    request.templateBundle = absolutePath(requiredValue(arguments, QStringLiteral("--template"), batchUsage()),
                                          QStringLiteral("--template"));
    request.outputDir = absolutePath(requiredValue(arguments, QStringLiteral("--output-dir"), batchUsage()),
                                     QStringLiteral("--output-dir"));
    request.given = readSettings(arguments, Action::batch);
    request.jobs = QThread::idealThreadCount();
    if (const std::optional<QString> jobs = optionValue(arguments, QStringLiteral("--jobs"))) {
        const std::optional<qint64> count = parseSignedDecimal(*jobs);
        if (!count || *count < 1 || *count > mostJobs)
            throw UsageError(text::format(
                //: Builder: A usage failure of --batch; %1$ld is the most jobs, %2$@ what was given.
                text::localized("Builder", "The option --jobs needs a number from 1 to %1$ld, not \"%2$@\".",
                                "theOptionJobsNeedsANumber"),
                {qlonglong(mostJobs), *jobs}));
        request.jobs = int(*count);
    }
    request.zip = hasFlag(arguments, QStringLiteral("--zip"));
    request.dryRun = hasFlag(arguments, QStringLiteral("--dry-run"));
    request.replace = hasFlag(arguments, QStringLiteral("--replace"));
    if (const std::optional<QString> report = optionValue(arguments, QStringLiteral("--report")))
        request.report = absolutePath(*report, QStringLiteral("--report"));
    return request;
}

QString outputOf(const Request &request, const diskCollection::Title &title)
{
    return request.outputDir + QLatin1Char('/') + title.name
        + (request.zip ? QStringLiteral(".zip") : QStringLiteral(".app"));
}

bool somethingAt(const QString &path)
{
    struct stat status { };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0;
}

// The output is replaced as --update replaces a player: what the player
// has keeps its value unless the command line gives it, the identifier stays.
void updateInPlace(const Request &request, const diskCollection::Title &title, const QString &app)
{
    PlayerSettings opened = playerReader::read(app).settings();
    if (opened.disks.size() != title.disks.size())
        opened.startupSnapshot.reset();
    applySettings(opened, request.given);
    const PlayerSettings settings = batchPlayerSettings::forTitle(title, opened, request.given);
    runningPlayer::requireNotRunning(app, runningPrograms::executables());
    PlayerExporter::update(PlayerExporter::updateArguments(settings, app));
}

// A zip archive is replaced whole: the new one is written beside it and renamed over it.
void replaceArchive(const PlayerExporter::ExportArguments &arguments, const QString &archive)
{
    const QString fresh =
        QFileInfo(archive).absolutePath() + QStringLiteral("/.a2-batch-") + newUuidString() + QStringLiteral(".zip");
    liveWork::add(fresh);
    try {
        exportToArchive(arguments, fresh);
        const liveWork::HoldOff holdOff;
        if (::rename(QFile::encodeName(fresh).constData(), QFile::encodeName(archive).constData()) != 0)
            throw Error::fromErrno(QStringLiteral("Could not move"), fresh, archive, errno);
        liveWork::forget(fresh);
    } catch (...) {
        files::removeIgnoringErrors(fresh);
        liveWork::forget(fresh);
        throw;
    }
}

Outcome makePlayer(const Request &request, const PlayerSettings &shared, const diskCollection::Title &title)
{
    const QString output = outputOf(request, title);
    try {
        if (somethingAt(output)) {
            if (!request.replace)
                //: Builder: Why --batch skipped a player: its output is there already.
                return {State::skipped, text::localized("Builder", "exists", "batchOutputExists")};
            if (request.zip) {
                const PlayerSettings settings = batchPlayerSettings::forTitle(title, shared, request.given);
                replaceArchive(PlayerExporter::exportArguments(settings, request.templateBundle, output), output);
            } else {
                updateInPlace(request, title, output);
            }
            return {State::updated, QString()};
        }
        const PlayerSettings settings = batchPlayerSettings::forTitle(title, shared, request.given);
        const PlayerExporter::ExportArguments arguments =
            PlayerExporter::exportArguments(settings, request.templateBundle, output);
        if (request.zip)
            exportToArchive(arguments, output);
        else
            PlayerExporter::exportPlayer(arguments);
        return {State::made, QString()};
    } catch (const Error &error) {
        return {State::failed, error.description()};
    } catch (const UsageError &usage) {
        return {State::failed, usage.message};
    }
}

nlohmann::ordered_json reportOf(const Request &request, const diskCollection::Plan &plan,
                                const QList<Outcome> &outcomes)
{
    nlohmann::ordered_json report;
    report["folder"] = request.folder.toStdString();
    report["outputDir"] = request.outputDir.toStdString();
    nlohmann::ordered_json titles = nlohmann::ordered_json::array();
    for (qsizetype i = 0; i < plan.titles.size(); ++i) {
        const diskCollection::Title &title = plan.titles[i];
        nlohmann::ordered_json t;
        t["name"] = title.name.toStdString();
        t["folder"] = title.folder.toStdString();
        t["output"] = outputOf(request, title).toStdString();
        t["slot"] =
            request.given.bootSlot ? *request.given.bootSlot : diskImageDevice::startupSlot(title.disks.first().kind);
        nlohmann::ordered_json disks = nlohmann::ordered_json::array();
        for (const diskCollection::Disk &disk : title.disks) {
            nlohmann::ordered_json d;
            d["path"] = disk.path.toStdString();
            d["name"] = disk.name.toStdString();
            d["kind"] = diskImageDevice::kindName(disk.kind).toStdString();
            d["startable"] = disk.startable ? nlohmann::ordered_json(*disk.startable) : nlohmann::ordered_json();
            disks.push_back(d);
        }
        t["disks"] = disks;
        nlohmann::ordered_json warnings = nlohmann::ordered_json::array();
        for (const QString &warning : title.warnings)
            warnings.push_back(warning.toStdString());
        t["warnings"] = warnings;
        t["outcome"] = stateName(outcomes[i].state).toStdString();
        if (!outcomes[i].message.isEmpty())
            t["message"] = outcomes[i].message.toStdString();
        titles.push_back(t);
    }
    report["titles"] = titles;
    nlohmann::ordered_json skipped = nlohmann::ordered_json::array();
    for (const diskCollection::Skipped &file : plan.skipped)
        skipped.push_back({{"path", file.path.toStdString()}, {"reason", file.reason.toStdString()}});
    report["skipped"] = skipped;
    return report;
}

void writeReport(const Request &request, const diskCollection::Plan &plan, const QList<Outcome> &outcomes)
{
    if (!request.report)
        return;
    const std::string text = reportOf(request, plan, outcomes).dump(2) + "\n";
    files::writeAtomically(*request.report, QByteArray::fromStdString(text));
}

void printPlan(const Request &request, const diskCollection::Plan &plan)
{
    for (const diskCollection::Title &title : plan.titles) {
        const qint64 slot =
            request.given.bootSlot ? *request.given.bootSlot : diskImageDevice::startupSlot(title.disks.first().kind);
        const int disks = int(title.disks.size());
        console::printLine(stdout,
                           text::format(
                               //: Builder: A title of the --batch plan: the player, its slot, its disks.
                               text::localized("Builder", "%1$@ (slot %2$ld, %n disks)", "batchPlanTitle", disks),
                               {outputOf(request, title), qlonglong(slot)}));
        for (qsizetype d = 0; d < title.disks.size(); ++d)
            console::printLine(stdout,
                               QStringLiteral("  %1. %2: %3").arg(d + 1).arg(title.disks[d].name, title.disks[d].path));
        for (const QString &warning : title.warnings)
            //: Builder: A warning of the --batch plan.
            console::printLine(
                stdout, text::format(text::localized("Builder", "  Warning: %1$@", "batchPlanWarning"), {warning}));
    }
    for (const diskCollection::Skipped &file : plan.skipped)
        //: Builder: A file --batch does not use: its path and the reason.
        console::printLine(stdout,
                           text::format(text::localized("Builder", "Skipped %1$@: %2$@", "batchSkippedFile"),
                                        {file.path, file.reason}));
}

void printSummary(const diskCollection::Plan &plan, const QList<Outcome> &outcomes, bool stopped)
{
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
    if (!plan.skipped.isEmpty())
        //: Builder: Part of the summary of --batch: files that were left out.
        line += text::localized("Builder", "; %n files were not disk images or could not be read",
                                "batchSummaryFilesSkipped", int(plan.skipped.size()));
    console::printLine(stdout, line + QLatin1Char('.'));
    for (qsizetype i = 0; i < outcomes.size(); ++i) {
        if (outcomes[i].state == State::failed || outcomes[i].state == State::skipped)
            console::printLine(stdout,
                               QStringLiteral("  %1 %2: %3")
                                   .arg(stateText(outcomes[i].state), plan.titles[i].name, outcomes[i].message));
    }
}

// Everything one run holds while players are made, shared with the
// termination step that prints the summary when the run is stopped.
struct Run {
    const Request &request;
    const diskCollection::Plan &plan;
    std::mutex lock;
    QList<Outcome> outcomes;
};

} // namespace

int batchPlayers(const QStringList &arguments)
{
    const Request request = readRequest(arguments);
    const diskCollection::Plan plan = diskCollection::plan(request.folder);
    QList<Outcome> planned(plan.titles.size());
    if (request.dryRun) {
        printPlan(request, plan);
        writeReport(request, plan, planned);
        return 0;
    }
    if (!QDir().mkpath(request.outputDir))
        throw Error::fromErrno(QStringLiteral("Could not create"), request.outputDir, errno);

    // What every player shares is read once: the icon is cropped once, not per title.
    PlayerSettings shared;
    applySettings(shared, request.given);

    Run run{request, plan, {}, planned};
    terminationSignals::setFinalStep([&run] {
        // Other players were under way when their work was removed; a step
        // of theirs that was already running may have made a folder again.
        // They cannot register new work now, so a few more rounds take away
        // what they left.
        for (int round = 0; round < 3; ++round) {
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
            liveWork::removeAllForExit();
        }
        const std::lock_guard lock(run.lock);
        for (Outcome &outcome : run.outcomes) {
            if (outcome.state == State::planned)
                outcome.state = State::stopped;
        }
        std::fputs("\n", stdout);
        printSummary(run.plan, run.outcomes, true);
        try {
            writeReport(run.request, run.plan, run.outcomes);
        } catch (const Error &) {
        }
    });

    BatchProgress progress(int(plan.titles.size()), ::isatty(STDOUT_FILENO) == 1);
    QThreadPool pool;
    pool.setMaxThreadCount(request.jobs);
    for (qsizetype i = 0; i < plan.titles.size(); ++i) {
        QThreadPool *target = &pool;
        target->start([&, i] {
            const diskCollection::Title &title = plan.titles[i];
            progress.started(title.name);
            const Outcome outcome = makePlayer(request, shared, title);
            {
                const std::lock_guard lock(run.lock);
                run.outcomes[i] = outcome;
            }
            const QString output = outputOf(request, title);
            progress.finished(title.name, outcome.state == State::failed,
                              outcome.message.isEmpty()
                                  ? QStringLiteral("%1 %2").arg(stateText(outcome.state), output)
                                  : QStringLiteral("%1 %2: %3").arg(stateText(outcome.state), output, outcome.message));
        });
    }
    pool.waitForDone();
    progress.end();
    terminationSignals::setFinalStep({});

    const std::lock_guard lock(run.lock);
    printSummary(plan, run.outcomes, false);
    writeReport(request, plan, run.outcomes);
    for (const Outcome &outcome : run.outcomes) {
        if (outcome.state == State::failed)
            return 1;
    }
    return 0;
}

} // namespace brindle::headless
