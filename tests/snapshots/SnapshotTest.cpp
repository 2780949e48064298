/*
 * Tests for kpl::CreateSnapshot and kpl::CreateScaledSnapshot. Each result must be a new 32-bit
 * top-down DIB of the requested size with every alpha byte cleared, not selected into any DC, and
 * null when the size comes to zero. When PrintWindow is asked for and the fake shell has it, the
 * shell records the call with PW_CLIENTONLY. Without that entry point the painter's picture is
 * given instead. TOpaqueBox writes alpha 0xFF, so cleared alpha in a snapshot comes from the
 * snapshot code, and RawPixel reads DIB memory directly so the row order shows.
 */
#include "PaintFixture.h"

#include "controls/Edit.h"
#include "graphics/GdiHandles.h"

#include <cstring>

using namespace snaptest;
using namespace vcl;

namespace {

// Fills its client area through a 32-bit DIB whose pixels carry alpha 0xFF, one colour in each
// quarter (kQuarterColours, left to right, top to bottom). BitBlt between 32-bit DIBs copies the
// alpha byte too.
constexpr std::uint32_t kQuarterColours[2][2] = {{0xFF0000u, 0x00FF00u}, {0x123456u, 0x0000FFu}};
class TOpaqueBox : public TCustomGroupBox {
  VCL_CLASS(TOpaqueBox, TCustomGroupBox)
public:
  using TCustomGroupBox::TCustomGroupBox;

protected:
  // Quarters split at half the size, rounded down: in a 61 x 37 client, x below 30 and y below 18
  // take the top-left colour.
  void Paint() override {
    const int width = ClientWidth();
    const int height = ClientHeight();
    const TDibSurface picture(width, height);
    std::uint32_t* pixels = picture.Pixels();
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        pixels[y * width + x] = 0xFF000000u | kQuarterColours[y < height / 2 ? 0 : 1][x < width / 2 ? 0 : 1];
    // The alpha bytes written above travel to the canvas with the pixels.
    BitBlt(Canvas()->Handle(), 0, 0, width, height, picture.Dc(), 0, 0, SRCCOPY);
  }
};

DIBSECTION DibOf(HBITMAP bitmap) {
  DIBSECTION dib{};
  // GetObject fills a whole DIBSECTION only for a DIB section, so this also checks that the bitmap
  // is one.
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
  // Four bytes a pixel and no padding: 32-bit rows are always DWORD-aligned.
  EXPECT_EQ(dib.dsBm.bmWidthBytes, 4 * width);
  EXPECT_NE(dib.dsBm.bmBits, nullptr);
}

// The pixel at (x, y) straight from the DIB's memory, row y counted from its start.
std::uint32_t RawPixel(HBITMAP bitmap, int x, int y) {
  const DIBSECTION dib = DibOf(bitmap);
  std::uint32_t pixel = 0;
  // Row y starts y * bmWidthBytes bytes into the memory; memcpy avoids an unaligned read.
  std::memcpy(&pixel, static_cast<const std::uint8_t*>(dib.dsBm.bmBits) + y * dib.dsBm.bmWidthBytes + x * 4, 4);
  return pixel;
}

// Whether a bitmap is selected into a DC: selecting it into another one fails then.
bool SelectedSomewhere(HBITMAP bitmap) {
  // A bitmap can be selected into only one DC at a time, so SelectObject fails while it is
  // selected elsewhere. On success the previous bitmap is put back before the DC is deleted.
  TOwnedMemoryDC dc(CreateCompatibleDC(nullptr));
  HGDIOBJ previous = SelectObject(dc.Get(), bitmap);
  if (!previous) return true;
  SelectObject(dc.Get(), previous);
  return false;
}

TEST_F(PaintTest, SnapshotIsTheClientAreaAsATopDown32BitDibWithAlphaCleared) {
  // 61 x 37 pixels: not a whole number of the alpha pass's blocks, so its tail is covered too.
  auto* box = Place<TOpaqueBox>(form, 0, 0, 65, 41, clWhite, 0, WS_EX_CLIENTEDGE);
  // 65 x 41 less a 2-pixel client edge on each side.
  ASSERT_EQ(box->ClientWidth(), 61);
  ASSERT_EQ(box->ClientHeight(), 37);
  {
    TTestSurface surface(65, 41);
    kpl::PaintControlTree(box, surface.Dc(), 0, 0);
    // Alpha is 0xFF when painted, so a zero alpha in the snapshot comes from the snapshot code.
    ASSERT_EQ(surface.Pixel(1, 1) >> 24, 0xFF) << "the painting itself writes alpha";
  }

  TOwnedBitmap snapshot(kpl::CreateSnapshot(box, false));
  ASSERT_TRUE(snapshot);
  Expect32BitDib(snapshot.Get(), 61, 37);
  EXPECT_FALSE(SelectedSomewhere(snapshot.Get()));
  // The raw read includes the alpha byte, so this checks the top row and a cleared alpha together.
  EXPECT_EQ(RawPixel(snapshot.Get(), 5, 0), kQuarterColours[0][0]) << "the first row in memory is the top row";
  EXPECT_EQ(RawPixel(snapshot.Get(), 5, 36), kQuarterColours[1][0]);
  EXPECT_TRUE(ReadDib(snapshot.Get()).AllAlphaZero());
}

TEST_F(PaintTest, ScaledSnapshotStretchesTheSourceRectangleTopDownAndClearsAlpha) {
  auto* box = Place<TOpaqueBox>(form, 0, 0, 80, 60, clWhite);
  for (int row : {0, 1})
    for (int column : {0, 1}) {
      SCOPED_TRACE(testing::Message() << "quarter " << row << ", " << column);
      const RECT quarter{column * 40, row * 30, column * 40 + 40, row * 30 + 30};
      // Each 40 x 30 quarter is stretched to an uneven 41 x 11; every sampled pixel must be that
      // quarter's colour, the corners included.
      TOwnedBitmap scaled(kpl::CreateScaledSnapshot(box, quarter, 41, 11, false, false));
      ASSERT_TRUE(scaled);
      Expect32BitDib(scaled.Get(), 41, 11);
      EXPECT_FALSE(SelectedSomewhere(scaled.Get()));
      const DibPixels copy = ReadDib(scaled.Get());
      EXPECT_TRUE(copy.AllAlphaZero());
      for (int y : {0, 5, 10})
        for (int x : {0, 20, 40}) EXPECT_EQ(copy.Rgb(x, y), kQuarterColours[row][column]) << x << ", " << y;
    }

  TOwnedBitmap whole(kpl::CreateScaledSnapshot(box, box->ClientRect(), 40, 30, false, false));
  ASSERT_TRUE(whole);
  // In the 40 x 30 whole, (2, 1) lies in the top-left quarter and (37, 28) in the bottom-right,
  // read straight from memory.
  EXPECT_EQ(RawPixel(whole.Get(), 2, 1), kQuarterColours[0][0]) << "the first row in memory is the top row";
  EXPECT_EQ(RawPixel(whole.Get(), 37, 28), kQuarterColours[1][1]);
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
           // 400 x 300 into 200 x 200 keeping aspect: the scale is the smaller of 200/400 and
           // 200/300, 0.5, giving 200 x 150.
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
      // An expected 0 x 0 means no bitmap at all.
      EXPECT_FALSE(bitmap);
      continue;
    }
    ASSERT_TRUE(bitmap);
    Expect32BitDib(bitmap.Get(), c.expectedWidth, c.expectedHeight);
  }
}

