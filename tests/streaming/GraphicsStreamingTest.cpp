/*
 * Graphics owned by a component are shown being written to and read from form text. Fonts, pens
 * and brushes are written as dotted sub-properties, left out at their defaults. Icons and pictures
 * are written as Data blocks, colours by name where one exists, and an image list as a colour
 * strip plus a mask. The fixture registers TArtwork, TImageList and TShape for each test so the
 * reader can create them by class name. Each round trip reads into a fresh root and expects a
 * second write to give the same text.
 */
#include "controls/Panel.h"
#include "controls/Shape.h"
#include "core/BinaryData.h"
#include "core/ClassRegistry.h"
#include "core/Component.h"
#include "core/Published.h"
#include "graphics/BitmapFile.h"
#include "graphics/Font.h"
#include "graphics/GraphicsErrors.h"
#include "graphics/Icon.h"
#include "graphics/ImageList.h"
#include "graphics/Picture.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// A component with the graphics a form stores: a font, an icon, a picture, an image list.
class TArtwork : public TComponent {
  VCL_CLASS(TArtwork, TComponent)
public:
  using TComponent::TComponent;
  // Font, Icon and Picture have no setter. They are written as sub-properties of the objects their
  // getters return, and reading them back sets values on those same objects. The Icon is stored
  // only when it holds an image.
  static void DeclarePublished(TPublishedTable& table) {
    table.Property(L"Font", &TArtwork::Font, nullptr);
    table.Property(L"Icon", &TArtwork::Icon, nullptr).Stored([](const TArtwork& a) { return !a.Icon()->Empty(); });
    table.Property(L"Picture", &TArtwork::Picture, nullptr);
    table.Property(L"Images", &TArtwork::Images, &TArtwork::SetImages);
  }
  TFont* Font() const { return font_.get(); }
  TIcon* Icon() const { return icon_.get(); }
  TPicture* Picture() const { return picture_.get(); }
  TCustomImageList* Images() const { return images_; }
  // The free notification makes the list call Notification when it is destroyed. Notification then
  // clears images_, so the pointer never outlives the list.
  void SetImages(TCustomImageList* images) {
    images_ = images;
    if (images) images->FreeNotification(this);
  }

protected:
  void Notification(TComponent* component, TOperation operation) override {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == images_) images_ = nullptr;
  }

private:
  // The three graphics are owned by the component. images_ is a reference to a component owned
  // elsewhere.
  std::unique_ptr<TFont> font_ = std::make_unique<TFont>();
  std::unique_ptr<TIcon> icon_ = std::make_unique<TIcon>();
  std::unique_ptr<TPicture> picture_ = std::make_unique<TPicture>();
  TCustomImageList* images_ = nullptr;
};

// A 16x16 32-bit icon with a diagonal colour ramp.
HICON MakeRampIcon() {
  std::vector<std::uint32_t> pixels(16 * 16);
  // Each pixel is opaque, with RGB rising by 0x010203 per step: pixel 1 is 0xFF010203 and pixel 2
  // is 0xFF020406.
  for (int i = 0; i < 256; ++i) pixels[static_cast<std::size_t>(i)] = 0xFF000000u | static_cast<std::uint32_t>(i * 0x010203);
  // The AND mask has 256 pixels at one bit each, which is 32 zero bytes, so every pixel shows from
  // the colour bitmap.
  const std::vector<std::uint8_t> mask(16 * 16 / 8, 0);
  HBITMAP color = ::CreateBitmap(16, 16, 1, 32, pixels.data());
  HBITMAP maskBitmap = ::CreateBitmap(16, 16, 1, 1, mask.data());
  // TRUE makes an icon rather than a cursor. CreateIconIndirect copies both bitmaps, so they can
  // be deleted right after.
  ICONINFO info{TRUE, 0, 0, maskBitmap, color};
  HICON icon = ::CreateIconIndirect(&info);
  ::DeleteObject(color);
  ::DeleteObject(maskBitmap);
  return icon;
}

class GraphicsStreaming : public ::testing::Test {
protected:
  // Registering in the constructor and unregistering in the destructor scopes the class names to
  // one test.
  GraphicsStreaming() { RegisterClasses({TArtwork::StaticClass(), TImageList::StaticClass(), TShape::StaticClass()}); }
  ~GraphicsStreaming() override {
    UnregisterClasses({TArtwork::StaticClass(), TImageList::StaticClass(), TShape::StaticClass()});
  }
};

