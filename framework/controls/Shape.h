#pragma once
// Shapes: a rectangle, square, rounded rectangle, ellipse or circle drawn by the parent with
// the shape's pen and brush. Squares and circles take the smaller side and sit centred.

#include "controls/GraphicControl.h"
#include "graphics/Brush.h"
#include "graphics/Pen.h"

#include <memory>

namespace vcl {

enum class TShapeType { stRectangle, stSquare, stRoundRect, stRoundSquare, stEllipse, stCircle };
using enum TShapeType;

class TShape : public TGraphicControl {
  VCL_CLASS(TShape, TGraphicControl)
public:
  explicit TShape(TComponent* owner);
  ~TShape() override;
  static void DeclarePublished(TPublishedTable& table);

  TShapeType Shape() const noexcept { return shape_; }
  void SetShape(TShapeType shape);
  TPen* Pen() const noexcept { return pen_.get(); }
  void SetPen(const TPen* pen) { pen_->Assign(pen); }
  TBrush* Brush() const noexcept { return brush_.get(); }
  void SetBrush(const TBrush* brush) { brush_->Assign(brush); }

protected:
  void Paint() override;

private:
  TShapeType shape_ = stRectangle;
  std::unique_ptr<TPen> pen_;
  std::unique_ptr<TBrush> brush_;
};

}  // namespace vcl
