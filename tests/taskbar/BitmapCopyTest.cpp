/*
 * Checks that CopyBitmap copies a 32-bit DIB section with its alpha byte and lists rows top first
 * whether the DIB stores them bottom-up or top-down, and that a null bitmap gives a width of 0.
 */
#include "BitmapCopy.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace {

// A 2 x 3 32-bit DIB section whose top row is red with alpha 0x80 and whose other rows are blue.
HBITMAP MakeDib(bool topDown) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = 2;
  // A negative height makes a top-down DIB, whose first row in memory is the top of the image.
  info.bmiHeader.biHeight = topDown ? -3 : 3;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  auto* pixels = static_cast<std::uint32_t*>(bits);
  // A bottom-up DIB keeps its top row last in memory: row 2 of 3.
  const int topRowInMemory = topDown ? 0 : 2;
  for (int row = 0; row < 3; ++row)
    for (int x = 0; x < 2; ++x) pixels[row * 2 + x] = row == topRowInMemory ? 0x80FF0000u : 0x000000FFu;
  return bitmap;
}

TEST(BitmapCopy, KeepsPixelsAndAlphaTopRowFirstWhateverTheRowOrder) {
  for (bool topDown : {true, false}) {
    HBITMAP bitmap = MakeDib(topDown);
    ASSERT_NE(bitmap, nullptr);
    const kpltest::BitmapCopy copy = kpltest::CopyBitmap(bitmap);
    // The bitmap is deleted before the checks, so the copy must own its pixels.
    DeleteObject(bitmap);
    ASSERT_EQ(copy.width, 2) << topDown;
    ASSERT_EQ(copy.height, 3) << topDown;
    // Pixel(x, y) with y = 0 is the top row, red with alpha 0x80, in both orders.
    EXPECT_EQ(copy.Pixel(0, 0), 0x80FF0000u) << topDown;
    EXPECT_EQ(copy.Pixel(1, 0), 0x80FF0000u) << topDown;
    EXPECT_EQ(copy.Pixel(0, 2), 0x000000FFu) << topDown;
  }
  EXPECT_EQ(kpltest::CopyBitmap(nullptr).width, 0);
}

}  // namespace
