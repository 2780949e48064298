#pragma once
// Scroll bars drawn by hand, in the theme's look while a theme is active and in the classic look
// otherwise: a window's own, since under Wine a print message draws no part of a window's
// non-client area (bench/probes/PrintProbe.cpp shows it), and scroll-bar controls, whose own
// painting draws each themed arrow afresh at many times the cost of the copies kept here.

#include <windows.h>

namespace kpl {

// Draws the visible scroll bars of window (and the box between two of them) into dc, whose
// origin is the window's outer top-left corner.
void DrawWindowScrollBars(HWND window, HDC dc);

// Draws a scroll-bar control into dc, whose origin is its outer top-left corner. False, with
// nothing drawn, for a size box or a bar the system reports hidden.
bool DrawScrollBarControl(HWND window, HDC dc);

// Frees the arrow looks kept for drawing scroll bars quickly (the unit calls it as it finishes).
void ForgetScrollBarLooks() noexcept;

}  // namespace kpl
