#pragma once
// TCustomControl: a windowed control that draws itself on a canvas. PaintWindow(DC) points the
// canvas at any DC (the screen's in a paint, a bitmap's for a snapshot), runs Paint, detaches.

#include "controls/WinControl.h"
#include "graphics/Canvas.h"

namespace vcl {

class TCustomControl : public TWinControl {
  VCL_CLASS(TCustomControl, TWinControl)
public:
  explicit TCustomControl(TComponent* owner);
  ~TCustomControl() override;

  TCanvas* Canvas() const noexcept { return canvas_.get(); }
  void PaintWindow(HDC dc) override;

protected:
  // Draws the control's client area on Canvas.
  virtual void Paint() {}

private:
  std::unique_ptr<TCanvas> canvas_;
};

}  // namespace vcl
