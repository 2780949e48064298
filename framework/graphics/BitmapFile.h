#pragma once
// Device-independent sections and the .bmp format.

#include "core/Stream.h"
#include "graphics/Bitmap.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vcl {

struct TDibSection {
  TOwnedBitmap bitmap;
  void* bits = nullptr;
  int width = 0;
  int height = 0;
  TPixelFormat format = pf32bit;
};

std::size_t DibStride(int width, TPixelFormat format) noexcept;
BITMAPINFOHEADER DibHeader(int width, int height, TPixelFormat format) noexcept;

// A top-down section of that size, its pixels 0. Raises EOutOfResources when GDI cannot.
TDibSection CreateDibSection(int width, int height, TPixelFormat format);

// The image of a packed DIB (header, colour masks and table, pixels) as a section.
// bitsOffset is where the pixels start, counted from the header; 0 means right after the
// colour table. Raises EInvalidGraphic for malformed or unsupported data.
TDibSection DibFromPackedDib(const std::vector<std::byte>& packed, std::size_t bitsOffset);

// Reads one .bmp file from the stream's position and returns its packed DIB and the offset
// of its pixels within it.
std::vector<std::byte> ReadBmpFile(TStream& stream, std::size_t& bitsOffset);

// The pixels of any bitmap as 32-bit values, top row first (a monochrome one as black and
// white). Raises EInvalidGraphic when they cannot be read.
std::vector<std::uint32_t> ReadPixels32(HBITMAP bitmap, int width, int height);

// Writes the section as a bottom-up .bmp file of its own depth.
void WriteBmpFile(TStream& stream, const void* bits, int width, int height, TPixelFormat format);

}  // namespace vcl
