// GetGuiResources cannot count GDI objects under Wine, so these tests count the free slots of the
// process's GDI handle table instead: they take all slots but a few with regions, run snapshots,
// and check that exactly as many slots are free afterwards. A snapshot that leaked one object per
// call would use the few slots up within a handful of calls and then fail to make its bitmap.

#include "PaintFixture.h"

#include "controls/Button.h"
#include "graphics/GdiHandles.h"

#include <vector>

using namespace snaptest;
using namespace vcl;

namespace {

class GdiTableFiller {
public:
  GdiTableFiller() {
    for (;;) {
      TOwnedRegion region(CreateRectRgn(0, 0, 1, 1));
      if (!region) break;
      held_.push_back(std::move(region));
    }
  }
  // Gives slots back until exactly that many are free.
  void LeaveFree(int count) {
    while (FreeSlots() < count && !held_.empty()) held_.pop_back();
  }
  // Counts the free slots by taking them all and giving them back.
  static int FreeSlots() {
    std::vector<TOwnedRegion> probe;
    for (;;) {
      TOwnedRegion region(CreateRectRgn(0, 0, 1, 1));
      if (!region) break;
      probe.push_back(std::move(region));
    }
    return static_cast<int>(probe.size());
  }

private:
  std::vector<TOwnedRegion> held_;
};

class GdiLeakTest : public PaintTest {
protected:
  GdiLeakTest() {
    container = Place<TCustomPanel>(form, 0, 0, 48, 36, clYellow, 0, WS_EX_CLIENTEDGE);
    Place<TRichEdit>(container, 2, 2, 20, 12, clRed, WS_BORDER);
    Place<TCustomGrid>(container, 20, 10, 20, 12, clBlue, 0, WS_EX_CLIENTEDGE);
    failing = Place<TCustomPanel>(form, 0, 0, 20, 20, clRed);
    failing->throwOnPaintWindow = true;
    empty = Place<TPlainControl>(form, 0, 0, 0, 0, clWhite);
    kpl::PaintAtOriginClasses()->Add(L"TCustomPanel");  // the scratch surface's paths too
    // One round first: whatever the controls and GDI make once and keep is made now.
    container->HandleNeeded();
    failing->HandleNeeded();
    empty->HandleNeeded();
    SnapshotRound(false);
  }

  // Every path of both functions once: success, a paint that throws, nothing to paint, a size
  // that fits to nothing. Returns whether the successful ones gave bitmaps.
  bool SnapshotRound(bool usePrintWindow) {
    const RECT source{0, 0, 40, 30};
    log.clear();
    TOwnedBitmap whole(kpl::CreateSnapshot(container, usePrintWindow));
    TOwnedBitmap scaled(kpl::CreateScaledSnapshot(container, source, 20, 20, true, usePrintWindow));
    bool wholeThrew = false;
    bool scaledThrew = false;
    try {
      TOwnedBitmap never(kpl::CreateSnapshot(failing, false));
    } catch (const std::runtime_error&) {
      wholeThrew = true;
    }
    try {
      TOwnedBitmap never(kpl::CreateScaledSnapshot(failing, source, 20, 20, false, false));
    } catch (const std::runtime_error&) {
      scaledThrew = true;
    }
    TOwnedBitmap none(kpl::CreateSnapshot(empty, false));
    TOwnedBitmap blank(kpl::CreateScaledSnapshot(empty, source, 20, 20, false, false));  // no source picture
    TOwnedBitmap zero(kpl::CreateScaledSnapshot(container, {0, 0, 1000, 1}, 10, 10, true, false));
    return whole && scaled && wholeThrew && scaledThrew && !none && blank && !zero;
  }

  TCustomPanel* container = nullptr;
  TCustomPanel* failing = nullptr;
  TPlainControl* empty = nullptr;
};

TEST_F(GdiLeakTest, SnapshotsOnEveryPathGiveBackEveryGdiObject) {
  GdiTableFiller filler;
  filler.LeaveFree(64);
  const int freeBefore = GdiTableFiller::FreeSlots();
  ASSERT_EQ(freeBefore, 64);
  for (int round = 0; round < 1000; ++round) {
    ASSERT_TRUE(SnapshotRound(round % 2 == 1)) << "round " << round;
  }
  EXPECT_EQ(GdiTableFiller::FreeSlots(), freeBefore);
}

TEST_F(GdiLeakTest, DcOrBitmapThatCannotBeMadeGivesNullAndLeavesNothingBehind) {
  const RECT source{0, 0, 40, 30};
  // The kept surfaces hold the container's size already (the fixture's round): a call then
  // needs one DC and the bitmap it returns.
  TOwnedBitmap warm(kpl::CreateScaledSnapshot(container, source, 20, 20, true, false));
  ASSERT_TRUE(warm);
  warm.Reset();
  GdiTableFiller filler;
  // 0 free: no DC; 1: a DC, no bitmap.
  for (int freeSlots : {0, 1}) {
    SCOPED_TRACE(testing::Message() << freeSlots << " free slots");
    filler.LeaveFree(freeSlots);
    ASSERT_EQ(GdiTableFiller::FreeSlots(), freeSlots);
    EXPECT_EQ(kpl::CreateScaledSnapshot(container, source, 20, 20, true, false), nullptr);
    EXPECT_EQ(GdiTableFiller::FreeSlots(), freeSlots);
    EXPECT_EQ(kpl::CreateSnapshot(container, false), nullptr);
    EXPECT_EQ(GdiTableFiller::FreeSlots(), freeSlots);
  }
}

// The surfaces kept between calls belong to the unit: they go when it stops.
TEST(KeptSurfaces, GoWhenTheUnitStops) {
  kpltest::FakeShell shell;
  TWindowsVersionOverride version{{6, 1}};
  TUnitScope forms{&FormsUnit};  // the application outlives the snapshot unit here
  auto* form = Application->CreateForm<TForm>();
  auto* panel = Create<TCustomPanel>(form);
  panel->SetBounds(0, 0, 120, 80);
  panel->SetParent(form);
  auto* button = Create<TButton>(form);  // painted on the scratch surface
  button->SetBounds(10, 10, 60, 24);
  button->SetParent(panel);
  {
    TTestSurface surface(120, 80);
    kpl::PaintControlTree(panel, surface.Dc(), 0, 0);  // whatever the controls make once
  }
  GdiTableFiller filler;
  filler.LeaveFree(64);
  const int freeBefore = GdiTableFiller::FreeSlots();
  {
    TUnitScope units{&kpl::kplControlsExtUnit};
    const int freeStarted = GdiTableFiller::FreeSlots();
    TOwnedBitmap thumb(kpl::CreateScaledSnapshot(panel, panel->ClientRect(), 60, 40, true, false));
    ASSERT_TRUE(thumb);
    thumb.Reset();
    EXPECT_EQ(GdiTableFiller::FreeSlots(), freeStarted - 4) << "a DC and a bitmap for source and scratch";
  }
  EXPECT_EQ(GdiTableFiller::FreeSlots(), freeBefore);
}

}  // namespace