TEST_F(GraphicsStreaming, IconPictureFontAndImageListRoundTrip) {
  TComponent form(nullptr);
  form.SetName(L"Form1");
  auto* art = Create<TArtwork>(&form);
  art->SetName(L"Art");
  art->Font()->SetName(L"MS Sans Serif");
  art->Font()->SetHeight(-10);
  art->Font()->SetStyle({fsBold});
  art->Icon()->SetHandle(MakeRampIcon());
  // The picture holds the same icon, so it is written as a second Data block, under Picture.
  art->Picture()->SetGraphic(art->Icon());
  auto* images = Create<TImageList>(&form);
  images->SetName(L"ImageList1");
  images->SetSize(32, 32);
  // The image list is stored as a reference by name, which the reader resolves after reading the
  // whole tree.
  art->SetImages(images);

  const std::wstring text = WriteComponent(form);
  EXPECT_NE(text.find(L"Font.Style = [fsBold]\n"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"Icon.Data = {"), std::wstring::npos);
  EXPECT_NE(text.find(L"Picture.Data = {"), std::wstring::npos);

  TComponent copy(nullptr);
  ReadRootComponent(copy, text, L"art");
  EXPECT_EQ(WriteComponent(copy), text);
  auto* read = static_cast<TArtwork*>(copy.FindComponent(L"Art"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Font()->Height(), -10);
  EXPECT_EQ(read->Icon()->Width(), 16);
  ASSERT_NE(dynamic_cast<TIcon*>(read->Picture()->Graphic()), nullptr);
  // The read reference points at the copy's own ImageList1, not at the original list.
  EXPECT_EQ(read->Images(), copy.FindComponent(L"ImageList1"));
  EXPECT_EQ(read->Images()->Width(), 32);
}

TEST_F(GraphicsStreaming, EmptyGraphicsAndDefaultsAreNotStored) {
  TComponent form(nullptr);
  form.SetName(L"Form1");
  auto* art = Create<TArtwork>(&form);
  art->SetName(L"Art");
  art->Font()->SetName(L"Arial");
  art->Font()->SetHeight(-11);
  // Only the font's two changed values appear. The empty icon, the empty picture, the null Images
  // and every other default are left out.
  const std::wstring text = WriteComponent(form);
  EXPECT_EQ(text,
            L"object Form1: TComponent\n"
            L"  object Art: TArtwork\n"
            L"    Font.Height = -11\n"
            L"    Font.Name = 'Arial'\n"
            L"  end\n"
            L"end\n");
}

TEST_F(GraphicsStreaming, ColoursAreStoredByNameWhenTheyHaveOne) {
  struct Case {
    TColor color;
    const wchar_t* stored;
  };
  // 0x123456 has no colour name, so it is stored as the decimal number 1193046.
  const Case cases[] = {{clRed, L"clRed"}, {clBtnFace, L"clBtnFace"}, {0x123456, L"1193046"}};
  for (const Case& c : cases) {
    TComponent form(nullptr);
    auto* art = Create<TArtwork>(&form);
    art->SetName(L"Art");
    art->Font()->SetColor(c.color);
    const std::wstring text = WriteComponent(form);
    EXPECT_NE(text.find(L"Font.Color = " + std::wstring(c.stored) + L"\n"), std::wstring::npos) << text;
    TComponent copy(nullptr);
    ReadRootComponent(copy, text, L"colour");
    EXPECT_EQ(static_cast<TArtwork*>(copy.FindComponent(L"Art"))->Font()->Color(), c.color);
  }
  TComponent form(nullptr);
  // An unknown colour name makes the read fail with EFormError.
  EXPECT_THROW(ReadRootComponent(form, L"object A: TComponent object Art: TArtwork Font.Color = clNoSuch end end", L"x"),
               EFormError);
}

TEST_F(GraphicsStreaming, PensAndBrushesRoundTripAndDefaultsAreNotStored) {
  // Shapes are drawn by a windowed parent.
  TPanel form(nullptr);
  form.SetName(L"Panel1");
  auto* plain = Create<TShape>(&form);
  plain->SetName(L"Plain");
  plain->SetParent(&form);
  auto* drawn = Create<TShape>(&form);
  drawn->SetName(L"Drawn");
  drawn->SetParent(&form);
  drawn->Pen()->SetWidth(3);
  drawn->Pen()->SetColor(clRed);
  drawn->Pen()->SetStyle(psDash);
  drawn->Brush()->SetColor(clAqua);
  // A colour given to a clear brush makes it solid: the stored order must bring it back clear.
  auto* hollow = Create<TShape>(&form);
  hollow->SetName(L"Hollow");
  hollow->SetParent(&form);
  hollow->Brush()->SetColor(clYellow);
  hollow->Brush()->SetStyle(bsClear);

  const std::wstring text = WriteComponent(form);
  // Each block runs from "object <name>" to the first "end\n" after it. This is enough here
  // because a shape has no children.
  const auto block = [&text](const wchar_t* name) {
    const std::size_t start = text.find(std::wstring(L"object ") + name);
    return text.substr(start, text.find(L"end\n", start) - start);
  };
  EXPECT_EQ(block(L"Plain").find(L"Pen."), std::wstring::npos) << text;
  EXPECT_EQ(block(L"Plain").find(L"Brush."), std::wstring::npos) << text;
  for (const wchar_t* line : {L"Brush.Color = clAqua\n", L"Pen.Color = clRed\n", L"Pen.Style = psDash\n", L"Pen.Width = 3\n"})
    EXPECT_NE(block(L"Drawn").find(line), std::wstring::npos) << line << text;

  TPanel copy(nullptr);
  ReadRootComponent(copy, text, L"shapes");
  EXPECT_EQ(WriteComponent(copy), text);
  auto* read = static_cast<TShape*>(copy.FindComponent(L"Drawn"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Pen()->Width(), 3);
  EXPECT_EQ(read->Pen()->Color(), clRed);
  EXPECT_EQ(read->Pen()->Style(), psDash);
  EXPECT_EQ(read->Brush()->Color(), clAqua);
  // Setting Drawn's brush colour made the brush solid, and that style comes back solid.
  EXPECT_EQ(read->Brush()->Style(), bsSolid);
  auto* clear = static_cast<TShape*>(copy.FindComponent(L"Hollow"));
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->Brush()->Color(), clYellow);
  EXPECT_EQ(clear->Brush()->Style(), bsClear);
}

// Five 16x16 images, more than one row of the list's tiles: image i has colour i * 40 in red
// and the row number in blue. Odd images carry an alpha ramp along x; even ones have no alpha
// and their column i transparent in the mask (an image with alpha keeps its transparency in
// its alpha, and Wine ignores the mask given with it).
std::uint32_t TiledPixel(int image, int x, int y) {
  // For image 3 at x 7, y 9, alpha is 7*16+15 = 127, red is 120 and blue is 9, giving 0x7F780009.
  // Even images get alpha 0.
  const auto alpha = image % 2 ? static_cast<std::uint32_t>(x * 16 + 15) : 0u;
  return alpha << 24 | static_cast<std::uint32_t>(image * 40) << 16 | static_cast<std::uint32_t>(y);
}

void AddTiledImages(TCustomImageList& images) {
  // The colour strip has 32 bits per pixel. The mask has 24 bits, so pixel x starts at byte x*3,
  // and white marks a transparent pixel.
  TBitmap strip(5 * 16, 16, pf32bit);
  TBitmap mask(5 * 16, 16, pf24bit);
  for (int y = 0; y < 16; ++y) {
    auto* colour = reinterpret_cast<std::uint32_t*>(strip.ScanLine(y));
    auto* maskRow = reinterpret_cast<std::uint8_t*>(mask.ScanLine(y));
    for (int x = 0; x < 5 * 16; ++x) {
      const int image = x / 16;
      colour[x] = TiledPixel(image, x % 16, y);
      // Image i's transparent column is column i of its own tile. For image 2, that is strip
      // column 34.
      if (image % 2 == 0 && x % 16 == image) maskRow[x * 3] = maskRow[x * 3 + 1] = maskRow[x * 3 + 2] = 0xFF;
    }
  }
  // Adding the 80-pixel-wide strip to a list at its default size yields the five images counted
  // below.
  images.Add(&strip, &mask);
}

TEST_F(GraphicsStreaming, ImageListImagesAreStoredSideBySideWithTheirMasks) {
  TComponent form(nullptr);
  form.SetName(L"Form1");
  auto* images = Create<TImageList>(&form);
  images->SetName(L"ImageList1");
  EXPECT_EQ(WriteComponent(form).find(L"Bitmap"), std::wstring::npos) << "an empty list stores no images";
  AddTiledImages(*images);

  // The saved bytes are two bitmaps back to back, the colour strip then the mask. Nothing follows
  // them, as the zero Remaining check confirms.
  const TBytes stored = SaveToBytes(*images);
  TMemoryStream stream(std::vector<std::byte>(reinterpret_cast<const std::byte*>(stored.data()),
                                              reinterpret_cast<const std::byte*>(stored.data()) + stored.size()));
  TBitmap strip;
  strip.LoadFromStream(stream);
  TBitmap mask;
  mask.LoadFromStream(stream);
  // Although the list lays its tiles in more than one row, the stored strip is 80 wide: the five
  // images side by side.
  ASSERT_EQ(strip.Width(), 80);
  ASSERT_EQ(strip.PixelFormat(), pf32bit);
  ASSERT_EQ(mask.Width(), 80);
  EXPECT_EQ(stream.Remaining(), 0u);
  for (int image = 0; image < 5; ++image) {
    const int x = image * 16 + 7;
    const auto colour = reinterpret_cast<const std::uint32_t*>(strip.ScanLine(9))[x];
    EXPECT_EQ(colour, TiledPixel(image, 7, 9)) << "image " << image << ": colour, alpha and place kept";
    if (image % 2) continue;
    const auto* maskRow = reinterpret_cast<const std::uint8_t*>(mask.ScanLine(3));
    // Row 3 of image 2 is checked at byte (2*16+2)*3 = 102, which must be white. The next column,
    // at 105, must be black.
    EXPECT_EQ(maskRow[(image * 16 + image) * 3], 0xFF) << "image " << image << ": its transparent column";
    EXPECT_EQ(maskRow[(image * 16 + (image + 1) % 16) * 3], 0x00) << "image " << image << ": an opaque column";
  }

  const std::wstring text = WriteComponent(form);
  EXPECT_NE(text.find(L"Bitmap = {"), std::wstring::npos);
  TComponent copy(nullptr);
  ReadRootComponent(copy, text, L"images");
  auto* read = static_cast<TCustomImageList*>(copy.FindComponent(L"ImageList1"));
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Count(), 5);
  // The read list must save the very same bytes, so neither colour, alpha nor mask is altered by
  // the text round trip.
  EXPECT_EQ(SaveToBytes(*read), stored);
  EXPECT_EQ(WriteComponent(copy), text);
}

