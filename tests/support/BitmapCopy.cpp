#include "BitmapCopy.h"

#include <cstdlib>
#include <memory>

namespace kpltest {

namespace {

struct ScreenDcRelease {
  void operator()(HDC dc) const noexcept { ReleaseDC(nullptr, dc); }
};

// GDI converts to 32 bits, top row first, whatever the bitmap's own row order: GetObject cannot
// be trusted to tell a top-down DIB section from a bottom-up one (Wine reports both positive).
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
  BITMAP info{};
  if (GetObjectW(bitmap, sizeof info, &info) != static_cast<int>(sizeof info)) return copy;

  copy.width = info.bmWidth;
  copy.height = std::abs(info.bmHeight);
  copy.bitsPerPixel = info.bmBitsPixel;
  copy.pixels.resize(static_cast<std::size_t>(copy.width) * static_cast<std::size_t>(copy.height));
  CopyThroughGdi(bitmap, copy);
  return copy;
}

}  // namespace kpltest
