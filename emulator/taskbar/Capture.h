#pragma once
// Pictures of other programs' windows, taken from the screen: the taskbar process cannot ask
// another process to paint into its own device contexts.

#include "Pixels.h"

namespace emu {

// The window's rectangle as the screen shows it, opaque; empty for a window of no size (as
// Windows pictures the hidden-but-visible application window of a form library) and for a
// minimised one (out of sight). With a clip (in the window's client coordinates, as
// SetThumbnailClip gives it), only the part of the window inside it.
TPixels CaptureWindow(HWND window, const RECT* clip = nullptr);

}  // namespace emu
