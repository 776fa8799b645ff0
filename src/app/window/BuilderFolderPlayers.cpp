// File > New Players from Folder: a player for every title of a collection
// folder, made with the names and settings its plan shows (not the form's),
// a few at once, as long work with its count, the title being made and
// Cancel; then what became of each is shown, with a button that opens the
// output folder, and a person working elsewhere is told.
#include "app/window/Builder.h"

#include "app/ArchiveExport.h"
#include "app/BatchPlayers.h"
#include "app/BatchRunner.h"
#include "app/window/AlertText.h"
#include "app/window/Desktop.h"
#include "app/window/FolderPlanDialog.h"
#include "bundle/OutputPlace.h"
#include "bundle/PlayerReader.h"
#include "disk/DiskCollection.h"
#include "platform/WorkProgress.h"
#include "text/Text.h"

#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <memory>
#include <mutex>

namespace brindle {

namespace {

// What the making hands back to the window, and what it is making meanwhile.
struct FolderRun {
    explicit FolderRun(diskCollection::Plan chosen)
        : plan(std::move(chosen))
    { }

    // The title of the earliest player still being made; empty when none is.
    QString makingNow() const
    {
        const std::lock_guard<std::mutex> hold(lock);
        return making.isEmpty() ? QString() : plan.titles[making.first()].name;
    }

