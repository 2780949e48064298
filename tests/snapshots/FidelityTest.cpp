// Each standard control's snapshot against its image on the screen, shown and unobscured.

#include "Fidelity.h"
#include "PaintFixture.h"

#include <algorithm>
#include <string>
#include <vector>

using namespace snaptest;

namespace {

// At most this share of a control's pixels may differ (a channel off by more than
// bench::kChannelTolerance): glyph edges that the screen and a memory bitmap smooth differently.
constexpr double kMostDiffering = 0.01;

TEST_F(PaintTest, EveryStandardControlsSnapshotLooksAsOnTheScreen) {
  vcl::TWinControl* stage = bench::ShowFidelityStage(form);
  for (const bench::TStandardControl& c : bench::StandardControls()) {
    SCOPED_TRACE(c.name);
    const bench::TFidelity fidelity = bench::MeasureStandardControl(c, form, stage);
    EXPECT_GT(fidelity.pixels, 0);
    EXPECT_LE(fidelity.Fraction(), kMostDiffering) << fidelity.differing << " of " << fidelity.pixels;
  }
}

const bench::TStandardControl* StandardControl(const std::string& name) {
  const auto& all = bench::StandardControls();
  const auto found =
      std::find_if(all.begin(), all.end(), [&](const bench::TStandardControl& c) { return c.name == name; });
  return found == all.end() ? nullptr : &*found;
}

// The arrow buttons of the control's bars, in the stage's client coordinates.
std::vector<RECT> ArrowPlaces(vcl::TWinControl* control, vcl::TWinControl* stage) {
  std::vector<RECT> places;
  for (const LONG bar : {OBJID_VSCROLL, OBJID_HSCROLL}) {
    SCROLLBARINFO info{};
    info.cbSize = sizeof info;
    if (!GetScrollBarInfo(control->Handle(), bar, &info)) continue;
    const bool vertical = bar == OBJID_VSCROLL;
    const POINT corner = stage->ScreenToClient({info.rcScrollBar.left, info.rcScrollBar.top});
    RECT whole = info.rcScrollBar;
    OffsetRect(&whole, corner.x - whole.left, corner.y - whole.top);
    const int length = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    RECT back = whole;
    RECT forward = whole;
    (vertical ? back.bottom : back.right) = (vertical ? whole.top : whole.left) + length;
    (vertical ? forward.top : forward.left) = (vertical ? whole.bottom : whole.right) - length;
    places.push_back(back);
    places.push_back(forward);
  }
  return places;
}

// A whole pair of arrows in the wrong state stays under the share allowed above: the arrows
// are held to the screen pixel for pixel, on a control that can scroll and on a disabled one.
// (An empty memo is left out: this platform draws its arrows usable while reporting them
// unavailable, the state the snapshot follows.)
TEST_F(PaintTest, ScrollBarArrowsLookAsOnTheScreen) {
  vcl::TWinControl* stage = bench::ShowFidelityStage(form);
  for (const char* name : {"memo with scroll bars", "disabled memo with scroll bars"}) {
    SCOPED_TRACE(name);
    const bench::TStandardControl* control = StandardControl(name);
    ASSERT_NE(control, nullptr);
    vcl::TWinControl* memo = bench::PlaceOnStage(*control, form, stage);
    const std::vector<RECT> arrows = ArrowPlaces(memo, stage);
    ASSERT_EQ(arrows.size(), 4u);
    for (const RECT& arrow : arrows) {
      const bench::TFidelity fidelity = bench::MeasureFidelity(stage, arrow);
      EXPECT_EQ(fidelity.differing, 0) << "arrow at " << arrow.left << ", " << arrow.top;
    }
    vcl::Free(memo);
  }
}

}  // namespace