TEST_F(PaintTest, SnapshotOfAnEmptyClientAreaIsNull) {
  auto* control = Place<TPlainControl>(form, 0, 0, 0, 0, clWhite);
  // Zero width or height gives null whether or not PrintWindow is asked for.
  EXPECT_EQ(kpl::CreateSnapshot(control, false), nullptr);
  EXPECT_EQ(kpl::CreateSnapshot(control, true), nullptr);
}

TEST_F(PaintTest, PrintWindowPaintsTheClientAreaOnlyWhenAskedFor) {
  // The fake shell supplies a recording PrintWindow here.
  ASSERT_NE(kpl::EntryPoints().PrintWindow, nullptr);
  auto* control = Place<TPlainControl>(form, 0, 0, 50, 30, clLime, 0, WS_EX_CLIENTEDGE);
  const RECT client = control->ClientRect();

  TOwnedBitmap painted(kpl::CreateSnapshot(control, false));
  TOwnedBitmap scaledPainted(kpl::CreateScaledSnapshot(control, client, 23, 13, false, false));
  // Not asking for PrintWindow must never call it.
  EXPECT_TRUE(shell.CallsOf("PrintWindow").empty());
  ASSERT_TRUE(painted);
  EXPECT_NE(ReadDib(painted.Get()).Rgb(0, 0), PixelOf(clLime)) << "the painter starts at the frame";

  TOwnedBitmap printed(kpl::CreateSnapshot(control, true));
  TOwnedBitmap scaledPrinted(kpl::CreateScaledSnapshot(control, client, 23, 13, false, true));
  const std::vector<kpltest::EntryPointCall> calls = shell.CallsOf("PrintWindow");
  // Exactly one call each from the two snapshots that asked.
  ASSERT_EQ(calls.size(), 2u);
  for (const kpltest::EntryPointCall& call : calls) {
    EXPECT_EQ(call.window, control->Handle());
    EXPECT_EQ(call.flags, static_cast<DWORD>(PW_CLIENTONLY));
    EXPECT_NE(call.dc, nullptr);
  }
  ASSERT_TRUE(printed);
  Expect32BitDib(printed.Get(), control->ClientWidth(), control->ClientHeight());
  const DibPixels copy = ReadDib(printed.Get());
  // With PW_CLIENTONLY the client area starts with the control's colour, unlike the painter's
  // picture.
  EXPECT_EQ(copy.Rgb(0, 0), PixelOf(clLime)) << "the system paints the client area alone";
  EXPECT_TRUE(copy.AllAlphaZero());
  ASSERT_TRUE(scaledPrinted);
  EXPECT_TRUE(ReadDib(scaledPrinted.Get()).AllAlphaZero());
}

