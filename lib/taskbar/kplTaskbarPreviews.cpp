#include "taskbar/kplTaskbarPreviews.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "core/ScopeExit.h"
#include "forms/Form.h"
#include "graphics/GdiHandles.h"
#include "forms/Forms.h"
#include "windows/ExceptionBoundary.h"

#include <exception>

namespace kpl {

namespace {

void InitTaskbarPreviews() { vcl::RegisterClasses({TkplTaskbarPreviews::StaticClass()}); }

// The message result of a bitmap request, answered here whatever happens: 0 only when DWM took
// the bitmap. A handler's exception goes to the application rather than through the window
// procedure, and the request still reads as not served. `send` may free the provider, so the
// answer is built from its result alone.
template <class Send>
LRESULT AnswerBitmapRequest(Send send) noexcept {
  try {
    return send() == 0 ? 0 : 1;
  } catch (...) {
    vcl::HandleBoundaryException(std::current_exception());
    return 1;
  }
}

}  // namespace

const vcl::TUnit& kplTaskbarPreviewsUnit() {
  static const vcl::TUnit unit{L"kplTaskbarPreviews", {&kplTaskbarCommonUnit}, &InitTaskbarPreviews, nullptr};
  return unit;
}

void TkplTaskbarPreviews::DeclarePublished(vcl::TPublishedTable& table) {
  table.Property(L"Active", &TkplTaskbarPreviews::Active, &TkplTaskbarPreviews::SetActive);
  table.Property(L"CustomLiveView", &TkplTaskbarPreviews::CustomLiveView, &TkplTaskbarPreviews::SetCustomLiveView);
  table.Property(L"OnNeedIconicBitmap", &TkplTaskbarPreviews::OnNeedIconicBitmap,
                 &TkplTaskbarPreviews::SetOnNeedIconicBitmap);
  table.Property(L"OnNeedIconicLivePreview", &TkplTaskbarPreviews::OnNeedIconicLivePreview,
                 &TkplTaskbarPreviews::SetOnNeedIconicLivePreview);
}

TkplTaskbarPreviews::TkplTaskbarPreviews(vcl::TComponent* owner)
    : vcl::TComponent(RequireFormOwner(owner)),
      formHook_([this](UINT message, WPARAM wParam, LPARAM lParam) { return FormWindowProc(message, wParam, lParam); }),
      applicationHook_([this](UINT message, WPARAM wParam, LPARAM lParam) {
        return ApplicationWindowProc(message, wParam, lParam);
      }),
      taskbarWindowWatch_([this] { FollowWindows(); }),
      formWindowWatch_(nullptr, [this] { FollowWindows(); }) {}

// The hooks go with their members: each window that still exists gets its procedure back.
// The attributes are left alone, as the windows are usually on their way out too.
TkplTaskbarPreviews::~TkplTaskbarPreviews() = default;

void TkplTaskbarPreviews::SetActive(bool active) {
  if (active == active_) return;
  if (!EntryPoints().DwmSetWindowAttribute) return;
  if (!IsDesigning()) {
    if (active)
      Activate();
    else
      Deactivate();
  }
  active_ = active;
}

// All or nothing: a failure takes back the hooks and every attribute set so far, and leaves
// the provider inactive with the windows it served before.
void TkplTaskbarPreviews::Activate() {
  vcl::TRollback rollback;
  rollback.Add([this, before = served_] {
    formHook_.Remove();
    applicationHook_.Remove();
    served_ = before;
  });
  activation_ = &rollback;
  vcl::TScopeExit endActivation([this] { activation_ = nullptr; });
  ServeWindows(ChooseWindows(Form()->Handle()));
  taskbarWindowWatch_.Start();
  formWindowWatch_.Start(*Form());
  rollback.Commit();
}

// A failure to take an attribute back leaves the provider active, unhooked, to try again.
void TkplTaskbarPreviews::Deactivate() {
  taskbarWindowWatch_.Stop();
  formWindowWatch_.Stop();
  formHook_.Remove();
  applicationHook_.Remove();
  served_.form = Form()->Handle();
  SetIconicAttributes(false);
}

// The taskbar button moved or the form's window was made again (one change may announce
// itself both ways). While the form has no window (between its destruction and the next one)
// nothing is served; the next window is.
void TkplTaskbarPreviews::FollowWindows() {
  const TServedWindows old = served_;
  served_ = ChooseWindows(Form()->HandleAllocated() ? Form()->Handle() : nullptr);
  if (served_ == old && formHook_.Window() == old.form) return;
  LeaveWindows(old);
  if (served_.form) {
    ServeWindows(served_);
  } else {
    formHook_.Remove();
    applicationHook_.Remove();
  }
}

vcl::TCustomForm* TkplTaskbarPreviews::Form() const noexcept { return static_cast<vcl::TCustomForm*>(Owner()); }

TkplTaskbarPreviews::TServedWindows TkplTaskbarPreviews::ChooseWindows(HWND form) const {
  TServedWindows windows;
  windows.form = form;
  // The main form's components are read before it becomes the main form, hence "no main form yet".
  const vcl::TCustomForm* mainForm = vcl::Application ? vcl::Application->MainForm() : nullptr;
  windows.applicationMode = vcl::Application && (!mainForm || mainForm == Owner()) &&
                            vcl::Application->Handle() == TaskbarWindow();
  windows.target = windows.applicationMode ? TaskbarWindow() : windows.form;
  return windows;
}

// Installing on a window already hooked does nothing, so a window served before stays hooked once.
void TkplTaskbarPreviews::ServeWindows(const TServedWindows& windows) {
  served_ = windows;
  formHook_.Install(windows.form);
  AllowIconicBitmapRequests(windows.form);
  if (windows.applicationMode) {
    applicationHook_.Install(windows.target);
    AllowIconicBitmapRequests(windows.target);
  } else {
    applicationHook_.Remove();
  }
  SetIconicAttributes(true);
  ApplyCustomLiveView(customLiveView_);
}

void TkplTaskbarPreviews::LeaveWindows(const TServedWindows& old) noexcept {
  for (HWND window : {old.target, old.applicationMode ? old.form : nullptr}) {
    if (!window || !IsWindow(window) || served_.Serves(window)) continue;
    try {
      SetDwmWindowAttributeBool(window, DWMWA_FORCE_ICONIC_REPRESENTATION, false);
      SetDwmWindowAttributeBool(window, DWMWA_HAS_ICONIC_BITMAP, false);
    } catch (...) {
      vcl::HandleBoundaryException(std::current_exception(), window);
    }
  }
}

void TkplTaskbarPreviews::SetCustomLiveView(bool customLiveView) {
  if (customLiveView == customLiveView_) return;
  customLiveView_ = customLiveView;
  if (active_) ApplyCustomLiveView(customLiveView_);
}

void TkplTaskbarPreviews::InvalidatePreviews() {
  if (const auto invalidate = EntryPoints().DwmInvalidateIconicBitmaps) invalidate(served_.target);
}

void TkplTaskbarPreviews::SetAttribute(HWND window, DWORD attribute, bool value) {
  SetDwmWindowAttributeBool(window, attribute, value);
  if (activation_ && value)
    activation_->Add([window, attribute] {
      try {
        SetDwmWindowAttributeBool(window, attribute, false);
      } catch (...) {
        // Taken back as far as the system lets it; the activation's own error is the one raised.
      }
    });
}

void TkplTaskbarPreviews::SetIconicAttributes(bool value) {
  SetAttribute(served_.target, DWMWA_FORCE_ICONIC_REPRESENTATION, value);
  SetAttribute(served_.target, DWMWA_HAS_ICONIC_BITMAP, value);
  if (!served_.applicationMode) return;
  SetAttribute(served_.form, DWMWA_FORCE_ICONIC_REPRESENTATION, value);
  SetAttribute(served_.form, DWMWA_HAS_ICONIC_BITMAP, value);
}

void TkplTaskbarPreviews::ApplyCustomLiveView(bool Value) {
  if (IsDesigning()) return;
  SetAttribute(served_.target, DWMWA_DISALLOW_PEEK, !Value);
  if (served_.applicationMode) SetAttribute(served_.form, DWMWA_DISALLOW_PEEK, !Value);
}

int TkplTaskbarPreviews::SendIconicThumbnail(HWND Window, int Width, int Height) {
  if (!onNeedIconicBitmap_) return kNoIconicBitmap;
  vcl::TOwnedBitmap bitmap;
  onNeedIconicBitmap_(this, Width, Height, *bitmap.Put());
  // The handler may have freed this provider: nothing of it is touched from here on.
  return SetIconicThumbnail(Window, bitmap.Get());
}

int TkplTaskbarPreviews::SendIconicLivePreview(HWND Window) {
  if (!onNeedIconicLivePreview_) return kNoIconicBitmap;
  vcl::TOwnedBitmap bitmap;
  POINT origin{0, 0};
  onNeedIconicLivePreview_(this, *bitmap.Put(), origin);
  // As above: the provider may be gone.
  return SetIconicLivePreviewBitmap(Window, bitmap.Get(), origin);
}

LRESULT TkplTaskbarPreviews::FormWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = served_.form;
  switch (message) {
    case WM_DWMSENDICONICTHUMBNAIL:
      // In application-window mode the application window's thumbnail is the one shown.
      if (served_.applicationMode) return 1;
      return AnswerBitmapRequest([&] { return SendIconicThumbnail(window, HIWORD(lParam), LOWORD(lParam)); });
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
      return AnswerBitmapRequest([&] { return SendIconicLivePreview(window); });
    default:
      return formHook_.CallNext(message, wParam, lParam);
  }
}

LRESULT TkplTaskbarPreviews::ApplicationWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = served_.target;
  switch (message) {
    case WM_DWMSENDICONICTHUMBNAIL:
      return AnswerBitmapRequest([&] { return SendIconicThumbnail(window, HIWORD(lParam), LOWORD(lParam)); });
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
      // The form shows its own live preview; the hidden application window has none to show.
      return 1;
    default:
      return applicationHook_.CallNext(message, wParam, lParam);
  }
}

}  // namespace kpl
