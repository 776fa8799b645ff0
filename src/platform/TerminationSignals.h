#pragma once

#include <signal.h>

// Ctrl-C, SIGTERM and SIGHUP end a headless job without leaving its work
// behind: one thread waits for them, removes the live work paths
// (platform/LiveWork.h) and then ends the program with the signal's usual
// status.
namespace brindle::terminationSignals {

// Call first in main, before any other thread exists: the signals are
// blocked in the calling thread and so in every thread started after it.
void removeWorkOnTermination();

// The signals handled, for child processes to unblock before they start.
const sigset_t &handledSignals();

} // namespace brindle::terminationSignals
