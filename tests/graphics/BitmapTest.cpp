/*
 * Exercises TBitmap against canvases, streams and GDI handles: drawing through its canvas must
 * show up in ScanLine memory, saved files must load back byte for byte, and malformed files must
 * throw EInvalidGraphic without replacing the image. Pixel32 and Saved read pixels and whole saved
 * files, and PalettedFile builds an 8-bit file by hand that the load and malformed-file tests
 * reuse. The expected values mask off the fourth byte and compare the rest as 0xRRGGBB.
 */
#include "core/DcGuards.h"
#include "graphics/Bitmap.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// Copies four bytes at x*4 with memcpy, so there is no misaligned read; it assumes four bytes per
// pixel. On a little-endian machine, blue in the first byte ends up as the low byte.
std::uint32_t Pixel32(TBitmap& bitmap, int x, int y) {
  std::uint32_t value;
  std::memcpy(&value, bitmap.ScanLine(y) + x * 4, 4);
  return value;
}

// Returns every byte the bitmap writes to a memory stream, headers included.
std::vector<std::byte> Saved(const TBitmap& bitmap) {
  TMemoryStream stream;
  bitmap.SaveToStream(stream);
  return stream.Bytes();
}

TEST(Bitmap, CanvasDrawingLandsInTheScanLinesTopRowFirst) {
  TBitmap bitmap(8, 4);
  bitmap.Canvas()->Brush()->SetColor(clRed);
  bitmap.Canvas()->FillRect(RECT{0, 0, 8, 1});
  bitmap.Canvas()->Brush()->SetColor(clBlue);
  bitmap.Canvas()->FillRect(RECT{0, 3, 8, 4});

  // Eight pixels at four bytes each give 32 bytes per row.
  EXPECT_EQ(bitmap.BytesPerScanLine(), 32u);
  EXPECT_EQ(Pixel32(bitmap, 0, 0) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(Pixel32(bitmap, 7, 3) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(Pixel32(bitmap, 3, 1), 0u) << "a new bitmap starts with zero pixels";
}

TEST(Bitmap, StreamRoundTripKeepsFormatSizeAndBytes) {
  const struct {
    TPixelFormat format;
    int width, height;
  } cases[] = {{pf32bit, 5, 3}, {pf24bit, 3, 2}, {pf24bit, 1, 1}};
  for (const auto& c : cases) {
    TBitmap source(c.width, c.height, c.format);
    for (int y = 0; y < c.height; ++y)
      for (std::size_t i = 0; i < source.BytesPerScanLine(); ++i)
        source.ScanLine(y)[i] = static_cast<std::byte>(y * 31 + i * 7 + 1);
    TMemoryStream stream;
    source.SaveToStream(stream);
    const std::uint64_t length = stream.Size();
    // Extra bytes after the bitmap check that loading stops at the bitmap's own length, asserted
    // below through the stream position.
    stream.WriteBuffer("tail", 4);
    stream.SetPosition(0);

    TBitmap loaded;
    loaded.LoadFromStream(stream);
    SCOPED_TRACE(c.width);
    EXPECT_EQ(stream.Position(), length);
    EXPECT_EQ(loaded.PixelFormat(), c.format);
    ASSERT_EQ(loaded.Width(), c.width);
    ASSERT_EQ(loaded.Height(), c.height);
    for (int y = 0; y < c.height; ++y)
      EXPECT_EQ(0, std::memcmp(loaded.ScanLine(y), source.ScanLine(y), source.BytesPerScanLine())) << "row " << y;
  }
}

TEST(Bitmap, SavedFileIsBottomUp) {
  TBitmap bitmap(1, 2, pf32bit);
  std::memcpy(bitmap.ScanLine(0), "\x01\x02\x03\x04", 4);
  std::memcpy(bitmap.ScanLine(1), "\x05\x06\x07\x08", 4);
  const std::vector<std::byte> file = Saved(bitmap);
  // 14-byte file header, 40-byte info header, no palette, then two 4-byte rows.
  ASSERT_EQ(file.size(), 14u + 40u + 8u);
  EXPECT_EQ(std::to_integer<int>(file[0]), 'B');
  EXPECT_EQ(std::to_integer<int>(file[1]), 'M');
  // Pixel data starts at 14+40=54; the first stored row is ScanLine(1), so byte 54 is 5 and the
  // next row starts at 58 with 1.
  EXPECT_EQ(std::to_integer<int>(file[54]), 5) << "the bottom row comes first";
  EXPECT_EQ(std::to_integer<int>(file[58]), 1);
}

// A 2x2 8-bit top-down file whose palette has red at 0 and green at 1.
std::vector<std::byte> PalettedFile() {
  std::vector<std::byte> file;
  // Headers of 14 and 40 bytes plus two 4-byte palette entries give 62, and two padded 4-byte rows
  // make the file 70 bytes.
  const DWORD offBits = 14 + 40 + 2 * 4;
  const DWORD size = offBits + 2 * 4;
  Put<WORD>(file, 0x4D42);
  Put<DWORD>(file, size);
  Put<DWORD>(file, 0);
  Put<DWORD>(file, offBits);
  // Width 2, height -2 (negative means top-down), one plane, 8 bits, no compression, two colours
  // used.
  BITMAPINFOHEADER header{sizeof header, 2, -2, 1, 8, BI_RGB, 0, 0, 0, 2, 0};
  Put(file, header);
  Put<DWORD>(file, 0x00FF0000);  // red as RGBQUAD (blue, green, red, 0)
  Put<DWORD>(file, 0x0000FF00);  // green
  const std::uint8_t rows[8] = {0, 1, 0, 0, 1, 1, 0, 0};  // padded to 4 bytes per row
  for (std::uint8_t b : rows) Put(file, b);
  return file;
}

// With top-down rows, row 0 holds indices 0,1 (red, green) and row 1 holds 1,1 (both green).
TEST(Bitmap, PalettedTopDownFileBecomes24Bit) {
  TMemoryStream stream(PalettedFile());
  TBitmap bitmap;
  bitmap.LoadFromStream(stream);
  ASSERT_EQ(bitmap.PixelFormat(), pf24bit);
  ASSERT_EQ(bitmap.Width(), 2);
  ASSERT_EQ(bitmap.Height(), 2);
  const auto rgb = [&](int x, int y) {
    const std::byte* p = bitmap.ScanLine(y) + x * 3;
    return std::to_integer<std::uint32_t>(p[2]) << 16 | std::to_integer<std::uint32_t>(p[1]) << 8 |
           std::to_integer<std::uint32_t>(p[0]);
  };
  EXPECT_EQ(rgb(0, 0), 0xFF0000u);
  EXPECT_EQ(rgb(1, 0), 0x00FF00u);
  EXPECT_EQ(rgb(0, 1), 0x00FF00u);
  EXPECT_EQ(rgb(1, 1), 0x00FF00u);
}

TEST(Bitmap, MalformedFilesRaiseAndKeepThePreviousImage) {
  const std::vector<std::byte> valid = PalettedFile();
  // Copies the valid file and overwrites bytes at the given offset.
  const auto patched = [&](std::size_t offset, std::vector<std::byte> bytes) {
    std::vector<std::byte> file = valid;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return file;
  };
  const std::byte zero{0}, one{1}, ff{0xFF};
  const struct {
    const char* what;
    std::vector<std::byte> file;
  } cases[] = {
      {"empty", {}},
      {"signature", patched(0, {std::byte{'X'}})},
      {"zero width", patched(18, {zero})},
      {"run-length compressed", patched(30, {one})},
      {"palette larger than the depth allows", patched(46, {ff, one})},
      {"pixels missing", std::vector<std::byte>(valid.begin(), valid.end() - 3)},
      {"pixel offset past the end", patched(10, {ff, ff})},
      {"huge height", patched(22, {zero, zero, zero, std::byte{0x40}})},
  };
  for (const auto& c : cases) {
    TBitmap bitmap(3, 3);
    HBITMAP before = bitmap.Handle();
    TMemoryStream stream(c.file);
    // Each case starts from a 3x3 image; the handle must be unchanged after the throw.
    EXPECT_THROW(bitmap.LoadFromStream(stream), EInvalidGraphic) << c.what;
    EXPECT_EQ(bitmap.Handle(), before) << c.what;
  }
}

TEST(Bitmap, ResizingKeepsTheSharedAreaAndTheCanvasFollows) {
  TBitmap bitmap(4, 4);
  bitmap.Canvas()->Brush()->SetColor(clLime);
  bitmap.Canvas()->FillRect(RECT{0, 0, 4, 4});
  // The 4x4 lime area overlaps the new 6x2 size at x 0..3, y 0..1, so (3,1) stays lime and the new
  // column at x 5 starts at zero.
  bitmap.SetSize(6, 2);
  EXPECT_EQ(Pixel32(bitmap, 3, 1) & 0xFFFFFF, 0x00FF00u);
  EXPECT_EQ(Pixel32(bitmap, 5, 1), 0u);

  bitmap.Canvas()->Brush()->SetColor(clRed);
  // Drawing after the resize must reach the new pixels, so the canvas has to follow the new
  // section.
  bitmap.Canvas()->FillRect(RECT{5, 0, 6, 2});
  EXPECT_EQ(Pixel32(bitmap, 5, 1) & 0xFFFFFF, 0xFF0000u) << "canvas still drawing on the old section";

  // A zero width empties the bitmap and drops its handle.
  bitmap.SetWidth(0);
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(bitmap.Handle(), nullptr);
}

TEST(Bitmap, PixelFormatConversionKeepsColours) {
  TBitmap bitmap(2, 1, pf32bit);
  std::memcpy(bitmap.ScanLine(0), "\x10\x20\x30\xFF\x40\x50\x60\xFF", 8);
  // Going to 24 bits drops each pixel's fourth byte; going back to 32 bits fills it with zero.
  bitmap.SetPixelFormat(pf24bit);
  EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(0), "\x10\x20\x30\x40\x50\x60", 6));
  bitmap.SetPixelFormat(pf32bit);
  EXPECT_EQ(0, std::memcmp(bitmap.ScanLine(0), "\x10\x20\x30\x00\x40\x50\x60\x00", 8));
}

