#pragma once

#include <functional>
#include <signal.h>

// Ctrl-C, SIGTERM and SIGHUP end a headless job without leaving its work
// behind: one thread waits for them, removes the live work paths
// (platform/LiveWork.h) and then ends the program with the signal's usual
// status.
namespace brindle::terminationSignals {

// Call first in main, before any other thread exists: the signals are
// blocked in the calling thread and so in every thread started after it.
void removeWorkOnTermination();

// A first step, before the live work is removed: a job that can stop its
// own work (a batch) stops it there and returns once it has ended, or once
// it gave up waiting; what is still live is removed after it. It runs on the
// waiting thread. An empty function removes it.
void setStopStep(std::function<void()> step);

// A last step after the work is removed and before the program ends (a
// batch prints its summary there); it runs on the waiting thread. An empty
// function removes it.
void setFinalStep(std::function<void()> step);

// The signals handled, for child processes to unblock before they start.
const sigset_t &handledSignals();

} // namespace brindle::terminationSignals
