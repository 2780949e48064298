/*
 * Tests TImageList with 16 by 16 images. Bitmap strips and icons are added, then images are
 * deleted, drawn on a canvas and extracted as icons. Bad arguments must raise EInvalidOperation.
 * Further tests check that resizing empties the list, that Assign gives the copy its own handle,
 * and that an owner frees the list and tells watchers through FreeNotification. The strips come
 * from Strip, which fills each 16-pixel image with one colour.
 */
#include "graphics/Canvas.h"
#include "graphics/ImageList.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <memory>

using namespace vcl;

namespace {

// A bitmap of `count` images of 16x16, image i filled with colours[i].
std::unique_ptr<TBitmap> Strip(std::initializer_list<TColor> colours) {
  // The strip is 16 pixels wide per colour, so the list can cut it into one image per colour.
  auto strip = std::make_unique<TBitmap>(16 * static_cast<int>(colours.size()), 16, pf24bit);
  int left = 0;
  for (TColor colour : colours) {
    strip->Canvas()->Brush()->SetColor(colour);
    // Each FillRect paints the 16 columns from left to left + 16 in the current colour.
    strip->Canvas()->FillRect(RECT{left, 0, left + 16, 16});
    left += 16;
  }
  return strip;
}

TEST(ImageList, AddCountDeleteAndDraw) {
  TImageList images(nullptr);
  EXPECT_EQ(images.Count(), 0);
  EXPECT_FALSE(images.HandleAllocated());
  int changes = 0;
  images.SetOnChange([&](TObject*) { ++changes; });

  std::unique_ptr<TBitmap> strip = Strip({clRed, clLime, clBlue});
  strip->Canvas()->Pixels(0, 0);  // the strip's canvas holds a DC when it is added
  // Add returns the index of the first image it added. The 48-pixel strip yields indices 0 to 2,
  // so the next icon gets index 3.
  EXPECT_EQ(images.Add(strip.get()), 0);
  EXPECT_EQ(images.Count(), 3) << "a strip adds one image per width";
  TIcon icon;
  icon.SetHandle(MakeQuadrantIcon(16).Detach());
  EXPECT_EQ(images.AddIcon(&icon), 3);
  EXPECT_EQ(images.Count(), 4);
  // One change is reported per Add or AddIcon call, not one per image.
  EXPECT_EQ(changes, 2);

  // Deleting index 1 moves later images down: blue becomes 1 and the icon becomes 2.
  images.Delete(1);
  EXPECT_EQ(images.Count(), 3);
  TTestSurface surface(40, 16);
  TCanvas canvas;
  canvas.SetHandle(surface.Dc());
  images.Draw(&canvas, 0, 0, 1);   // blue, now second
  images.Draw(&canvas, 20, 0, 2);  // the icon
  EXPECT_EQ(surface.Rgb(8, 8), 0x0000FFu);
  EXPECT_EQ(surface.Rgb(20, 0), 0xFF0000u);
  EXPECT_EQ(surface.Rgb(28, 8), 0xFFFFFFu) << "the icon's transparent centre";

  TIcon extracted;
  images.GetIcon(0, &extracted);
  EXPECT_EQ(extracted.Width(), 16);
  EXPECT_EQ(Rendered(extracted.Handle(), 16)[0], 0xFF0000u);
}

TEST(ImageList, BadArgumentsRaise) {
  TImageList images(nullptr);
  TBitmap empty;
  TIcon emptyIcon;
  EXPECT_THROW(images.Add(nullptr), EInvalidOperation);
  EXPECT_THROW(images.Add(&empty), EInvalidOperation);
  EXPECT_THROW(images.AddIcon(&emptyIcon), EInvalidOperation);
  EXPECT_THROW(images.Delete(0), EInvalidOperation);
  EXPECT_THROW(images.SetWidth(0), EInvalidOperation);
  TIcon icon;
  EXPECT_THROW(images.GetIcon(0, &icon), EInvalidOperation);
}

TEST(ImageList, NewSizeEmptiesTheListAndAssignCopies) {
  TImageList images(nullptr);
  images.Add(Strip({clRed, clLime}).get());
  TImageList copy(nullptr);
  copy.Assign(&images);
  EXPECT_EQ(copy.Count(), 2);
  EXPECT_NE(copy.Handle(), images.Handle());

  // Changing the size drops every image. The copy keeps its two images because it has a handle of
  // its own.
  images.SetSize(32, 32);
  EXPECT_EQ(images.Count(), 0);
  int width = 0, height = 0;
  ::ImageList_GetIconSize(images.Handle(), &width, &height);
  EXPECT_EQ(width, 32);
  EXPECT_EQ(height, 32);
  EXPECT_EQ(copy.Count(), 2) << "the copy has images of its own";
}

TEST(ImageList, OwnerFreesItAndFreeNotificationReachesWatchers) {
  struct TWatcher : TComponent {
    using TComponent::TComponent;
    TComponent* removed = nullptr;
    void Notification(TComponent* component, TOperation operation) override {
      TComponent::Notification(component, operation);
      if (operation == opRemove) removed = component;
    }
  };
  TWatcher watcher(nullptr);
  auto owner = std::make_unique<TComponent>(nullptr);
  // The owner holds the image list, so resetting the owner frees it. FreeNotification makes sure
  // the watcher receives opRemove for it.
  TImageList* images = Create<TImageList>(owner.get());
  watcher.FreeNotification(images);
  owner.reset();
  EXPECT_EQ(watcher.removed, images);
}

}  // namespace
