#pragma once
// Bevels: a lowered or raised box, frame or line drawn by the parent.

#include "controls/GraphicControl.h"

namespace vcl {

enum class TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
using enum TBevelShape;
enum class TBevelStyle { bsLowered, bsRaised };
using enum TBevelStyle;

class TBevel : public TGraphicControl {
  VCL_CLASS(TBevel, TGraphicControl)
public:
  explicit TBevel(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  TBevelShape Shape() const noexcept { return shape_; }
  void SetShape(TBevelShape shape);
  TBevelStyle Style() const noexcept { return style_; }
  void SetStyle(TBevelStyle style);

protected:
  void Paint() override;

private:
  TBevelShape shape_ = bsBox;
  TBevelStyle style_ = bsLowered;
};

}  // namespace vcl
