#include "graphics/ImageList.h"

#include "graphics/Canvas.h"
#include "graphics/GraphicsErrors.h"
#include "streaming/Published.h"

namespace vcl {

TCustomImageList::TCustomImageList(TComponent* owner) : TComponent(owner) {}

TCustomImageList::~TCustomImageList() = default;

void TCustomImageList::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) throw EInvalidOperation(L"Invalid image size");
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  list_.Reset();
  Changed();
}

HIMAGELIST TCustomImageList::Handle() {
  if (!list_) {
    list_.Reset(::ImageList_Create(width_, height_, ILC_COLOR32 | ILC_MASK, 4, 4));
    if (!list_) OutOfResources();
  }
  return list_.Get();
}

int TCustomImageList::Count() const { return list_ ? ::ImageList_GetImageCount(list_.Get()) : 0; }

void TCustomImageList::AddFailed() const { throw EInvalidOperation(L"Failed to add image to the image list"); }

int TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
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
  const int index = ::ImageList_ReplaceIcon(Handle(), -1, icon->Handle());
  if (index < 0) AddFailed();
  Changed();
  return index;
}

void TCustomImageList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) throw EInvalidOperation(L"Image list index out of bounds (" + std::to_wstring(index) + L")");
}

void TCustomImageList::Delete(int index) {
  CheckIndex(index);
  ::ImageList_Remove(list_.Get(), index);
  Changed();
}

void TCustomImageList::Clear() {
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

void TCustomImageList::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Width", &TCustomImageList::Width, &TCustomImageList::SetWidth).Default(16);
  table.Property(L"Height", &TCustomImageList::Height, &TCustomImageList::SetHeight).Default(16);
}

}  // namespace vcl