TEST_F(GraphicsStreaming, ImageListDataMustFitTheListsSize) {
  TImageList big(nullptr);
  big.SetSize(32, 32);
  TBitmap image(32, 32);
  big.Add(&image);
  const TBytes data = SaveToBytes(big);

  TImageList small(nullptr);
  AddTiledImages(small);
  // Data for 32x32 images does not fit a 16x16 list, so the load throws and the list keeps its
  // five images.
  EXPECT_THROW(LoadFromBytes(small, data), EInvalidGraphic);
  EXPECT_EQ(small.Count(), 5) << "a failed load keeps the images";
  LoadFromBytes(small, TBytes{});
  EXPECT_EQ(small.Count(), 0) << "no data empties the list";

  TComponent form(nullptr);
  const std::wstring text = L"object Form1: TComponent\n  object ImageList1: TImageList\n    Bitmap = {424D00}\n  end\nend";
  // The same refusal happens when the image data comes from form text, where it surfaces as
  // EFormError.
  EXPECT_THROW(ReadRootComponent(form, text, L"images"), EFormError);
}

TEST_F(GraphicsStreaming, BadIconDataIsAFormError) {
  TComponent form(nullptr);
  try {
    ReadRootComponent(form, L"object Form1: TComponent\n  object Art: TArtwork\n    Icon.Data = {00010203}\n  end\nend",
                      L"icon");
    FAIL() << "no error";
  } catch (const EFormError& error) {
    EXPECT_EQ(error.Line(), 3);
    EXPECT_EQ(error.Column(), 17);
  }
  // The failed read leaves no Art child in the root.
  EXPECT_EQ(form.ComponentCount(), 0);
}

}  // namespace
