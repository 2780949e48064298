/*
 * Owns a memory DC, a 32-bit top-down DIB section and the selection of the one into the other. The
 * constructor builds them in order and sets the selection last, so the surface counts as non-empty
 * only when every step succeeded. Pixel access flushes GDI first, and Release deselects the bitmap
 * and hands it out.
 */
#include "graphics/DibSurface.h"

#include <algorithm>
#include <utility>

namespace vcl {

TDibSurface::TDibSurface(int width, int height) noexcept {
  // Each early return leaves the selection unset, so operator bool stays false.
  if (width <= 0 || height <= 0) return;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: the first row in memory is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  dc_.Reset(::CreateCompatibleDC(nullptr));
  if (!dc_) return;
  void* bits = nullptr;
  bitmap_.Reset(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap_ || !bits) return;
  pixels_ = static_cast<std::uint32_t*>(bits);
  width_ = width;
  height_ = height;
  selection_.emplace(dc_.Get(), bitmap_.Get());
}

std::size_t TDibSurface::PixelCount() const noexcept {
  return static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
}

std::uint32_t* TDibSurface::Pixels() const noexcept {
  ::GdiFlush();
  return pixels_;
}

// On an empty surface the count is 0, so nothing is written.
void TDibSurface::Fill(std::uint32_t pixel) noexcept { std::fill_n(Pixels(), PixelCount(), pixel); }

TOwnedBitmap TDibSurface::Release() noexcept {
  if (!selection_) return {};
  ::GdiFlush();
  selection_.reset();
  pixels_ = nullptr;
  width_ = 0;
  height_ = 0;
  return std::move(bitmap_);
}

}  // namespace vcl
