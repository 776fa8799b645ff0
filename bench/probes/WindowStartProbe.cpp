// The builder's windowed start as the program makes it (the window module
// loaded beside the core library), ending the moment the window is on the
// screen. Exits 2 when no window was shown (another builder took the start).
#include "app/WindowModule.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    brindle::windowModule::run(argc, argv, [] {
        std::fflush(nullptr);
        std::_Exit(0);
    });
    std::fputs("no window was shown\n", stderr);
    return 2;
}
