/*
 * Paints a TShape with its own pen and brush. Their OnChange handlers invalidate the shape, so it
 * repaints whenever either one changes.
 */
#include "controls/Shape.h"

#include "controls/ControlProperties.h"

#include <algorithm>

namespace vcl {

namespace {

const TEnumInfo shapeNames{L"TShapeType", {L"stRectangle", L"stSquare", L"stRoundRect", L"stRoundSquare", L"stEllipse", L"stCircle"}};

}  // namespace

TShape::TShape(TComponent* owner)
    : TGraphicControl(owner), pen_(std::make_unique<TPen>()), brush_(std::make_unique<TBrush>()) {
  SetBounds(0, 0, 65, 65);
  pen_->SetOnChange([this](TObject*) { Invalidate(); });
  brush_->SetOnChange([this](TObject*) { Invalidate(); });
}

TShape::~TShape() {
  // The handlers capture this, and the pen and brush are destroyed only after this body runs, so
  // the handlers are cleared first.
  pen_->SetOnChange(nullptr);
  brush_->SetOnChange(nullptr);
}

void TShape::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"Brush", &TShape::Brush, &TShape::SetBrush);
  table.Property(L"Pen", &TShape::Pen, &TShape::SetPen);
  table.Property(L"Shape", &TShape::Shape, &TShape::SetShape, shapeNames).Default(stRectangle);
}

void TShape::SetShape(TShapeType shape) {
  shape_ = shape;
  Invalidate();
}

void TShape::Paint() {
  TCanvas& canvas = *Canvas();
  canvas.SetPen(pen_.get());
  canvas.SetBrush(brush_.get());
  // The outline stays inside the control: half the pen on each side of the path.
  const int inset = pen_->Width() / 2;
  int x = inset;
  int y = inset;
  // Width 65 with pen width 3 gives inset 1 and w 63, so the outline runs from 1 to 64.
  int w = Width() - pen_->Width() + 1;
  int h = Height() - pen_->Width() + 1;
  if (shape_ == stSquare || shape_ == stRoundSquare || shape_ == stCircle) {
    const int side = std::min(w, h);
    // Width 100, height 60 and pen width 1 give side 60; x moves by 20, which centres the square
    // across the control.
    x += (w - side) / 2;
    y += (h - side) / 2;
    w = h = side;
  }
  switch (shape_) {
    case stRectangle:
    case stSquare:
      canvas.Rectangle(x, y, x + w, y + h);
      break;
    case stRoundRect:
    case stRoundSquare:
      // The corner ellipse is a quarter of the smaller side in each direction.
      canvas.RoundRect(x, y, x + w, y + h, std::min(w, h) / 4, std::min(w, h) / 4);
      break;
    case stEllipse:
    case stCircle:
      canvas.Ellipse(x, y, x + w, y + h);
      break;
  }
}

}  // namespace vcl
