// Custom-drawn controls paint into any DC: through WM_PAINT with the DC (panels, grids, and
// the labels and shapes a panel holds) and through PaintWindow (group boxes).

#include "StdControlsFixture.h"

#include "controls/Grid.h"
#include "controls/GroupBox.h"
#include "controls/Label.h"
#include "controls/Panel.h"
#include "controls/Shape.h"

using namespace vcl;

namespace {

// The background is erased first and painted over second; both messages carry the test surface's
// DC, so the controls draw into it rather than onto the screen.
void PaintThroughMessages(TWinControl& control, const TTestSurface& surface) {
  control.Perform(WM_ERASEBKGND, surface.DcParam(), 0);
  control.Perform(WM_PAINT, surface.DcParam(), 0);
}

// A pixel to check, its expected colour, and a label shown when the check fails.
struct PixelCase {
  int x, y;
  TColor color;
  const char* where;
};

// Each expected TColor is turned into a COLORREF with Rgb, system colours included, and compared
// with the surface's pixel.
void ExpectPixels(const TTestSurface& surface, std::initializer_list<PixelCase> cases) {
  for (const PixelCase& c : cases) EXPECT_EQ(surface.ColorRef(c.x, c.y), Rgb(c.color)) << c.where;
}

}  // namespace

// The panel is 100 x 60 at the form's origin, so surface pixels match panel coordinates one to
// one.
class PanelPaintTest : public StdControlsTest {
protected:
  PanelPaintTest() {
    panel = Create<TPanel>(form);
    panel->SetParent(form);
    panel->SetBounds(0, 0, 100, 60);
    panel->SetColor(clAqua);
    form->HandleNeeded();
  }
  TPanel* panel;
};

TEST_F(PanelPaintTest, BevelsAreDrawnInTheirCutsAroundTheColouredFace) {
  struct Case {
    TBevelCut outer, inner;
    TColor outerTopLeft, outerBottomRight, innerTopLeft;
  };
  // Each case gives the colours expected at the outer corners and just inside them; with no outer
  // cut, the inner bevel takes the outer edge, as in the last case with its highlight at 0, 0.
  const Case cases[] = {
      {bvRaised, bvNone, clBtnHighlight, clBtnShadow, clAqua},
      {bvLowered, bvNone, clBtnShadow, clBtnHighlight, clAqua},
      {bvNone, bvNone, clAqua, clAqua, clAqua},
      {bvRaised, bvLowered, clBtnHighlight, clBtnShadow, clBtnShadow},
      {bvNone, bvRaised, clBtnHighlight, clBtnShadow, clAqua},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "outer " << static_cast<int>(c.outer) << ", inner " << static_cast<int>(c.inner));
    panel->SetBevelOuter(c.outer);
    panel->SetBevelInner(c.inner);
    // A fresh surface filled with kUnpainted for each case, so no pixels are carried over from the
    // case before.
    TTestSurface surface(100, 60, kUnpainted);
    PaintThroughMessages(*panel, surface);
    ExpectPixels(surface, {{0, 0, c.outerTopLeft, "outer bevel, top left"},
                           {99, 59, c.outerBottomRight, "outer bevel, bottom right"},
                           {30, 40, clAqua, "face"}});
    // Only when an outer bevel is drawn does pixel 1, 1 lie inside it; for Raised over Lowered
    // that pixel is the lowered inner bevel's shadow.
    if (c.outer != bvNone) ExpectPixels(surface, {{1, 1, c.innerTopLeft, "inside the outer bevel"}});
  }
}

