#pragma once
// A copy of a bitmap's size and pixels, taken while the bitmap still exists, so a test can look
// at what a caller handed over after the caller has deleted it.

#include <windows.h>

#include <cstdint>
#include <vector>

namespace kpltest {

struct BitmapCopy {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  // Top row first, each pixel as the 32-bit value in memory: 0xAARRGGBB.
  std::vector<std::uint32_t> pixels;

  std::uint32_t Pixel(int x, int y) const { return pixels.at(static_cast<std::size_t>(y * width + x)); }
  std::uint8_t Alpha(int x, int y) const { return static_cast<std::uint8_t>(Pixel(x, y) >> 24); }
  // The colour without alpha, as 0x00RRGGBB.
  std::uint32_t Rgb(int x, int y) const { return Pixel(x, y) & 0x00FFFFFFu; }
};

// An empty copy (width 0) when the handle is not a bitmap.
BitmapCopy CopyBitmap(HBITMAP bitmap);

}  // namespace kpltest
