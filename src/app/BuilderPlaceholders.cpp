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

void Builder::chooseIcon()
{
    showNotAvailable();
}

// The one call point of the icon selection. Until it is built a picture is
// not taken: a dropped picture file ends in the drop's alert, other
// pictures get the plain alert.
void Builder::selectIconImage(const QImage &, std::function<void(bool)> completion)
{
    if (completion)
        completion(false);
    else
        showNotAvailable();
}

} // namespace brindle
