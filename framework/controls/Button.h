#pragma once
// Push buttons, check boxes and radio buttons: the system BUTTON control. The window reports
// its clicks (BN_CLICKED, handed back by the parent as CN_COMMAND); the control keeps its
// checked state itself so that it survives the window.

#include "controls/WinControl.h"

namespace vcl {

class TButtonControl : public TWinControl {
  VCL_CLASS(TButtonControl, TWinControl)
public:
  explicit TButtonControl(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  // BN_CLICKED, after the window has changed its own state.
  virtual void ButtonClicked() { Click(); }
  // The caption's access key was typed: a push button clicks.
  virtual void AccessKeyPressed() { Click(); }
};

enum class TModalResult { mrNone, mrOk, mrCancel, mrAbort, mrRetry, mrIgnore, mrYes, mrNo, mrAll, mrNoToAll, mrYesToAll, mrClose };
using enum TModalResult;

class TCustomButton : public TButtonControl {
  VCL_CLASS(TCustomButton, TButtonControl)
public:
  explicit TCustomButton(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  // The button that Enter presses (unless the focus is on another push button or on a control
  // that takes Enter itself): drawn with the heavier default frame.
  bool Default() const noexcept { return default_; }
  void SetDefault(bool isDefault);
  // The button that Esc presses.
  bool Cancel() const noexcept { return cancel_; }
  void SetCancel(bool cancel) noexcept { cancel_ = cancel; }
  // Draws the button with the default frame or without; the form moves the frame to the
  // push button that has the focus.
  void ShowAsDefault(bool shown);
  // What the user's click does: OnClick.
  using TButtonControl::Click;
  TModalResult ModalResult() const noexcept { return modalResult_; }
  void SetModalResult(TModalResult result) noexcept { modalResult_ = result; }

protected:
  void CreateParams(TCreateParams& params) override;

private:
  bool default_ = false;
  bool cancel_ = false;
  TModalResult modalResult_ = mrNone;
};

class TButton : public TCustomButton {
  VCL_CLASS(TButton, TCustomButton)
public:
  using TCustomButton::TCustomButton;
};

class TCustomCheckBox : public TButtonControl {
  VCL_CLASS(TCustomCheckBox, TButtonControl)
public:
  explicit TCustomCheckBox(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  bool Checked() const noexcept { return checked_; }
  // A change raises OnClick, as a click by the user does (not while the form is loading).
  void SetChecked(bool checked);

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  void ButtonClicked() override;
  // Focuses the box and toggles it.
  void AccessKeyPressed() override;

private:
  bool checked_ = false;
};

class TCheckBox : public TCustomCheckBox {
  VCL_CLASS(TCheckBox, TCustomCheckBox)
public:
  using TCustomCheckBox::TCustomCheckBox;
};

class TRadioButton : public TButtonControl {
  VCL_CLASS(TRadioButton, TButtonControl)
public:
  explicit TRadioButton(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  bool Checked() const noexcept { return checked_; }
  // Checking one radio button unchecks the others of the same parent, its group.
  void SetChecked(bool checked);

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  void ButtonClicked() override;
  // Focuses the button and checks it.
  void AccessKeyPressed() override;

private:
  bool checked_ = false;
};

}  // namespace vcl
