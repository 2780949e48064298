#pragma once
// Snapshots: a control turned into a 32-bit bitmap for the shell's thumbnails and previews.

#include "controls/WinControl.h"

#include <windows.h>

namespace kpl {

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

}  // namespace kpl
