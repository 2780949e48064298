#pragma once
// Pictures copied out of GDI handles as plain 32-bit pixels, so they can cross to another
// process: the caller's bitmap and icon handles mean nothing there.

#include "Handles.h"

#include <cstdint>
#include <vector>

namespace emu {

// Rows top first; each pixel 0xAARRGGBB as GDI keeps it in a 32-bit DIB (blue in the low byte).
struct TPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> argb;

  bool Empty() const noexcept { return width <= 0 || height <= 0; }
  std::uint32_t At(int x, int y) const { return argb[static_cast<std::size_t>(y) * width + x]; }
  bool HasAlpha() const noexcept;
};

// The bitmap's pixels, top row first whatever the bitmap's own row order, alpha as stored;
// empty when the handle is not a bitmap.
TPixels PixelsOfBitmap(HBITMAP bitmap);

// The icon's pixels with straight alpha: its own alpha when it has one, else opaque where its
// mask is clear. Empty when the handle is not an icon.
TPixels PixelsOfIcon(HICON icon);

// The header of a top-down 32-bit DIB of that size.
BITMAPINFO TopDownInfo(int width, int height);

// A top-down 32-bit DIB section holding exactly these pixels.
TBitmapHandle DibOfPixels(const TPixels& pixels);

// An icon made from pixels with straight alpha.
TIconHandle IconOfPixels(const TPixels& pixels);

}  // namespace emu
