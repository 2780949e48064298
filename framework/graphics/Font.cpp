/*
 * Keeps a font's typeface, height, character set, colour and style, and turns them into a GDI font
 * when TGraphicsObject asks CreateHandle for one. Each setter ignores a value equal to the current
 * one and otherwise calls Changed, which drops the cached handle and raises OnChange. Colour is
 * the exception: it raises OnChange and keeps the handle. Size and SetSize convert points to and
 * from the pixel height through pixelsPerInch_, which starts at the screen's vertical DPI.
 * SetHandle and Assign copy several attributes at once and call Changed a single time.
 */
#include "graphics/Font.h"

#include "core/Published.h"

#include <algorithm>
#include <cwchar>

namespace vcl {

int ScreenPixelsPerInch() noexcept {
  TScreenDC screen;
  // A failed GetDC gives no DC, and a device that reports no DPI gives 0; both fall back to 96.
  const int dpi = screen.Get() ? ::GetDeviceCaps(screen.Get(), LOGPIXELSY) : 0;
  return dpi > 0 ? dpi : 96;
}

// The default is 8 points, held as a negative character height: at 96 dpi MulDiv(8, 96, 72) rounds
// 10.67 to 11, so height_ starts at -11.
TFont::TFont() : pixelsPerInch_(ScreenPixelsPerInch()) { height_ = -::MulDiv(8, pixelsPerInch_, 72); }

void TFont::SetName(const std::wstring& name) {
  // An empty name is ignored, so this setter never clears the face name.
  if (name.empty() || name == name_) return;
  name_ = name;
  Changed();
}

void TFont::SetHeight(int height) {
  if (height == height_) return;
  height_ = height;
  Changed();
}

// Inverse of SetSize: a height of -11 at 96 dpi gives -MulDiv(-11, 72, 96) = 8 points. A positive
// cell height gives a negative size.
int TFont::Size() const noexcept { return -::MulDiv(height_, 72, pixelsPerInch_); }

void TFont::SetSize(int points) { SetHeight(-::MulDiv(points, pixelsPerInch_, 72)); }

void TFont::SetPixelsPerInch(int pixelsPerInch) {
  // Non-positive values are ignored, so the MulDiv divisor in Size never becomes zero. Neither
  // height_ nor the handle changes here; only later point conversions use the new value.
  if (pixelsPerInch > 0) pixelsPerInch_ = pixelsPerInch;
}

void TFont::SetCharset(TFontCharset charset) {
  if (charset == charset_) return;
  charset_ = charset;
  Changed();
}

void TFont::SetColor(TColor color) {
  if (color == color_) return;
  color_ = color;
  // Passing false keeps the GDI font, because LOGFONT holds no colour; only OnChange listeners
  // hear of the change.
  Changed(false);
}

void TFont::SetStyle(TFontStyles style) {
  if (style == style_) return;
  style_ = style;
  Changed();
}

void TFont::SetHandle(HFONT font) {
  LOGFONTW info{};
  // A null handle, or one GetObjectW cannot read, leaves the font untouched. The HFONT is only
  // read and is not stored, and the colour is not taken from it.
  if (!font || !::GetObjectW(font, sizeof info, &info)) return;
  name_ = info.lfFaceName;
  height_ = info.lfHeight;
  charset_ = info.lfCharSet;
  TFontStyles style;
  // Any weight from FW_BOLD up counts as bold, and CreateHandle writes back only FW_BOLD or
  // FW_NORMAL, so other weights do not survive a round trip.
  if (info.lfWeight >= FW_BOLD) style.Include(fsBold);
  if (info.lfItalic) style.Include(fsItalic);
  if (info.lfUnderline) style.Include(fsUnderline);
  if (info.lfStrikeOut) style.Include(fsStrikeOut);
  style_ = style;
  Changed();
}

void TFont::Assign(const TPersistent* source) {
  if (auto font = dynamic_cast<const TFont*>(source)) {
    name_ = font->name_;
    height_ = font->height_;
    pixelsPerInch_ = font->pixelsPerInch_;
    charset_ = font->charset_;
    color_ = font->color_;
    style_ = font->style_;
    Changed();
    return;
  }
  TGraphicsObject::Assign(source);
}

HGDIOBJ TFont::CreateHandle() const {
  LOGFONTW info{};
  info.lfHeight = height_;
  info.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
  info.lfItalic = style_.Contains(fsItalic);
  info.lfUnderline = style_.Contains(fsUnderline);
  info.lfStrikeOut = style_.Contains(fsStrikeOut);
  info.lfCharSet = charset_;
  info.lfOutPrecision = OUT_DEFAULT_PRECIS;
  info.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  info.lfQuality = DEFAULT_QUALITY;
  info.lfPitchAndFamily = DEFAULT_PITCH;
  // LOGFONT holds 31 characters and the terminator; a longer name is cut there.
  const std::size_t length = std::min(name_.size(), std::size(info.lfFaceName) - 1);
  // wmemcpy writes no terminator; the zero-initialised LOGFONTW already supplies it after the
  // copied characters.
  std::wmemcpy(info.lfFaceName, name_.data(), length);
  return ::CreateFontIndirectW(&info);
}

namespace {
// The identifiers for the style set, listed in the enum's order, used to stream the Style
// property.
const TEnumInfo fontStyleNames{L"TFontStyle", {L"fsBold", L"fsItalic", L"fsUnderline", L"fsStrikeOut"}};
}  // namespace

void TFont::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Charset", &TFont::Charset, &TFont::SetCharset).Default(TFontCharset{DEFAULT_CHARSET});
  table.Property(L"Color", &TFont::Color, &TFont::SetColor).Default(clWindowText).Identifiers(ColorIdentifiers());
  table.Property(L"Height", &TFont::Height, &TFont::SetHeight);
  table.Property(L"Name", &TFont::Name, &TFont::SetName);
  table.Property(L"Style", &TFont::Style, &TFont::SetStyle, fontStyleNames).Default(TFontStyles{});
}

}  // namespace vcl
