#include "forms/Form.h"

#include "controls/Button.h"
#include "controls/CustomControl.h"
#include "core/Published.h"
#include "forms/Forms.h"
#include "forms/KeyboardNavigation.h"
#include "graphics/Icon.h"

namespace vcl {

namespace {

// Posted by Release: the form frees itself when the message comes round.
const UINT CM_RELEASE = RegisterWindowMessageW(L"vcl.FormRelease");
// Sent to a window: a form answers with itself.
const UINT CM_FORMOBJECT = RegisterWindowMessageW(L"vcl.FormObject");

}  // namespace

TCustomForm::TCustomForm(TComponent* owner)
    : TScrollingWinControl(owner), canvas_(std::make_unique<TCanvas>()) {
  SetVisible(false);
  SetBounds(0, 0, 480, 320);
  SetColor(clBtnFace);
  Font()->SetName(L"Tahoma");
  TControlState state = ControlState();
  state.Include(csCustomPaint);
  SetControlState(state);
}

TCustomForm::~TCustomForm() = default;

namespace {
const TEnumInfo positionNames{L"TPosition", {L"poDesigned", L"poScreenCenter"}};
const TEnumInfo windowStateNames{L"TWindowState", {L"wsNormal", L"wsMinimized", L"wsMaximized"}};
}  // namespace

void TCustomForm::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Left", &TCustomForm::Left, &TCustomForm::SetLeft);
  table.Property(L"Top", &TCustomForm::Top, &TCustomForm::SetTop);
  table.Property(L"Width", &TCustomForm::Width, &TCustomForm::SetWidth);
  table.Property(L"Height", &TCustomForm::Height, &TCustomForm::SetHeight);
  // The outer size is what a form stores; the client size is accepted as an alternative.
  table.Property(L"ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth).NotStored();
  table.Property(L"ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight).NotStored();
  table.Property(L"Caption", &TCustomForm::Caption, &TCustomForm::SetCaption);
  table.Property(L"Enabled", &TCustomForm::Enabled, &TCustomForm::SetEnabled).Default(true);
  table.Property(L"Color", &TCustomForm::Color, &TCustomForm::SetColor).Identifiers(ColorIdentifiers());
  table.Property(L"Font", &TCustomForm::Font, nullptr);
  table.Property(L"ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
  table.Property(L"ShowHint", &TCustomForm::ShowHint, &TCustomForm::SetShowHint).Default(false);
  table.Property(L"Position", &TCustomForm::Position, &TCustomForm::SetPosition, positionNames).Default(poDesigned);
  table.Property(L"WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, windowStateNames)
      .Default(wsNormal);
  table.Property(L"Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
  table.Property(L"PopupMenu", &TCustomForm::PopupMenu, &TCustomForm::SetPopupMenu);
  table.Property(L"OnActivate", &TCustomForm::OnActivate, &TCustomForm::SetOnActivate);
  table.Property(L"OnClick", &TCustomForm::OnClick, &TCustomForm::SetOnClick);
  table.Property(L"OnClose", &TCustomForm::OnClose, &TCustomForm::SetOnClose);
  table.Property(L"OnCreate", &TCustomForm::OnCreate, &TCustomForm::SetOnCreate);
  table.Property(L"OnPaint", &TCustomForm::OnPaint, &TCustomForm::SetOnPaint);
  table.Property(L"OnShow", &TCustomForm::OnShow, &TCustomForm::SetOnShow);
}

void TCustomForm::RaiseGuarded(const TNotifyEvent& event) {
  try {
    event(this);
  } catch (...) {
    if (!Application) throw;
    Application->HandleException(std::current_exception());
  }
}

void TCustomForm::RememberFocus(TWinControl* control) {
  if (control == activeControl_) return;
  if (activeControl_) RemoveFreeNotification(activeControl_);
  activeControl_ = control;
  if (activeControl_) FreeNotification(activeControl_);
}

void TCustomForm::SetActiveControl(TWinControl* control) {
  RememberFocus(control);
  if (activeControl_ && !IsLoading() && HandleAllocated() && GetActiveWindow() == Handle() && activeControl_->CanFocus())
    activeControl_->SetFocus();
}

void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TScrollingWinControl::Notification(component, operation);
  if (operation == opRemove && component == activeControl_) activeControl_ = nullptr;
  if (operation == opRemove && component == menu_) {
    menu_->AttachTo(nullptr);
    menu_ = nullptr;
  }
}

void TCustomForm::SetMenu(TMainMenu* menu) {
  if (menu == menu_) return;
  if (menu_) {
    menu_->AttachTo(nullptr);
    RemoveFreeNotification(menu_);
  }
  menu_ = menu;
  if (!menu_) return;
  FreeNotification(menu_);
  if (HandleAllocated()) menu_->AttachTo(Handle());
}

void TCustomForm::ControlFocused(TWinControl* control) {
  RememberFocus(control);
  // The default frame goes to the push button that has the focus, else to the default one.
  auto* focusedButton = dynamic_cast<TCustomButton*>(control);
  ForEachControl(*this, [focusedButton](TControl& each) {
    if (auto* button = dynamic_cast<TCustomButton*>(&each))
      button->ShowAsDefault(focusedButton ? button == focusedButton : button->Default());
  });
}

// The next tab stop after the control takes the focus; with none the form keeps it itself.
void TCustomForm::FocusedControlDisabled(TWinControl* control) {
  if (TWinControl* next = FindNextControl(*this, control, true))
    next->SetFocus();
  else
    ::SetFocus(Handle());
}

void TCustomForm::FocusActiveControl() {
  TWinControl* target = activeControl_ && activeControl_->CanFocus() ? activeControl_ : FindNextControl(*this, nullptr, true);
  if (target) target->SetFocus();
}

void TCustomForm::SelectNext(TWinControl* current, bool forward) {
  if (TWinControl* next = FindNextControl(*this, current, forward)) next->SetFocus();
}

void TCustomForm::CreateParams(TCreateParams& params) {
  TScrollingWinControl::CreateParams(params);
  params.Style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | (params.Style & WS_DISABLED);
  // The form with the application's button stands alone on the taskbar; the others are owned
  // by the application window and have none.
  if (Application && Application->CarriesTaskbarButton(*this))
    params.ExStyle |= WS_EX_APPWINDOW;
  else
    params.WndParent = Application ? Application->Handle() : nullptr;
  if (position_ == poScreenCenter) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    params.X = work.left + (work.right - work.left - Width()) / 2;
    params.Y = work.top + (work.bottom - work.top - Height()) / 2;
  }
}

void TCustomForm::CreateHandleDone() {
  // A form shows the application's icon in its caption.
  if (Application) Application->ShowIconOn(Handle());
  if (menu_) menu_->AttachTo(Handle());
  // Focus rectangles and access keys stay hidden until the keyboard is used.
  SendMessageW(Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
}

void TCustomForm::SetPosition(TPosition position) {
  position_ = position;
  if (position_ == poScreenCenter && HandleAllocated()) {
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    SetBounds(work.left + (work.right - work.left - Width()) / 2, work.top + (work.bottom - work.top - Height()) / 2,
              Width(), Height());
  }
}

TWindowState TCustomForm::WindowState() const {
  if (!HandleAllocated() || !Visible()) return windowState_;
  if (MinimisesApplication() && Application->Minimized()) return wsMinimized;
  HWND window = const_cast<TCustomForm*>(this)->Handle();
  if (IsIconic(window)) return wsMinimized;
  if (IsZoomed(window)) return wsMaximized;
  return wsNormal;
}

void TCustomForm::SetWindowState(TWindowState state) {
  windowState_ = state;
  if (HandleAllocated() && Visible()) ApplyWindowState();
}

void TCustomForm::ApplyWindowState() {
  HandleNeeded();
  if (MinimisesApplication()) {
    if (windowState_ == wsMinimized) {
      // The form keeps its own state for when it comes back; the application is what minimises.
      windowState_ = IsZoomed(Handle()) ? wsMaximized : wsNormal;
      Application->Minimize();
      return;
    }
    Application->Restore();
  }
  ShowWindow(Handle(), ShowCommand());
}

bool TCustomForm::MinimisesApplication() const {
  if (!Application || Application->MainForm() != this || !HandleAllocated()) return false;
  HWND window = const_cast<TCustomForm*>(this)->Handle();
  return !(GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_APPWINDOW);
}

int TCustomForm::ShowCommand() const {
  switch (windowState_) {
    case wsMinimized:
      return SW_SHOWMINIMIZED;
    case wsMaximized:
      return SW_SHOWMAXIMIZED;
    case wsNormal:
      break;
  }
  return SW_SHOWNORMAL;
}

void TCustomForm::Show() {
  const TAliveWatch alive = WatchAlive();
  SetVisible(true);
  if (!alive) return;
  // Not when the form went straight into a minimised application.
  if (IsWindowVisible(Handle())) SetForegroundWindow(Handle());
}

void TCustomForm::VisibleChanged() {
  if (Visible()) {
    const TAliveWatch alive = WatchAlive();
    RaiseGuarded(onShow_);
    if (!alive || !Visible()) return;
    ApplyWindowState();
  } else if (HandleAllocated()) {
    ShowWindow(Handle(), SW_HIDE);
  }
}

void TCustomForm::Close() {
  const bool main = Application && Application->MainForm() == this;
  const TAliveWatch alive = WatchAlive();
  TCloseAction action = caHide;
  onClose_(this, action);
  if (action == caNone) return;
  if (main) {
    Application->Terminate();
    return;
  }
  if (!alive) return;
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    case caFree:
      Release();
      break;
    case caNone:
      break;
  }
}

void TCustomForm::Release() { PostMessageW(Handle(), CM_RELEASE, 0, 0); }

void TCustomForm::PaintWindow(HDC dc) {
  PaintOnCanvas(*canvas_, dc, *this, [this] { Paint(); });
}

TCustomForm* FindForm(HWND window) {
  if (!window || GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId()) return nullptr;
  return reinterpret_cast<TCustomForm*>(SendMessageW(window, CM_FORMOBJECT, 0, 0));
}

void TCustomForm::WndProc(TMessage& message) {
  if (message.Msg == CM_RELEASE) {
    Free(this);  // nothing of this object may be touched after this
    return;
  }
  if (message.Msg == CM_FORMOBJECT) {
    message.Result = reinterpret_cast<LRESULT>(this);
    return;
  }
  switch (message.Msg) {
    case WM_CLOSE:
      Close();
      message.Result = 0;
      return;
    case WM_ACTIVATE:
      TScrollingWinControl::WndProc(message);
      if (LOWORD(message.WParam) != WA_INACTIVE) {
        if (Application) Application->FormActivated(Handle());
        RaiseGuarded(onActivate_);  // may free the form: nothing of it is touched after this
      }
      return;
    case WM_SETFOCUS:
      // The form itself takes the focus on activation: it hands it on to the control that had
      // it last, or to the first in tab order.
      TScrollingWinControl::WndProc(message);
      FocusActiveControl();
      return;
    case WM_COMMAND:
      // A chosen item of the menu bar; its click may free the form.
      if (message.LParam == 0 && HIWORD(message.WParam) == 0 && menu_ && menu_->FindItem(LOWORD(message.WParam))) {
        message.Result = 0;
        menu_->DispatchCommand(LOWORD(message.WParam));
        return;
      }
      break;
    case WM_DESTROY:
      // Destroying a window destroys its menu: the menu bar is taken off first and put on the
      // window made next.
      if (menu_) menu_->AttachTo(nullptr);
      break;
    case WM_SYSCOMMAND:
      if ((message.WParam & 0xFFF0) == SC_MINIMIZE && MinimisesApplication()) {
        Application->Minimize();
        message.Result = 0;
        return;
      }
      break;
    default:
      break;
  }
  TScrollingWinControl::WndProc(message);
}

}  // namespace vcl
