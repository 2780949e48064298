/*
 * Implements the brush's published properties, its setters and the creation of its GDI handle.
 * Setters and Assign call Changed after altering state, and CreateHandle builds a LOGBRUSH from
 * the current colour and style whenever the base class asks for a handle. The colour is resolved
 * to RGB at that moment, so a system colour takes the scheme's value at the time the handle is
 * made.
 */
#include "graphics/Brush.h"

#include "core/Published.h"

namespace vcl {

namespace {
// The style names are listed in the same order as the enum's values are declared.
const TEnumInfo brushStyleNames{L"TBrushStyle",
                                {L"bsSolid", L"bsClear", L"bsHorizontal", L"bsVertical", L"bsFDiagonal",
                                 L"bsBDiagonal", L"bsCross", L"bsDiagCross"}};
}  // namespace

void TBrush::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Color", &TBrush::Color, &TBrush::SetColor).Default(clWhite).Identifiers(ColorIdentifiers());
  table.Property(L"Style", &TBrush::Style, &TBrush::SetStyle, brushStyleNames).Default(bsSolid);
}

// Setting the colour the brush already has returns at once, so a clear white brush given clWhite
// stays clear.
void TBrush::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  // As in the classic library, giving a clear brush a colour makes it solid.
  if (style_ == bsClear) style_ = bsSolid;
  Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

// Copies the fields directly rather than through the setters, so a clear source stays clear;
// Changed fires even when nothing differs; any other source type goes to the base class.
void TBrush::Assign(const TPersistent* source) {
  if (auto brush = dynamic_cast<const TBrush*>(source)) {
    color_ = brush->color_;
    style_ = brush->style_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

HGDIOBJ TBrush::CreateHandle() const {
  // Zero-initialised, so lbHatch is 0 for the solid and hollow styles, which have no hatch.
  LOGBRUSH info{};
  info.lbColor = ColorToRGB(color_);
  switch (style_) {
    case bsSolid: info.lbStyle = BS_SOLID; break;
    case bsClear: info.lbStyle = BS_HOLLOW; break;
    case bsHorizontal: info.lbStyle = BS_HATCHED; info.lbHatch = HS_HORIZONTAL; break;
    case bsVertical: info.lbStyle = BS_HATCHED; info.lbHatch = HS_VERTICAL; break;
    case bsFDiagonal: info.lbStyle = BS_HATCHED; info.lbHatch = HS_FDIAGONAL; break;
    case bsBDiagonal: info.lbStyle = BS_HATCHED; info.lbHatch = HS_BDIAGONAL; break;
    case bsCross: info.lbStyle = BS_HATCHED; info.lbHatch = HS_CROSS; break;
    case bsDiagCross: info.lbStyle = BS_HATCHED; info.lbHatch = HS_DIAGCROSS; break;
  }
  return ::CreateBrushIndirect(&info);
}

}  // namespace vcl
