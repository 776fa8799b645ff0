// Long work of the window on a thread of its own: the controls locked while
// it runs, its step and share in the status line, Cancel, and a quit that
// asks first.
#include "app/window/Builder.h"

#include "app/window/Desktop.h"
#include "app/window/LongWork.h"
#include "platform/WorkProgress.h"
#include "text/Intl.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace brindle {

namespace {

QString stepText(WorkProgress::Step step)
{
    const BuilderIntl &texts = builderIntl();
    switch (step) {
    case WorkProgress::Step::checking: return texts.text("checkingWork", "Checking…");
    case WorkProgress::Step::copyingTemplate: return texts.text("copyingTemplate", "Copying the template…");
    case WorkProgress::Step::copyingSnapshot: return texts.text("copyingSnapshot", "Copying the snapshot…");
    case WorkProgress::Step::copyingDisks: return texts.text("copyingDisks", "Copying the disks…");
    case WorkProgress::Step::writingIcon: return texts.text("writingIcon", "Writing the icon…");
    case WorkProgress::Step::signing: return texts.text("signingPlayer", "Signing the player…");
    case WorkProgress::Step::movingIntoPlace: return texts.text("movingIntoPlace", "Putting the player in place…");
    case WorkProgress::Step::unpackingSnapshot: return texts.text("unpackingSnapshot", "Unpacking the snapshot…");
    case WorkProgress::Step::writingDisk: return texts.text("writingBlankDisk", "Writing the disk image…");
    }
    return {};
}

// The window's close button is a quit: while work runs it asks first.
class CloseGuard : public QObject {
public:
    explicit CloseGuard(Builder &builder)
        : QObject(&builder)
        , m_builder(builder)
    { }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close && watched == m_builder.window && m_builder.isWorking()
            && !m_builder.requestQuit()) {
            event->ignore();
            return true;
        }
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
    workCancelButton = new QPushButton(commonIntl().text("cancel", "Cancel"), workRow);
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

void Builder::runLongWork(std::function<void(WorkProgress &)> job, WorkFinished finished)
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
        });
    if (started)
        showWorking(true);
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
        exportButton->setFocus();
    }
}

void Builder::showWorkProgress()
{
    if (m_work->isCancelling()) {
        workStep->setText(builderIntl().text("stoppingWork", "Stopping…"));
        return;
    }
    const LongWork::State state = m_work->state();
    workStep->setText(stepText(state.step));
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
    if (!isWorking())
        return true;
    const BuilderIntl &texts = builderIntl();
    const bool stop = desktop.askToStopWork(
        window, texts.text("quitDuringWork", "Stop the work in progress and quit?"),
        texts.text("quitDuringWorkDetail",
                   "Nothing of the unfinished work is kept: a player being saved stays as it was."),
        texts.text("stopAndQuit", "Stop and Quit"), texts.text("continueWork", "Continue"));
    if (!stop)
        return false;
    if (!isWorking())
        return true; // it ended while the question was shown
    m_quitAfterWork = true;
    cancelWork();
    return false;
}

void Builder::showFailure(const Error &failure)
{
    if (!workProgress::isCancellation(failure))
        showError(failure.description());
}

} // namespace brindle
