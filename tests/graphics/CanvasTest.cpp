#include "graphics/Canvas.h"
#include "Surface.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFF;

TEST(Canvas, FillRectCoversExactlyTheRectangleInTheBrushColour) {
  TSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  canvas.Brush()->SetColor(clRed);
  canvas.FillRect(RECT{2, 3, 10, 8});
  canvas.SetHandle(nullptr);

  EXPECT_EQ(surface.Rgb(2, 3), DibColor(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(9, 7), DibColor(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(10, 7), kWhite);  // right edge is exclusive
  EXPECT_EQ(surface.Rgb(9, 8), kWhite);   // bottom edge is exclusive
  EXPECT_EQ(surface.Rgb(1, 3), kWhite);
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 20, 20}, kWhite), 8 * 5);
}

TEST(Canvas, RectangleHasPenOutlineAndBrushInside) {
  TSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  canvas.Pen()->SetColor(clBlue);
  canvas.Brush()->SetColor(clLime);
  canvas.Rectangle(2, 2, 12, 10);

  EXPECT_EQ(surface.Rgb(2, 2), DibColor(RGB(0, 0, 255)));
  EXPECT_EQ(surface.Rgb(11, 9), DibColor(RGB(0, 0, 255)));
  EXPECT_EQ(surface.Rgb(5, 5), DibColor(RGB(0, 255, 0)));
  EXPECT_EQ(surface.Rgb(12, 10), kWhite);
}

TEST(Canvas, ChangingThePenBetweenDrawingsUsesTheNewPen) {
  TSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  canvas.Pen()->SetColor(clRed);
  canvas.MoveTo(0, 1);
  canvas.LineTo(10, 1);
  canvas.Pen()->SetColor(clBlue);
  canvas.LineTo(10, 8);

  EXPECT_EQ(surface.Rgb(5, 1), DibColor(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(10, 4), DibColor(RGB(0, 0, 255)));
  EXPECT_EQ(canvas.PenPos().x, 10);
  EXPECT_EQ(canvas.PenPos().y, 8);
}

TEST(Canvas, TextOutDrawsTextInTheFontColourAndOpaqueBackground) {
  TSurface surface(100, 40);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  canvas.Font()->SetColor(clBlack);
  canvas.Brush()->SetColor(clYellow);
  const SIZE extent = canvas.TextExtent(L"Hello");
  ASSERT_GT(extent.cx, 0);
  ASSERT_GT(extent.cy, 0);
  canvas.TextOut(5, 5, L"Hello");

  const RECT cell{5, 5, 5 + extent.cx, 5 + extent.cy};
  EXPECT_GT(surface.CountOther(cell, DibColor(RGB(255, 255, 0))), 0) << "no glyph pixels";
  EXPECT_EQ(surface.Rgb(5, 5), DibColor(RGB(255, 255, 0))) << "background not filled with the brush";
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 100, 5}, kWhite), 0) << "drawn outside the text cell";
}

TEST(Canvas, TextWithClearBrushLeavesTheBackground) {
  TSurface surface(100, 40, 0x00123456);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  canvas.Brush()->SetStyle(bsClear);
  canvas.Font()->SetColor(clWhite);
  canvas.TextOut(5, 5, L"Wg");
  const SIZE extent = canvas.TextExtent(L"Wg");

  EXPECT_GT(surface.CountOther(RECT{5, 5, 5 + extent.cx, 5 + extent.cy}, 0x123456), 0);
  EXPECT_EQ(surface.Rgb(5 + extent.cx - 1, 5), 0x123456u);
}

TEST(Canvas, TextRectFillsAndClipsToItsRectangle) {
  TSurface surface(100, 40);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  canvas.Font()->SetHeight(-24);
  canvas.Font()->SetColor(clBlack);
  canvas.Brush()->SetColor(clAqua);
  const RECT clip{10, 10, 30, 20};
  canvas.TextRect(clip, 5, 5, L"WWWWWWWW");

  const std::uint32_t aqua = DibColor(RGB(0, 255, 255));
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 100, 10}, kWhite), 0) << "drawn above the rectangle";
  EXPECT_EQ(surface.CountOther(RECT{30, 0, 100, 40}, kWhite), 0) << "drawn right of the rectangle";
  EXPECT_EQ(surface.CountOther(RECT{0, 20, 100, 40}, kWhite), 0) << "drawn below the rectangle";
  const int glyphs = surface.CountOther(clip, aqua);
  EXPECT_GT(glyphs, 0);
  EXPECT_LT(glyphs, 20 * 10) << "the rest of the rectangle is filled with the brush";
}

