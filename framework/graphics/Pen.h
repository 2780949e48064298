/*
 * Declares a pen whose colour, width and style start at black, 1 and solid. Its GDI handle is
 * produced through CreateHandle and read back as an HPEN.
 */
#pragma once
// A pen: colour, width and style of lines and outlines.

#include "graphics/Color.h"
#include "graphics/GraphicsObject.h"

namespace vcl {

// The order of these enumerators is relied on by the name list and by the GDI style table in
// Pen.cpp.
enum class TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
using enum TPenStyle;

class TPen : public TGraphicsObject {
  VCL_CLASS(TPen, TGraphicsObject)
public:
  TPen() = default;
  // Published: Color, Style, Width.
  static void DeclarePublished(TPublishedTable& table);

  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  int Width() const noexcept { return width_; }
  void SetWidth(int width);
  TPenStyle Style() const noexcept { return style_; }
  void SetStyle(TPenStyle style);

  HPEN Handle() const { return static_cast<HPEN>(HandleObject()); }

  void Assign(const TPersistent* source) override;

protected:
  HGDIOBJ CreateHandle() const override;

private:
  TColor color_ = clBlack;
  int width_ = 1;
  TPenStyle style_ = psSolid;
};

}  // namespace vcl
