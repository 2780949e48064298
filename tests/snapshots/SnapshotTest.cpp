#include "PaintFixture.h"

#include "graphics/GdiHandles.h"

#include <cstring>

using namespace snaptest;
using namespace vcl;

namespace {

// Fills its client area through a 32-bit DIB whose pixels carry alpha 0xFF: red above the middle
// row, 0x123456 below it. BitBlt between 32-bit DIBs copies the alpha byte too.
class TOpaqueBox : public TCustomGroupBox {
  VCL_CLASS(TOpaqueBox, TCustomGroupBox)
public:
  using TCustomGroupBox::TCustomGroupBox;

protected:
  void Paint() override {
    const int width = ClientWidth();
    const int height = ClientHeight();
    BITMAPINFO info{};
    info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    TOwnedBitmap picture(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    TOwnedMemoryDC pictureDc(CreateCompatibleDC(nullptr));
    auto* pixels = static_cast<std::uint32_t*>(bits);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) pixels[y * width + x] = y < height / 2 ? 0xFFFF0000u : 0xFF123456u;
    HGDIOBJ previous = SelectObject(pictureDc.Get(), picture.Get());
    BitBlt(Canvas()->Handle(), 0, 0, width, height, pictureDc.Get(), 0, 0, SRCCOPY);
    SelectObject(pictureDc.Get(), previous);
  }
};

DIBSECTION DibOf(HBITMAP bitmap) {
  DIBSECTION dib{};
  EXPECT_EQ(GetObjectW(bitmap, sizeof dib, &dib), static_cast<int>(sizeof dib));
  return dib;
}

// The row order shows in the pixels (RawPixel): GetObject reports biHeight without its sign.
void Expect32BitDib(HBITMAP bitmap, int width, int height) {
  const DIBSECTION dib = DibOf(bitmap);
  EXPECT_EQ(dib.dsBm.bmWidth, width);
  EXPECT_EQ(dib.dsBm.bmHeight, height);
  EXPECT_EQ(dib.dsBmih.biBitCount, 32);
  EXPECT_EQ(dib.dsBmih.biCompression, static_cast<DWORD>(BI_RGB));
  EXPECT_EQ(dib.dsBm.bmWidthBytes, 4 * width);
  EXPECT_NE(dib.dsBm.bmBits, nullptr);
}

// The pixel at (x, y) straight from the DIB's memory, row y counted from its start.
std::uint32_t RawPixel(HBITMAP bitmap, int x, int y) {
  const DIBSECTION dib = DibOf(bitmap);
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, static_cast<const std::uint8_t*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4, 4);
  return pixel;
}

// Whether a bitmap is selected into a DC: selecting it into another one fails then.
bool SelectedSomewhere(HBITMAP bitmap) {
  TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
  HGDIOBJ previous = SelectObject(dc.Get(), bitmap);
  if (!previous) return true;
  SelectObject(dc.Get(), previous);
  return false;
}

TEST_F(PaintTest, SnapshotIsTheClientAreaAsATopDown32BitDibWithAlphaCleared) {
  // 61 x 37 pixels: not a whole number of the alpha pass's blocks, so its tail is covered too.
  auto* box = Place<TOpaqueBox>(form, 0, 0, 65, 41, clWhite, 0, WS_EX_CLIENTEDGE);
  ASSERT_EQ(box->ClientWidth(), 61);
  ASSERT_EQ(box->ClientHeight(), 37);
  {
    MemorySurface surface(65, 41);
    kpl::PaintControlTree(box, surface.Dc(), 0, 0);
    ASSERT_EQ(surface.Alpha(1, 1), 0xFF) << "the painting itself writes alpha";
  }

  TOwnedBitmap snapshot(kpl::CreateSnapshot(box, false));
  ASSERT_TRUE(snapshot);
  Expect32BitDib(snapshot.Get(), 61, 37);
  EXPECT_FALSE(SelectedSomewhere(snapshot.Get()));
  EXPECT_EQ(RawPixel(snapshot.Get(), 5, 0), 0x00FF0000u) << "the first row in memory is the top row";
  EXPECT_EQ(RawPixel(snapshot.Get(), 5, 36), 0x00123456u);
  EXPECT_TRUE(ReadDib(snapshot.Get()).AllAlphaZero());
}

TEST_F(PaintTest, ScaledSnapshotStretchesTheSourceRectangleAndClearsAlpha) {
  auto* box = Place<TOpaqueBox>(form, 0, 0, 80, 60, clWhite);
  const RECT lowerHalf{0, 30, 80, 60};
  TOwnedBitmap scaled(kpl::CreateScaledSnapshot(box, lowerHalf, 41, 11, false, false));
  ASSERT_TRUE(scaled);
  Expect32BitDib(scaled.Get(), 41, 11);
  EXPECT_FALSE(SelectedSomewhere(scaled.Get()));
  const DibPixels copy = ReadDib(scaled.Get());
  EXPECT_TRUE(copy.AllAlphaZero());
  for (int y : {0, 5, 10})
    for (int x : {0, 20, 40}) EXPECT_EQ(copy.Rgb(x, y), 0x123456u) << x << ", " << y;
}

