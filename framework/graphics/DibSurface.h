#pragma once
// Somewhere to paint whose pixels can be read and written directly: a top-down 32-bit DIB section
// selected into a memory DC of its own. Rows lie in memory top row first, exactly Width() pixels
// each; a pixel is 0xAARRGGBB (the bytes blue, green, red, alpha).

#include "core/DcGuards.h"
#include "graphics/GdiHandles.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace vcl {

// A COLORREF (0x00BBGGRR) as a pixel of the surface stores it, alpha 0.
constexpr std::uint32_t DibPixelOf(COLORREF color) noexcept {
  return ((color & 0xFFu) << 16) | (color & 0xFF00u) | ((color >> 16) & 0xFFu);
}

class TDibSurface {
public:
  // Every pixel 0: black, alpha 0. Empty (false) for a size that is not positive or when the DC
  // or the bitmap cannot be made.
  TDibSurface(int width, int height) noexcept;
  TDibSurface(const TDibSurface&) = delete;
  TDibSurface& operator=(const TDibSurface&) = delete;

  explicit operator bool() const noexcept { return selection_.has_value(); }
  HDC Dc() const noexcept { return dc_.Get(); }
  HBITMAP Bitmap() const noexcept { return bitmap_.Get(); }
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  std::size_t PixelCount() const noexcept;

  // The pixel memory, once GDI has finished drawing into it.
  std::uint32_t* Pixels() const noexcept;
  std::uint32_t Pixel(int x, int y) const noexcept { return Pixels()[Index(x, y)]; }
  // The pixel without its alpha byte: 0x00RRGGBB.
  std::uint32_t Rgb(int x, int y) const noexcept { return Pixel(x, y) & 0x00FFFFFFu; }
  void Fill(std::uint32_t pixel) noexcept;

  // Takes the bitmap out of the DC and hands it over; the surface is empty afterwards.
  TOwnedBitmap Release() noexcept;

private:
  std::size_t Index(int x, int y) const noexcept {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }

  TOwnedMemoryDC dc_;
  TOwnedBitmap bitmap_;
  std::uint32_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  std::optional<TDcSelection> selection_;  // last: the bitmap leaves the DC before either goes
};

}  // namespace vcl
