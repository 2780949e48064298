// Bitmaps and icons cross to the taskbar process as pixels: top row first whatever the row
// order in the caller's memory, alpha kept.

#include "EmulatorTest.h"

#include "Channel.h"

namespace emutest {
namespace {

class BitmapCopy : public EmulatorTest {
protected:
  TestWindow window{L"Bitmap copy"};
  Dwm dwm;

  // Each pixel its own, alpha too: a row or a piece out of place shows.
  static emu::TPixels Distinct(int width, int height) {
    emu::TPixels pixels = Solid(width, height, 0);
    for (std::uint32_t y = 0; y < static_cast<std::uint32_t>(height); ++y)
      for (std::uint32_t x = 0; x < static_cast<std::uint32_t>(width); ++x)
        pixels.argb[y * width + x] = ((x + y) & 0xFF) << 24 | y << 11 | x;
    return pixels;
  }

  // The window's bitmap `which` reads back through the control client as sent.
  void ExpectReadsBack(const emu::TPixels& sent, const wchar_t* which) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(which)));
    const emu::TPixels copied = PixelsOf(Control(L"bitmap " + std::to_wstring(Handle(window.Handle())) + L" " + which));
    EXPECT_EQ(sent.width, copied.width);
    EXPECT_EQ(sent.height, copied.height);
    EXPECT_TRUE(sent.argb == copied.argb) << "the pixels differ";
  }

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
  const emu::TPixels page = Distinct(680, 400);
  const emu::TBitmapHandle bitmap = MakeDib(page, true);
  POINT origin{0, 0};
  ASSERT_EQ(S_OK, dwm.SetIconicLivePreviewBitmap(window.Handle(), bitmap.get(), &origin, 0));
  ASSERT_EQ(S_OK, dwm.SetIconicThumbnail(window.Handle(), bitmap.get(), 0));
  ExpectReadsBack(page, L"live");
  ExpectReadsBack(page, L"thumbnail");
  EXPECT_TRUE(Control(L"state")["ok"].boolean);
}

// The picture of a large window is more than Wine delivers in one message: the call crosses in
// pieces and arrives whole, and the taskbar process answers on after it.
TEST_F(BitmapCopy, ABitmapTooLargeForOneMessageArrivesWhole) {
  for (const SIZE size : {SIZE{1000, 800}, SIZE{1280, 1024}}) {
    SCOPED_TRACE(testing::Message() << size.cx << " x " << size.cy);
    const emu::TPixels picture = Distinct(size.cx, size.cy);
    const emu::TBitmapHandle bitmap = MakeDib(picture, true);
    POINT origin{0, 0};
    ASSERT_EQ(S_OK, dwm.SetIconicLivePreviewBitmap(window.Handle(), bitmap.get(), &origin, 0));
    ExpectReadsBack(picture, L"live");
  }
  EXPECT_TRUE(Control(L"state")["ok"].boolean);
}

// Pieces sent straight to the taskbar window, as threads calling at once send them.
TEST_F(BitmapCopy, CallsInPiecesMixWithNoOtherAndAnUnfinishedOneIsDropped) {
  const HWND taskbarWindow = emu::FindTaskbarWindow();
  ASSERT_TRUE(taskbarWindow);
  // A thumbnail of 400 x 400: three pieces.
  const auto thumbnailCall = [&](std::uint32_t argb) {
    emu::TPacketWriter call = emu::CallPacket();
    call.PutWindow(window.Handle()).Put(std::uint64_t{0}).Put(std::uint32_t{0}).Put(std::uint16_t{32});
    call.PutPixels(Solid(400, 400, argb));
    return call.Bytes();
  };
  const std::vector<std::uint8_t> red = thumbnailCall(0xFFFF0000), blue = thumbnailCall(0xFF0000FF);
  const auto send = [&](const emu::TPacketWriter& piece) {
    LRESULT result = E_FAIL;
    EXPECT_TRUE(emu::SendCopyData(taskbarWindow, nullptr, emu::TOp::CallPiece, piece.Bytes(), result));
    return static_cast<HRESULT>(result);
  };
  const auto sendPiece = [&](const std::vector<std::uint8_t>& call, std::uint32_t thread, std::uint32_t index) {
    return send(emu::CallPiece(emu::TOp::DwmSetIconicThumbnail, call, index * emu::kPieceBytes, thread));
  };
  const std::wstring thumbnail = L"bitmap " + std::to_wstring(Handle(window.Handle())) + L" thumbnail";

  // Two threads of one process, their pieces interleaved: each call arrives whole.
  for (const std::uint32_t index : {0u, 1u}) {
    EXPECT_EQ(S_OK, sendPiece(red, 1, index));
    EXPECT_EQ(S_OK, sendPiece(blue, 2, index));
  }
  EXPECT_EQ(S_OK, sendPiece(blue, 2, 2));
  EXPECT_EQ(Solid(400, 400, 0xFF0000FF).argb, PixelsOf(Control(thumbnail)).argb);
  EXPECT_EQ(S_OK, sendPiece(red, 1, 2));
  EXPECT_EQ(Solid(400, 400, 0xFFFF0000).argb, PixelsOf(Control(thumbnail)).argb);

  // A piece missed: the call is dropped, so its later pieces continue nothing.
  EXPECT_EQ(S_OK, sendPiece(blue, 1, 0));
  EXPECT_EQ(E_INVALIDARG, sendPiece(blue, 1, 2));
  EXPECT_EQ(E_INVALIDARG, sendPiece(blue, 1, 1));
  EXPECT_EQ(Solid(400, 400, 0xFFFF0000).argb, PixelsOf(Control(thumbnail)).argb);

  // A call larger than any picture is refused at its first piece, before anything is held for it.
  emu::TPacketWriter huge = emu::CallPacket();
  huge.Put(std::uint32_t{1}).Put(emu::TOp::DwmSetIconicThumbnail).Put(0xFFFFFFFFu).Put(std::uint32_t{0}).PutBytes(red.data(), 16);
  EXPECT_EQ(E_INVALIDARG, send(huge));
  EXPECT_TRUE(Control(L"state")["ok"].boolean);
}

TEST_F(BitmapCopy, IconsKeepTheirAlphaOrTakeItFromTheirMask) {
  TaskbarListPointer list = CreateTaskbarList();
  ASSERT_TRUE(list);
  ASSERT_TRUE(WaitUntil([&] { return !ButtonOf(window.Handle()).IsNull(); })) << "an overlay needs a button";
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
