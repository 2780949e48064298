#pragma once
// Bitmap buttons: a push button that the control draws itself (owner-drawn), a glyph beside
// its caption. A Kind other than bkCustom brings its caption, modal result and glyph.

#include "controls/Button.h"
#include "graphics/Bitmap.h"

#include <memory>

namespace vcl {

enum class TBitBtnKind { bkCustom, bkOK, bkCancel, bkHelp, bkYes, bkNo, bkClose, bkAbort, bkRetry, bkIgnore, bkAll };
using enum TBitBtnKind;

class TBitBtn : public TButton {
  VCL_CLASS(TBitBtn, TButton)
public:
  explicit TBitBtn(TComponent* owner);
  ~TBitBtn() override;
  static void DeclarePublished(TPublishedTable& table);

  TBitBtnKind Kind() const noexcept { return kind_; }
  void SetKind(TBitBtnKind kind);
  // A glyph of one's own; while it is empty the kind's glyph is drawn.
  TBitmap* Glyph() const noexcept { return glyph_.get(); }
  void SetGlyph(const TBitmap* glyph) { glyph_->Assign(glyph); }
  int NumGlyphs() const noexcept { return numGlyphs_; }
  void SetNumGlyphs(int count);

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;

private:
  void DrawItem(const DRAWITEMSTRUCT& item);
  // The kind's own glyph, drawn in a square of `size` pixels at (x, y).
  void DrawKindGlyph(HDC dc, int x, int y, int size) const;

  TBitBtnKind kind_ = bkCustom;
  std::unique_ptr<TBitmap> glyph_;
  int numGlyphs_ = 1;
};

}  // namespace vcl
