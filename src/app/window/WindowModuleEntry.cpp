// The entry point of the window module (see WindowModule.h).
#include "app/WindowModule.h"
#include "app/window/WindowedStart.h"

#include <QtGlobal>

extern "C" Q_DECL_EXPORT int brindle_runWindowed(int *argc, char **argv, void (*whenShown)())
{
    return brindle::runWindowed(*argc, argv, whenShown ? std::function<void()>(whenShown) : std::function<void()>());
}
