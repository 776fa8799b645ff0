#pragma once

#include <QtPlugin>

#include <functional>

// The window lives in a module of its own (Qt Widgets and everything the
// builder window needs), loaded only for the windowed start, so that the
// headless commands start without those libraries.
namespace brindle {

class WindowStart {
public:
    virtual ~WindowStart() = default;
    // As runWindowed: the application object, the window, the event loop.
    virtual int run(int &argc, char **argv, const std::function<void()> &whenShown) = 0;
};

namespace windowModule {

// Loads the module beside the core library and runs the windowed builder;
// `whenShown`, if given, runs once the window is on the screen. Without a
// loadable module it prints why on standard error and returns 1.
int run(int &argc, char **argv, const std::function<void()> &whenShown = {});

} // namespace windowModule
} // namespace brindle

#define BrindleWindowStart_iid "org.brindle.WindowStart/1"
Q_DECLARE_INTERFACE(brindle::WindowStart, BrindleWindowStart_iid)
