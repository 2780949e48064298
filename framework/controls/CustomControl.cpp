/*
 * Gives a windowed control its own canvas: the constructor marks it csCustomPaint, and PaintWindow
 * sends every DC through PaintOnCanvas to the virtual Paint.
 */
#include "controls/CustomControl.h"
#include "core/ScopeExit.h"

namespace vcl {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
  TControlState state = ControlState();
  state.Include(csCustomPaint);
  SetControlState(state);
}

TCustomControl::~TCustomControl() = default;

void PaintOnCanvas(TCanvas& canvas, HDC dc, const TControl& control, const std::function<void()>& paint) {
  canvas.SetHandle(dc);
  // The scope exit clears the DC even if paint throws, so the canvas never keeps a released DC.
  TScopeExit detach([&canvas] { canvas.SetHandle(nullptr); });
  canvas.SetFont(control.Font());
  canvas.Brush()->SetColor(control.Color());
  paint();
}

void TCustomControl::PaintWindow(HDC dc) {
  PaintOnCanvas(*canvas_, dc, *this, [this] { Paint(); });
}

}  // namespace vcl
