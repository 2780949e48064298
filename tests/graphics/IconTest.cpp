/*
 * Tests TIcon in several ways: writing and reading .ico data through TMemoryStream, copying with
 * Assign, handing the handle over with ReleaseHandle, loading from files and module resources, and
 * drawing on a canvas. Test icons come from MakeQuadrantIcon or MakeIcon and are compared as the
 * pixel lists Rendered returns. Malformed data must raise EInvalidGraphic and leave the icon's
 * previous handle in place. Saved is the shared helper that turns an icon into the bytes
 * SaveToStream writes.
 */
#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/Icon.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// Returns an empty vector for an empty icon, because nothing is saved then.
std::vector<std::byte> Saved(const TIcon& icon) {
  TMemoryStream stream;
  icon.SaveToStream(stream);
  return stream.Bytes();
}

TEST(Icon, StreamRoundTripKeepsSizeAndPixels) {
  TIcon source;
  source.SetHandle(MakeQuadrantIcon(16).Detach());
  TMemoryStream stream;
  source.SaveToStream(stream);
  const std::uint64_t iconLength = stream.Size();
  const char trailer[] = "next property";
  // Bytes follow the icon in the stream, so the load must stop at iconLength instead of reading to
  // the end.
  stream.WriteBuffer(trailer, sizeof trailer);
  stream.SetPosition(0);

  TIcon loaded;
  loaded.LoadFromStream(stream);

  EXPECT_EQ(stream.Position(), iconLength) << "must consume exactly the icon's bytes";
  EXPECT_EQ(loaded.Width(), 16);
  EXPECT_EQ(loaded.Height(), 16);
  const std::vector<std::uint32_t> pixels = Rendered(loaded.Handle(), 16);
  EXPECT_EQ(pixels, Rendered(source.Handle(), 16));
  // Quadrant layout: index 0 is the top-left pixel, 15 the top-right, 15 times 16 the bottom-left,
  // and 8 times 16 + 8 the transparent centre.
  EXPECT_EQ(pixels[0], 0xFF0000u);
  EXPECT_EQ(pixels[15], 0x00FF00u);
  EXPECT_EQ(pixels[15 * 16], 0x0000FFu);
  EXPECT_EQ(pixels[8 * 16 + 8], 0x808080u) << "transparent centre shows the background";
}

TEST(Icon, SavedDataIsAnIcoFileWithOneImage) {
  TIcon icon;
  icon.SetHandle(MakeQuadrantIcon(24).Detach());
  const std::vector<std::byte> file = Saved(icon);
  // 22 bytes are the 6-byte file header plus one 16-byte directory entry. Offset 22 therefore
  // places the image data right after the only entry.
  ASSERT_GT(file.size(), 22u);
  const auto byte = [&](std::size_t i) { return std::to_integer<int>(file[i]); };
  EXPECT_EQ(byte(0) | byte(1) << 8, 0);  // reserved
  EXPECT_EQ(byte(2) | byte(3) << 8, 1);  // icon type
  EXPECT_EQ(byte(4) | byte(5) << 8, 1);  // image count
  EXPECT_EQ(byte(6), 24);                // width
  EXPECT_EQ(byte(7), 24);                // height
  EXPECT_EQ(byte(18) | byte(19) << 8, 22);  // image offset
}

TEST(Icon, EmptyIconSavesNothingAndDrawsNothing) {
  TIcon icon;
  EXPECT_TRUE(icon.Empty());
  EXPECT_TRUE(Saved(icon).empty());
  TTestSurface surface(4, 4);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Draw(0, 0, &icon);
  // Drawing an empty icon must leave every pixel of the surface white.
  EXPECT_EQ(surface.CountOther(RECT{0, 0, 4, 4}, 0xFFFFFF), 0);
}

TEST(Icon, AssignMakesAnIndependentCopy) {
  auto source = std::make_unique<TIcon>();
  source->SetHandle(MakeQuadrantIcon(16).Detach());
  const std::vector<std::uint32_t> expected = Rendered(source->Handle(), 16);
  TIcon copy;
  int changes = 0;
  copy.SetOnChange([&](TObject*) { ++changes; });

  copy.Assign(source.get());
  EXPECT_EQ(changes, 1);
  EXPECT_NE(copy.Handle(), source->Handle());
  // The source is destroyed so that the checks below prove the copy does not depend on its handle.
  source.reset();

  EXPECT_EQ(copy.Width(), 16);
  EXPECT_EQ(Rendered(copy.Handle(), 16), expected);
  EXPECT_FALSE(Saved(copy).empty());

  // Assigning null empties the icon.
  copy.Assign(nullptr);
  EXPECT_TRUE(copy.Empty());
  EXPECT_EQ(copy.Width(), 0);
}

