/*
 * Wraps a common-controls image list whose handle is made on first need, at width_ x height_ with
 * 32-bit colour and a mask. The Add methods create the list through Handle, check that it accepted
 * the image and call Changed. Delete, Draw and GetIcon check the index against Count, which is 0
 * while no list exists. SaveToStream writes the images side by side as a 32-bit strip bitmap
 * followed by a 24-bit mask bitmap. LoadFromStream reads those two bitmaps back and adds them as
 * one masked strip, and the published Bitmap property carries those bytes.
 */
#include "graphics/ImageList.h"

#include "core/BinaryData.h"
#include "core/Published.h"
#include "graphics/BitmapFile.h"
#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vcl {

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetSize(int width, int height) {
  // Sizes must be positive. A new size discards the list and all its images, because the list was
  // made at the old size.
  if (width <= 0 || height <= 0) throw EInvalidOperation(L"Invalid image size");
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  list_.Reset();
  Changed();
}

HIMAGELIST TCustomImageList::Handle() {
  if (!list_) {
    // The list starts with room for 4 images and grows by 4 as more are added.
    list_.Reset(::ImageList_Create(width_, height_, ILC_COLOR32 | ILC_MASK, 4, 4));
    if (!list_) OutOfResources();
  }
  return list_.Get();
}

int TCustomImageList::Count() const { return list_ ? ::ImageList_GetImageCount(list_.Get()) : 0; }

void TCustomImageList::AddFailed() const { throw EInvalidOperation(L"Failed to add image to the image list"); }

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
  // This check comes before Handle, so a rejected image never creates the list.
  if (!image || image->Empty()) AddFailed();
  // The list selects the bitmaps into DCs of its own: they must be out of their canvases.
  image->Dormant();
  if (mask) mask->Dormant();
  const int index = ::ImageList_Add(Handle(), image->Handle(), mask ? mask->Handle() : nullptr);
  if (index < 0) AddFailed();
  Changed();
  return index;
}

int TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
  if (!image || image->Empty()) AddFailed();
  image->Dormant();
  const int index = ::ImageList_AddMasked(Handle(), image->Handle(), ColorToRGB(maskColor));
  if (index < 0) AddFailed();
  Changed();
  return index;
}

int TCustomImageList::AddIcon(const TIcon* icon) {
  if (!icon || icon->Empty()) AddFailed();
  // ReplaceIcon with index -1 appends the icon as a new image, and the TIcon keeps its own handle.
  const int index = ::ImageList_ReplaceIcon(Handle(), -1, icon->Handle());
  if (index < 0) AddFailed();
  Changed();
  return index;
}

void TCustomImageList::CheckIndex(int index) const {
  // Count is 0 without a list, so passing this check also means list_ exists for the calls that
  // follow.
  if (index < 0 || index >= Count()) throw EInvalidOperation(L"Image list index out of bounds (" + std::to_wstring(index) + L")");
}

void TCustomImageList::Delete(int index) {
  CheckIndex(index);
  ::ImageList_Remove(list_.Get(), index);
  Changed();
}

void TCustomImageList::Clear() {
  // Index -1 removes every image but keeps the list and its size.
  if (list_) ::ImageList_Remove(list_.Get(), -1);
  Changed();
}

void TCustomImageList::Draw(TCanvas* canvas, int x, int y, int index, bool enabled) {
  CheckIndex(index);
  HDC dc = canvas->Handle();
  if (enabled)
    ::ImageList_Draw(list_.Get(), index, dc, x, y, ILD_TRANSPARENT);
  else  // greyed out: half blended with the face colour
    ::ImageList_DrawEx(list_.Get(), index, dc, x, y, 0, 0, CLR_NONE, ColorToRGB(clBtnFace),
                       ILD_TRANSPARENT | ILD_BLEND50);
}

void TCustomImageList::GetIcon(int index, TIcon* icon) {
  CheckIndex(index);
  // ImageList_GetIcon makes a new icon, and SetHandle passes its ownership to icon.
  HICON copy = ::ImageList_GetIcon(list_.Get(), index, ILD_TRANSPARENT);
  if (!copy) OutOfResources();
  icon->SetHandle(copy);
}

void TCustomImageList::Assign(const TPersistent* source) {
  if (!source) {
    Clear();
    return;
  }
  if (auto other = dynamic_cast<const TCustomImageList*>(source)) {
    // The copy takes the other list's size and images. A source without a list leaves this one
    // without a list too.
    if (other == this) return;
    width_ = other->width_;
    height_ = other->height_;
    if (other->list_) {
      TOwnedImageList copy(::ImageList_Duplicate(other->list_.Get()));
      if (!copy) OutOfResources();
      list_ = std::move(copy);
    } else {
      list_.Reset();
    }
    Changed();
    return;
  }
  TComponent::Assign(source);
}

