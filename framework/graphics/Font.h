#pragma once
// A font: typeface, height, character set, colour and style. Handle gives an HFONT made from
// these on demand and owned by the font.

#include "core/EnumSet.h"
#include "graphics/Color.h"
#include "graphics/GraphicsObject.h"

#include <string>

namespace vcl {

enum class TFontStyle : std::uint8_t { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using enum TFontStyle;
using TFontStyles = TEnumSet<TFontStyle>;

using TFontCharset = BYTE;

class TFont : public TGraphicsObject {
  VCL_CLASS(TFont, TGraphicsObject)
public:
  TFont();
  // Published: Charset, Color, Height, Name, Style.
  static void DeclarePublished(TPublishedTable& table);

  const std::wstring& Name() const noexcept { return name_; }
  void SetName(const std::wstring& name);
  // In pixels; negative for the character height, positive for the cell height (as LOGFONT).
  int Height() const noexcept { return height_; }
  void SetHeight(int height);
  // In points, converted through PixelsPerInch.
  int Size() const noexcept;
  void SetSize(int points);
  int PixelsPerInch() const noexcept { return pixelsPerInch_; }
  void SetPixelsPerInch(int pixelsPerInch);
  TFontCharset Charset() const noexcept { return charset_; }
  void SetCharset(TFontCharset charset);
  // The colour of text; not part of the HFONT.
  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  TFontStyles Style() const noexcept { return style_; }
  void SetStyle(TFontStyles style);

  HFONT Handle() const { return static_cast<HFONT>(HandleObject()); }
  // Takes over the attributes of an existing font; the caller keeps that HFONT.
  void SetHandle(HFONT font);

  void Assign(const TPersistent* source) override;

protected:
  HGDIOBJ CreateHandle() const override;

private:
  std::wstring name_ = L"MS Sans Serif";
  int height_;
  int pixelsPerInch_;
  TFontCharset charset_ = DEFAULT_CHARSET;
  TColor color_ = clWindowText;
  TFontStyles style_;
};

// Dots per inch of the screen, vertically.
int ScreenPixelsPerInch() noexcept;

}  // namespace vcl
