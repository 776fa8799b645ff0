#pragma once

// Whether a window can be shown, asked before any GUI application object
// exists: Qt ends the process when its platform cannot be opened.
namespace brindle::display {

enum class Availability {
    none,     // no display server answers
    screen,   // a display a person sees (X, Wayland, a frame buffer)
    offscreen // a platform without one (QT_QPA_PLATFORM=offscreen or minimal)
};

// Follows the platform Qt will pick: QT_QPA_PLATFORM's names in order, else
// an X display (DISPLAY) or a Wayland one (WAYLAND_DISPLAY).
Availability availability();

} // namespace brindle::display