TEST_F(PanelPaintTest, TheCaptionIsCentredAndTheChildrenThePanelDrawsAppearAtTheirPlaces) {
  panel->SetCaption(L"Hi");
  panel->Font()->SetColor(clBlack);
  TLabel* label = Create<TLabel>(form);
  label->SetParent(panel);
  label->SetAutoSize(false);
  label->SetBounds(4, 4, 10, 10);
  label->SetColor(clRed);
  TShape* circle = Create<TShape>(form);
  circle->SetParent(panel);
  circle->SetShape(stCircle);
  // With 30 x 20 bounds the circle's diameter is 20, centred at 70 + 15 = 85, 10 + 10 = 20; corner
  // pixel 71, 11 falls outside it.
  circle->SetBounds(70, 10, 30, 20);  // wider than high: the circle takes the height
  circle->Brush()->SetColor(clYellow);

  TTestSurface surface(100, 60, kUnpainted);
  PaintThroughMessages(*panel, surface);

  // CountOther counts the pixels in the rectangle that differ from the given one, so any count
  // above zero in the middle is caption ink.
  EXPECT_GT(surface.CountOther({35, 20, 65, 40}, vcl::DibPixelOf(Rgb(clAqua))), 0) << "caption ink in the middle";
  // The rectangle from 2, 2 to 30, 20 holds the label's 4..13 by 4..13 pixels, which makes 100
  // pixels that are not aqua.
  EXPECT_EQ(surface.CountOther({2, 2, 30, 20}, vcl::DibPixelOf(Rgb(clAqua))), 100) << "only the label's 10 x 10 pixels";
  ExpectPixels(surface, {{4, 4, clRed, "label"},
                         {13, 13, clRed, "label, last pixel"},
                         {85, 20, clYellow, "circle centre"},
                         {71, 11, clAqua, "outside the circle, top-left corner of the shape"}});
}

TEST_F(PanelPaintTest, ATransparentLabelLeavesThePanelFaceAroundItsText) {
  TLabel* label = Create<TLabel>(form);
  label->SetParent(panel);
  label->SetCaption(L"Text");
  label->SetColor(clRed);
  label->SetTransparent(true);
  label->SetLeft(4);
  label->SetTop(4);
  ASSERT_GT(label->Width(), 0) << "autosized to the text";

  TTestSurface surface(100, 60, kUnpainted);
  PaintThroughMessages(*panel, surface);
  // The label's autosized rectangle: it must hold text ink, yet every one of its pixels must
  // differ from the label's red.
  const RECT area{4, 4, 4 + label->Width(), 4 + label->Height()};
  EXPECT_GT(surface.CountOther(area, vcl::DibPixelOf(Rgb(clAqua))), 0) << "text ink";
  EXPECT_EQ(surface.CountOther(area, vcl::DibPixelOf(Rgb(clRed))), (area.right - area.left) * (area.bottom - area.top))
      << "no label colour";
}

class GroupBoxPaintTest : public StdControlsTest {
protected:
  GroupBoxPaintTest() {
    box = Create<TGroupBox>(form);
    box->SetParent(form);
    box->SetBounds(0, 0, 120, 80);
    box->SetColor(clWhite);
    box->Font()->SetColor(clBlack);
    form->HandleNeeded();
  }
  TGroupBox* box;
};

// PaintWindow draws straight into the given DC, with no WM_PAINT involved.
TEST_F(GroupBoxPaintTest, PaintWindowDrawsTheEtchedFrameAndTheCaptionSetIntoIt) {
  box->SetCaption(L"Group");
  TTestSurface surface(120, 80);
  box->PaintWindow(surface.Dc());

  // Row 50 lies below the caption, so the frame's side lines there are plain etched lines.
  const int middle = 50;
  ExpectPixels(surface, {{0, middle, clBtnShadow, "left edge, outer line"},
                         {1, middle, clBtnHighlight, "left edge, inner line"},
                         {118, middle, clBtnShadow, "right edge, outer line"},
                         {60, 78, clBtnShadow, "bottom edge, outer line"},
                         {60, 40, clWhite, "inside"}});
  // The caption, at the frame's top edge from x = 8, interrupts it.
  const int captionHeight = [&] {
    // The first shadow row at x = 100, right of the caption, is taken as the top edge; twice that
    // row is taken as the caption's height, and 0 means no edge in the top 40 rows.
    for (int y = 0; y < 40; ++y)
      if (surface.ColorRef(100, y) == Rgb(clBtnShadow)) return y * 2;
    return 0;
  }();
  ASSERT_GT(captionHeight, 0) << "the top edge right of the caption";
  EXPECT_GT(surface.CountOther({8, 0, 40, captionHeight}, vcl::DibPixelOf(Rgb(clWhite))), 0) << "caption ink";
  // On the top edge's middle row, x = 7 is just before the caption starts at 8 and must show the
  // face colour, not the line.
  EXPECT_EQ(surface.ColorRef(7, captionHeight / 2), Rgb(clWhite)) << "the gap before the caption";
}

