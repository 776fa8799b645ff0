#pragma once

// A closed modal dialog hands the keyboard back to the window it was opened
// over. A window manager does that by itself; without one (a kiosk, a bare X
// session) the window would stay without focus, and its keys and shortcuts
// would go nowhere until a click. Call once the application object exists.
namespace brindle::focusAfterDialogs {

void install();

} // namespace brindle::focusAfterDialogs
