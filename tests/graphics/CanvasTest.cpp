/*
 * Tests TCanvas by attaching it to the DC of a TTestSurface, drawing with a chosen pen, brush or
 * font, and reading the resulting pixels back through Rgb and CountOther. Expected colours go
 * through DibPixelOf so that they compare in the surface's own pixel layout. Untouched pixels are
 * expected to stay white. The last group of tests checks three further cases: detaching or
 * destroying the canvas must put back the objects and text state the DC had before, drawing with
 * no DC must raise, and Frame3D and DrawEdge must shrink the rectangle passed to them.
 */
#include "graphics/Canvas.h"
#include "TestSurface.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Compared without DibPixelOf: all three channels are equal, so the order of red and blue makes no
// difference.
constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(Canvas, FillRectCoversExactlyTheRectangleInTheBrushColour) {
  TTestSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect(RECT{2, 3, 10, 8});
  canvas.SetHandle(nullptr);

  EXPECT_EQ(surface.Rgb(2, 3), vcl::DibPixelOf(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(9, 7), vcl::DibPixelOf(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(10, 7), kWhite);  // right edge is exclusive
  EXPECT_EQ(surface.Rgb(9, 8), kWhite);   // bottom edge is exclusive
  EXPECT_EQ(surface.Rgb(1, 3), kWhite);
  // The rectangle spans columns 2 to 9 and rows 3 to 7, so exactly 8 times 5 = 40 pixels may
  // differ from the background.
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 20, 20}, kWhite), 8 * 5);
}

TEST(Canvas, RectangleHasPenOutlineAndBrushInside) {
  TTestSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Pen()->SetColor(clBlue);
  canvas.Brush()->SetColor(clLime);
  // The outline covers columns 2 to 11 and rows 2 to 9, so (11,9) is the last outline pixel and
  // (12,10) lies outside.
  canvas.Rectangle(2, 2, 12, 10);

  EXPECT_EQ(surface.Rgb(2, 2), vcl::DibPixelOf(RGB(0, 0, 255)));
  EXPECT_EQ(surface.Rgb(11, 9), vcl::DibPixelOf(RGB(0, 0, 255)));
  EXPECT_EQ(surface.Rgb(5, 5), vcl::DibPixelOf(RGB(0, 255, 0)));
  EXPECT_EQ(surface.Rgb(12, 10), kWhite);
}

TEST(Canvas, ChangingThePenBetweenDrawingsUsesTheNewPen) {
  TTestSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Pen()->SetColor(clRed);
  canvas.MoveTo(0, 1);
  canvas.LineTo(10, 1);
  canvas.Pen()->SetColor(clBlue);
  // This LineTo starts from the pen position (10,1) left by the previous one and leaves the pen
  // position at (10,8).
  canvas.LineTo(10, 8);

  EXPECT_EQ(surface.Rgb(5, 1), vcl::DibPixelOf(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(10, 4), vcl::DibPixelOf(RGB(0, 0, 255)));
  EXPECT_EQ(canvas.PenPos().x, 10);
  EXPECT_EQ(canvas.PenPos().y, 8);
}

TEST(Canvas, TextOutDrawsTextInTheFontColourAndOpaqueBackground) {
  TTestSurface surface(100, 40);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Font()->SetColor(clBlack);
  canvas.Brush()->SetColor(clYellow);
  // The text is measured before it is drawn because the cell checked below is built from this
  // extent.
  const SIZE extent = canvas.TextExtent(L"Hello");
  ASSERT_GT(extent.cx, 0);
  ASSERT_GT(extent.cy, 0);
  canvas.TextOut(5, 5, L"Hello");

  const RECT cell{5, 5, 5 + extent.cx, 5 + extent.cy};
  EXPECT_GT(surface.CountOther(cell, vcl::DibPixelOf(RGB(255, 255, 0))), 0) << "no glyph pixels";
  // The top-left pixel of the cell is expected to be background, not part of a glyph.
  EXPECT_EQ(surface.Rgb(5, 5), vcl::DibPixelOf(RGB(255, 255, 0))) << "background not filled with the brush";
  // Rows 0 to 4 lie above the text origin, so nothing there may change.
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 100, 5}, kWhite), 0) << "drawn outside the text cell";
}

