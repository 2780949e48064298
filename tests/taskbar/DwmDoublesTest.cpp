// The DWM doubles refuse what DWM refuses: a bitmap that is not 32 bits per pixel, and an iconic
// thumbnail larger than the size in the last request sent to its window; and a provider whose
// handler returns such a bitmap tells DWM's request it was not served.

#include "PreviewsFixture.h"

#include "graphics/GdiHandles.h"

namespace kpltest {
namespace {

vcl::TOwnedBitmap Bitmap(int width, int height, int bitsPerPixel = 32) {
  const std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width * height), 0xFF336699);
  return vcl::TOwnedBitmap(CreateBitmap(width, height, 1, static_cast<UINT>(bitsPerPixel), pixels.data()));
}

TEST_F(PreviewsTest, DwmRefusesBitmapsLargerThanAskedOrNotOf32Bits) {
  const kpl::TShellEntryPoints& dwm = kpl::EntryPoints();
  const HWND window = FormWindow();
  const HWND other = AppWindow();
  struct Case {
    const char* what;
    std::optional<SIZE> request;  // sent to `window` first
    int width, height, bits;
    bool live;
    HRESULT expected;
  };
  const Case cases[] = {
      {"no request yet: no size to keep to", std::nullopt, 500, 400, 32, false, S_OK},
      {"the size asked for", SIZE{200, 120}, 200, 120, 32, false, S_OK},
      {"smaller", SIZE{200, 120}, 150, 120, 32, false, S_OK},
      {"one column wider", SIZE{200, 120}, 201, 100, 32, false, E_INVALIDARG},
      {"one row taller", SIZE{200, 120}, 100, 121, 32, false, E_INVALIDARG},
      {"24 bits", SIZE{200, 120}, 100, 100, 24, false, E_INVALIDARG},
      {"a live preview has no size to keep to", SIZE{200, 120}, 500, 400, 32, true, S_OK},
      {"a live preview of 16 bits", SIZE{200, 120}, 50, 50, 16, true, E_INVALIDARG},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    shell.ClearCalls();
    if (c.request) Send(window, WM_DWMSENDICONICTHUMBNAIL, MAKELPARAM(c.request->cy, c.request->cx));
    const vcl::TOwnedBitmap bitmap = Bitmap(c.width, c.height, c.bits);
    POINT origin{0, 0};
    const HRESULT result = c.live ? dwm.DwmSetIconicLivePreviewBitmap(window, bitmap.Get(), &origin, 0)
                                  : dwm.DwmSetIconicThumbnail(window, bitmap.Get(), 0);
    EXPECT_EQ(result, c.expected);
    const auto calls = shell.CallsOf(c.live ? "DwmSetIconicLivePreviewBitmap" : "DwmSetIconicThumbnail");
    ASSERT_EQ(calls.size(), 1u) << "recorded, refused or not";
    EXPECT_EQ(calls[0].refused, c.expected != S_OK);
  }
  // The last request is the window's own: another window's smaller one does not bind it.
  Send(window, WM_DWMSENDICONICTHUMBNAIL, MAKELPARAM(300, 400));
  Send(other, WM_DWMSENDICONICTHUMBNAIL, MAKELPARAM(10, 10));
  EXPECT_EQ(dwm.DwmSetIconicThumbnail(window, Bitmap(400, 300).Get(), 0), S_OK);
  EXPECT_EQ(dwm.DwmSetIconicThumbnail(other, Bitmap(11, 10).Get(), 0), E_INVALIDARG);
}

TEST_F(PreviewsTest, AThumbnailLargerThanAskedIsNotServedAndItsBitmapIsDeleted) {
  MakeOtherMainForm();
  HBITMAP returned = nullptr;
  previews->SetOnNeedIconicBitmap([&](vcl::TObject*, int width, int height, HBITMAP& bitmap) {
    bitmap = returned = MakeBitmap(width + 1, height);
  });
  previews->SetActive(true);
  EXPECT_EQ(Send(FormWindow(), WM_DWMSENDICONICTHUMBNAIL, MAKELPARAM(120, 200)), 1);
  EXPECT_TRUE(IsDeleted(returned));
  ASSERT_EQ(shell.CallsOf("DwmSetIconicThumbnail").size(), 1u);
  EXPECT_TRUE(shell.CallsOf("DwmSetIconicThumbnail")[0].refused);
}

}  // namespace
}  // namespace kpltest
