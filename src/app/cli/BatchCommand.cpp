#include "app/cli/HeadlessCommands.h"

#include "app/ArchiveExport.h"
#include "app/BatchPlayers.h"
#include "app/BatchRunner.h"
#include "app/Console.h"
#include "app/cli/BatchPlayerSettings.h"
#include "app/cli/BatchProgress.h"
#include "app/cli/CommandLineOptions.h"
#include "app/cli/CommandLineSettings.h"
#include "app/cli/OptionTable.h"
#include "app/cli/TerminalText.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerExporter.h"
#include "bundle/PlayerReader.h"
#include "disk/DiskCollection.h"
#include "disk/DiskImageDevice.h"
#include "platform/Error.h"
#include "platform/Files.h"
#include "platform/OutputPaths.h"
#include "platform/TerminationSignals.h"
#include "platform/Utf8.h"
#include "text/Text.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <nlohmann/json.hpp>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace brindle::headless {

namespace {

using namespace commandLine;
using optionTable::word;
using optionTable::Word;

constexpr qint64 mostJobs = 256;

struct Request {
    QString folder;
    QString templateBundle;
    QString outputDir;
    Settings given;
    int jobs = 1;
    std::optional<playerArchive::Format> archive;
    bool dryRun = false;
    bool allDumps = false;
    bool replace = false;
    std::optional<QString> report;
};

using batchPlayers::Outcome;
using batchPlayers::State;

// How long a stopped run waits for its running players to remove their work.
constexpr std::chrono::seconds stopWaitLimit(10);

Request readRequest(const QStringList &arguments)
{
    Request request;
    request.folder = absolutePath(requiredValue(arguments, word(Word::batch), batchUsage()), word(Word::batch));
    request.templateBundle =
        absolutePath(requiredValue(arguments, word(Word::templateBundle), batchUsage()), word(Word::templateBundle));
    // Where the kernel finds it, and never inside a player: refused before anything is written.
    request.outputDir = outputPlace::checkedFolder(
        outputPath(requiredValue(arguments, word(Word::outputDir), batchUsage()), word(Word::outputDir)));
    request.given = readSettings(arguments);
    request.jobs = QThread::idealThreadCount();
    if (const std::optional<QString> jobs = optionValue(arguments, word(Word::jobs))) {
        const std::optional<qint64> count = parseSignedDecimal(*jobs);
        if (!count || *count < 1 || *count > mostJobs)
            throw UsageError(text::format(
                //: Builder: A usage failure of --batch; %1$ld is the most jobs, %2$@ what was given.
                text::localized("Builder", "The option --jobs needs a number from 1 to %1$ld, not \"%2$@\".",
                                "theOptionJobsNeedsANumber"),
                {qlonglong(mostJobs), *jobs}));
        request.jobs = int(*count);
    }
    const bool zip = hasFlag(arguments, word(Word::zip));
    const bool dmg = hasFlag(arguments, word(Word::dmg));
    if (zip && dmg)
        throw optionsConflict(word(Word::zip), word(Word::dmg));
    if (zip)
        request.archive = playerArchive::Format::zip;
    else if (dmg)
        request.archive = playerArchive::Format::diskImage;
    request.dryRun = hasFlag(arguments, word(Word::dryRun));
    request.allDumps = hasFlag(arguments, word(Word::allDumps));
    request.replace = hasFlag(arguments, word(Word::replace));
    if (const std::optional<QString> report = optionValue(arguments, word(Word::report))) {
        request.report = outputPlace::checked(outputPath(*report, word(Word::report)));
        // The report replaces what is there: a slip of the name must not
        // replace a disk image of the collection, not even in a dry run.
        if (QFileInfo(*request.report).suffix().compare(QLatin1String("json"), Qt::CaseInsensitive) != 0)
            //: Builder: Formatted message. option: runtime text; keep its placeholder; value: runtime text; keep its placeholder
            throw UsageError(text::format(text::localized("Builder",
                                                          "The option %1$@ needs a file name ending in .json, not "
                                                          "\"%2$@\".",
                                                          "theOptionNeedsAJsonFileName"),
                                          {word(Word::report), *report}));
    }
    return request;
}

// The command line's way of making each title's player: the given settings
// on every player, an update keeping what the player has unless given.
batchPlayers::Making makingOf(const Request &request, const batchPlayers::Shared &shared)
{
    batchPlayers::Making making;
    making.templateBundle = request.templateBundle;
    making.outputDir = request.outputDir;
    making.replace = request.replace;
    const Settings &given = request.given;
    making.settings = [&shared](const diskCollection::Title &title) { return batchPlayers::forTitle(title, shared); };
    making.updateSettings = [&given](const diskCollection::Title &title, const QString &app) {
        PlayerSettings opened = playerReader::read(app).settings();
        opened.startupSnapshot = batchPlayers::keptSnapshot(opened, title);
        return batchPlayers::forTitle(title, batchPlayerSettings::forUpdate(opened, given));
    };
    archiveExport::writeOutputsAs(making, request.archive);
    return making;
}

QString outputOf(const Request &request, const diskCollection::Title &title)
{
    return batchPlayers::outputOf(request.outputDir, title, request.archive);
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
        t["slot"] = batchPlayers::startupSlot(title, request.given.startupSlot);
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
        t["outcome"] = batchPlayers::stateName(outcomes[i].state).toStdString();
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

QString skippedLine(const diskCollection::Skipped &file)
{
    //: Builder: A file --batch does not use: its path and the reason.
    return text::format(text::localized("Builder", "Skipped %1$@: %2$@", "batchSkippedFile"), {file.path, file.reason});
}

QString warningLine(const QString &warning)
{
    //: Builder: A warning of the --batch plan.
    return text::format(text::localized("Builder", "  Warning: %1$@", "batchPlanWarning"), {warning});
}

void printPlan(const Request &request, const diskCollection::Plan &plan)
{
    for (const diskCollection::Title &title : plan.titles) {
        const qint64 slot = batchPlayers::startupSlot(title, request.given.startupSlot);
        const int disks = int(title.disks.size());
        console::printLine(stdout,
                           visibleControls(text::format(
                               //: Builder: A title of the --batch plan: the player, its slot, its disks.
                               text::localized("Builder", "%1$@ (slot %2$ld, %n disks)", "batchPlanTitle", disks),
                               {outputOf(request, title), qlonglong(slot)})));
        for (qsizetype d = 0; d < title.disks.size(); ++d)
            console::printLine(
                stdout,
                visibleControls(
                    QStringLiteral("  %1. %2: %3").arg(d + 1).arg(title.disks[d].name, title.disks[d].path)));
        for (const QString &warning : title.warnings)
            console::printLine(stdout, visibleControls(warningLine(warning)));
    }
    for (const diskCollection::Skipped &file : plan.skipped)
        console::printLine(stdout, visibleControls(skippedLine(file)));
}

// What the run says of a title once it is done: its outcome and output,
// then the plan's warnings of it, as the dry run prints them.
QStringList outcomeLines(const Request &request, const diskCollection::Title &title, const Outcome &outcome)
{
    const QString output = outputOf(request, title);
    const QString state = batchPlayers::stateText(outcome.state);
    QStringList lines{outcome.message.isEmpty() ? QStringLiteral("%1 %2").arg(state, output)
                                                : QStringLiteral("%1 %2: %3").arg(state, output, outcome.message)};
    for (const QString &warning : title.warnings)
        lines.append(warningLine(warning));
    return lines;
}

// Each title and file was told of as the run went: the summary only counts.
void printSummary(const diskCollection::Plan &plan, const QList<Outcome> &outcomes, bool stopped)
{
    console::printLine(stdout, batchPlayers::summaryLine(outcomes, plan.skipped, stopped) + QLatin1Char('.'));
}

// A stopped run: no new player starts, the running ones stop and remove
// their work; one that has not ended within the limit is reported (its work
// is removed after this step all the same).
void stopRun(BatchRunner &runner)
{
    runner.stop();
    if (runner.waitUntilIdle(stopWaitLimit))
        return;
    for (const qsizetype index : runner.running())
        runner.setOutcome(index,
                          {State::failed,
                           text::format(
                               //: Builder: Why --batch reports a player that did not stop when it was stopped.
                               text::localized("Builder",
                                               "It was still running %1$ld seconds after the stop; its "
                                               "work was removed.",
                                               "batchPlayerDidNotStop"),
                               {qlonglong(stopWaitLimit.count())})});
}

} // namespace

int batchPlayers(const QStringList &arguments)
{
    const Request request = readRequest(arguments);
    // The report is written last: a path it cannot take is found before the long work.
    if (request.report)
        files::requireWritable(*request.report);
    const diskCollection::Plan plan = diskCollection::plan(request.folder, {.allDumps = request.allDumps});
    if (request.dryRun) {
        printPlan(request, plan);
        writeReport(request, plan, QList<Outcome>(plan.titles.size()));
        return 0;
    }
    outputPaths::makeFolders(request.outputDir);

    // What every player shares is read once: the icon is cropped once, not per title.
    const batchPlayers::Shared shared = batchPlayerSettings::forNewPlayers(request.given);
    const batchPlayers::Making making = makingOf(request, shared);

    BatchRunner runner(plan.titles.size(), request.jobs);
    const bool terminal = ::isatty(STDOUT_FILENO) == 1;
    BatchProgress progress(int(plan.titles.size()),
                           {.stream = stdout,
                            .terminal = terminal,
                            .columns = [] { return terminalText::columns(STDOUT_FILENO); },
                            .elapsedMs = {}});
    QStringList skippedLines;
    for (const diskCollection::Skipped &file : plan.skipped)
        skippedLines.append(skippedLine(file));
    progress.print(skippedLines);
    terminationSignals::setStopStep([&runner] { stopRun(runner); });
    terminationSignals::setFinalStep([&runner, &request, &plan, &progress] {
        progress.end();
        const QList<Outcome> outcomes = runner.outcomes();
        printSummary(plan, outcomes, true);
        try {
            writeReport(request, plan, outcomes);
        } catch (const Error &) {
        }
    });

    BatchRunner::Watch watch;
    watch.started = [&](qsizetype i) { progress.started(plan.titles[i].name); };
    watch.finished = [&](qsizetype i, const Outcome &outcome) {
        progress.finished(plan.titles[i].name, outcome.state, outcomeLines(request, plan.titles[i], outcome));
    };
    runner.run([&](qsizetype i, WorkProgress &stop) { return batchPlayers::makePlayer(making, plan.titles[i], &stop); },
               watch);
    if (runner.isStopped()) {
        // The signal's thread prints the summary and ends the program.
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(1));
    }
    terminationSignals::setStopStep({});
    terminationSignals::setFinalStep({});
    progress.end();

    const QList<Outcome> outcomes = runner.outcomes();
    printSummary(plan, outcomes, false);
    writeReport(request, plan, outcomes);
    for (const Outcome &outcome : outcomes) {
        if (outcome.state == State::failed)
            return 1;
    }
    return 0;
}

} // namespace brindle::headless
