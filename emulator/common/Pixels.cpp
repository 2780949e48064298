#include "Pixels.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace emu {

BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

namespace {


// GDI converts to 32 bits top row first: the bitmap's own header cannot be trusted to tell a
// top-down DIB section from a bottom-up one (Wine reports both with a positive height).
bool ReadPixels(HBITMAP bitmap, TPixels& pixels) {
  BITMAPINFO info = TopDownInfo(pixels.width, pixels.height);
  TWindowDc screen(nullptr);
  return GetDIBits(screen.Get(), bitmap, 0, static_cast<UINT>(pixels.height), pixels.argb.data(), &info,
                   DIB_RGB_COLORS) == pixels.height;
}

TPixels SizedLike(HBITMAP bitmap) {
  TPixels pixels;
  BITMAP info{};
  if (!bitmap || GetObjectW(bitmap, sizeof info, &info) != static_cast<int>(sizeof info)) return pixels;
  pixels.width = info.bmWidth;
  pixels.height = std::abs(info.bmHeight);
  pixels.argb.resize(static_cast<std::size_t>(pixels.width) * static_cast<std::size_t>(pixels.height));
  return pixels;
}

}  // namespace

bool TPixels::HasAlpha() const noexcept {
  return std::any_of(argb.begin(), argb.end(), [](std::uint32_t pixel) { return (pixel >> 24) != 0; });
}

TPixels PixelsOfBitmap(HBITMAP bitmap) {
  TPixels pixels = SizedLike(bitmap);
  if (pixels.Empty() || !ReadPixels(bitmap, pixels)) return {};
  return pixels;
}

TPixels PixelsOfIcon(HICON icon) {
  ICONINFO parts{};
  if (!icon || !GetIconInfo(icon, &parts)) return {};
  TBitmapHandle color(parts.hbmColor);
  TBitmapHandle mask(parts.hbmMask);
  // A monochrome icon keeps its picture in the lower half of its mask: not used by the shell's
  // callers, so it copies as nothing.
  if (!color) return {};
  TPixels pixels = PixelsOfBitmap(color.get());
  if (pixels.Empty() || pixels.HasAlpha()) return pixels;

  TPixels maskPixels = PixelsOfBitmap(mask.get());
  const bool maskFits = maskPixels.width == pixels.width && maskPixels.height >= pixels.height;
  for (int y = 0; y < pixels.height; ++y) {
    for (int x = 0; x < pixels.width; ++x) {
      const bool transparent = maskFits && (maskPixels.At(x, y) & 0xFFFFFF) != 0;
      std::uint32_t& pixel = pixels.argb[static_cast<std::size_t>(y) * pixels.width + x];
      pixel = transparent ? 0 : (pixel | 0xFF000000u);
    }
  }
  return pixels;
}

TBitmapHandle DibOfPixels(const TPixels& pixels) {
  if (pixels.Empty()) return nullptr;
  BITMAPINFO info = TopDownInfo(pixels.width, pixels.height);
  void* bits = nullptr;
  TBitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return nullptr;
  std::memcpy(bits, pixels.argb.data(), pixels.argb.size() * sizeof(std::uint32_t));
  return bitmap;
}

TIconHandle IconOfPixels(const TPixels& pixels) {
  TBitmapHandle color = DibOfPixels(pixels);
  if (!color) return nullptr;
  // With a 32-bit colour bitmap the alpha decides; the mask only has to exist.
  TBitmapHandle mask(CreateBitmap(pixels.width, pixels.height, 1, 1, nullptr));
  ICONINFO parts{TRUE, 0, 0, mask.get(), color.get()};
  return TIconHandle(CreateIconIndirect(&parts));
}

}  // namespace emu