TEST(Bitmap, DrawAndStretchDrawOnACanvas) {
  TBitmap bitmap(2, 2, pf24bit);
  bitmap.Canvas()->SetPixels(0, 0, clRed);
  bitmap.Canvas()->SetPixels(1, 0, clLime);
  bitmap.Canvas()->SetPixels(0, 1, clBlue);
  bitmap.Canvas()->SetPixels(1, 1, clYellow);
  TTestSurface surface(20, 20);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  // Draw puts the 2x2 image at (1,1)..(2,2); StretchDraw scales it into 10..13, so each source
  // pixel covers 2x2 and (13,10) is the top-right lime pixel.
  canvas.Draw(1, 1, &bitmap);
  canvas.StretchDraw(RECT{10, 10, 14, 14}, &bitmap);

  EXPECT_EQ(surface.Rgb(1, 1), 0xFF0000u);
  EXPECT_EQ(surface.Rgb(2, 2), 0xFFFF00u);
  // Points outside both copies are expected to read white.
  EXPECT_EQ(surface.Rgb(3, 3), 0xFFFFFFu);
  EXPECT_EQ(surface.Rgb(13, 10), 0x00FF00u);
  EXPECT_EQ(surface.Rgb(10, 13), 0x0000FFu);
  EXPECT_EQ(surface.Rgb(14, 14), 0xFFFFFFu);
}

