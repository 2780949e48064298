#pragma once
// The control painter: draws a windowed control and its visible windowed children into any DC,
// choosing per control class (the lists of kplControlsExt.h) how to make the control paint itself.

#include "controls/WinControl.h"

#include <windows.h>

namespace kpl {

// A frame travels as (edge, edgeFlags): edgeFlags > 0 draws it with DrawEdge, 0 means no frame.
// Under Wine a print message draws no part of the non-client area, so frames and the window's
// scroll bars are always drawn by hand.

// Draws the window's scroll bars and the frame by hand over the control's outer rectangle, then
// moves the DC's origin inside the frame and clips it to the client area; the caller restores the
// DC.
void DrawControlFrame(vcl::TWinControl* control, HDC dc, int edge, int edgeFlags);
// Asks a rich edit to render its text into its client area, 4 pixels in from each side. Returns
// what the control answers: 0 when it rendered nothing.
LRESULT RenderRichEditText(vcl::TControl* control, HDC dc);
// Runs a custom control's own window painting into the DC; other controls get nothing.
void InvokePaintWindow(vcl::TControl* control, HDC dc);
// Erases the control's background and paints the control alone, by the strategy of its class.
void PaintSingleControl(vcl::TWinControl* control, HDC dc, int edge, int edgeFlags);
// Paints the control with its outer top-left corner at (x, y) of the DC's logical space, then its
// visible windowed descendants. The DC and every control's state are as before when it returns,
// also when a control's own painting throws (the exception then goes on to the caller).
void PaintControlTree(vcl::TWinControl* control, HDC dc, int x, int y);

}  // namespace kpl
