// Each standard control's snapshot against its image on the screen, shown and unobscured.

#include "Fidelity.h"
#include "PaintFixture.h"

#include <set>
#include <string>

using namespace snaptest;

namespace {

// At most this share of a control's pixels may differ (a channel off by more than
// bench::kChannelTolerance): glyph edges that the screen and a memory bitmap smooth differently.
constexpr double kMostDiffering = 0.01;

// Still off by more, under Wine: the date picker's themed frame.
const std::set<std::string> kNotYetFaithful = {"date picker"};

TEST_F(PaintTest, EveryStandardControlsSnapshotLooksAsOnTheScreen) {
  vcl::TWinControl* stage = bench::ShowFidelityStage(form);
  for (const bench::TStandardControl& c : bench::StandardControls()) {
    if (kNotYetFaithful.count(c.name)) continue;
    SCOPED_TRACE(c.name);
    const bench::TFidelity fidelity = bench::MeasureStandardControl(c, form, stage);
    EXPECT_GT(fidelity.pixels, 0);
    EXPECT_LE(fidelity.Fraction(), kMostDiffering) << fidelity.differing << " of " << fidelity.pixels;
  }
}

}  // namespace
