#include "taskbar/kplTaskbarPreviews.h"

#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "forms/Form.h"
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
      }) {}

// The hooks go with their members: each window that still exists gets its procedure back.
// The attributes are left alone, as the windows are usually on their way out too.
TkplTaskbarPreviews::~TkplTaskbarPreviews() = default;

void TkplTaskbarPreviews::SetActive(bool active) {
  if (active == active_) return;
  if (!EntryPoints().DwmSetWindowAttribute) return;
  if (!IsDesigning()) {
    formWindow_ = static_cast<vcl::TCustomForm*>(RequireFormOwner(Owner()))->Handle();
    if (active) {
      HookWindows();
    } else {
      formHook_.Remove();
      applicationHook_.Remove();
    }
    SetIconicAttributes(active);
  }
  // Written after the attributes: a failure leaves the flag as it was (and the hooks installed).
  active_ = active;
  if (active_) ApplyCustomLiveView(customLiveView_);
}

void TkplTaskbarPreviews::SetCustomLiveView(bool customLiveView) {
  if (customLiveView == customLiveView_) return;
  customLiveView_ = customLiveView;
  if (active_) ApplyCustomLiveView(customLiveView_);
}

void TkplTaskbarPreviews::InvalidatePreviews() {
  if (const auto invalidate = EntryPoints().DwmInvalidateIconicBitmaps) invalidate(targetWindow_);
}

// Installing on a window already hooked does nothing, so an activation after a failed one never
// hooks a window twice.
void TkplTaskbarPreviews::HookWindows() {
  formHook_.Install(formWindow_);
  AllowIconicBitmapRequests(formWindow_);
  applicationWindowMode_ = TakesApplicationWindowMode();
  if (applicationWindowMode_) {
    targetWindow_ = TaskbarWindow();
    applicationHook_.Install(targetWindow_);
    AllowIconicBitmapRequests(targetWindow_);
  } else {
    // Left by a failed activation while the application window still carried the button.
    applicationHook_.Remove();
    targetWindow_ = formWindow_;
  }
}

// The main form's components are read before it becomes the main form, hence "no main form yet".
bool TkplTaskbarPreviews::TakesApplicationWindowMode() const {
  if (!vcl::Application) return false;
  const vcl::TCustomForm* mainForm = vcl::Application->MainForm();
  return (!mainForm || mainForm == Owner()) && vcl::Application->Handle() == TaskbarWindow();
}

void TkplTaskbarPreviews::SetIconicAttributes(bool value) {
  SetDwmWindowAttributeBool(targetWindow_, DWMWA_FORCE_ICONIC_REPRESENTATION, value);
  SetDwmWindowAttributeBool(targetWindow_, DWMWA_HAS_ICONIC_BITMAP, value);
  if (!applicationWindowMode_) return;
  SetDwmWindowAttributeBool(formWindow_, DWMWA_FORCE_ICONIC_REPRESENTATION, value);
  SetDwmWindowAttributeBool(formWindow_, DWMWA_HAS_ICONIC_BITMAP, value);
}

void TkplTaskbarPreviews::ApplyCustomLiveView(bool Value) {
  if (IsDesigning()) return;
  SetDwmWindowAttributeBool(targetWindow_, DWMWA_DISALLOW_PEEK, !Value);
  if (applicationWindowMode_) SetDwmWindowAttributeBool(formWindow_, DWMWA_DISALLOW_PEEK, !Value);
}

int TkplTaskbarPreviews::SendIconicThumbnail(HWND Window, int Width, int Height) {
  if (!onNeedIconicBitmap_) return kNoIconicBitmap;
  TReturnedBitmap bitmap;
  onNeedIconicBitmap_(this, Width, Height, bitmap.Slot());
  // The handler may have freed this provider: nothing of it is touched from here on.
  return SetIconicThumbnail(Window, bitmap);
}

int TkplTaskbarPreviews::SendIconicLivePreview(HWND Window) {
  if (!onNeedIconicLivePreview_) return kNoIconicBitmap;
  TReturnedBitmap bitmap;
  POINT origin{0, 0};
  onNeedIconicLivePreview_(this, bitmap.Slot(), origin);
  // As above: the provider may be gone.
  return SetIconicLivePreviewBitmap(Window, bitmap, origin);
}

LRESULT TkplTaskbarPreviews::FormWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = formWindow_;
  switch (message) {
    case WM_DWMSENDICONICTHUMBNAIL:
      // In application-window mode the application window's thumbnail is the one shown.
      if (applicationWindowMode_) return 1;
      return AnswerBitmapRequest([&] { return SendIconicThumbnail(window, HIWORD(lParam), LOWORD(lParam)); });
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
      return AnswerBitmapRequest([&] { return SendIconicLivePreview(window); });
    default:
      return formHook_.CallNext(message, wParam, lParam);
  }
}

LRESULT TkplTaskbarPreviews::ApplicationWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = targetWindow_;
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
