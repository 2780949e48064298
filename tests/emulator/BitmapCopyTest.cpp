// Bitmaps and icons cross to the taskbar process as pixels: top row first whatever the row
// order in the caller's memory, alpha kept.

#include "EmulatorTest.h"

namespace emutest {
namespace {

class BitmapCopy : public EmulatorTest {
protected:
  TestWindow window{L"Bitmap copy"};
  Dwm dwm;

  // Four distinct rows with distinct alpha: any flip or lost alpha shows.
  static emu::TPixels Pattern() {
    emu::TPixels pixels;
    pixels.width = 3;
    pixels.height = 4;
    for (std::uint32_t y = 0; y < 4; ++y)
      for (std::uint32_t x = 0; x < 3; ++x) {
        const std::uint32_t alpha = 0x40u * (y + 1) - 1;
        pixels.argb.push_back(alpha << 24 | (y * 0x30u) << 16 | (x * 0x40u) << 8 | alpha / 2);
      }
    return pixels;
  }
};

TEST_F(BitmapCopy, BothRowOrdersArriveTopRowFirstWithAlpha) {
  for (const bool topDown : {true, false}) {
    SCOPED_TRACE(topDown ? "top-down" : "bottom-up");
    const emu::TPixels pattern = Pattern();
    const emu::TBitmapHandle bitmap = MakeDib(pattern, topDown);
    ASSERT_EQ(S_OK, dwm.SetIconicThumbnail(window.Handle(), bitmap.get(), 0));
    POINT origin{0, 0};
    ASSERT_EQ(S_OK, dwm.SetIconicLivePreviewBitmap(window.Handle(), bitmap.get(), &origin, 0));
    const std::wstring target = std::to_wstring(Handle(window.Handle()));
    EXPECT_EQ(pattern.argb, PixelsOf(Control(L"bitmap " + target + L" thumbnail")).argb);
    EXPECT_EQ(pattern.argb, PixelsOf(Control(L"bitmap " + target + L" live")).argb);
  }
}

TEST_F(BitmapCopy, IconsKeepTheirAlphaOrTakeItFromTheirMask) {
  TaskbarListPointer list = CreateTaskbarList();
  ASSERT_TRUE(list);
  const std::wstring overlay = L"bitmap " + std::to_wstring(Handle(window.Handle())) + L" overlay";

  const emu::TIconHandle blended = emu::IconOfPixels(Pattern());
  ASSERT_EQ(S_OK, list->SetOverlayIcon(window.Handle(), blended.get(), nullptr));
  EXPECT_EQ(Pattern().argb, PixelsOf(Control(overlay)).argb);

  // An icon without alpha: opaque where the mask is clear, transparent where it is set.
  const std::vector<std::uint32_t> colour(4, 0x00112233);
  const emu::TBitmapHandle image(CreateBitmap(2, 2, 1, 32, colour.data()));
  const BYTE maskRows[] = {0x40, 0, 0x80, 0};  // word-aligned rows: (1,0) and (0,1) transparent
  const emu::TBitmapHandle mask(CreateBitmap(2, 2, 1, 1, maskRows));
  ICONINFO parts{TRUE, 0, 0, mask.get(), image.get()};
  const emu::TIconHandle masked(CreateIconIndirect(&parts));
  ASSERT_EQ(S_OK, list->SetOverlayIcon(window.Handle(), masked.get(), nullptr));
  const emu::TPixels copied = PixelsOf(Control(overlay));
  ASSERT_EQ(2, copied.width);
  EXPECT_EQ(0xFF112233u, copied.At(0, 0));
  EXPECT_EQ(0u, copied.At(1, 0));
  EXPECT_EQ(0u, copied.At(0, 1));
  EXPECT_EQ(0xFF112233u, copied.At(1, 1));
}

}  // namespace
}  // namespace emutest
