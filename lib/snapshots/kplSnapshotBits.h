#pragma once
// The bitmaps the snapshot functions hand out: a surface's DIB section with the alpha byte of
// every pixel cleared, so the shell shows the colours as they are.

#include "graphics/DibSurface.h"

#include <windows.h>

#include <cstddef>
#include <cstdint>

namespace kpl {

// ANDs every pixel with 0x00FFFFFF: alpha 0, colours untouched.
void ClearAlpha(std::uint32_t* pixels, std::size_t count) noexcept;

// Clears the surface's alpha bytes and hands its bitmap to the caller; the surface is empty
// afterwards.
HBITMAP HandOver(vcl::TDibSurface& surface) noexcept;

}  // namespace kpl