TEST_F(PaintTest, SnapshotOfAControlWithoutItsWindowYetHasTheWindowsClientSize) {
  // A memo's scroll bars exist only with its window; before it, its client size is an estimate.
  auto* host = Create<TForm>(form);  // a form whose window is not made yet
  auto* memo = Create<TMemo>(host);
  memo->SetBounds(0, 0, 120, 90);
  memo->SetScrollBars(ssBoth);
  memo->SetParent(host);
  ASSERT_FALSE(memo->HandleAllocated());
  TOwnedBitmap first(kpl::CreateSnapshot(memo, false));
  // Taking the snapshot made the memo's window.
  ASSERT_TRUE(memo->HandleAllocated());
  TOwnedBitmap second(kpl::CreateSnapshot(memo, false));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);

  RECT client{};
  GetClientRect(memo->Handle(), &client);
  // 116 would be the client width with the client edge alone; the vertical bar takes more.
  ASSERT_LT(client.right, 116) << "the vertical scroll bar takes its width";
  // The first snapshot, taken before the window existed, already has the real client size, not the
  // estimate.
  Expect32BitDib(first.Get(), client.right, client.bottom);
  EXPECT_EQ(ReadDib(first.Get()).pixels, ReadDib(second.Get()).pixels);
}

TEST_F(PaintTest, EveryScaledSnapshotIsAFreshBitmap) {
  auto* red = Place<TPlainControl>(form, 0, 0, 60, 40, clRed);
  auto* blue = Place<TPlainControl>(form, 0, 0, 60, 40, clBlue);
  const RECT client = red->ClientRect();
  TOwnedBitmap first(kpl::CreateScaledSnapshot(red, client, 30, 20, false, false));
  TOwnedBitmap second(kpl::CreateScaledSnapshot(blue, client, 30, 20, false, false));
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // Two calls with equal sizes still return two different bitmaps.
  EXPECT_NE(first.Get(), second.Get());
  EXPECT_FALSE(SelectedSomewhere(first.Get()));
  EXPECT_FALSE(SelectedSomewhere(second.Get()));
  // Taking the blue snapshot did not draw into the red one.
  EXPECT_EQ(ReadDib(first.Get()).Rgb(15, 10), PixelOf(clRed)) << "the second snapshot left the first alone";
  EXPECT_EQ(ReadDib(second.Get()).Rgb(15, 10), PixelOf(clBlue));
}

