#pragma once

#include <functional>

namespace brindle {

// The windowed builder: the application object, the single Builder and its
// window, then the event loop until the window is closed or Quit is chosen.
// Returns the exit status. `whenShown`, if given, runs once the window is
// on the screen (the start-up benchmark quits there).
int runWindowed(int &argc, char **argv, const std::function<void()> &whenShown = {});

} // namespace brindle
