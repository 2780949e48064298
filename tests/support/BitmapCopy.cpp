#include "BitmapCopy.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace kpltest {

namespace {

struct ScreenDcRelease {
  void operator()(HDC dc) const noexcept { ReleaseDC(nullptr, dc); }
};

// A 32-bit DIB section's bytes as stored, alpha included, turned top row first.
void CopyDibSection(const DIBSECTION& dib, BitmapCopy& copy) {
  const auto* bits = static_cast<const std::uint8_t*>(dib.dsBm.bmBits);
  const std::size_t rowBytes = static_cast<std::size_t>(dib.dsBm.bmWidthBytes);
  for (int row = 0; row < copy.height; ++row) {
    const int sourceRow = copy.bottomUp ? copy.height - 1 - row : row;
    std::memcpy(&copy.pixels[static_cast<std::size_t>(row * copy.width)], bits + sourceRow * rowBytes,
                static_cast<std::size_t>(copy.width) * 4);
  }
}

// Any other bitmap, converted by GDI to 32 bits, top row first.
void CopyThroughGdi(HBITMAP bitmap, BitmapCopy& copy) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = copy.width;
  info.bmiHeader.biHeight = -copy.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::unique_ptr<HDC__, ScreenDcRelease> screen(GetDC(nullptr));
  GetDIBits(screen.get(), bitmap, 0, static_cast<UINT>(copy.height), copy.pixels.data(), &info, DIB_RGB_COLORS);
}

}  // namespace

BitmapCopy CopyBitmap(HBITMAP bitmap) {
  BitmapCopy copy;
  DIBSECTION dib{};
  const int size = GetObjectW(bitmap, sizeof dib, &dib);
  if (size < static_cast<int>(sizeof(BITMAP))) return copy;

  const bool isDibSection = size == static_cast<int>(sizeof(DIBSECTION)) && dib.dsBm.bmBits;
  copy.width = dib.dsBm.bmWidth;
  copy.height = std::abs(dib.dsBm.bmHeight);
  copy.bitsPerPixel = dib.dsBm.bmBitsPixel;
  copy.bottomUp = isDibSection && dib.dsBmih.biHeight > 0;
  copy.pixels.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height));
  if (isDibSection && copy.bitsPerPixel == 32)
    CopyDibSection(dib, copy);
  else
    CopyThroughGdi(bitmap, copy);
  return copy;
}

}  // namespace kpltest
