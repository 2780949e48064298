#include "controls/CustomControl.h"

namespace vcl {

TCustomControl::TCustomControl(TComponent* owner) : TWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
  TControlState state = ControlState();
  state.Include(csCustomPaint);
  SetControlState(state);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::PaintWindow(HDC dc) {
  canvas_->SetHandle(dc);
  struct TDetach {
    TCanvas* canvas;
    ~TDetach() { canvas->SetHandle(nullptr); }
  } detach{canvas_.get()};
  canvas_->SetFont(Font());
  canvas_->Brush()->SetColor(Color());
  Paint();
}

}  // namespace vcl
