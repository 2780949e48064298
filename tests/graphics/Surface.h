#pragma once
// A memory DC over a top-down 32-bit DIB whose pixels the tests read directly.

#include "core/DcGuards.h"
#include "graphics/GdiHandles.h"

#include <cstdint>
#include <optional>

class TSurface {
public:
  TSurface(int width, int height, std::uint32_t fill = 0x00FFFFFF) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    bits_ = static_cast<std::uint32_t*>(bits);
    dc_.Reset(::CreateCompatibleDC(nullptr));
    selected_.emplace(dc_.Get(), bitmap_.Get());
    for (int i = 0; i < width * height; ++i) bits_[i] = fill;
  }
  TSurface(const TSurface&) = delete;
  TSurface& operator=(const TSurface&) = delete;

  HDC DC() const { return dc_.Get(); }
  HBITMAP Bitmap() const { return bitmap_.Get(); }
  // The pixel as 0x00RRGGBB (alpha dropped).
  std::uint32_t Rgb(int x, int y) const {
    ::GdiFlush();
    return bits_[y * width_ + x] & 0x00FFFFFF;
  }
  std::uint32_t Raw(int x, int y) const {
    ::GdiFlush();
    return bits_[y * width_ + x];
  }
  // Number of pixels in [left, right) x [top, bottom) that are not `background`.
  int CountOther(RECT area, std::uint32_t background) const {
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
      for (int x = area.left; x < area.right; ++x) count += Rgb(x, y) != background;
    return count;
  }

private:
  int width_;
  int height_;
  vcl::TOwnedBitmap bitmap_;
  vcl::TOwnedMemoryDC dc_;
  std::optional<vcl::TDcSelection> selected_;  // last: put back before the DC goes
  std::uint32_t* bits_ = nullptr;
};

// Colours as the DIB stores them (0x00RRGGBB) from a COLORREF (0x00BBGGRR).
constexpr std::uint32_t DibColor(COLORREF color) {
  return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
