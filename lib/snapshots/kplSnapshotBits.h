#pragma once
// The bitmaps the snapshot functions hand out: top-down 32-bit DIB sections whose pixel memory
// the functions touch directly, and the pass that clears the alpha byte of every pixel.

#include "graphics/GdiHandles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace kpl {

struct TTopDownBitmap {
  vcl::TOwnedBitmap bitmap;        // null when it could not be made
  std::uint32_t* pixels = nullptr;  // rows of exactly width pixels, top row first
  std::size_t pixelCount = 0;
};

// A width x height DIB section, 4 bytes per pixel in the order blue, green, red, alpha.
TTopDownBitmap CreateTopDownBitmap(int width, int height);

// ANDs every pixel with 0x00FFFFFF: alpha 0, colours untouched.
void ClearAlpha(std::uint32_t* pixels, std::size_t count) noexcept;

}  // namespace kpl
