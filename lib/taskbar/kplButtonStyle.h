#pragma once
// Whether a window has a taskbar button is decided by WS_EX_APPWINDOW and WS_EX_TOOLWINDOW, and
// the shell reads them only when the window is shown or hidden: a visible window is hidden,
// restyled and shown again as it was, so that its button comes or goes.

#include <windows.h>

namespace kpl {

// Adds and removes extended styles. A visible window comes back in its place and state
// (minimised, maximised), active only if it was the active window; a hidden window, or one
// whose style does not change, is only restyled; no window, nothing.
void ChangeButtonStyle(HWND window, LONG_PTR add, LONG_PTR remove) noexcept;

}  // namespace kpl
