/*
 * Three kinds of button share one base. TButtonControl creates a BUTTON window and turns reflected
 * BN_CLICKED and CM_DIALOGCHAR into ButtonClicked and AccessKeyPressed, which the push button,
 * check box and radio button each handle. The check box and radio button keep their state in
 * checked_, copy it into the window with BM_SETCHECK when a handle exists or is made, and read it
 * back with BM_GETCHECK after a click. The push button keeps Default in default_ and shows it
 * through the window's style.
 */
#include "controls/Button.h"

#include "controls/AccessKeys.h"
#include "controls/ControlProperties.h"

namespace vcl {

namespace {

const TEnumInfo modalResultNames{L"TModalResult", {L"mrNone", L"mrOk", L"mrCancel", L"mrAbort", L"mrRetry", L"mrIgnore",
                                                   L"mrYes", L"mrNo", L"mrAll", L"mrNoToAll", L"mrYesToAll", L"mrClose"}};

}  // namespace

TButtonControl::TButtonControl(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetClickOnMouseUp(false);  // BN_CLICKED reports the click
  SetColor(clBtnFace);
}

void TButtonControl::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  DeclareCaption(table);
}

void TButtonControl::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"BUTTON";
}

void TButtonControl::WndProc(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    if (HIWORD(message.WParam) == BN_CLICKED) ButtonClicked();
    // Other notification codes are swallowed as well and answered with 0.
    message.Result = 0;
    return;
  }
  if (message.Msg == CM_DIALOGCHAR) {
    // The result is 1 only for a focusable control whose caption's access key is the character.
    // Otherwise it is 0, and the form asks the next control.
    message.Result = CanFocus() && IsAccessKey(static_cast<wchar_t>(message.WParam), Caption());
    if (message.Result) AccessKeyPressed();  // may free the control
    return;
  }
  TWinControl::WndProc(message);
}

TCustomButton::TCustomButton(TComponent* owner) : TButtonControl(owner) { SetBounds(0, 0, 75, 25); }

void TCustomButton::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Cancel", &TCustomButton::Cancel, &TCustomButton::SetCancel).Default(false);
  table.Property(L"Default", &TCustomButton::Default, &TCustomButton::SetDefault).Default(false);
  table.Property(L"ModalResult", &TCustomButton::ModalResult, &TCustomButton::SetModalResult, modalResultNames)
      .Default(mrNone);
}

void TCustomButton::CreateParams(TCreateParams& params) {
  TButtonControl::CreateParams(params);
  // A new window starts with the current Default.
  params.Style |= default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
}

void TCustomButton::SetDefault(bool isDefault) {
  if (isDefault == default_) return;
  default_ = isDefault;
  // With no handle, ShowAsDefault does nothing, and CreateParams applies the value when the window
  // is made.
  ShowAsDefault(default_);
}

void TCustomButton::ShowAsDefault(bool shown) {
  if (!HandleAllocated()) return;
  // Only the type bits are compared. BM_SETSTYLE is sent only on a change, with TRUE so the button
  // redraws.
  const bool showing = (GetWindowLongPtrW(Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  if (shown != showing) SendMessageW(Handle(), BM_SETSTYLE, shown ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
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
  // SetChecked only stores the value while there is no handle, so the new window is given it here.
  SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

void TCustomCheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  if (HandleAllocated()) SendMessageW(Handle(), BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
  // Click fires for every change made while not loading, including changes from code. Values
  // applied during loading do not fire it.
  if (!IsLoading()) Click();
}

void TCustomCheckBox::ButtonClicked() {
  // BS_AUTOCHECKBOX has already toggled the window, so the state is read back rather than flipped
  // here.
  checked_ = SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  Click();
}

void TCustomCheckBox::AccessKeyPressed() {
  SetFocus();
  // Toggles through SetChecked, which updates the window and fires Click.
  SetChecked(!checked_);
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
  // Unchecking stops here; only checking clears the siblings.
  if (!checked_) return;
  // Each other TRadioButton on the same parent is unchecked. Its own SetChecked returns before the
  // sibling loop and before Click, so this never recurses further.
  if (Parent())
    for (int i = 0; i < Parent()->ControlCount(); ++i)
      if (auto* sibling = dynamic_cast<TRadioButton*>(Parent()->Controls(i)); sibling && sibling != this)
        sibling->SetChecked(false);
  if (!IsLoading()) Click();
}

void TRadioButton::AccessKeyPressed() {
  SetFocus();
  SetChecked(true);
}

void TRadioButton::ButtonClicked() {
  // An already checked button makes SetChecked return at once, so clicking it again fires no
  // Click.
  if (SendMessageW(Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED) SetChecked(true);
}

}  // namespace vcl
