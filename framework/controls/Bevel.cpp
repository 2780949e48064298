/*
 * Declares the bevel's two published properties with their stored names and draws the chosen shape
 * in Paint. Each setter only stores the value and invalidates, so a change shows at the next
 * paint.
 */
#include "controls/Bevel.h"

#include "controls/ControlProperties.h"

namespace vcl {

namespace {

const TEnumInfo bevelShapeNames{L"TBevelShape", {L"bsBox", L"bsFrame", L"bsTopLine", L"bsBottomLine", L"bsLeftLine", L"bsRightLine", L"bsSpacer"}};
const TEnumInfo bevelStyleNames{L"TBevelStyle", {L"bsLowered", L"bsRaised"}};

}  // namespace

// The bevel starts at 50 by 50 pixels.
TBevel::TBevel(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"Shape", &TBevel::Shape, &TBevel::SetShape, bevelShapeNames).Default(bsBox);
  table.Property(L"Style", &TBevel::Style, &TBevel::SetStyle, bevelStyleNames).Default(bsLowered);
}

void TBevel::SetShape(TBevelShape shape) {
  shape_ = shape;
  Invalidate();
}

void TBevel::SetStyle(TBevelStyle style) {
  style_ = style;
  Invalidate();
}

void TBevel::Paint() {
  TCanvas& canvas = *Canvas();
  const TColor dark = clBtnShadow;
  const TColor light = clBtnHighlight;
  // Lowered draws the shadow colour first and the highlight second; raised swaps them.
  const TColor first = style_ == bsLowered ? dark : light;
  const TColor second = style_ == bsLowered ? light : dark;
  const int w = Width();
  const int h = Height();
  // Fills a rectangle by setting the canvas brush colour, which stays set after the call.
  auto line = [&](TColor color, RECT r) {
    canvas.Brush()->SetColor(color);
    canvas.FillRect(r);
  };
  RECT rect = ClientRect();
  switch (shape_) {
    case bsBox:
      canvas.Frame3D(rect, first, second, 1);
      break;
    case bsFrame: {
      // Two nested one-pixel frames, offset by one, make the etched look.
      RECT outer{0, 0, w - 1, h - 1};
      RECT inner{1, 1, w, h};
      canvas.Frame3D(outer, first, first, 1);
      canvas.Frame3D(inner, second, second, 1);
      break;
    }
    case bsTopLine:
      // Rows 0 and 1 across the full width.
      line(first, {0, 0, w, 1});
      line(second, {0, 1, w, 2});
      break;
    case bsBottomLine:
      // At height 50 these are rows 48 and 49.
      line(first, {0, h - 2, w, h - 1});
      line(second, {0, h - 1, w, h});
      break;
    case bsLeftLine:
      line(first, {0, 0, 1, h});
      line(second, {1, 0, 2, h});
      break;
    case bsRightLine:
      // At width 50 these are columns 48 and 49.
      line(first, {w - 2, 0, w - 1, h});
      line(second, {w - 1, 0, w, h});
      break;
    case bsSpacer:
      // A spacer takes up space and draws nothing.
      break;
  }
}

}  // namespace vcl
