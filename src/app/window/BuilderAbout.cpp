// The application menu's About item.
#include "app/window/AppAbout.h"
#include "app/window/Builder.h"

namespace brindle {

void Builder::showAbout()
{
    aboutPanel->show();
}

} // namespace brindle
