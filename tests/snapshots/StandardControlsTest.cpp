// The painter on the framework's own standard controls: a tab sheet holding a panel with an edit
// and a group box, snapshotted off screen and read back pixel by pixel.

#include "PaintFixture.h"

#include "controls/Edit.h"
#include "controls/GroupBox.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "graphics/GdiHandles.h"

using namespace snaptest;
using namespace vcl;

namespace {

template <class T>
T* PlaceStandard(TComponent* owner, TWinControl* parent, int left, int top, int width, int height, TColor color) {
  T* control = Create<T>(owner);
  control->SetBounds(left, top, width, height);
  control->SetColor(color);
  control->SetParent(parent);
  return control;
}

TEST_F(PaintTest, TabSheetSnapshotHoldsItsStandardControlsAtTheirPlaces) {
  auto* pages = PlaceStandard<TPageControl>(form, form, 0, 0, 400, 300, clWhite);
  auto* sheet = Create<TTabSheet>(form);
  sheet->SetPageControl(pages);
  sheet->SetColor(clYellow);
  auto* panel = PlaceStandard<vcl::TPanel>(form, sheet, 10, 10, 120, 70, clLime);
  panel->SetBevelOuter(bvNone);
  PlaceStandard<TEdit>(form, panel, 10, 10, 90, 24, clAqua);
  auto* box = PlaceStandard<TGroupBox>(form, sheet, 150, 10, 120, 70, clFuchsia);
  box->SetCaption(L"Group");
  PlaceStandard<TEdit>(form, box, 10, 30, 90, 24, clAqua)->SetVisible(false);

  TOwnedBitmap snapshot(kpl::CreateSnapshot(sheet, false));
  ASSERT_TRUE(snapshot);
  const DibPixels copy = ReadDib(snapshot.Get());
  ASSERT_EQ(copy.width, sheet->ClientWidth());
  ASSERT_EQ(copy.height, sheet->ClientHeight());
  auto at = [&](int x, int y) { return copy.Rgb(x, y); };

  EXPECT_EQ(at(5, 5), PixelOf(clYellow)) << "the sheet's background";
  EXPECT_EQ(at(12, 12), PixelOf(clLime)) << "the panel, without bevel";
  // The edit sits 10 pixels into the panel; its sunken frame is drawn by hand, its client by itself.
  EXPECT_NE(at(20, 20), PixelOf(clLime));
  EXPECT_NE(at(20, 20), PixelOf(clAqua));
  EXPECT_EQ(at(90, 28), PixelOf(clAqua)) << "the edit's client area";
  EXPECT_EQ(at(20 + 92, 28), PixelOf(clLime)) << "right of the edit";
  // The group box paints its etched frame itself; its hidden edit leaves the box's colour.
  EXPECT_EQ(at(200, 60), PixelOf(clFuchsia));
  EXPECT_NE(at(150, 60), PixelOf(clFuchsia)) << "the group box's frame";
  EXPECT_EQ(at(170, 50), PixelOf(clFuchsia)) << "no hidden edit";
  for (std::uint32_t pixel : copy.pixels) ASSERT_EQ(pixel >> 24, 0u);
}

}  // namespace
