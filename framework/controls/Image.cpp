/*
 * Shows a TPicture in a windowless control. Every change to the picture comes back through its
 * OnChange hook, which resizes the control under AutoSize and repaints it. The hook captures this,
 * so the destructor clears it.
 */
#include "controls/Image.h"

#include "controls/ControlProperties.h"

namespace vcl {

TImage::TImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  picture_->SetOnChange([this](TObject*) { PictureChanged(); });
}

TImage::~TImage() { picture_->SetOnChange(nullptr); }

void TImage::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"AutoSize", &TImage::AutoSize, &TImage::SetAutoSize).Default(false);
  table.Property(L"Center", &TImage::Center, &TImage::SetCenter).Default(false);
  table.Property(L"Stretch", &TImage::Stretch, &TImage::SetStretch).Default(false);
  table.Property(L"Picture", &TImage::Picture, &TImage::SetPicture);
}

void TImage::PictureChanged() {
  AdjustSize();
  Invalidate();
}

void TImage::AdjustSize() {
  // An aligned image keeps the size its alignment gives it.
  if (!autoSize_ || IsLoading() || Align() != alNone) return;
  // An empty picture leaves the bounds as they are, so the control is never shrunk to zero.
  if (picture_->Width() > 0 && picture_->Height() > 0) SetBounds(Left(), Top(), picture_->Width(), picture_->Height());
}

void TImage::Loaded() {
  TGraphicControl::Loaded();
  // AdjustSize does nothing while loading, so the picture's size is applied here once every
  // property has been read.
  AdjustSize();
}

void TImage::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustSize();
}

void TImage::SetCenter(bool center) {
  center_ = center;
  Invalidate();
}

void TImage::SetStretch(bool stretch) {
  stretch_ = stretch;
  Invalidate();
}

RECT TImage::DestRect() const {
  if (stretch_) return ClientRect();
  const int width = picture_->Width();
  const int height = picture_->Height();
  // Centring gives negative offsets when the picture is larger than the control: a 200-wide
  // picture in a 105-wide image gives left -47.
  const int left = center_ ? (Width() - width) / 2 : 0;
  const int top = center_ ? (Height() - height) / 2 : 0;
  return {left, top, left + width, top + height};
}

void TImage::Paint() {
  const TGraphic* graphic = picture_->Graphic();
  if (!graphic || graphic->Empty()) return;
  Canvas()->StretchDraw(DestRect(), graphic);
}

}  // namespace vcl
