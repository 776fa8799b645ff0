// Window actions whose features are not part of this build yet. Each shows
// a plain alert so that the menu item or button is honest about it.
#include "app/Builder.h"

#include "app/Desktop.h"

#include <QMainWindow>

namespace brindle {

void Builder::showNotAvailable()
{
    desktop.showAlert(window, QStringLiteral("Not available yet"),
                      QStringLiteral("This part of Brindle is not available in this build yet."));
}

void Builder::showAbout() { showNotAvailable(); }
void Builder::createBlankDisk() { showNotAvailable(); }
void Builder::chooseIcon() { showNotAvailable(); }

} // namespace brindle
