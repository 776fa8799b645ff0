#pragma once

#include <QString>

// The window lives in a module of its own (Qt Widgets and everything the
// builder window needs), loaded only for the windowed start, so that the
// headless commands start without those libraries.
namespace brindle::windowModule {

// Signature of the module's entry point: runWindowed with an optional
// function called once the window is on the screen.
using Entry = int (*)(int *argc, char **argv, void (*whenShown)());
inline constexpr const char *entryName = "brindle_runWindowed";

// Loads the module beside the program and runs the windowed builder.
// Without a loadable module it prints why on standard error and returns 1.
int run(int &argc, char **argv, void (*whenShown)() = nullptr);

} // namespace brindle::windowModule