TEST(Canvas, TextWithClearBrushLeavesTheBackground) {
  TTestSurface surface(100, 40, 0x00123456);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  // A clear brush makes text drawing transparent, so the cell keeps the surface colour wherever
  // there is no glyph.
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->SetColor(clWhite);
  canvas.TextOut(5, 5, L"Wg");
  const SIZE extent = canvas.TextExtent(L"Wg");

  // 0x123456 is compared raw because it is the same value the surface was created with.
  EXPECT_GT(surface.CountOther(RECT{5, 5, 5 + extent.cx, 5 + extent.cy}, 0x123456), 0);
  EXPECT_EQ(surface.Rgb(5 + extent.cx - 1, 5), 0x123456u);
}

TEST(Canvas, TextRectFillsAndClipsToItsRectangle) {
  TTestSurface surface(100, 40);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  // A negative height sets the character height to 24 pixels. The text is then taller than the
  // 10-pixel clip and starts outside it, so clipping is exercised.
  canvas.Font()->SetHeight(-24);
  canvas.Font()->SetColor(clBlack);
  canvas.Brush()->SetColor(clAqua);
  const RECT clip{10, 10, 30, 20};
  canvas.TextRect(clip, 5, 5, L"WWWWWWWW");

  const std::uint32_t aqua = vcl::DibPixelOf(RGB(0, 255, 255));
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 100, 10}, kWhite), 0) << "drawn above the rectangle";
  EXPECT_EQ(surface.CountOther(RECT{30, 0, 100, 40}, kWhite), 0) << "drawn right of the rectangle";
  EXPECT_EQ(surface.CountOther(RECT{0, 20, 100, 40}, kWhite), 0) << "drawn below the rectangle";
  const int glyphs = surface.CountOther(clip, aqua);
  EXPECT_GT(glyphs, 0);
  // The clip covers 20 by 10 = 200 pixels. Fewer glyph pixels than that means the remaining pixels
  // were filled with aqua.
  EXPECT_LT(glyphs, 20 * 10) << "the rest of the rectangle is filled with the brush";
}

TEST(Canvas, FrameRectDrawsOnlyTheBorder) {
  TTestSurface surface(10, 10);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Brush()->SetColor(clRed);
  canvas.FrameRect(RECT{1, 1, 9, 9});
  // A one-pixel frame on the 8 by 8 square from 1 to 8 covers 64 - 36 = 28 = 4 times 7 pixels.
  // (8,8) is its bottom-right corner and (2,2) lies inside it.
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 10, 10}, kWhite), 4 * 7);
  EXPECT_EQ(surface.Rgb(8, 8), vcl::DibPixelOf(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(2, 2), kWhite);
}

