#include "snapshots/kplSnapshotBits.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KPL_HAVE_SSE2 1
#endif

namespace kpl {

TTopDownBitmap CreateTopDownBitmap(int width, int height) {
  TTopDownBitmap result;
  if (width <= 0 || height <= 0) return result;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // negative: the first row in memory is the top row
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  result.bitmap.Reset(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!result.bitmap || !bits) {
    result.bitmap.Reset();
    return result;
  }
  result.pixels = static_cast<std::uint32_t*>(bits);
  result.pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  return result;
}

void ClearAlpha(std::uint32_t* pixels, std::size_t count) noexcept {
  constexpr std::uint32_t kColourBits = 0x00FFFFFFu;
  std::size_t i = 0;
#ifdef KPL_HAVE_SSE2
  // Single pixels up to a 16-byte boundary (a DIB section starts on one already), then sixteen
  // aligned pixels per step, so the pass runs as fast as the memory lets it.
  for (; i < count && reinterpret_cast<std::uintptr_t>(pixels + i) % 16 != 0; ++i) pixels[i] &= kColourBits;
  const __m128i mask = _mm_set1_epi32(static_cast<int>(kColourBits));
  for (; i + 16 <= count; i += 16) {
    auto* block = reinterpret_cast<__m128i*>(pixels + i);
    const __m128i a = _mm_load_si128(block);
    const __m128i b = _mm_load_si128(block + 1);
    const __m128i c = _mm_load_si128(block + 2);
    const __m128i d = _mm_load_si128(block + 3);
    _mm_store_si128(block, _mm_and_si128(a, mask));
    _mm_store_si128(block + 1, _mm_and_si128(b, mask));
    _mm_store_si128(block + 2, _mm_and_si128(c, mask));
    _mm_store_si128(block + 3, _mm_and_si128(d, mask));
  }
#endif
  for (; i < count; ++i) pixels[i] &= kColourBits;
}

}  // namespace kpl