    // Const: the workers share it, and a non-const access would detach the list under them.
    const diskCollection::Plan plan;
    QList<batchPlayers::Outcome> outcomes;
    bool stopped = false;
    mutable std::mutex lock;
    QList<qsizetype> making; // guarded by lock: in the order they started
};

// The most summary lines shown at once; all of them are in the details.
constexpr qsizetype shownSummaryLines = 12;

} // namespace

QStringList Builder::chooseFolder(const QString &title, Desktop::Place place)
{
    Desktop::OpenPanel panel;
    panel.kind = Desktop::OpenPanel::Kind::folders;
    panel.title = title;
    panel.place = place;
    return desktop.runOpenPanel(window, panel);
}

void Builder::newPlayersFromFolder()
{
    if (isWorking())
        return;
    const QStringList folder = chooseFolder(
        //: Builder: The title of the panel that chooses the collection folder of New Players from Folder.
        text::localized("Builder", "Choose a Folder of Disk Images", "chooseFolderOfDiskImages"),
        Desktop::Place::collections);
    if (folder.isEmpty())
        return;
    const QStringList output = chooseFolder(
        //: Builder: The title of the panel that chooses where New Players from Folder puts the players.
        text::localized("Builder", "Choose Where the Players Go", "chooseWhereThePlayersGo"),
        Desktop::Place::outputFolders);
    if (output.isEmpty())
        return;
    // Players made inside another app would break its signature: refused
    // before the collection is read.
    try {
        outputPlace::checkedFolder(output.first());
    } catch (const Error &error) {
        showFailure(error);
        return;
    }

    // Reading every disk of a large collection takes a while: long work too.
    auto planned = std::make_shared<diskCollection::Plan>();
    runLongWork(
        [from = folder.first(), planned](WorkProgress &progress) {
            progress.begin(WorkProgress::Step::checking, 0);
            *planned = diskCollection::plan(from);
        },
        [this, from = folder.first(), to = output.first(), planned](const std::optional<Error> &failure) {
            if (failure) {
                showFailure(*failure);
                return;
            }
            if (!isQuitting())
                choosePlayersToMake(from, to, *planned);
        });
}

void Builder::choosePlayersToMake(const QString &folder, const QString &outputFolder, const diskCollection::Plan &plan)
{
    if (plan.titles.isEmpty()) {
        //: Builder: New Players from Folder found nothing to make.
        showError(text::localized("Builder", "There are no disk images in this folder.", "noDiskImagesInFolder"));
        return;
    }
    // The pop-ups read as the form's do.
    QStringList speedTitles;
    for (int i = 0; i < speed->count(); ++i)
        speedTitles.append(speed->itemText(i));
    QStringList memoryTitles;
    for (int i = 0; i < memory->count(); ++i)
        memoryTitles.append(memory->itemText(i));
    // The dialog finds which outputs are there, as apps or as archives.
    FolderPlanDialog dialog(window, folder, outputFolder, new FolderPlanModel(plan, {}), speedTitles, memoryTitles);
    if (desktop.runModal(dialog) != QDialog::Accepted)
        return;
    makeFolderPlayers(outputFolder, dialog.model()->chosenPlan(), dialog.model()->isReplacing(), dialog.settings());
}

void Builder::makeFolderPlayers(const QString &outputFolder, const diskCollection::Plan &plan, bool replace,
                                const FolderPlanSettings &settings)
{
    // No icon and no snapshot: a snapshot belongs to its own disks.
    const batchPlayers::Shared shared{
        .speed = settings.speed,
        .expansionMemoryKB = settings.expansionMemoryKB,
        .startInFullScreen = settings.startInFullScreen,
    };
    batchPlayers::Making making;
    making.templateBundle = templateBundle();
    making.outputDir = outputFolder;
    making.replace = replace;
    making.settings = [shared](const diskCollection::Title &title) { return batchPlayers::forTitle(title, shared); };
    // An updated player keeps what the plan does not set, as --batch --replace
    // keeps what is not given: its speed unless one is chosen, its icon, and
    // its snapshot while its disks still match in number.
    making.updateSettings = [shared](const diskCollection::Title &title, const QString &app) {
        const PlayerSettings opened = playerReader::read(app).settings();
        batchPlayers::Shared kept = shared;
        kept.speed = shared.speed.value_or(opened.speed);
        kept.icon = opened.icon;
        kept.startupSnapshot = batchPlayers::keptSnapshot(opened, title);
        return batchPlayers::forTitle(title, kept);
    };
    archiveExport::writeOutputsAs(making, settings.archive);

    auto run = std::make_shared<FolderRun>(plan);
    const int mostAtOnce = QThread::idealThreadCount();
    runLongWork(
        [making, run, mostAtOnce](WorkProgress &progress) {
            const diskCollection::Plan &plan = run->plan;
            const qsizetype count = plan.titles.size();
            progress.begin(WorkProgress::Step::makingPlayers, count);
            BatchRunner runner(count, mostAtOnce);
            std::atomic<qint64> done = 0;
            qint64 shown = 0;
            BatchRunner::Watch watch;
            watch.started = [&run](qsizetype i) {
                const std::lock_guard<std::mutex> hold(run->lock);
                run->making.append(i);
            };
            watch.finished = [&done, &run](qsizetype i, const batchPlayers::Outcome &) {
                {
                    const std::lock_guard<std::mutex> hold(run->lock);
                    run->making.removeOne(i);
                }
                ++done;
            };
            runner.run(
                [&making, &plan](qsizetype i, WorkProgress &stop) {
                    return batchPlayers::makePlayer(making, plan.titles[i], &stop);
                },
                watch,
                // Cancel reaches the runner here: it throws the cancellation.
                [&progress, &done, &shown] {
                    const qint64 now = done.load();
                    progress.advance(now - shown);
                    shown = now;
                });
            run->outcomes = runner.outcomes();
            run->stopped = runner.isStopped();
        },
        [this, outputFolder, run](const std::optional<Error> &failure) {
            if (failure && run->outcomes.isEmpty()) {
                showFailure(*failure);
                return;
            }
            if (isQuitting())
                return;
            showFolderSummary(outputFolder, run->plan, run->outcomes, run->stopped);
        },
        [run] { return run->makingNow(); });
}

void Builder::showFolderSummary(const QString &outputFolder, const diskCollection::Plan &plan,
                                const QList<batchPlayers::Outcome> &outcomes, bool stopped)
{
    const QString line = batchPlayers::summaryLine(outcomes, plan.skipped, stopped) + QLatin1Char('.');
    // Making a large collection takes long enough to work elsewhere meanwhile.
    if (!desktop.isActiveWindow(window))
        //: Builder: The title of the window that shows the plan of New Players from Folder.
        desktop.notify(window, text::localized("Builder", "New Players from Folder", "folderPlanWindowTitle"), line);
    // The status line holds two lines: the files left out are said in the box only.
    summary->setText(batchPlayers::summaryLine(outcomes, {}, stopped) + QLatin1Char('.'));
    const QStringList details = batchPlayers::summaryDetails(plan, outcomes);
    QMessageBox box(QMessageBox::Information, QString(), line, QMessageBox::Ok, window);
    QPushButton *open =
        //: Builder: The button of the summary of New Players from Folder that opens the folder of the players.
        box.addButton(text::localized("Builder", "Open Folder", "openOutputFolder"), QMessageBox::ActionRole);
    box.setDefaultButton(QMessageBox::Ok);
    // Without an escape button the box refuses to close, and with it the quit
    // a signal or the session's end asks for.
    box.setEscapeButton(QMessageBox::Ok);
    box.setInformativeText(details.mid(0, shownSummaryLines).join(QLatin1Char('\n')));
    if (details.size() > shownSummaryLines)
        box.setDetailedText(details.join(QLatin1Char('\n')));
    alertText::widen(box);
    desktop.runModal(box);
    if (box.clickedButton() == open)
        desktop.openFolder(outputFolder);
}

} // namespace brindle
