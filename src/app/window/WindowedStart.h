#pragma once

#include <functional>

namespace brindle {

// The windowed builder: the application object, the single Builder and its
// window, then the event loop until the window is closed or Quit is chosen.
// Returns the exit status. `whenShown`, if given, runs once the window is
// on the screen (the start-up benchmark quits there).
int runWindowed(int &argc, char **argv, const std::function<void()> &whenShown = {});

// Settles how widgets are painted, before the application object exists:
// showing the disk rows of a player then takes time in proportion to their
// number, however many disks a player from someone else lists.
void prepareWidgetPainting();

} // namespace brindle
