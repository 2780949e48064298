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

// A page-sized picture, as a program's live preview of a page is: its answer is larger than one
// message of the control channel carries, yet every pixel reads back, and the taskbar process
// answers on after it.
TEST_F(BitmapCopy, APageSizedBitmapReadsBackWhole) {
  emu::TPixels page = Solid(680, 400, 0);
  // Each pixel its own: a row or a piece out of place shows.
  for (std::uint32_t y = 0; y < 400; ++y)
    for (std::uint32_t x = 0; x < 680; ++x) page.argb[y * 680 + x] = ((x + y) & 0xFF) << 24 | y << 10 | x;
  const emu::TBitmapHandle bitmap = MakeDib(page, true);
  POINT origin{0, 0};
  ASSERT_EQ(S_OK, dwm.SetIconicLivePreviewBitmap(window.Handle(), bitmap.get(), &origin, 0));
  ASSERT_EQ(S_OK, dwm.SetIconicThumbnail(window.Handle(), bitmap.get(), 0));
  const std::wstring target = std::to_wstring(Handle(window.Handle()));
  for (const wchar_t* which : {L"live", L"thumbnail"}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(which)));
    const emu::TPixels copied = PixelsOf(Control(L"bitmap " + target + L" " + which));
    EXPECT_EQ(page.width, copied.width);
    EXPECT_EQ(page.height, copied.height);
    EXPECT_TRUE(page.argb == copied.argb) << "the pixels differ";
  }
  EXPECT_TRUE(Control(L"state")["ok"].boolean);
}

// A picture of a large window crosses as one call, more than Wine delivers in one message:
// the call may fail, but the taskbar process runs on.
TEST_F(BitmapCopy, ABitmapTooLargeForOneMessageLeavesTheTaskbarRunning) {
  const emu::TBitmapHandle bitmap = MakeDib(Solid(1000, 800, 0xFF336699), true);
  POINT origin{0, 0};
  dwm.SetIconicLivePreviewBitmap(window.Handle(), bitmap.get(), &origin, 0);
  EXPECT_TRUE(Control(L"state")["ok"].boolean);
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