TEST_F(GroupBoxPaintTest, WithoutACaptionTheTopEdgeRunsThrough) {
  TTestSurface surface(120, 80);
  box->PaintWindow(surface.Dc());
  int top = -1;
  for (int y = 0; y < 40 && top < 0; ++y)
    if (surface.ColorRef(100, y) == Rgb(clBtnShadow)) top = y;
  ASSERT_GE(top, 0);
  // Samples x = 2, 11, ... 109 along the top edge, every 9 pixels, all of which must be line
  // colour when there is no caption.
  for (int x = 2; x < 110; x += 9) EXPECT_EQ(surface.ColorRef(x, top), Rgb(clBtnShadow)) << "x = " << x;
}

class GridPaintTest : public StdControlsTest {
protected:
  GridPaintTest() {
    grid = Create<TStringGrid>(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 340, 140);
    grid->SetColor(clYellow);
    grid->Font()->SetColor(clBlack);
    form->HandleNeeded();
  }
  TStringGrid* grid;
};

TEST_F(GridPaintTest, WmPaintWithADcDrawsCellsAndGridLines) {
  // Columns of 64 and rows of 24 pixels, each followed by a one-pixel line.
  TTestSurface surface(340, 140, kUnpainted);
  PaintThroughMessages(*grid, surface);
  ExpectPixels(surface, {{30, 10, clBtnFace, "fixed cell"},
                         {100, 40, clYellow, "normal cell"},
                         {64, 40, clBlack, "line right of the fixed column"},
                         {129, 40, clSilver, "line between normal columns"},
                         {100, 49, clSilver, "line between normal rows"},
                         {194, 74, clSilver, "crossing of two lines"},
                         {0, 0, clBtnHighlight, "fixed cell's raised edge, top left"},
                         {63, 23, clBtnShadow, "fixed cell's raised edge, bottom right"}});
}

TEST_F(GridPaintTest, SizesAndCountsShapeTheGrid) {
  // With 40-pixel columns the lines fall at 40, 81 and 122, so x = 130 lies past the three
  // columns; CellRect(2, 1) then starts at 2 * 41 = 82 and 1 * 21 = 21.
  grid->SetDefaultColWidth(40);
  grid->SetDefaultRowHeight(20);
  grid->SetColCount(3);
  grid->SetFixedCols(0);
  TTestSurface surface(340, 140, kUnpainted);
  PaintThroughMessages(*grid, surface);
  ExpectPixels(surface, {{40, 30, clSilver, "line after the first (not fixed) column"},
                         {20, 30, clYellow, "first column holds a normal cell"},
                         {130, 30, clYellow, "past the last column: background only"}});
  EXPECT_EQ(grid->CellRect(2, 1).left, 82);
  EXPECT_EQ(grid->CellRect(2, 1).top, 21);
}

TEST_F(GridPaintTest, CellTextIsDrawnInsideItsCellOnly) {
  // Text in cell 1, 1 must leave ink inside its rectangle and none in cell 2, 1 next to it.
  grid->SetCells(1, 1, L"WWW");
  TTestSurface surface(340, 140, kUnpainted);
  PaintThroughMessages(*grid, surface);
  const RECT cell = grid->CellRect(1, 1);
  EXPECT_GT(surface.CountOther(cell, vcl::DibPixelOf(Rgb(clYellow))), 0) << "text ink";
  EXPECT_EQ(surface.CountOther(grid->CellRect(2, 1), vcl::DibPixelOf(Rgb(clYellow))), 0) << "the next cell stays empty";
  EXPECT_EQ(grid->Cells(1, 1), L"WWW");
  EXPECT_EQ(grid->Cells(2, 2), L"");
  // The test expects a column outside the grid and five fixed rows both to be refused.
  EXPECT_THROW(grid->Cells(5, 0), EListError);
  EXPECT_THROW(grid->SetFixedRows(5), EInvalidOperation);
}
