#pragma once
// A window's own scroll bars drawn by hand: under Wine a print message draws no part of a window's
// non-client area (bench/probes/PrintProbe.cpp shows it), so a snapshot draws them itself, in the
// theme's look while a theme is active and in the classic look otherwise.

#include <windows.h>

namespace kpl {

// Draws the visible scroll bars of window (and the box between two of them) into dc, whose
// origin is the window's outer top-left corner.
void DrawWindowScrollBars(HWND window, HDC dc);

// Draws a scroll-bar control the same way, into dc whose origin is its outer top-left corner:
// its own painting draws each themed arrow afresh, at a cost many times that of the copy kept
// here. False, with nothing drawn, for a size box or a bar the system reports hidden.
bool DrawScrollBarControl(HWND window, HDC dc);

// Frees the arrow looks kept for drawing scroll bars quickly (the unit calls it as it finishes).
void ForgetScrollBarLooks() noexcept;

}  // namespace kpl
