#include "snapshots/kplSnapshotBits.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define KPL_HAVE_SSE2 1
#endif

namespace kpl {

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

HBITMAP HandOver(vcl::TDibSurface& surface) noexcept {
  ClearAlpha(surface.Pixels(), surface.PixelCount());
  return surface.Release().Detach();
}

}  // namespace kpl