TEST(Icon, ReleaseHandleHandsOverOwnership) {
  TIcon icon;
  icon.SetHandle(MakeQuadrantIcon(16).Detach());
  TOwnedIcon released(icon.ReleaseHandle());
  EXPECT_TRUE(icon.Empty());
  ICONINFO info{};
  // GetIconInfo hands out the colour and mask bitmaps, which the caller must delete.
  ASSERT_TRUE(::GetIconInfo(released.Get(), &info)) << "handle must still be alive";
  ::DeleteObject(info.hbmColor);
  ::DeleteObject(info.hbmMask);
}

// An .ico file with a 16-pixel image and one at the system's large icon size.
std::vector<std::byte> TwoImageFile(int large) {
  TIcon small, big;
  small.SetHandle(MakeIcon(16, [](int, int) { return 0xFFFF0000u; }).Detach());
  big.SetHandle(MakeIcon(large, [](int, int) { return 0xFF0000FFu; }).Detach());
  const std::vector<std::byte> smallFile = Saved(small), bigFile = Saved(big);
  // Each single-image file holds its image data after the first 22 bytes, so this gives the length
  // of each image.
  const std::size_t smallImage = smallFile.size() - 22, bigImage = bigFile.size() - 22;
  std::vector<std::byte> file;
  Put<WORD>(file, 0);
  Put<WORD>(file, 1);
  // The header is reserved 0, type 1 and image count 2.
  Put<WORD>(file, 2);
  // Bytes 6 to 17 of each file are its directory entry without the offset, which is written anew
  // for the two-image layout.
  file.insert(file.end(), smallFile.begin() + 6, smallFile.begin() + 18);
  // The first image follows the 6-byte header and two 16-byte entries, so it starts at 38. The
  // second image starts at 38 plus the length of the first.
  Put<DWORD>(file, 6 + 2 * 16);
  file.insert(file.end(), bigFile.begin() + 6, bigFile.begin() + 18);
  Put<DWORD>(file, static_cast<DWORD>(6 + 2 * 16 + smallImage));
  file.insert(file.end(), smallFile.begin() + 22, smallFile.end());
  file.insert(file.end(), bigFile.begin() + 22, bigFile.end());
  EXPECT_EQ(file.size(), 6 + 32 + smallImage + bigImage);
  return file;
}

TEST(Icon, FileWithSeveralImagesShowsTheLargeSizeAndSavesAllOfThem) {
  const int large = ::GetSystemMetrics(SM_CXICON);
  // The two sizes must differ, or the test could not tell which image was chosen.
  ASSERT_NE(large, 16);
  const std::vector<std::byte> file = TwoImageFile(large);
  TMemoryStream stream(file);
  TIcon icon;
  icon.LoadFromStream(stream);

  EXPECT_EQ(icon.Width(), large);
  // The large image is the blue one, so a blue first pixel shows the loader picked the large size.
  EXPECT_EQ(Rendered(icon.Handle(), large)[0], 0x0000FFu);
  // Saving writes back every image, byte for byte, and so does saving a copy made with Assign.
  EXPECT_EQ(Saved(icon), file);
  TIcon copy;
  copy.Assign(&icon);
  EXPECT_EQ(Saved(copy), file);
}

TEST(Icon, MalformedDataRaisesAndKeepsThePreviousImage) {
  TIcon good;
  good.SetHandle(MakeQuadrantIcon(16).Detach());
  const std::vector<std::byte> valid = Saved(good);
  // Returns a copy of the valid file with `bytes` written over it starting at `offset`.
  const auto patched = [&](std::size_t offset, std::vector<std::byte> bytes) {
    std::vector<std::byte> file = valid;
    std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(offset));
    return file;
  };
  // The patches land on standard .ico fields. Byte 2 is the type and byte 4 the image count. Bytes
  // 14 to 17 hold the first image's size and 18 to 21 its offset. 22 plus 4 and 22 plus 14 fall on
  // the width and bit count of the image's bitmap header.
  const std::byte zero{0}, one{1}, two{2}, big{0x7F};
  const struct {
    const char* what;
    std::vector<std::byte> file;
  } cases[] = {
      {"nothing", {}},
      {"cursor type", patched(2, {two})},
      {"no images", patched(4, {zero})},
      {"offset inside the directory", patched(18, {one, zero, zero, zero})},
      {"image past the end", patched(14, {zero, zero, zero, big})},
      {"truncated", std::vector<std::byte>(valid.begin(), valid.end() - 10)},
      {"image header claims more pixels than stored", patched(22 + 4, {zero, one})},  // width 256
      {"bad bit depth", patched(22 + 14, {std::byte{7}})},
  };
  for (const auto& c : cases) {
    TIcon icon;
    icon.SetHandle(MakeQuadrantIcon(16).Detach());
    HICON before = icon.Handle();
    TMemoryStream stream(c.file);
    EXPECT_THROW(icon.LoadFromStream(stream), EInvalidGraphic) << c.what;
    // A failed load must not replace or free the handle the icon had.
    EXPECT_EQ(icon.Handle(), before) << c.what;
  }
}

