// The painter on the framework's own standard controls: a tab sheet holding a panel with an edit
// and a group box, snapshotted off screen and read back pixel by pixel.

#include "PaintFixture.h"

#include "controls/BitBtn.h"
#include "controls/Button.h"
#include "controls/Calendar.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Grid.h"
#include "controls/ListBox.h"
#include "controls/ListView.h"
#include "controls/GroupBox.h"
#include "controls/PageControl.h"
#include "controls/Panel.h"
#include "controls/ProgressBar.h"
#include "controls/StaticText.h"
#include "controls/ToolBar.h"
#include "controls/TrackBar.h"
#include "controls/TreeView.h"
#include "controls/UpDown.h"
#include "graphics/GdiHandles.h"

#include <algorithm>
#include <functional>
#include <map>
#include <set>

using namespace snaptest;
using namespace vcl;

namespace {

// The owner and the parent are passed separately, so a control can sit on a sheet, panel or group
// box while the form owns it. Bounds and colour are set first, and the parent is set last.
template <class T>
T* PlaceStandard(TComponent* owner, TWinControl* parent, int left, int top, int width, int height, TColor color) {
  T* control = Create<T>(owner);
  control->SetBounds(left, top, width, height);
  control->SetColor(color);
  control->SetParent(parent);
  return control;
}

// A control of its own on the form, with its corner at (0, 0).
template <class T>
T* OnForm(TForm* form, int width, int height) {
  return PlaceStandard<T>(form, form, 0, 0, width, height, clWhite);
}

// The sheet is yellow. On it sit a borderless lime panel at (10, 10) that holds an aqua edit, and
// a fuchsia group box at (150, 10) whose edit is hidden. The snapshot covers the sheet's client
// area, so sheet coordinates are pixel coordinates.
TEST_F(PaintTest, TabSheetSnapshotHoldsItsStandardControlsAtTheirPlaces) {
  auto* pages = PlaceStandard<TPageControl>(form, form, 0, 0, 400, 300, clWhite);
  auto* sheet = Create<TTabSheet>(form);
  sheet->SetPageControl(pages);
  sheet->SetColor(clYellow);
  // In sheet coordinates the panel spans x 10..129 and y 10..79.
  auto* panel = PlaceStandard<vcl::TPanel>(form, sheet, 10, 10, 120, 70, clLime);
  // Without the outer bevel, no frame lines cover the panel's edge, so (12, 12) shows plain lime.
  panel->SetBevelOuter(bvNone);
  // The edit lies at panel (10, 10), which is sheet (20, 20). Being 90 by 24, it spans x 20..109
  // and y 20..43.
  PlaceStandard<TEdit>(form, panel, 10, 10, 90, 24, clAqua);
  auto* box = PlaceStandard<TGroupBox>(form, sheet, 150, 10, 120, 70, clFuchsia);
  box->SetCaption(L"Group");
  // The hidden edit lies at box (10, 30), which is sheet (160, 40). It would span x 160..249 and y
  // 40..63, so it would cover the probe at (170, 50).
  PlaceStandard<TEdit>(form, box, 10, 30, 90, 24, clAqua)->SetVisible(false);

  // The bitmap belongs to the TOwnedBitmap, and ReadDib copies its pixels out so they can be
  // checked one by one.
  TOwnedBitmap snapshot(kpl::CreateSnapshot(sheet, false));
  ASSERT_TRUE(snapshot);
  const DibPixels copy = ReadDib(snapshot.Get());
  ASSERT_EQ(copy.width, sheet->ClientWidth());
  ASSERT_EQ(copy.height, sheet->ClientHeight());
  auto at = [&](int x, int y) { return copy.Rgb(x, y); };

  // (5, 5) is above and to the left of both the panel and the group box.
  EXPECT_EQ(at(5, 5), PixelOf(clYellow)) << "the sheet's background";
  EXPECT_EQ(at(12, 12), PixelOf(clLime)) << "the panel, without bevel";
  // The edit sits 10 pixels into the panel; its sunken frame is drawn by hand, its client by itself.
  EXPECT_NE(at(20, 20), PixelOf(clLime));
  // (20, 20) is the edit's top-left pixel. It lies on the frame, so it is neither the panel's lime
  // nor the client's aqua.
  EXPECT_NE(at(20, 20), PixelOf(clAqua));
  // x 90 and y 28 lie well inside the edit's span of x 20..109 and y 20..43, away from its frame.
  EXPECT_EQ(at(90, 28), PixelOf(clAqua)) << "the edit's client area";
  // The edit's last column is 20 + 90 - 1 = 109, so x 112 is three pixels past it and still inside
  // the panel.
  EXPECT_EQ(at(20 + 92, 28), PixelOf(clLime)) << "right of the edit";
  // The group box paints its etched frame itself; its hidden edit leaves the box's colour.
  EXPECT_EQ(at(200, 60), PixelOf(clFuchsia));
  // x 150 is the group box's own left column, where its frame is drawn.
  EXPECT_NE(at(150, 60), PixelOf(clFuchsia)) << "the group box's frame";
  EXPECT_EQ(at(170, 50), PixelOf(clFuchsia)) << "no hidden edit";
  // Every pixel must have zero in its top byte, so the snapshot carries nothing beyond RGB.
  for (std::uint32_t pixel : copy.pixels) ASSERT_EQ(pixel >> 24, 0u);
}

// Each standard control, painted by the painter with its corner at (0, 0) and at a moved origin,
// must leave the same picture: some native controls clip as if the DC's origin were their own.
TEST_F(PaintTest, EveryStandardControlPaintsTheSameAtAMovedOrigin) {
  // Each case pairs a trace label with a factory that builds one control on the form and gives it
  // content to draw.
  struct Case {
    const char* what;
    std::function<TWinControl*()> make;
  };
  // Each factory gives its control text, items, a position or a check mark, so the control has ink
  // to compare and not just a blank face.
  const std::vector<Case> cases = {
      {"button", [&] { auto* c = OnForm<TButton>(form, 90, 26); c->SetCaption(L"Button"); return c; }},
      {"bitmap button", [&] { auto* c = OnForm<TBitBtn>(form, 90, 28); c->SetKind(bkOK); return c; }},
      {"check box", [&] { auto* c = OnForm<TCheckBox>(form, 120, 24); c->SetCaption(L"Option"); c->SetChecked(true); return c; }},
      {"radio button", [&] { auto* c = OnForm<TRadioButton>(form, 120, 24); c->SetCaption(L"Choice"); c->SetChecked(true); return c; }},
      {"edit", [&] { auto* c = OnForm<TEdit>(form, 120, 24); c->SetText(L"Some text"); return c; }},
      {"memo with scroll bars", [&] { auto* c = OnForm<TMemo>(form, 120, 90); c->SetScrollBars(ssBoth); c->Lines()->Add(L"Memo line"); return c; }},
      {"combo box", [&] { auto* c = OnForm<TComboBox>(form, 120, 24); c->Items()->Add(L"Item"); c->SetItemIndex(0); return c; }},
      {"list box", [&] { auto* c = OnForm<TListBox>(form, 120, 80); for (int i = 0; i < 12; ++i) c->Items()->Add(L"Item"); return c; }},
      {"check list box", [&] { auto* c = OnForm<TCheckListBox>(form, 120, 80); c->Items()->Add(L"Item"); c->SetChecked(0, true); return c; }},
      {"static text", [&] { auto* c = OnForm<TStaticText>(form, 120, 20); c->SetCaption(L"Static"); c->SetBorderStyle(sbsSunken); return c; }},
      {"group box", [&] { auto* c = OnForm<TGroupBox>(form, 120, 80); c->SetCaption(L"Group"); return c; }},
      {"panel", [&] { auto* c = OnForm<TPanel>(form, 120, 80); c->SetCaption(L"Panel"); return c; }},
      {"progress bar", [&] { auto* c = OnForm<TProgressBar>(form, 160, 18); c->SetPosition(60); return c; }},
      {"track bar", [&] { auto* c = OnForm<TTrackBar>(form, 160, 40); c->SetPosition(3); return c; }},
      {"up-down", [&] { return OnForm<TUpDown>(form, 17, 24); }},
      {"list view", [&] { auto* c = OnForm<TListView>(form, 120, 80); c->SetViewStyle(vsList); c->Items()->Add(L"First"); return c; }},
      {"tree view", [&] { auto* c = OnForm<TTreeView>(form, 120, 80); c->AddChild(nullptr, L"Root"); return c; }},
      {"month calendar", [&] { return OnForm<TMonthCalendar>(form, 220, 160); }},
      {"date picker", [&] { return OnForm<TDateTimePicker>(form, 160, 24); }},
      {"page control", [&] {
         // The page control gets a sheet with a caption so it has a tab to draw.
         auto* c = OnForm<TPageControl>(form, 160, 80);
         auto* sheet = Create<TTabSheet>(form);
         sheet->SetCaption(L"Sheet");
         sheet->SetPageControl(c);
         return c;
       }},
      {"tool bar", [&] {
         // The tool bar shows captions, and its button is parented to it, so the button's text is
         // part of the picture.
         auto* c = OnForm<TToolBar>(form, 160, 28);
         c->SetShowCaptions(true);
         auto* b = Create<TToolButton>(form);
         b->SetCaption(L"Tool");
         b->SetParent(c);
         return c;
       }},
      {"string grid", [&] { auto* c = OnForm<TStringGrid>(form, 160, 80); c->SetCells(1, 1, L"Cell"); return c; }},
  };
  constexpr int kMovedX = 48;  // multiples of 8, so patterned brushes line up in both pictures
  constexpr int kMovedY = 24;
  // Both surfaces start in this one value. A pixel the painter leaves alone then compares equal in
  // the two pictures and counts as background.
  constexpr std::uint32_t kUnpainted = 0x00FF00FFu;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each control is freed at the end of its own pass. The checks use EXPECT, which does not
    // leave the loop, so a failing case still reaches Free.
    TWinControl* control = c.make();
    const int width = control->Width();
    const int height = control->Height();
    TTestSurface atOrigin(width, height);
    // The moved surface is larger by the offset, so a control painted at (48, 24) ends exactly at
    // the surface's bottom-right corner.
    TTestSurface moved(width + kMovedX, height + kMovedY);
    atOrigin.Fill(kUnpainted);
    moved.Fill(kUnpainted);
    kpl::PaintControlTree(control, atOrigin.Dc(), 0, 0);
    kpl::PaintControlTree(control, moved.Dc(), kMovedX, kMovedY);

    // The histogram counts only the at-origin picture, to find out how much of it is not
    // background.
    std::map<std::uint32_t, int> colours;
    int differing = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        ++colours[atOrigin.Rgb(x, y)];
        // Pixel (x, y) at the origin is compared with (x + 48, y + 24) in the moved picture. Each
        // mismatch adds one, because the bool converts to 0 or 1.
        differing += atOrigin.Rgb(x, y) != moved.Rgb(x + kMovedX, y + kMovedY);
      }
    int background = 0;
    // The commonest colour is taken to be the background. For a 90 by 26 button whose face covers
    // 2000 of its 2340 pixels, ink is 340.
    for (const auto& [colour, count] : colours) background = std::max(background, count);
    const int ink = width * height - background;  // pixels other than the commonest colour
    // Without ink, two untouched pictures would match trivially, so an empty paint would pass the
    // comparison.
    EXPECT_GT(ink, 0) << "the control paints something at (0, 0)";
    EXPECT_EQ(differing, 0) << ink << " pixels of ink at (0, 0)";
    // The control is freed before the next case, so the next control is the only one at (0, 0) on
    // the form.
    Free(control);
  }
}

