#include "graphics/Color.h"

namespace vcl {

COLORREF ColorToRGB(TColor color) noexcept {
  if (IsSystemColor(color)) return ::GetSysColor(static_cast<int>(color & 0xFF));
  if (color == clNone || color == clDefault) return 0;
  return color & 0x00FFFFFF;
}

}  // namespace vcl
