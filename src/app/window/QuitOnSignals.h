#pragma once

// Ctrl-C, SIGTERM and SIGHUP end the windowed builder the ordinary way: the
// event loop quits, so the clean-up at termination (the snapshot working
// folder) runs as it does for Quit. Call once the application object exists.
namespace brindle::quitOnSignals {

void install();

} // namespace brindle::quitOnSignals
