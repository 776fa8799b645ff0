// Long work of the window on a thread of its own: the controls locked while
// it runs, its step and share in the status line, Cancel, and a quit that
// asks first.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "app/window/LongWork.h"
#include "platform/WorkProgress.h"
#include "text/Text.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace brindle {

namespace {

// The step of long work as the status line says it.
QString stepText(WorkProgress::Step step)
{
    switch (step) {
    case WorkProgress::Step::checking:
        //: Builder: Status of long work: its inputs are being checked.
        return text::localized("Builder", "Checking…", "checkingWork");
    case WorkProgress::Step::copyingTemplate:
        //: Builder: Status of long work.
        return text::localized("Builder", "Copying the template…", "copyingTemplate");
    case WorkProgress::Step::copyingSnapshot:
        //: Builder: Status of long work.
        return text::localized("Builder", "Copying the snapshot…", "copyingSnapshot");
    case WorkProgress::Step::copyingDisks:
        //: Builder: Status of long work.
        return text::localized("Builder", "Copying the disks…", "copyingDisks");
    case WorkProgress::Step::writingIcon:
        //: Builder: Status of long work.
        return text::localized("Builder", "Writing the icon…", "writingIcon");
    case WorkProgress::Step::signing:
        //: Builder: Status of long work.
        return text::localized("Builder", "Signing the player…", "signingPlayer");
    case WorkProgress::Step::movingIntoPlace:
        //: Builder: Status of long work: the finished player is moved where it was asked for.
        return text::localized("Builder", "Putting the player in place…", "movingIntoPlace");
    case WorkProgress::Step::unpackingSnapshot:
        //: Builder: Status of long work.
        return text::localized("Builder", "Unpacking the snapshot…", "unpackingSnapshot");
    case WorkProgress::Step::writingDisk:
        //: Builder: Status of long work: a new blank disk image is written.
        return text::localized("Builder", "Writing the disk image…", "writingBlankDisk");
    case WorkProgress::Step::makingPlayers:
        //: Builder: Status of long work: the players of a folder's titles are being made.
        return text::localized("Builder", "Making the players…", "makingPlayers");
    }
    return {};
}

// The window's close button is a quit: while work runs it asks first, and
// the program ends with the builder window even while others (the icon
// picker, the credits) are still open.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(Builder &builder)
        : QObject(&builder)
        , m_builder(builder)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Close || watched != m_builder.window)
            return false;
        if (!m_builder.requestQuit()) {
            event->ignore();
            return true;
        }
        QMetaObject::invokeMethod(
            &m_builder, [builder = &m_builder] { builder->quitProgram(); }, Qt::QueuedConnection);
        return false;
    }

private:
    Builder &m_builder;
};

} // namespace

void Builder::buildWorkRow(QWidget *content)
{
    m_content = content;
    m_work = new LongWork(this);
    connect(m_work, &LongWork::ended, this, [this] { showWorking(false); });
    quitProgram = [] { QCoreApplication::quit(); };

    // Over the status line, outside the form, so it stays enabled while
    // the form is not.
    workRow = new QWidget(content);
    auto *layout = new QHBoxLayout(workRow);
    layout->setContentsMargins(0, 0, 0, 0);
    workStep = new QLabel(workRow);
    workBar = new QProgressBar(workRow);
    workBar->setTextVisible(true);
    workBar->setRange(0, 1000);
    workBar->setFormat(QStringLiteral("%p%"));
    //: Common: User-visible label, instruction, or error message.
    workCancelButton = new QPushButton(text::localized("Common", "Cancel", "cancel"), workRow);
    workCancelButton->setShortcut(QKeySequence::Cancel);
    connect(workCancelButton, &QPushButton::clicked, this, [this] { cancelWork(); });
    layout->addWidget(workStep);
    layout->addWidget(workBar, 1);
    layout->addWidget(workCancelButton);
    const QRect line = summary->geometry().translated(m_form->pos());
    workRow->setGeometry(line.x(), line.center().y() - 16, line.width(), 32);
    workRow->hide();

    m_workTimer = new QTimer(workRow);
    m_workTimer->setInterval(50);
    connect(m_workTimer, &QTimer::timeout, this, [this] { showWorkProgress(); });

    window->installEventFilter(new CloseGuard(*this));
}

bool Builder::isWorking() const
{
    return m_work && m_work->isRunning();
}

