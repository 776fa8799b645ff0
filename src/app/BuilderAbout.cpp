// The application menu's About item.
#include "app/AppAbout.h"
#include "app/Builder.h"

namespace brindle {

void Builder::showAbout()
{
    aboutPanel->show();
}

} // namespace brindle
