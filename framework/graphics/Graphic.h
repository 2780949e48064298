#pragma once
// A picture that can draw itself onto a canvas and be stored as bytes: icons and bitmaps.

#include "core/Event.h"
#include "core/Persistent.h"
#include "core/Stream.h"

#include <windows.h>

#include <memory>
#include <string>

namespace vcl {

class TCanvas;

class TGraphic : public TPersistent {
  VCL_CLASS(TGraphic, TPersistent)
public:
  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // Reads the graphic's file format from the stream's position on.
  virtual void LoadFromStream(TStream& stream) = 0;
  // Writes the graphic in its file format; an empty graphic writes nothing.
  virtual void SaveToStream(TStream& stream) const = 0;
  void LoadFromFile(const std::wstring& fileName);
  void SaveToFile(const std::wstring& fileName) const;

  // A new graphic of the same class holding a copy of this one's image.
  virtual std::unique_ptr<TGraphic> Clone() const = 0;

  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  // Published: Data, the graphic's file data, stored when it holds an image.
  static void DeclarePublished(TPublishedTable& table);

protected:
  TGraphic() = default;
  friend class TCanvas;
  // Draws the graphic stretched into rect; only called for a graphic that is not empty.
  virtual void Draw(TCanvas& canvas, const RECT& rect) const = 0;
  void Changed() { onChange_(this); }

private:
  TNotifyEvent onChange_;
};

}  // namespace vcl