TEST(Icon, LoadsFromAFile) {
  TIcon source;
  source.SetHandle(MakeQuadrantIcon(16).Detach());
  wchar_t directory[MAX_PATH], path[MAX_PATH];
  ::GetTempPathW(MAX_PATH, directory);
  ::GetTempFileNameW(directory, L"ico", 0, path);
  source.SaveToFile(path);
  TIcon loaded;
  loaded.LoadFromFile(path);
  ::DeleteFileW(path);
  EXPECT_EQ(Rendered(loaded.Handle(), 16), Rendered(source.Handle(), 16));
  // Loading a missing file raises EReadError, not EInvalidGraphic.
  EXPECT_THROW(loaded.LoadFromFile(std::wstring(path) + L".missing"), EReadError);
}

// The first icon group of a module that has icons: the system's user32.
WORD FirstIconId(HMODULE module) {
  // Stays 0 if the module has no icon group with an integer ID.
  WORD id = 0;
  ::EnumResourceNamesW(module, RT_GROUP_ICON,
                       [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
                         // Groups named by a string are skipped. Returning FALSE after the first
                         // integer ID stops the enumeration.
                         if (!IS_INTRESOURCE(name)) return TRUE;
                         *reinterpret_cast<WORD*>(found) = static_cast<WORD>(reinterpret_cast<ULONG_PTR>(name));
                         return FALSE;
                       },
                       reinterpret_cast<LONG_PTR>(&id));
  return id;
}

TEST(Icon, LoadsFromResources) {
  HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
  const WORD id = FirstIconId(user32);
  ASSERT_NE(id, 0) << "user32 has no icon resources";

  TIcon byId;
  // Loads the group at the 16-pixel size requested here.
  byId.LoadFromResourceID(user32, id, 16);
  EXPECT_EQ(byId.Width(), 16);
  TIcon main;
  // The main icon is loaded at the system's large icon size.
  EXPECT_TRUE(main.LoadMainIcon(user32));
  EXPECT_EQ(main.Width(), ::GetSystemMetrics(SM_CXICON));
  EXPECT_FALSE(Saved(main).empty());

  TIcon missing;
  EXPECT_THROW(missing.LoadFromResourceName(user32, L"NO_SUCH_ICON"), EResNotFound);
  EXPECT_THROW(missing.LoadFromResourceID(nullptr, 4711), EResNotFound);
  // The test executable has no icons of its own.
  missing.SetHandle(MakeQuadrantIcon(16).Detach());
  // When LoadMainIcon fails, it returns false and also clears the image the icon had.
  EXPECT_FALSE(missing.LoadMainIcon());
  EXPECT_TRUE(missing.Empty());
}

TEST(Icon, DrawAndStretchDrawOnACanvas) {
  TIcon icon;
  icon.SetHandle(MakeQuadrantIcon(16).Detach());
  TTestSurface surface(60, 40);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  canvas.Draw(2, 3, &icon);
  canvas.StretchDraw(RECT{20, 0, 52, 32}, &icon);

  EXPECT_EQ(surface.Rgb(2, 3), 0xFF0000u);
  EXPECT_EQ(surface.Rgb(1, 3), 0xFFFFFFu);
  // The icon drawn at (2,3) covers columns 2 to 17 and rows 3 to 18, so (17,18) is its
  // bottom-right pixel and (18,18) lies outside.
  EXPECT_EQ(surface.Rgb(17, 18), 0xFFFF00u);
  EXPECT_EQ(surface.Rgb(18, 18), 0xFFFFFFu);
  // Stretched to 32 pixels from x = 20, column 50 falls in the top-right quadrant and (22,30) in
  // the bottom-left one.
  EXPECT_EQ(surface.Rgb(20 + 30, 2), 0x00FF00u);  // stretched to 32 pixels
  EXPECT_EQ(surface.Rgb(20 + 2, 30), 0x0000FFu);
}

}  // namespace
