#pragma once
// A brush: colour and pattern of filled areas. bsClear fills nothing, and text drawn with a
// clear brush leaves the background as it is.

#include "graphics/Color.h"
#include "graphics/GraphicsObject.h"

namespace vcl {

enum class TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
using enum TBrushStyle;

class TBrush : public TGraphicsObject {
  VCL_CLASS(TBrush, TGraphicsObject)
public:
  TBrush() = default;
  // Published: Color, Style.
  static void DeclarePublished(TPublishedTable& table);

  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  TBrushStyle Style() const noexcept { return style_; }
  void SetStyle(TBrushStyle style);

  HBRUSH Handle() const { return static_cast<HBRUSH>(HandleObject()); }

  void Assign(const TPersistent* source) override;

protected:
  HGDIOBJ CreateHandle() const override;

private:
  TColor color_ = clWhite;
  TBrushStyle style_ = bsSolid;
};

}  // namespace vcl
