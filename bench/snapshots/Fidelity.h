#pragma once
// How close a snapshot comes to the screen: a control's image copied from the screen while its
// window is shown and unobscured, against its snapshot, pixel by pixel.

#include "controls/WinControl.h"

#include <windows.h>

namespace bench {

// Two pixels count as the same while no colour channel differs by more than this: room for a
// glyph edge that the screen's text renderer and GDI's renderer for memory bitmaps smooth a
// little differently; a missing glyph, line or fill differs by far more.
inline constexpr int kChannelTolerance = 64;

struct TFidelity {
  int pixels = 0;
  int differing = 0;
  double Fraction() const noexcept { return pixels ? static_cast<double>(differing) / pixels : 0.0; }
};

// Compares CreateSnapshot of container with the container's client area on the screen, within
// area (container's client coordinates). The container's window must be visible and on top.
TFidelity MeasureFidelity(vcl::TWinControl* container, const RECT& area);

}  // namespace bench
