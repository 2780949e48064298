/*
 * Paints a windowless control when its parent sends WM_PAINT with a DC in WParam: the canvas takes
 * that DC and the control's font, Paint runs, and the canvas lets go of the DC again, even if
 * Paint throws.
 */
#include "controls/GraphicControl.h"
#include "core/ScopeExit.h"

namespace vcl {

TGraphicControl::TGraphicControl(TComponent* owner)
    : TControl(owner), canvas_(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::WndProc(TMessage& message) {
  // A WM_PAINT without a DC is passed on to TControl unchanged.
  if (message.Msg == WM_PAINT && message.WParam) {
    canvas_->SetHandle(reinterpret_cast<HDC>(message.WParam));
    TScopeExit detach([this] { canvas_->SetHandle(nullptr); });
    canvas_->SetFont(Font());
    Paint();
    message.Result = 0;
    return;
  }
  TControl::WndProc(message);
}

}  // namespace vcl
