/*
 * Turns a TColor into a drawable COLORREF and supplies the table of colour names used for
 * published colour properties.
 */
#include "graphics/Color.h"

#include "core/Published.h"

namespace vcl {

COLORREF ColorToRGB(TColor color) noexcept {
  // The high bit marks a system colour whose low byte is the COLOR_xxx index: clBtnFace is
  // 0x80000000 | COLOR_BTNFACE, so GetSysColor(COLOR_BTNFACE) is returned.
  if (IsSystemColor(color)) return ::GetSysColor(static_cast<int>(color & 0xFF));
  // clNone and clDefault lack the high bit, so they are tested only after the system-colour case.
  if (color == clNone || color == clDefault) return 0;
  // Masking keeps the 0x00BBGGRR part: 0xC0C0C0 stays as it is.
  return color & 0x00FFFFFF;
}

const TIdentifierMap& ColorIdentifiers() {
// Stringizes each constant, so every entry pairs a name with its own value.
#define VCL_COLOR(name) {L## #name, name}
  // Built once, on the first call, and shared by every later caller.
  static const TIdentifierMap names{{
      VCL_COLOR(clBlack), VCL_COLOR(clMaroon), VCL_COLOR(clGreen), VCL_COLOR(clOlive), VCL_COLOR(clNavy),
      VCL_COLOR(clPurple), VCL_COLOR(clTeal), VCL_COLOR(clGray), VCL_COLOR(clSilver), VCL_COLOR(clRed),
      VCL_COLOR(clLime), VCL_COLOR(clYellow), VCL_COLOR(clBlue), VCL_COLOR(clFuchsia), VCL_COLOR(clAqua),
      VCL_COLOR(clWhite), VCL_COLOR(clNone), VCL_COLOR(clDefault), VCL_COLOR(clScrollBar),
      VCL_COLOR(clBackground), VCL_COLOR(clActiveCaption), VCL_COLOR(clInactiveCaption), VCL_COLOR(clMenu),
      VCL_COLOR(clWindow), VCL_COLOR(clWindowFrame), VCL_COLOR(clMenuText), VCL_COLOR(clWindowText),
      VCL_COLOR(clCaptionText), VCL_COLOR(clActiveBorder), VCL_COLOR(clInactiveBorder),
      VCL_COLOR(clAppWorkSpace), VCL_COLOR(clHighlight), VCL_COLOR(clHighlightText), VCL_COLOR(clBtnFace),
      VCL_COLOR(clBtnShadow), VCL_COLOR(clGrayText), VCL_COLOR(clBtnText), VCL_COLOR(clInactiveCaptionText),
      VCL_COLOR(clBtnHighlight), VCL_COLOR(cl3DDkShadow), VCL_COLOR(cl3DLight), VCL_COLOR(clInfoText),
      VCL_COLOR(clInfoBk), VCL_COLOR(clHotLight), VCL_COLOR(clGradientActiveCaption),
      VCL_COLOR(clGradientInactiveCaption), VCL_COLOR(clMenuHighlight), VCL_COLOR(clMenuBar),
  }};
#undef VCL_COLOR
  return names;
}

}  // namespace vcl
