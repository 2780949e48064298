/*
 * Each setter stores a value and calls Changed only when the value actually differs, and Assign
 * copies all three fields and then calls Changed once. CreateHandle turns the current fields into
 * a GDI pen.
 */
#include "graphics/Pen.h"

#include "core/Published.h"

namespace vcl {

namespace {
const TEnumInfo penStyleNames{
    L"TPenStyle", {L"psSolid", L"psDash", L"psDot", L"psDashDot", L"psDashDotDot", L"psClear", L"psInsideFrame"}};
}  // namespace

void TPen::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Color", &TPen::Color, &TPen::SetColor).Default(clBlack).Identifiers(ColorIdentifiers());
  table.Property(L"Style", &TPen::Style, &TPen::SetStyle, penStyleNames).Default(psSolid);
  table.Property(L"Width", &TPen::Width, &TPen::SetWidth).Default(1);
}

void TPen::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  Changed();
}

void TPen::SetWidth(int width) {
  // A negative width is ignored, just like a repeat of the current width.
  if (width < 0 || width == width_) return;
  width_ = width;
  Changed();
}

void TPen::SetStyle(TPenStyle style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TPen::Assign(const TPersistent* source) {
  if (auto pen = dynamic_cast<const TPen*>(source)) {
    color_ = pen->color_;
    width_ = pen->width_;
    style_ = pen->style_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

HGDIOBJ TPen::CreateHandle() const {
  // Indexed by the enumerator's position, so this order must follow TPenStyle; psClear maps to
  // PS_NULL.
  static constexpr int kStyles[] = {PS_SOLID, PS_DASH,  PS_DOT,        PS_DASHDOT,
                                    PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
  return ::CreatePen(kStyles[static_cast<int>(style_)], width_, ColorToRGB(color_));
}

}  // namespace vcl
