// The tab proxy: its window class, its window and the procedure that raises the manager's events.

#include "taskbar/kplTaskbarTab.h"

#include "taskbar/kplSheetKeeper.h"

#include "forms/Forms.h"
#include "graphics/Icon.h"
#include "graphics/GdiHandles.h"
#include "windows/ExceptionBoundary.h"
#include "windows/WindowClass.h"

namespace kpl {

namespace {

HINSTANCE ModuleInstance() noexcept { return GetModuleHandleW(nullptr); }

}  // namespace

void RegisterTabWindowClass() {
  vcl::RegisterWindowClass({.name = kTabWindowClassName,
                            .procedure = &vcl::CreationWindowProc,
                            .icon = vcl::Application ? vcl::Application->Icon()->Handle() : nullptr});
}

TkplTaskbarTab::TkplTaskbarTab(TTabCreation, TkplSheetKeeper* manager, vcl::TWinControl* sheet,
                               const std::wstring& caption)
    : manager_(manager),
      mainHandle_(manager->Form()->Handle()),
      sheet_(sheet),
      hook_([this](UINT message, WPARAM wParam, LPARAM lParam) { return WindowProc(message, wParam, lParam); }) {
  HWND created;
  DWORD lastError;
  {
    vcl::TCreationHook creation(hook_, &DefWindowProcW);
    vcl::TExceptionCapture capture;
    created = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, kTabWindowClassName, caption.c_str(),
                              WS_POPUP | WS_CAPTION | WS_SYSMENU, -32000, -32000, 10, 10, nullptr, nullptr,
                              ModuleInstance(), nullptr);
    lastError = GetLastError();
    // A failure inside WM_CREATE has failed the creation and the window is gone; the window,
    // if there is one, goes with this half-made tab.
    capture.Rethrow();
  }
  if (!created) throw EkplTbrHelperTabError(lastError);
}

TkplTaskbarTab::~TkplTaskbarTab() {
  if (manager_->activeTab_ == this) manager_->activeTab_ = nullptr;
  // The window goes while the tab is whole: its WM_DESTROY unregisters the tab.
  window_.Reset();
}

LRESULT TkplTaskbarTab::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND window = hook_.Window();
  switch (message) {
    case WM_NCCREATE:
      // The window is the tab's from here on, before CreateWindowEx returns.
      window_.Reset(window);
      break;
    case WM_CREATE:
      PrepareWindow();
      return 0;
    case WM_DESTROY:
      if (ITaskbarList4* taskbar = TaskbarList(); taskbar && registered_) taskbar->UnregisterTab(window);
      registered_ = false;
      return 0;
    case WM_NCDESTROY:
      // However the window goes (also when its creation fails), the tab no longer owns it.
      static_cast<void>(window_.Detach());
      break;
    case WM_ACTIVATE:
      // The handler may free this tab, its manager or the form: nothing of this tab is touched
      // after.
      if (LOWORD(wParam) == WA_ACTIVE) manager_->TabActivated(this);
      return 0;
    case WM_CLOSE:
      // No default processing: the tab and its window stay unless the handler removes the tab.
      manager_->OnCloseTab()(manager_, this);
      return 0;
    case WM_SYSCOMMAND:
      // SC_CLOSE comes back as WM_CLOSE; every other command is the form's to carry out.
      if ((wParam & 0xFFF0) == SC_CLOSE) break;
      return SendMessageW(manager_->Form()->Handle(), WM_SYSCOMMAND, wParam, lParam);
    case WM_DWMSENDICONICTHUMBNAIL:
      SendIconicThumbnail(HIWORD(lParam), LOWORD(lParam));
      return 0;
    case WM_DWMSENDICONICLIVEPREVIEWBITMAP:
      SendIconicLivePreview();
      return 0;
    default:
      break;
  }
  return hook_.CallNext(message, wParam, lParam);
}

void TkplTaskbarTab::PrepareWindow() {
  const HWND window = Handle();
  AllowIconicBitmapRequests(window);
  SetDwmWindowAttributeBool(window, DWMWA_FORCE_ICONIC_REPRESENTATION, true);
  SetDwmWindowAttributeBool(window, DWMWA_HAS_ICONIC_BITMAP, true);
  if (ITaskbarList4* taskbar = manager_->LiveTaskbar()) Register(*taskbar);
}

// The shell shows a registered tab only once SetTabOrder has placed it.
void TkplTaskbarTab::Register(ITaskbarList4& taskbar) {
  vcl::OleCheck(taskbar.RegisterTab(Handle(), mainHandle_));
  registered_ = true;
  vcl::OleCheck(taskbar.SetTabOrder(Handle(), nullptr));
  if (!tooltip_.empty()) vcl::OleCheck(taskbar.SetThumbnailTooltip(Handle(), tooltip_.c_str()));
}

// Sent before it is kept, as the button manager's tooltip is.
void TkplTaskbarTab::SetTooltip(const std::wstring& tooltip) {
  if (ITaskbarList4* taskbar = manager_->LiveTaskbar(); taskbar && registered_)
    vcl::OleCheck(taskbar->SetThumbnailTooltip(Handle(), tooltip.empty() ? nullptr : tooltip.c_str()));
  tooltip_ = tooltip;
}

int TkplTaskbarTab::SendIconicThumbnail(int width, int height) {
  const TTabNeedIconicBitmapEvent& handler = manager_->OnNeedIconicBitmap();
  if (!handler) return kNoIconicBitmap;
  const vcl::TAliveWatch alive = alive_.Watch();
  vcl::TOwnedBitmap bitmap;
  handler(manager_, this, width, height, *bitmap.Put());
  // A handler that freed this tab leaves nothing to send the bitmap for.
  if (!alive) return kNoIconicBitmap;
  return SetIconicThumbnail(Handle(), bitmap.Get());
}

int TkplTaskbarTab::SendIconicLivePreview() {
  const TTabNeedIconicLivePreviewEvent& handler = manager_->OnNeedIconicLivePreview();
  if (!handler) return kNoIconicBitmap;
  const vcl::TAliveWatch alive = alive_.Watch();
  vcl::TOwnedBitmap bitmap;
  POINT origin{0, 0};
  handler(manager_, this, *bitmap.Put(), origin);
  if (!alive) return kNoIconicBitmap;
  return SetIconicLivePreviewBitmap(Handle(), bitmap.Get(), origin);
}

void TkplTaskbarTab::MarkActive() {
  manager_->activeTab_ = this;
  if (ITaskbarList4* taskbar = manager_->LiveTaskbar(); taskbar && registered_)
    taskbar->SetTabActive(Handle(), mainHandle_, 0);
}

void TkplTaskbarTab::InvalidatePreview() {
  if (const auto invalidate = EntryPoints().DwmInvalidateIconicBitmaps) invalidate(Handle());
}

}  // namespace kpl
