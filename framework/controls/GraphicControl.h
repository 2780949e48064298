#pragma once
// TGraphicControl: a control without a window, painted by its parent through a canvas. Its
// parent hands it WM_PAINT with the DC already moved and clipped to the control's place.

#include "controls/Control.h"
#include "graphics/Canvas.h"

namespace vcl {

class TGraphicControl : public TControl {
  VCL_CLASS(TGraphicControl, TControl)
public:
  explicit TGraphicControl(TComponent* owner);
  ~TGraphicControl() override;

  TCanvas* Canvas() const noexcept { return canvas_.get(); }
  void WndProc(TMessage& message) override;

protected:
  // Draws the control on Canvas, in its own coordinates.
  virtual void Paint() {}

private:
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
