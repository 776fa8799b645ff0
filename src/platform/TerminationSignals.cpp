#include "platform/TerminationSignals.h"

#include "platform/LiveWork.h"

#include <mutex>
#include <pthread.h>
#include <thread>
#include <unistd.h>

namespace brindle::terminationSignals {

namespace {

std::mutex finalStepLock; // guards both steps
std::function<void()> &finalStep()
{
    static std::function<void()> step;
    return step;
}
std::function<void()> &stopStep()
{
    static std::function<void()> step;
    return step;
}

} // namespace

void setStopStep(std::function<void()> step)
{
    const std::lock_guard lock(finalStepLock);
    stopStep() = std::move(step);
}

void setFinalStep(std::function<void()> step)
{
    const std::lock_guard lock(finalStepLock);
    finalStep() = std::move(step);
}

const sigset_t &handledSignals()
{
    static const sigset_t set = [] {
        sigset_t s;
        sigemptyset(&s);
        sigaddset(&s, SIGINT);
        sigaddset(&s, SIGTERM);
        sigaddset(&s, SIGHUP);
        return s;
    }();
    return set;
}

void removeWorkOnTermination()
{
    const sigset_t &set = handledSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
    std::thread([] {
        const sigset_t &waited = handledSignals();
        int signal = 0;
        while (sigwait(&waited, &signal) != 0) {
        }
        {
            const std::lock_guard lock(finalStepLock);
            if (stopStep())
                stopStep()();
        }
        if (!liveWork::removeAllForExit()) {
            // The work is in place: the run ends by itself and reports it.
            for (;;)
                pause();
        }
        {
            const std::lock_guard lock(finalStepLock);
            if (finalStep())
                finalStep()();
        }
        // Ended by the signal itself, so the parent sees the usual status.
        struct sigaction defaultAction { };
        defaultAction.sa_handler = SIG_DFL;
        sigemptyset(&defaultAction.sa_mask);
        sigaction(signal, &defaultAction, nullptr);
        sigset_t only;
        sigemptyset(&only);
        sigaddset(&only, signal);
        pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
        raise(signal);
    }).detach();
}

} // namespace brindle::terminationSignals