TEST_F(PaintTest, ScaledSnapshotSizesKeepTheAspectWithHalfToEvenRounding) {
  auto* control = Place<TPlainControl>(form, 0, 0, 400, 300, clWhite);
  struct Case {
    RECT source;
    int width, height;
    bool keepAspect;
    int expectedWidth, expectedHeight;  // 0 x 0: no bitmap
  };
  for (const Case& c : {
           Case{{0, 0, 400, 300}, 200, 200, true, 200, 150},
           Case{{0, 0, 300, 400}, 200, 200, true, 150, 200},
           Case{{0, 0, 400, 300}, 200, 200, false, 200, 200},
           Case{{0, 0, 300, 400}, 200, 200, false, 200, 200},
           Case{{0, 0, 4, 1}, 10, 5, true, 10, 2},   // 2.5 goes to 2
           Case{{0, 0, 4, 1}, 14, 7, true, 14, 4},   // 3.5 goes to 4
           Case{{0, 0, 1, 4}, 5, 10, true, 2, 10},   // 2.5 goes to 2
           Case{{0, 0, 200, 100}, 100, 50, true, 100, 50},
           Case{{10, 20, 30, 25}, 7, 7, true, 7, 2},  // 1.75 goes to 2
           Case{{0, 0, 1000, 1}, 10, 10, true, 0, 0},  // the height rounds to 0
           Case{{5, 0, 5, 100}, 10, 10, false, 0, 0},
           Case{{0, 7, 100, 7}, 10, 10, false, 0, 0},
           Case{{0, 0, 100, 100}, 0, 10, false, 0, 0},
           Case{{0, 0, 100, 100}, 10, 0, true, 0, 0},
           Case{{0, 0, 100, 100}, 10, -10, false, 0, 0},  // would be a bottom-up bitmap
       }) {
    SCOPED_TRACE(testing::Message() << c.source.right - c.source.left << " x " << c.source.bottom - c.source.top
                                    << " into " << c.width << " x " << c.height << (c.keepAspect ? " keeping aspect" : ""));
    TOwnedBitmap bitmap(kpl::CreateScaledSnapshot(control, c.source, c.width, c.height, c.keepAspect, false));
    if (c.expectedWidth == 0) {
      EXPECT_FALSE(bitmap);
      continue;
    }
    ASSERT_TRUE(bitmap);
    Expect32BitDib(bitmap.Get(), c.expectedWidth, c.expectedHeight);
  }
}

TEST_F(PaintTest, SnapshotOfAnEmptyClientAreaIsNull) {
  auto* control = Place<TPlainControl>(form, 0, 0, 0, 0, clWhite);
  EXPECT_EQ(kpl::CreateSnapshot(control, false), nullptr);
  EXPECT_EQ(kpl::CreateSnapshot(control, true), nullptr);
}

TEST_F(PaintTest, PrintWindowPaintsTheClientAreaOnlyWhenAskedFor) {
  ASSERT_NE(kpl::EntryPoints().PrintWindow, nullptr);
  auto* control = Place<TPlainControl>(form, 0, 0, 50, 30, clLime, 0, WS_EX_CLIENTEDGE);
  const RECT client = control->ClientRect();

  TOwnedBitmap painted(kpl::CreateSnapshot(control, false));
  TOwnedBitmap scaledPainted(kpl::CreateScaledSnapshot(control, client, 23, 13, false, false));
  EXPECT_TRUE(shell.CallsOf("PrintWindow").empty());
  ASSERT_TRUE(painted);
  EXPECT_NE(ReadDib(painted.Get()).Rgb(0, 0), PixelOf(clLime)) << "the painter starts at the frame";

  TOwnedBitmap printed(kpl::CreateSnapshot(control, true));
  TOwnedBitmap scaledPrinted(kpl::CreateScaledSnapshot(control, client, 23, 13, false, true));
  const std::vector<kpltest::EntryPointCall> calls = shell.CallsOf("PrintWindow");
  ASSERT_EQ(calls.size(), 2u);
  for (const kpltest::EntryPointCall& call : calls) {
    EXPECT_EQ(call.window, control->Handle());
    EXPECT_EQ(call.flags, static_cast<DWORD>(PW_CLIENTONLY));
    EXPECT_NE(call.dc, nullptr);
  }
  ASSERT_TRUE(printed);
  Expect32BitDib(printed.Get(), control->ClientWidth(), control->ClientHeight());
  const DibPixels copy = ReadDib(printed.Get());
  EXPECT_EQ(copy.Rgb(0, 0), PixelOf(clLime)) << "the system paints the client area alone";
  EXPECT_TRUE(copy.AllAlphaZero());
  ASSERT_TRUE(scaledPrinted);
  EXPECT_TRUE(ReadDib(scaledPrinted.Get()).AllAlphaZero());
}

class NoPrintWindowTest : public PaintTest {
protected:
  NoPrintWindowTest() : PaintTest({"PrintWindow"}) {}
};

TEST_F(NoPrintWindowTest, AskingForPrintWindowGivesThePaintersPicture) {
  ASSERT_EQ(kpl::EntryPoints().PrintWindow, nullptr);
  auto* control = Place<TPlainControl>(form, 0, 0, 50, 30, clLime, 0, WS_EX_CLIENTEDGE);
  TOwnedBitmap asked(kpl::CreateSnapshot(control, true));
  TOwnedBitmap painted(kpl::CreateSnapshot(control, false));
  ASSERT_TRUE(asked);
  ASSERT_TRUE(painted);
  EXPECT_EQ(ReadDib(asked.Get()).pixels, ReadDib(painted.Get()).pixels);
  EXPECT_NE(ReadDib(asked.Get()).Rgb(0, 0), PixelOf(clLime));
}

}  // namespace
