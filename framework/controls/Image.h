#pragma once
// Images: a picture (icon or bitmap) drawn by the parent, at its own size, centred or
// stretched. With AutoSize the control takes the picture's size.

#include "controls/GraphicControl.h"
#include "graphics/Picture.h"

#include <memory>

namespace vcl {

class TImage : public TGraphicControl {
  VCL_CLASS(TImage, TGraphicControl)
public:
  explicit TImage(TComponent* owner);
  ~TImage() override;
  static void DeclarePublished(TPublishedTable& table);

  TPicture* Picture() const noexcept { return picture_.get(); }
  void SetPicture(const TPicture* picture) { picture_->Assign(picture); }
  bool AutoSize() const noexcept { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool Center() const noexcept { return center_; }
  void SetCenter(bool center);
  bool Stretch() const noexcept { return stretch_; }
  void SetStretch(bool stretch);

  void Loaded() override;

protected:
  void Paint() override;

private:
  void PictureChanged();
  void AdjustSize();
  RECT DestRect() const;

  std::unique_ptr<TPicture> picture_;
  bool autoSize_ = false;
  bool center_ = false;
  bool stretch_ = false;
};

}  // namespace vcl