// Paints its colour, then takes a snapshot of another control in the middle of its own painting.
class TSnapshottingPanel : public TCustomPanel {
  VCL_CLASS(TSnapshottingPanel, TCustomPanel)
public:
  using TCustomPanel::TCustomPanel;
  TWinControl* other = nullptr;
  TOwnedBitmap otherSnapshot;

protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Color());
    Canvas()->FillRect(ClientRect());
    // A nested snapshot taken while this panel is being painted.
    if (other) otherSnapshot.Reset(kpl::CreateScaledSnapshot(other, other->ClientRect(), 20, 10, false, false));
  }
};

TEST_F(PaintTest, APaintThatTakesASnapshotOfItsOwnSpoilsNeitherPicture) {
  // Both through the kept source surface and through the painter's scratch surface.
  kpl::PaintAtOriginClasses()->Add(L"TSnapshottingPanel");
  kpl::PaintAtOriginClasses()->Add(L"TPlainControl");
  auto* outer = Place<TSnapshottingPanel>(form, 0, 0, 60, 40, clYellow);
  auto* inner = Place<TPlainControl>(form, 0, 50, 60, 40, clBlue);
  outer->other = inner;
  for (bool scaled : {false, true}) {
    SCOPED_TRACE(scaled ? "CreateScaledSnapshot" : "CreateSnapshot");
    TOwnedBitmap picture(scaled ? kpl::CreateScaledSnapshot(outer, outer->ClientRect(), 30, 20, false, false)
                                : kpl::CreateSnapshot(outer, false));
    ASSERT_TRUE(picture);
    ASSERT_TRUE(outer->otherSnapshot);
    const DibPixels outerCopy = ReadDib(picture.Get());
    // Every pixel of the outer picture must be its yellow, none of the inner control's blue.
    for (std::uint32_t pixel : outerCopy.pixels) ASSERT_EQ(pixel & 0x00FFFFFFu, PixelOf(clYellow));
    const DibPixels innerCopy = ReadDib(outer->otherSnapshot.Get());
    for (std::uint32_t pixel : innerCopy.pixels) ASSERT_EQ(pixel & 0x00FFFFFFu, PixelOf(clBlue));
  }
}

class NoPrintWindowTest : public PaintTest {
protected:
  // The fixture's shell is started without a PrintWindow entry point.
  NoPrintWindowTest() : PaintTest({"PrintWindow"}) {}
};

TEST_F(NoPrintWindowTest, AskingForPrintWindowGivesThePaintersPicture) {
  // The entry point is missing, as the constructor arranged.
  ASSERT_EQ(kpl::EntryPoints().PrintWindow, nullptr);
  auto* control = Place<TPlainControl>(form, 0, 0, 50, 30, clLime, 0, WS_EX_CLIENTEDGE);
  TOwnedBitmap asked(kpl::CreateSnapshot(control, true));
  TOwnedBitmap painted(kpl::CreateSnapshot(control, false));
  ASSERT_TRUE(asked);
  ASSERT_TRUE(painted);
  // Asking for PrintWindow falls back to the painter: the same pixels as not asking.
  EXPECT_EQ(ReadDib(asked.Get()).pixels, ReadDib(painted.Get()).pixels);
  // The frame-first picture again, not the client-only one PrintWindow would give.
  EXPECT_NE(ReadDib(asked.Get()).Rgb(0, 0), PixelOf(clLime));
}

}  // namespace
