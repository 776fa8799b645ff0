#pragma once

#include "platform/Error.h"

#include <QString>

namespace brindle {

// What a long job tells whoever waits for it, and how it learns that it
// should stop. A job given none reports nothing and runs as it always did;
// every call comes from the job's own thread.
class WorkProgress {
public:
    // The steps a person can tell apart, in the order an export takes them.
    enum class Step {
        checking,
        copyingTemplate,
        copyingSnapshot,
        copyingDisks,
        writingIcon,
        signing,
        movingIntoPlace,
        unpackingSnapshot,
        writingDisk,
        makingPlayers, // several players, a share of them done
    };

    virtual ~WorkProgress() = default;

    // A step begins that will handle `totalBytes` (0 when that is not known).
    // Throws the cancellation error when the job should stop.
    virtual void begin(Step step, qint64 totalBytes) = 0;
    // `bytes` more of the current step are done (0: only asks whether to go
    // on). Throws the cancellation error when the job should stop.
    virtual void advance(qint64 bytes) = 0;
    // False for a progress that only asks whether to stop: the job then
    // need not count its bytes as it goes (a step may run on this thread
    // instead of beside it, where only the step's beginning asks).
    virtual bool countsBytes() const { return true; }
};

namespace workProgress {

// The error a job ends with when it was asked to stop; its work is undone
// like that of any failure, and nobody is shown it.
Error cancelled();
bool isCancellation(const Error &error);

// Shorthands that do nothing without a progress.
inline void begin(WorkProgress *progress, WorkProgress::Step step, qint64 totalBytes = 0)
{
    if (progress)
        progress->begin(step, totalBytes);
}
inline void advance(WorkProgress *progress, qint64 bytes)
{
    if (progress)
        progress->advance(bytes);
}

} // namespace workProgress

} // namespace brindle
