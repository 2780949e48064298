#pragma once
// Speed buttons: a button without a window, drawn by the parent, with a glyph and a caption.
// The glyph bitmap holds NumGlyphs images side by side (up, disabled, pressed, down); its
// bottom-left pixel's colour is transparent.

#include "controls/GraphicControl.h"
#include "graphics/Bitmap.h"

#include <memory>

namespace vcl {

class TSpeedButton : public TGraphicControl {
  VCL_CLASS(TSpeedButton, TGraphicControl)
public:
  explicit TSpeedButton(TComponent* owner);
  ~TSpeedButton() override;
  static void DeclarePublished(TPublishedTable& table);

  TBitmap* Glyph() const noexcept { return glyph_.get(); }
  void SetGlyph(const TBitmap* glyph) { glyph_->Assign(glyph); }
  // 1 to 4 images in the glyph.
  int NumGlyphs() const noexcept { return numGlyphs_; }
  void SetNumGlyphs(int count);
  bool Flat() const noexcept { return flat_; }
  void SetFlat(bool flat);

  void WndProc(TMessage& message) override;

protected:
  void Paint() override;

private:
  bool pressed_ = false;
  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
  bool flat_ = false;
};

// Draws image `index` of a strip of `count` same-sized images, its bottom-left colour left out,
// with its top-left corner at (x, y).
void DrawGlyph(HDC dc, TBitmap& glyph, int count, int index, int x, int y);

}  // namespace vcl
