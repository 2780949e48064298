#pragma once
// The framework's DIB surface as the tests use it: one colour everywhere to begin with, and
// readers for the checks.

#include "graphics/DibSurface.h"

#include <windows.h>

#include <cstdint>

class TTestSurface : public vcl::TDibSurface {
public:
  // fill is a pixel as the surface stores it (vcl::DibPixelOf makes one from a COLORREF).
  TTestSurface(int width, int height, std::uint32_t fill = 0x00FFFFFF) : TDibSurface(width, height) { Fill(fill); }

  COLORREF ColorRef(int x, int y) const {
    const std::uint32_t pixel = Pixel(x, y);
    return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
  }
  WPARAM DcParam() const { return reinterpret_cast<WPARAM>(Dc()); }
  // Pixels in [left, right) x [top, bottom) whose colour (0x00RRGGBB) is not background.
  int CountOther(RECT area, std::uint32_t background) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += Rgb(x, y) != background;
    return count;
  }
};
