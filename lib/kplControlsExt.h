#pragma once
// Control snapshots: a painter that draws a windowed control and its visible windowed children
// into any DC, choosing per control class how to make the control paint itself, and the
// snapshot functions that turn a control into a 32-bit bitmap for the shell's thumbnails.
// While the unit runs, the scaled snapshot keeps its full-size source surface between calls.
//
// The painter never tests classes by reference: it matches class names up the ancestor chain
// against the lists below, so an application extends it to other control classes by adding
// their names to a list before it takes snapshots.

#include "controls/WinControl.h"
#include "core/StringList.h"
#include "core/Units.h"

#include <windows.h>

namespace kpl {

// Each list is sorted, ignores letter case and keeps one copy of a name. The unit owns them from
// its start-up to its finish; outside that they are null. Add names; never free or replace a list.
vcl::TStringList* PaintMessageClasses() noexcept;    // frame by hand, then the paint message
vcl::TStringList* PrintWholeClasses() noexcept;      // one print message for frame and client
vcl::TStringList* PaintThenFrameClasses() noexcept;  // paint message, then a print of the frame
vcl::TStringList* PaintWindowClasses() noexcept;     // the control's own window painting
// Not a strategy but where it paints: controls of these classes paint with their corner at (0, 0)
// of a scratch surface that is then copied into place, because their native painting goes astray
// at a moved DC origin (push buttons, check boxes and radio buttons, and static texts, under Wine).
vcl::TStringList* PaintAtOriginClasses() noexcept;

// --- the painter ---
// A frame travels as (edge, edgeFlags): edgeFlags > 0 draws it by hand with DrawEdge, 0 means no
// frame, -1 means the window has scroll bars and a print message draws frame and bars.
inline constexpr int kFrameByPrint = -1;

// Draws the frame by hand over the control's outer rectangle and moves the DC's origin and clip
// inside it; the caller restores the DC. Does nothing for edgeFlags 0 or negative.
void DrawControlFrame(vcl::TControl* control, HDC dc, int edge, int edgeFlags);
// Asks a rich edit to render its text into its client area, 4 pixels in from each side.
void RenderRichEditText(vcl::TControl* control, HDC dc);
// Runs a custom control's own window painting into the DC; other controls get nothing.
void InvokePaintWindow(vcl::TControl* control, HDC dc);
// Erases the control's background and paints the control alone, by the strategy of its class.
void PaintSingleControl(vcl::TControl* control, HDC dc, int edge, int edgeFlags);
// Paints the control with its outer top-left corner at (x, y) of the DC's logical space, then its
// visible windowed descendants. The DC and every control's state are as before when it returns,
// also when a control's own painting throws (the exception then goes on to the caller).
void PaintControlTree(vcl::TWinControl* control, HDC dc, int x, int y);

// --- snapshots ---
// Both return a top-down 32-bit DIB section whose alpha bytes are all 0, owned by the caller
// (delete it with DeleteObject), or null when no bitmap could be made. With usePrintWindow and a
// system that offers PrintWindow, the system paints the client area; otherwise the painter does.

// Both create the control's window first when it does not exist yet, so that the sizes they read
// are the window's (scroll bars included), not an estimate.

// The control's client area at its own size.
HBITMAP CreateSnapshot(vcl::TWinControl* control, bool usePrintWindow);
// sourceRect (client coordinates) scaled into destWidth x destHeight; with keepAspect the size is
// first shrunk on one side to the rectangle's proportions. Null for an empty rectangle or a size
// that is not positive (before or after fitting).
HBITMAP CreateScaledSnapshot(vcl::TWinControl* control, const RECT& sourceRect, int destWidth, int destHeight,
                             bool keepAspect, bool usePrintWindow);

const vcl::TUnit& kplControlsExtUnit();

}  // namespace kpl