TEST(Canvas, FrameRectDrawsOnlyTheBorder) {
  TSurface surface(10, 10);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  canvas.Brush()->SetColor(clRed);
  canvas.FrameRect(RECT{1, 1, 9, 9});
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 10, 10}, kWhite), 4 * 7);
  EXPECT_EQ(surface.Rgb(8, 8), DibColor(RGB(255, 0, 0)));
  EXPECT_EQ(surface.Rgb(2, 2), kWhite);
}

TEST(Canvas, DetachRestoresTheObjectsSelectedBefore) {
  TSurface surface(10, 10);
  TOwnedPen pen(::CreatePen(PS_SOLID, 3, RGB(1, 2, 3)));
  TOwnedBrush brush(::CreateSolidBrush(RGB(4, 5, 6)));
  TOwnedFont font(::CreateFontW(-20, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Arial"));
  ::SelectObject(surface.DC(), pen.Get());
  ::SelectObject(surface.DC(), brush.Get());
  ::SelectObject(surface.DC(), font.Get());
  ::SetTextColor(surface.DC(), RGB(7, 8, 9));
  ::SetBkMode(surface.DC(), OPAQUE);

  {
    TCanvas canvas;
    canvas.SetHandle(surface.DC());
    canvas.Brush()->SetStyle(bsClear);
    canvas.Font()->SetColor(clRed);
    canvas.Rectangle(0, 0, 5, 5);
    canvas.TextOut(0, 0, L"x");
    EXPECT_NE(::GetCurrentObject(surface.DC(), OBJ_PEN), pen.Get());
    canvas.SetHandle(nullptr);
  }

  EXPECT_EQ(::GetCurrentObject(surface.DC(), OBJ_PEN), pen.Get());
  EXPECT_EQ(::GetCurrentObject(surface.DC(), OBJ_BRUSH), brush.Get());
  EXPECT_EQ(::GetCurrentObject(surface.DC(), OBJ_FONT), font.Get());
  EXPECT_EQ(::GetTextColor(surface.DC()), RGB(7, 8, 9));
  EXPECT_EQ(::GetBkMode(surface.DC()), OPAQUE);
  ::SelectObject(surface.DC(), ::GetStockObject(BLACK_PEN));
  ::SelectObject(surface.DC(), ::GetStockObject(WHITE_BRUSH));
  ::SelectObject(surface.DC(), ::GetStockObject(SYSTEM_FONT));
}

TEST(Canvas, DestroyingAnAttachedCanvasAlsoRestoresTheDC) {
  TSurface surface(10, 10);
  HGDIOBJ penBefore = ::GetCurrentObject(surface.DC(), OBJ_PEN);
  {
    TCanvas canvas;
    canvas.SetHandle(surface.DC());
    canvas.Pen()->SetWidth(4);
    canvas.LineTo(5, 5);
  }
  EXPECT_EQ(::GetCurrentObject(surface.DC(), OBJ_PEN), penBefore);
}

TEST(Canvas, DrawingWithoutADCRaises) {
  TCanvas canvas;
  EXPECT_FALSE(canvas.HandleAllocated());
  EXPECT_THROW(canvas.FillRect(RECT{0, 0, 1, 1}), EInvalidOperation);
}

TEST(Canvas, Frame3DPaintsTopLeftAndBottomRightAndShrinksTheRect) {
  TSurface surface(12, 12);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  RECT rect{1, 1, 11, 11};
  canvas.Frame3D(rect, clRed, clBlue, 2);

  const std::uint32_t red = DibColor(RGB(255, 0, 0)), blue = DibColor(RGB(0, 0, 255));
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
  TSurface surface(12, 12);
  TCanvas canvas;
  canvas.SetHandle(surface.DC());
  RECT rect{0, 0, 12, 12};
  canvas.DrawEdge(rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);

  EXPECT_EQ(rect.left, 2);
  EXPECT_EQ(rect.right, 10);
  EXPECT_EQ(surface.Rgb(0, 5), DibColor(::GetSysColor(COLOR_BTNSHADOW)));
  EXPECT_EQ(surface.Rgb(11, 5), DibColor(::GetSysColor(COLOR_BTNHIGHLIGHT)));
}

}  // namespace