void Builder::runLongWork(std::function<void(WorkProgress &)> job, WorkFinished finished,
                          std::function<QString()> subject)
{
    const bool started =
        m_work->start(std::move(job), [this, finished = std::move(finished)](const std::optional<Error> &failure) {
            if (finished)
                finished(failure);
            if (m_quitAfterWork) {
                quitProgram();
                return;
            }
            if (const std::optional<QString> player = std::exchange(m_openAfterWork, std::nullopt))
                loadPlayer(*player, true);
            if (const QStringList disks = std::exchange(m_disksAfterWork, QStringList()); !disks.isEmpty())
                appendDroppedDisks(disks);
        });
    if (started) {
        m_workSubject = std::move(subject);
        showWorking(true);
    } else if (finished)
        finished(workProgress::cancelled()); // another runs: this one never starts
}

void Builder::showWorking(bool working)
{
    m_form->setEnabled(!working);
    for (QAction *action : m_workLockedActions)
        action->setEnabled(!working);
    m_content->setAcceptDrops(!working);
    summary->setHidden(working);
    workRow->setVisible(working);
    if (working) {
        workCancelButton->setEnabled(true);
        showWorkProgress();
        m_workTimer->start();
        workCancelButton->setFocus();
    } else {
        m_workTimer->stop();
        m_workSubject = {};
        exportButton->setFocus();
    }
}

void Builder::showWorkProgress()
{
    if (m_work->isCancelling()) {
        //: Builder: Status of long work after Cancel, until it has been undone.
        workStep->setText(text::localized("Builder", "Stopping…", "stoppingWork"));
        return;
    }
    const LongWork::State state = m_work->state();
    const QString subject = m_workSubject ? m_workSubject() : QString();
    if (subject.isEmpty()) {
        workStep->setText(stepText(state.step));
        workStep->setToolTip(QString());
    } else {
        //: Builder: Status of long work: the player of this title is being made. title: runtime text; keep its placeholder
        const QString making = text::localized("Builder", "Making “%1$@”…", "makingTitle");
        // A long title is shortened to leave the bar its room; the tip holds it whole.
        const QFontMetrics metrics = workStep->fontMetrics();
        const int room = std::max(workRow->width() / 2 - metrics.horizontalAdvance(text::format(making, {QString()})),
                                  metrics.averageCharWidth() * 8);
        workStep->setText(text::format(making, {metrics.elidedText(subject, Qt::ElideRight, room)}));
        workStep->setToolTip(text::format(making, {subject}));
    }
    // Players are counted, not measured: "3 of 24" says more than a share.
    if (state.step == WorkProgress::Step::makingPlayers && state.total > 0)
        workBar->setFormat(
            //: Builder: The progress of New Players from Folder: players done of all. done: numeric value; total: numeric value
            text::format(text::localized("Builder", "%1$ld of %2$ld", "workCountOf"), {state.done, state.total})
                .replace(QLatin1Char('%'), QStringLiteral("%%")));
    else
        workBar->setFormat(QStringLiteral("%p%"));
    if (state.share) {
        workBar->setRange(0, 1000);
        workBar->setValue(int(*state.share * 1000));
    } else {
        workBar->setRange(0, 0); // busy: the size of this step is not known
    }
}

void Builder::cancelWork()
{
    if (!isWorking())
        return;
    m_work->cancel();
    workCancelButton->setEnabled(false);
    showWorkProgress();
}

bool Builder::requestQuit()
{
    if (!isWorking()) {
        // Saving first quits once the save has ended well.
        bool now = false;
        settleUnsavedChanges([&now] { now = true; }, [this] { quitProgram(); });
        return now;
    }
    const bool stop = desktop.askToStopWork(
        window,
        //: Builder: Question when the window is closed or the program quit while long work runs.
        text::localized("Builder", "Stop the work in progress and quit?", "quitDuringWork"),
        //: Builder: Below the question whether to stop long work and quit.
        text::localized("Builder", "Nothing of the unfinished work is kept: a player being saved stays as it was.",
                        "quitDuringWorkDetail"),
        //: Builder: Button of the question whether to stop long work: stops it and quits.
        text::localized("Builder", "Stop and Quit", "stopAndQuit"),
        //: Builder: Button of the question whether to stop long work: lets it go on.
        text::localized("Builder", "Continue", "continueWork"));
    if (!stop)
        return false;
    if (!isWorking())
        return true; // it ended while the question was shown
    m_quitAfterWork = true;
    cancelWork();
    return false;
}

void Builder::showFailure(const Error &failure, Failure what)
{
    if (!workProgress::isCancellation(failure))
        showError(failure.description(), what);
}

} // namespace brindle
