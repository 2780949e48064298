#pragma once
// Image lists: a row of same-sized images in one system image list. A component, so others
// can ask to be told when it is freed.

#include "core/Component.h"
#include "core/Event.h"
#include "core/Stream.h"
#include "graphics/Bitmap.h"
#include "graphics/Color.h"
#include "graphics/GdiHandles.h"
#include "graphics/Icon.h"

namespace vcl {

class TCanvas;

class TCustomImageList : public TComponent {
  VCL_CLASS(TCustomImageList, TComponent)
public:
  explicit TCustomImageList(TComponent* owner);
  ~TCustomImageList() override;
  // Published: Width, Height, and the images as Bitmap = { ... }, stored when there are any.
  static void DeclarePublished(TPublishedTable& table);

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  // A new size empties the list.
  void SetWidth(int width) { SetSize(width, height_); }
  void SetHeight(int height) { SetSize(width_, height); }
  void SetSize(int width, int height);

  // The system image list, made when first asked for; owned by this component.
  HIMAGELIST Handle();
  bool HandleAllocated() const noexcept { return static_cast<bool>(list_); }
  int Count() const;

  // Adds an image with an optional mask (set bits are transparent); a bitmap wider than the
  // list adds one image per Width pixels. Returns the index of the first image added.
  int Add(TBitmap* image, TBitmap* mask = nullptr);
  // Adds an image whose pixels of maskColor are transparent.
  int AddMasked(TBitmap* image, TColor maskColor);
  int AddIcon(const TIcon* icon);
  void Delete(int index);
  void Clear();

  void Draw(TCanvas* canvas, int x, int y, int index, bool enabled = true);
  // Puts a copy of an image into icon.
  void GetIcon(int index, TIcon* icon);

  // Copies the images (and size) of another image list; null empties this one.
  void Assign(const TPersistent* source) override;

  // The images as a form stores them: side by side in a 32-bit .bmp (alpha kept), then their
  // masks in a 24-bit .bmp of the same size, white where a pixel is transparent. An empty
  // list writes nothing; loading replaces the images, and nothing left to read empties the
  // list. Data that does not fit the list's size raises EInvalidGraphic.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;

  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

protected:
  void Changed() { onChange_(this); }

private:
  void CheckIndex(int index) const;
  [[noreturn]] void AddFailed() const;

  int width_ = 16;
  int height_ = 16;
  TOwnedImageList list_;
  TNotifyEvent onChange_;
};

class TImageList : public TCustomImageList {
  VCL_CLASS(TImageList, TCustomImageList)
public:
  using TCustomImageList::TCustomImageList;
};

}  // namespace vcl