namespace {

// The pixels of one of an image list's own bitmaps, which hold the images in tiles.
struct TTiles {
  std::vector<std::uint32_t> pixels;
  int width = 0;

  // A null or unreadable bitmap leaves pixels empty and width 0. SaveToStream checks for that
  // before calling At.
  explicit TTiles(HBITMAP bitmap) {
    BITMAP info{};
    if (!bitmap || !::GetObjectW(bitmap, sizeof info, &info)) return;
    width = info.bmWidth;
    pixels = ReadPixels32(bitmap, info.bmWidth, info.bmHeight);
  }
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

}  // namespace

void TCustomImageList::SaveToStream(TStream& stream) const {
  const int count = Count();
  if (count == 0) return;
  IMAGEINFO info{};
  // The list's own bitmaps are read directly: drawing the images out would blend their alpha.
  if (!::ImageList_GetImageInfo(list_.Get(), 0, &info)) throw EInvalidGraphic(L"Cannot read the image list's images");
  const TTiles images(info.hbmImage);
  const TTiles masks(info.hbmMask);
  if (images.pixels.empty()) throw EInvalidGraphic(L"Cannot read the image list's images");
  // Images are laid side by side: 3 images of 16 x 16 make a 48 x 16 strip, with image 2 starting
  // at column 32.
  const int stripWidth = width_ * count;
  std::vector<std::uint32_t> strip(static_cast<std::size_t>(stripWidth) * height_);
  // The mask is written as a 24-bit bitmap, three bytes a pixel. A masked pixel becomes three 0xFF
  // bytes and the rest stay 0.
  const std::size_t maskStride = DibStride(stripWidth, pf24bit);
  std::vector<std::uint8_t> mask(maskStride * static_cast<std::size_t>(height_));
  for (int index = 0; index < count; ++index) {
    ::ImageList_GetImageInfo(list_.Get(), index, &info);
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) {
        const int sourceX = info.rcImage.left + x;
        const int sourceY = info.rcImage.top + y;
        const std::size_t column = static_cast<std::size_t>(index * width_ + x);
        strip[static_cast<std::size_t>(y) * stripWidth + column] = images.At(sourceX, sourceY);
        // Without a mask bitmap, every pixel stays unmasked.
        if (!masks.pixels.empty() && (masks.At(sourceX, sourceY) & 0x00FFFFFF))
          std::fill_n(&mask[static_cast<std::size_t>(y) * maskStride + column * 3], 3, std::uint8_t{0xFF});
      }
  }
  WriteBmpFile(stream, strip.data(), stripWidth, height_, pf32bit);
  WriteBmpFile(stream, mask.data(), stripWidth, height_, pf24bit);
}

void TCustomImageList::LoadFromStream(TStream& stream) {
  // An empty stream means no stored images, and the list is simply cleared.
  if (stream.Remaining() == 0) {
    Clear();
    return;
  }
  TBitmap images;
  images.LoadFromStream(stream);
  TBitmap mask;
  mask.LoadFromStream(stream);
  // The strip must match this list's current tile size, so Width and Height must be set first. A
  // strip width that is a whole multiple of width_ yields that many images.
  if (images.Height() != height_ || images.Width() % width_ != 0 || mask.Width() != images.Width() ||
      mask.Height() != height_)
    throw EInvalidGraphic(L"The stored images do not fit an image list of " + std::to_wstring(width_) + L" x " +
                          std::to_wstring(height_));
  // The old list is set aside so that Add builds a fresh one through Handle. If adding throws, the
  // old list is put back unchanged; on success it is destroyed when this function returns.
  TOwnedImageList previous = std::move(list_);
  try {
    Add(&images, &mask);
  } catch (...) {
    list_ = std::move(previous);
    throw;
  }
}

void TCustomImageList::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).Default(16);
  table.Property(L"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).Default(16);
  // The Bitmap bytes are the output of SaveToStream, and a list without images stores nothing.
  table
      .Property(
          L"Bitmap", [](const TCustomImageList& images) { return SaveToBytes(images); },
          [](TCustomImageList& images, const TBytes& data) { LoadFromBytes(images, data); })
      .Stored([](const TCustomImageList& images) { return images.Count() > 0; });
}

}  // namespace vcl
