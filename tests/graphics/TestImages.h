#pragma once
// Images made in code for the tests: icons with a known pattern, and raw file bytes.

#include "TestSurface.h"
#include "core/Stream.h"
#include "graphics/GdiHandles.h"

#include <cstdint>
#include <cstring>
#include <functional>
#include <vector>

// A 32-bit icon whose pixel (x, y) is pixel(x, y) as 0xAARRGGBB, with an all-zero mask.
inline vcl::TOwnedIcon MakeIcon(int size, const std::function<std::uint32_t(int, int)>& pixel) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = size;
  info.bmiHeader.biHeight = -size;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  void* bits = nullptr;
  vcl::TOwnedBitmap color(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) static_cast<std::uint32_t*>(bits)[y * size + x] = pixel(x, y);
  std::vector<std::uint8_t> maskBits(static_cast<std::size_t>(((size + 15) / 16) * 2 * size), 0);
  vcl::TOwnedBitmap mask(::CreateBitmap(size, size, 1, 1, maskBits.data()));
  ICONINFO icon{TRUE, 0, 0, mask.Get(), color.Get()};
  return vcl::TOwnedIcon(::CreateIconIndirect(&icon));
}

// Four opaque quadrants (red, green, blue, yellow) with a fully transparent centre 4x4.
inline std::uint32_t QuadrantPixel(int x, int y, int size) {
  const int half = size / 2;
  if (x >= half - 2 && x < half + 2 && y >= half - 2 && y < half + 2) return 0x00000000;
  if (y < half) return x < half ? 0xFFFF0000 : 0xFF00FF00;
  return x < half ? 0xFF0000FF : 0xFFFFFF00;
}

inline vcl::TOwnedIcon MakeQuadrantIcon(int size) {
  return MakeIcon(size, [size](int x, int y) { return QuadrantPixel(x, y, size); });
}

// The icon drawn at its own size over a grey background.
inline std::vector<std::uint32_t> Rendered(HICON icon, int size) {
  TTestSurface surface(size, size, 0x00808080);
  ::DrawIconEx(surface.Dc(), 0, 0, icon, size, size, 0, nullptr, DI_NORMAL);
  std::vector<std::uint32_t> pixels;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) pixels.push_back(surface.Rgb(x, y));
  return pixels;
}

template <class T>
void Put(std::vector<std::byte>& bytes, const T& value) {
  const auto* first = reinterpret_cast<const std::byte*>(&value);
  bytes.insert(bytes.end(), first, first + sizeof value);
}

inline vcl::TMemoryStream StreamOf(std::vector<std::byte> bytes) { return vcl::TMemoryStream(std::move(bytes)); }