TEST(Canvas, DetachRestoresTheObjectsSelectedBefore) {
  TTestSurface surface(10, 10);
  // The DC gets objects and text settings of its own first, so the checks after detaching can tell
  // whether the canvas put them back.
  TOwnedPen pen(::CreatePen(PS_SOLID, 3, RGB(1, 2, 3)));
  TOwnedBrush brush(::CreateSolidBrush(RGB(4, 5, 6)));
  TOwnedFont font(::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
  ::SelectObject(surface.Dc(), pen.Get());
  ::SelectObject(surface.Dc(), brush.Get());
  ::SelectObject(surface.Dc(), font.Get());
  ::SetTextColor(surface.Dc(), RGB(7, 8, 9));
  ::SetBkMode(surface.Dc(), OPAQUE);

  {
    TCanvas canvas;
    canvas.SetHandle(surface.Dc());
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(clRed);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.TextOut(0, 0, L"x");
    // While it is attached, the canvas has a pen of its own selected into the DC.
    EXPECT_NE(::GetCurrentObject(surface.Dc(), OBJ_PEN), pen.Get());
    canvas.SetHandle(nullptr);
  }

  EXPECT_EQ(::GetCurrentObject(surface.Dc(), OBJ_PEN), pen.Get());
  EXPECT_EQ(::GetCurrentObject(surface.Dc(), OBJ_BRUSH), brush.Get());
  EXPECT_EQ(::GetCurrentObject(surface.Dc(), OBJ_FONT), font.Get());
  EXPECT_EQ(::GetTextColor(surface.Dc()), RGB(7, 8, 9));
  EXPECT_EQ(::GetBkMode(surface.Dc()), OPAQUE);
  ::SelectObject(surface.Dc(), ::GetStockObject(BLACK_PEN));
  ::SelectObject(surface.Dc(), ::GetStockObject(WHITE_BRUSH));
  ::SelectObject(surface.Dc(), ::GetStockObject(SYSTEM_FONT));
}

TEST(Canvas, DestroyingAnAttachedCanvasAlsoRestoresTheDC) {
  TTestSurface surface(10, 10);
  HGDIOBJ penBefore = ::GetCurrentObject(surface.Dc(), OBJ_PEN);
  {
    TCanvas canvas;
    canvas.SetHandle(surface.Dc());
    canvas.Pen()->SetWidth(4);
    // The canvas is destroyed without SetHandle(nullptr), so its destructor alone must reselect
    // the previous pen.
    canvas.LineTo(5, 5);
  }
  EXPECT_EQ(::GetCurrentObject(surface.Dc(), OBJ_PEN), penBefore);
}

TEST(Canvas, DrawingWithoutADCRaises) {
  TCanvas canvas;
  EXPECT_FALSE(canvas.HandleAllocated());
  // No DC has been attached, so any drawing call raises EInvalidOperation.
  EXPECT_THROW(canvas.FillRect(RECT{0, 0, 1, 1}), EInvalidOperation);
}

TEST(Canvas, Frame3DPaintsTopLeftAndBottomRightAndShrinksTheRect) {
  TTestSurface surface(12, 12);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  RECT rect{1, 1, 11, 11};
  // A width of 2 draws two rings and moves every side in by 2, so left becomes 1 + 2 = 3 and
  // bottom becomes 11 - 2 = 9. The top-right and bottom-left corners go to the bottom-right
  // colour.
  canvas.Frame3D(rect, clRed, clBlue, 2);

  const std::uint32_t red = vcl::DibPixelOf(RGB(255, 0, 0)), blue = vcl::DibPixelOf(RGB(0, 0, 255));
  EXPECT_EQ(rect.left, 3);
  EXPECT_EQ(rect.bottom, 9);
  EXPECT_EQ(surface.Rgb(1, 1), red);
  EXPECT_EQ(surface.Rgb(5, 2), red);    // second ring, top
  EXPECT_EQ(surface.Rgb(1, 5), red);
  EXPECT_EQ(surface.Rgb(10, 5), blue);
  EXPECT_EQ(surface.Rgb(5, 9), blue);   // second ring, bottom
  EXPECT_EQ(surface.Rgb(10, 1), blue);  // top-right corner
  EXPECT_EQ(surface.Rgb(1, 10), blue);  // bottom-left corner
  EXPECT_EQ(surface.Rgb(5, 5), kWhite);
}

TEST(Canvas, DrawEdgeWithAdjustPaintsTheEdgeAndShrinksTheRect) {
  TTestSurface surface(12, 12);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  RECT rect{0, 0, 12, 12};
  // A sunken edge is two pixels thick, and BF_ADJUST moves each side in by 2: left 0 becomes 2 and
  // right 12 becomes 10. The outer left side uses the button shadow colour and the outer right
  // side uses the highlight colour.
  canvas.DrawEdge(rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);

  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(rect.right, 10);
  EXPECT_EQ(surface.Rgb(0, 5), vcl::DibPixelOf(::GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(surface.Rgb(11, 5), vcl::DibPixelOf(::GetSysColor(COLOR_BTNHIGHLIGHT)));
}

}  // namespace