TEST(Bitmap, AssignCopiesThePixels) {
  auto source = std::make_unique<TBitmap>(3, 2);
  source->Canvas()->Brush()->SetColor(clAqua);
  source->Canvas()->FillRect(RECT{0, 0, 3, 2});
  TBitmap copy;
  // The copy is taken before the source is repainted red and destroyed, so aqua at (2,1) shows the
  // pixels were not shared.
  copy.Assign(source.get());
  source->Canvas()->Brush()->SetColor(clRed);
  source->Canvas()->FillRect(RECT{0, 0, 3, 2});
  source.reset();

  ASSERT_EQ(copy.Width(), 3);
  EXPECT_EQ(Pixel32(copy, 2, 1) & 0xFFFFFF, 0x00FFFFu);
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
}

TEST(Bitmap, HandleOwnershipMovesInAndOut) {
  TBitmap bitmap(4, 4);
  bitmap.Canvas()->FillRect(RECT{0, 0, 4, 4});
  // After ReleaseHandle the handle belongs to TOwnedBitmap and the bitmap is empty; GetObjectW
  // checks the handle was not deleted.
  TOwnedBitmap released(bitmap.ReleaseHandle());
  EXPECT_TRUE(bitmap.Empty());
  BITMAP info{};
  ASSERT_TRUE(::GetObjectW(released.Get(), sizeof info, &info)) << "handle must still be alive";
  EXPECT_EQ(info.bmWidth, 4);

  // A device-dependent bitmap is taken over as a section with the same pixels.
  TScreenDC screen;
  // A bitmap compatible with the screen is device-dependent; SetHandle must turn it into a section
  // with the same pixels.
  HBITMAP device = ::CreateCompatibleBitmap(screen.Get(), 3, 3);
  {
    // The inner block ends the selection and the memory DC before SetHandle, since a GDI bitmap
    // can be selected into only one DC at a time.
    TOwnedMemoryDC dc(::CreateCompatibleDC(screen.Get()));
    const TDcSelection selected(dc.Get(), device);
    ::SetPixelV(dc.Get(), 2, 1, RGB(0, 0, 255));
  }
  bitmap.SetHandle(device);
  ASSERT_EQ(bitmap.Width(), 3);
  EXPECT_EQ(Pixel32(bitmap, 2, 1) & 0xFFFFFF, 0x0000FFu);
}

TEST(Bitmap, LoadsFromResources) {
  // Finds the first bitmap resource of user32 that has an integer id, since LoadFromResourceID
  // takes a WORD.
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  WORD id = 0;
  ::EnumResourceNamesW(user32, RT_BITMAP,
                       [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
                         if (!IS_INTRESOURCE(name)) return TRUE;
                         *reinterpret_cast<WORD*>(found) = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
                         // Returning FALSE stops the enumeration at the first integer id found.
                         return FALSE;
                       },
                       reinterpret_cast<LONG_PTR>(&id));
  ASSERT_NE(id, 0) << "user32 has no bitmap resources";
  TBitmap bitmap;
  bitmap.LoadFromResourceID(user32, id);
  EXPECT_FALSE(bitmap.Empty());
  // A name that is not found must throw EResNotFound.
  EXPECT_THROW(bitmap.LoadFromResourceName(nullptr, L"NO_SUCH_BITMAP"), EResNotFound);
}

}  // namespace
