#pragma once
// A picture holds one graphic, an icon or a bitmap, and reports each change of it.

#include "graphics/Bitmap.h"
#include "graphics/Icon.h"

#include <memory>

namespace vcl {

class TPicture : public TPersistent {
  VCL_CLASS(TPicture, TPersistent)
public:
  TPicture() = default;
  ~TPicture() override;

  // Null when the picture holds nothing.
  TGraphic* Graphic() const noexcept { return graphic_.get(); }
  // Holds a copy of the graphic; null clears the picture.
  void SetGraphic(const TGraphic* graphic);
  // The graphic as an icon (or bitmap); a picture holding anything else is given a new, empty
  // one in its place.
  TIcon* Icon();
  TBitmap* Bitmap();
  int Width() const { return graphic_ ? graphic_->Width() : 0; }
  int Height() const { return graphic_ ? graphic_->Height() : 0; }

  // Copies a picture or a graphic; null clears.
  void Assign(const TPersistent* source) override;

  // A picture as a form stores it: the graphic's class name (one length byte, then ASCII),
  // then the graphic's own file data. An empty picture writes nothing, and a stream with
  // nothing left reads as an empty picture.
  void LoadFromStream(TStream& stream);
  void SaveToStream(TStream& stream) const;
  // The graphic class is chosen by the file's extension: .ico or .bmp.
  void LoadFromFile(const std::wstring& fileName);
  void SaveToFile(const std::wstring& fileName) const;

  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  // Published: Data, as SaveToStream writes it, stored when the picture holds a graphic.
  static void DeclarePublished(TPublishedTable& table);

protected:
  void AssignTo(TPersistent* target) const override;

private:
  void Adopt(std::unique_ptr<TGraphic> graphic);
  void GraphicChanged(TObject* sender);

  std::unique_ptr<TGraphic> graphic_;
  TNotifyEvent onChange_;
};

}  // namespace vcl
