// Each standard control's snapshot against its image on the screen, shown and unobscured.

#include "Fidelity.h"
#include "PaintFixture.h"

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

}  // namespace
