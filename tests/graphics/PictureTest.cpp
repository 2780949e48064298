/*
 * Tests a picture holder that keeps one graphic at a time. Icon() and Bitmap() each put a graphic
 * of their kind in place of the held one. Assign copies a graphic in, or copies one picture into
 * another. The stream form is a length byte, the class name and then the graphic's own data. A
 * change handler counts each switch of graphic and each change made inside the held graphic.
 */
#include "graphics/GraphicsErrors.h"
#include "graphics/Picture.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

TEST(Picture, IconAndBitmapAccessorsSwitchTheGraphicAndReportChanges) {
  TPicture picture;
  int changes = 0;
  picture.SetOnChange([&](TObject* sender) {
    EXPECT_EQ(sender, &picture);
    ++changes;
  });
  EXPECT_EQ(picture.Graphic(), nullptr);

  TIcon* icon = picture.Icon();
  EXPECT_EQ(picture.Graphic(), icon);
  EXPECT_EQ(picture.Icon(), icon) << "asking again keeps the same icon";
  EXPECT_EQ(changes, 1);
  // Detach hands the icon handle over to the TIcon, so the temporary owner does not destroy it.
  icon->SetHandle(MakeQuadrantIcon(16).Detach());
  EXPECT_EQ(changes, 2) << "a change of the graphic is a change of the picture";
  EXPECT_EQ(picture.Width(), 16);

  TBitmap* bitmap = picture.Bitmap();
  EXPECT_EQ(picture.Graphic(), bitmap);
  EXPECT_EQ(changes, 3);
  bitmap->SetSize(5, 7);
  EXPECT_EQ(changes, 4);
  EXPECT_EQ(picture.Height(), 7);

  // Assigning null drops the graphic, and that also counts as a change.
  picture.Assign(nullptr);
  EXPECT_EQ(picture.Graphic(), nullptr);
  EXPECT_EQ(changes, 5);
}

TEST(Picture, AssignCopiesTheGraphicBothWays) {
  TIcon icon;
  icon.SetHandle(MakeQuadrantIcon(16).Detach());
  TPicture picture;
  picture.Assign(&icon);
  ASSERT_NE(picture.Graphic(), nullptr);
  // A different handle shows the icon was copied rather than shared.
  EXPECT_NE(picture.Icon()->Handle(), icon.Handle());

  TPicture other;
  other.Assign(&picture);
  // Clearing the source after the copy shows that other holds its own icon.
  picture.Assign(nullptr);
  ASSERT_TRUE(other.Graphic() && other.Graphic()->ClassNameIs(L"TIcon"));
  EXPECT_EQ(Rendered(other.Icon()->Handle(), 16), Rendered(icon.Handle(), 16));

  TIcon target;
  target.Assign(&other);  // a picture can be assigned to a graphic of its kind
  EXPECT_EQ(Rendered(target.Handle(), 16), Rendered(icon.Handle(), 16));
}

TEST(Picture, StreamStoresTheClassNameThenTheGraphic) {
  TPicture source;
  source.Icon()->SetHandle(MakeQuadrantIcon(16).Detach());
  TMemoryStream stream;
  source.SaveToStream(stream);
  ASSERT_GT(stream.Size(), 6u);
  // The first byte is the length of "TIcon" (5), and the five name bytes follow it.
  EXPECT_EQ(std::to_integer<int>(stream.Bytes()[0]), 5);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(stream.Bytes().data()) + 1, 5), "TIcon");

  stream.SetPosition(0);
  TPicture loaded;
  // Holding a bitmap before the load shows the streamed class name chooses the graphic, not the
  // one already held.
  loaded.Bitmap()->SetSize(2, 2);
  loaded.LoadFromStream(stream);
  ASSERT_NE(dynamic_cast<TIcon*>(loaded.Graphic()), nullptr);
  EXPECT_EQ(Rendered(loaded.Icon()->Handle(), 16), Rendered(source.Icon()->Handle(), 16));

  TPicture bitmapPicture;
  bitmapPicture.Bitmap()->SetSize(3, 4);
  TMemoryStream bitmapStream;
  bitmapPicture.SaveToStream(bitmapStream);
  bitmapStream.SetPosition(0);
  loaded.LoadFromStream(bitmapStream);
  ASSERT_NE(dynamic_cast<TBitmap*>(loaded.Graphic()), nullptr);
  EXPECT_EQ(loaded.Width(), 3);

  // An empty stream leaves the picture with no graphic.
  TMemoryStream empty;
  loaded.LoadFromStream(empty);
  EXPECT_EQ(loaded.Graphic(), nullptr);
}

TEST(Picture, UnknownGraphicClassRaises) {
  std::vector<std::byte> bytes;
  // A well-formed length and name, but naming a class that no picture knows.
  Put<std::uint8_t>(bytes, 5);
  for (char c : std::string("TJpeg")) Put(bytes, c);
  TMemoryStream stream(bytes);
  TPicture picture;
  EXPECT_THROW(picture.LoadFromStream(stream), EInvalidGraphic);
  // Loading from a .gif file name is expected to raise the same error.
  EXPECT_THROW(picture.LoadFromFile(L"picture.gif"), EInvalidGraphic);
}

}  // namespace
