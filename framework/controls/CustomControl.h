#pragma once
// TCustomControl: a windowed control that draws itself on a canvas. PaintWindow(DC) points the
// canvas at any DC (the screen's in a paint, a bitmap's for a snapshot), runs Paint, detaches.

#include "controls/WinControl.h"
#include "graphics/Canvas.h"

#include <functional>

namespace vcl {

// Points the canvas at the DC with the control's font and colour, runs paint, and detaches the
// canvas again, also when paint throws: the way every canvas-painted window paints.
void PaintOnCanvas(TCanvas& canvas, HDC dc, const TControl& control, const std::function<void()>& paint);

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