TEST_F(PaintTest, ButtonsCheckBoxesAndRadioButtonsOnAPanelShowInItsSnapshot) {
  // The panel sits away from the snapshot's corner, so the buttons paint at a moved origin.
  auto* container = PlaceStandard<TPanel>(form, form, 0, 0, 260, 140, clYellow);
  // The yellow container is 260 by 140 at the form's corner. Only it and the inner panel drop
  // their bevels, so their colours stay flat.
  container->SetBevelOuter(bvNone);
  // The panel lies at (50, 20) inside the container. This offset is added to every snapshot lookup
  // below.
  auto* panel = PlaceStandard<TPanel>(form, container, 50, 20, 200, 110, clLime);
  panel->SetBevelOuter(bvNone);
  auto* button = PlaceStandard<TButton>(form, panel, 10, 10, 90, 26, clBtnFace);
  button->SetCaption(L"Button");
  // The check box and radio button take the panel's lime, so any part they leave to their
  // background matches the lime fill of the lone picture.
  auto* check = PlaceStandard<TCheckBox>(form, panel, 10, 44, 120, 24, clLime);
  check->SetCaption(L"Option");
  check->SetChecked(true);
  auto* radio = PlaceStandard<TRadioButton>(form, panel, 10, 76, 120, 24, clLime);
  radio->SetCaption(L"Choice");
  radio->SetChecked(true);

  // The snapshot is of the container, so its pixels are in container coordinates.
  TOwnedBitmap snapshot(kpl::CreateSnapshot(container, false));
  ASSERT_TRUE(snapshot);
  const DibPixels copy = ReadDib(snapshot.Get());
  // The casts give the three pointers one type, so the braced list deduces a single
  // initializer_list element type.
  for (TWinControl* control : {static_cast<TWinControl*>(button), static_cast<TWinControl*>(check),
                               static_cast<TWinControl*>(radio)}) {
    SCOPED_TRACE(testing::Message() << "the control at " << control->Left() << ", " << control->Top());
    // The control painted alone at (0, 0) onto the panel's colour: what it looks like.
    const int width = control->Width();
    const int height = control->Height();
    TTestSurface alone(width, height);
    // The lone surface is filled with the panel's lime, the colour the snapshot shows behind each
    // control.
    alone.Fill(PixelOf(clLime));
    kpl::PaintControlTree(control, alone.Dc(), 0, 0);
    std::set<std::uint32_t> colours;
    int differing = 0;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        colours.insert(alone.Rgb(x, y));
        // The control's pixel (x, y) is read at the panel offset plus the control's place in the
        // panel. For the check box at (10, 44), pixel (0, 0) is read at (60, 64).
        differing += copy.Rgb(50 + control->Left() + x, 20 + control->Top() + y) != alone.Rgb(x, y);
      }
    // The lime fill plus at least two colours are needed, so a control that paints only one flat
    // colour fails.
    EXPECT_GE(colours.size(), 3u) << "the control draws more than its background";
    EXPECT_EQ(differing, 0);
  }
}

}  // namespace
