#include "controls/Button.h"

#include "controls/ControlProperties.h"

namespace vcl {

namespace {

const TEnumInfo modalResultNames{L"TModalResult", {L"mrNone", L"mrOk", L"mrCancel", L"mrAbort", L"mrRetry", L"mrIgnore",
                                                   L"mrYes", L"mrNo", L"mrAll", L"mrNoToAll", L"mrYesToAll", L"mrClose"}};

}  // namespace

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  SetClickOnMouseUp(false);  // BN_CLICKED reports the click
  SetColor(clBtnFace);
}

void TButtonControl::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareCaption(table);
}

void TButtonControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"BUTTON";
  params.Style |= WS_TABSTOP;
}

void TButtonControl::WndProc(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    if (HIWORD(message.WParam) == BN_CLICKED) ButtonClicked();
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

TCustomButton::TCustomButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TCustomButton::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Default", &TCustomButton::Default, &TCustomButton::SetDefault).Default(false);
  table.Property(L"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult, modalResultNames)
      .Default(mrNone);
}

void TCustomButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TCustomButton::SetDefault(bool isDefault) {
  if (isDefault == default_) return;
  default_ = isDefault;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETSTYLE, default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
}

TCustomCheckBox::TCustomCheckBox(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 97, 17);
  SetParentColor(true);
}

void TCustomCheckBox::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Checked", &TCustomCheckBox::Checked, &TCustomCheckBox::SetChecked).Default(false);
}

void TCustomCheckBox::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.Style |= BS_AUTOCHECKBOX;
}

void TCustomCheckBox::CreateHandleDone() {
  SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCustomCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!IsLoading()) Click();
}

void TCustomCheckBox::ButtonClicked() {
  checked_ = SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  Click();
}

TRadioButton::TRadioButton(TComponent* owner) : TButtonControl(owner) {
  SetBounds(0, 0, 113, 17);
  SetParentColor(true);
}

void TRadioButton::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Checked", &TRadioButton::Checked, &TRadioButton::SetChecked).Default(false);
}

void TRadioButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  params.Style |= BS_AUTORADIOBUTTON;
}

void TRadioButton::CreateHandleDone() {
  SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TRadioButton::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
  if (!checked_) return;
  if (Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  if (!IsLoading()) Click();
}

void TRadioButton::ButtonClicked() {
  if (SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED) SetChecked(true);
}

}  // namespace vcl
