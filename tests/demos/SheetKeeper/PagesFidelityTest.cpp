// Each page's snapshot, the picture its tab thumbnail and live preview are made of, against the
// page on the screen.

#include "Fidelity.h"
#include "Form1Fixture.h"

#include "forms/Timer.h"

namespace kpltest {
namespace {

// A page is large: the share allowed for a control alone would hide whole lines of text (a
// missing line of a list box is about 100 pixels of the page's 260,000). At most this many
// pixels may differ: room for the empty memo's arrows (35 pixels), which this platform draws
// usable while it reports them unavailable.
constexpr int kMostDifferingPixels = 60;

TEST_F(Form1Test, EveryPagesSnapshotLooksAsOnTheScreen) {
  CreateForm1();
  // The progress bar holds still while a page is measured.
  Find<vcl::TTimer>(L"Timer1")->SetEnabled(false);
  form->Show();
  for (int i = 0; i < Pages()->PageCount(); ++i) {
    SCOPED_TRACE(testing::PrintToString(Pages()->Pages(i)->Caption()));
    const bench::TFidelity fidelity = bench::MeasurePage(Pages(), i);
    EXPECT_GT(fidelity.pixels, 0);
    EXPECT_LE(fidelity.differing, kMostDifferingPixels) << "of " << fidelity.pixels;
  }
}

}  // namespace
}  // namespace kpltest
