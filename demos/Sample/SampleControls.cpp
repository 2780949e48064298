#include "SampleControls.h"

namespace sample {

using namespace vcl;

TSamplePanel::TSamplePanel(TComponent* owner) : TCustomControl(owner) { SetColor(clBtnFace); }

void TSamplePanel::Paint() {
  RECT bevel = ClientRect();
  Canvas()->Frame3D(bevel, clBtnHighlight, clBtnShadow, 1);
}

TSampleLabel::TSampleLabel(TComponent* owner) : TGraphicControl(owner) { SetParentColor(true); }

void TSampleLabel::Paint() {
  Canvas()->Brush()->SetColor(Color());
  Canvas()->FillRect(ClientRect());
  Canvas()->Brush()->SetStyle(bsClear);
  RECT area = ClientRect();
  Canvas()->DrawText(area, Caption(), DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void TSampleLabel::TextChanged() { Invalidate(); }

TSampleImage::TSampleImage(TComponent* owner) : TGraphicControl(owner), picture_(std::make_unique<TPicture>()) {
  picture_->SetOnChange([this](TObject*) { Invalidate(); });
}

void TSampleImage::Paint() { Canvas()->StretchDraw(ClientRect(), picture_->Graphic()); }

TSampleButton::TSampleButton(TComponent* owner) : TWinControl(owner) { SetClickOnMouseUp(false); }

void TSampleButton::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"BUTTON";
  params.Style |= BS_PUSHBUTTON | WS_TABSTOP;
}

void TSampleButton::WndProc(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    if (HIWORD(message.WParam) == BN_CLICKED) Click();
    return;
  }
  if (message.Msg == WM_ERASEBKGND) {  // the button paints all of itself
    DefaultHandler(message);
    return;
  }
  TWinControl::WndProc(message);
}

}  // namespace sample
