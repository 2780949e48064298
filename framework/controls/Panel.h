#pragma once
// Panels: drawn by the control itself, a background in its colour, an outer and an inner
// bevel and a centred caption.

#include "controls/CustomControl.h"
#include "core/Published.h"

namespace vcl {

enum class TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
using enum TBevelCut;
extern const TEnumInfo bevelCutNames;

class TCustomPanel : public TCustomControl {
  VCL_CLASS(TCustomPanel, TCustomControl)
public:
  explicit TCustomPanel(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  TBevelCut BevelInner() const noexcept { return bevelInner_; }
  void SetBevelInner(TBevelCut cut);
  TBevelCut BevelOuter() const noexcept { return bevelOuter_; }
  void SetBevelOuter(TBevelCut cut);
  int BevelWidth() const noexcept { return bevelWidth_; }
  void SetBevelWidth(int width);
  // Space between the outer and the inner bevel.
  int BorderWidth() const noexcept { return borderWidth_; }
  void SetBorderWidth(int width);

protected:
  void Paint() override;

private:
  TBevelCut bevelInner_ = bvNone;
  TBevelCut bevelOuter_ = bvRaised;
  int bevelWidth_ = 1;
  int borderWidth_ = 0;
};

class TPanel : public TCustomPanel {
  VCL_CLASS(TPanel, TCustomPanel)
public:
  using TCustomPanel::TCustomPanel;
};

// Draws a bevel of that cut inside rect, which shrinks to the area within it.
void DrawBevel(TCanvas& canvas, RECT& rect, TBevelCut cut, int width);

}  // namespace vcl
