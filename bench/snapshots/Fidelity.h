#pragma once
// How close a snapshot comes to the screen: a control's image copied from the screen while its
// window is shown and unobscured, against its snapshot, pixel by pixel.

#include "StandardControls.h"

#include "controls/WinControl.h"

#include <windows.h>

namespace vcl {
class TCustomForm;
class TPageControl;
}  // namespace vcl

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

// The stage each standard control is measured on alone: a borderless panel at the form's top
// left, the form shown and brought to the front.
vcl::TWinControl* ShowFidelityStage(vcl::TCustomForm* form);
// Puts the control on the stage (owned by owner), far from the stage's corner: a control that
// paints as if the DC's origin were its own window's corner, or clips so, loses most of its
// picture there.
vcl::TWinControl* PlaceOnStage(const TStandardControl& control, vcl::TComponent* owner, vcl::TWinControl* stage);
// Puts the control on the stage, measures it and frees it again.
TFidelity MeasureStandardControl(const TStandardControl& control, vcl::TComponent* owner, vcl::TWinControl* stage);

// Makes the page the control's active one, brings its form to the front and measures the page's
// client area. The form must be shown.
TFidelity MeasurePage(vcl::TPageControl* pages, int index);

}  // namespace bench
