#pragma once

#include "platform/Error.h"
#include "platform/WorkProgress.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <optional>
#include <thread>

namespace brindle {

// One long job of the window (an export, a save, an unpacking) on a thread
// of its own, so that the window stays drawn and answers meanwhile. The job
// touches nothing of the window: it gets its inputs as copies and hands its
// result back through `finished`, which runs on the window's thread once the
// job has ended. At most one job runs at a time.
class LongWork : public QObject {
    Q_OBJECT
public:
    using Job = std::function<void(WorkProgress &progress)>;
    // The job's error: none on success, the cancellation when it was stopped.
    using Finished = std::function<void(const std::optional<Error> &failure)>;

    explicit LongWork(QObject *parent = nullptr);
    // Stops a running job and waits for it: its work is undone as on any
    // failure. Its `finished` is not called any more.
    ~LongWork() override;

    bool isRunning() const { return m_thread.joinable(); }
    // Starts `job`; false, with nothing started, while another one runs.
    bool start(Job job, Finished finished);
    // Asks the running job to stop at its next step or piece of data.
    void cancel();
    bool isCancelling() const { return m_cancel.load(); }
    // Waits until the running job has ended and runs its `finished` now.
    void finishNow();
    // Stops the running job and waits for it, without its `finished`: for
    // the program's end.
    void stopAndWait();

    // What the job last reported: its step, and the share of it done from
    // 0 to 1 (none when the step's size is not known).
    struct State {
        WorkProgress::Step step = WorkProgress::Step::checking;
        std::optional<double> share;
        qint64 done = 0;  // of the step, in its own units (bytes, players)
        qint64 total = 0; // 0 when not known
    };
    State state() const;

signals:
    void started();
    // Emitted once the job has ended, just before its `finished` runs.
    void ended();

private:
    class Sink;
    void end();

    std::thread m_thread;
    Finished m_finished;
    std::optional<Error> m_failure; // written by the job's thread before it ends
    quint64 m_generation = 0;       // tells a late word of an earlier job from the running one's
    std::atomic<bool> m_cancel = false;
    std::atomic<int> m_step = 0;
    std::atomic<qint64> m_done = 0;
    std::atomic<qint64> m_total = 0;
};

} // namespace brindle
