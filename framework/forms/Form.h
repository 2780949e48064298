#pragma once
// Forms: top-level windows owned by the application window, with a caption, a place on the
// screen, a window state, and the events of their life (create, activate, close, paint).

#include "controls/Menus.h"
#include "controls/WinControl.h"
#include "graphics/Canvas.h"

namespace vcl {

enum class TPosition { poDesigned, poScreenCenter };
using enum TPosition;

enum class TWindowState { wsNormal, wsMinimized, wsMaximized };
using enum TWindowState;

enum class TCloseAction { caNone, caHide, caFree, caMinimize };
using enum TCloseAction;

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;

class TScrollingWinControl : public TWinControl {
  VCL_CLASS(TScrollingWinControl, TWinControl)
public:
  using TWinControl::TWinControl;
};

class TCustomForm : public TScrollingWinControl {
  VCL_CLASS(TCustomForm, TScrollingWinControl)
public:
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;
  // Published: Left, Top, Width, Height, ClientWidth, ClientHeight (read only from a stored
  // form), Caption, Enabled, Color, Font, ActiveControl, Position, WindowState, Menu,
  // PopupMenu, OnActivate, OnClick, OnClose, OnCreate, OnPaint, OnShow; and a form class's own
  // handler methods in its own table.
  static void DeclarePublished(TPublishedTable& table);

  // poDesigned keeps Left and Top; poScreenCenter centres the form when its window is made.
  TPosition Position() const noexcept { return position_; }
  void SetPosition(TPosition position);

  // Read from the window while it exists, so minimising by the user shows here too. The main
  // form carries no taskbar button of its own (unless the application puts it on the taskbar or
  // it was given WS_EX_APPWINDOW): minimising it minimises the application, and it reads
  // wsMinimized while the application is.
  TWindowState WindowState() const;
  void SetWindowState(TWindowState state);

  // Makes the form visible, in its window state, and brings it to the front.
  void Show();
  // Asks OnClose what to do; closing the main form ends the application.
  void Close();
  // Frees the form once the messages waiting for it have been handled.
  void Release();

  // The control that has the focus while the form is active, and gets it back when the form
  // is activated again; at first show the focus goes to it, or to the first tab stop.
  TWinControl* ActiveControl() const noexcept { return activeControl_; }
  void SetActiveControl(TWinControl* control);
  // Moves the focus to the tab stop after (before) `current` in tab order, round the end.
  void SelectNext(TWinControl* current, bool forward);

  // The menu bar; it follows the form's window when that is made again.
  TMainMenu* Menu() const noexcept { return menu_; }
  void SetMenu(TMainMenu* menu);

  TCanvas* Canvas() const noexcept { return canvas_.get(); }
  void PaintWindow(HDC dc) override;

  // Raises OnCreate; the application calls it once the form is built. An exception from the
  // handler, as from OnShow and OnActivate, goes to the application's handler: the form lives on.
  void DoCreate() { RaiseGuarded(onCreate_); }

  const TNotifyEvent& OnCreate() const noexcept { return onCreate_; }
  void SetOnCreate(TNotifyEvent handler) { onCreate_ = std::move(handler); }
  const TNotifyEvent& OnShow() const noexcept { return onShow_; }
  void SetOnShow(TNotifyEvent handler) { onShow_ = std::move(handler); }
  const TNotifyEvent& OnActivate() const noexcept { return onActivate_; }
  void SetOnActivate(TNotifyEvent handler) { onActivate_ = std::move(handler); }
  const TCloseEvent& OnClose() const noexcept { return onClose_; }
  void SetOnClose(TCloseEvent handler) { onClose_ = std::move(handler); }
  const TNotifyEvent& OnPaint() const noexcept { return onPaint_; }
  void SetOnPaint(TNotifyEvent handler) { onPaint_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  void VisibleChanged() override;
  void ControlFocused(TWinControl* control) override;
  void FocusedControlDisabled(TWinControl* control) override;
  void Notification(TComponent* component, TOperation operation) override;
  virtual void Paint() { onPaint_(this); }

private:
  void RaiseGuarded(const TNotifyEvent& event);
  void RememberFocus(TWinControl* control);
  void FocusActiveControl();
  int ShowCommand() const;
  void ApplyWindowState();
  bool MinimisesApplication() const;

  std::unique_ptr<TCanvas> canvas_;
  TPosition position_ = poDesigned;
  TWindowState windowState_ = wsNormal;
  TWinControl* activeControl_ = nullptr;
  TMainMenu* menu_ = nullptr;
  TNotifyEvent onCreate_;
  TNotifyEvent onShow_;
  TNotifyEvent onActivate_;
  TCloseEvent onClose_;
  TNotifyEvent onPaint_;
};

// The form whose window that is, or null: any form of this thread, whoever owns it.
TCustomForm* FindForm(HWND window);

class TForm : public TCustomForm {
  VCL_CLASS(TForm, TCustomForm)
public:
  using TCustomForm::TCustomForm;
};

}  // namespace vcl
