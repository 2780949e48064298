#pragma once
// The window-preview provider: a form supplies its own taskbar thumbnail and live-preview bitmap
// when DWM asks for them, instead of the ones DWM draws from the window.

#include "taskbar/kplTaskbarCommon.h"

#include "core/Component.h"
#include "core/Event.h"
#include "core/Rollback.h"
#include "controls/WinControl.h"
#include "windows/WindowHook.h"

#include <utility>

namespace vcl {
class TCustomForm;
class TPublishedTable;
}  // namespace vcl

namespace kpl {

// Starts after kplTaskbarCommon; registers the provider with the form reader.
const vcl::TUnit& kplTaskbarPreviewsUnit();

// Width and Height are the largest size DWM accepts. A bitmap put in Bitmap becomes the
// provider's: it is handed to DWM and deleted, so it must not be selected into a DC.
using TNeedIconicBitmapEvent = vcl::TEvent<void(vcl::TObject* Sender, int Width, int Height, HBITMAP& Bitmap)>;
// Origin places the bitmap from the served window's frame (its outer top left corner), not its
// client area; LivePreviewOffset gives a control's.
using TNeedIconicLivePreviewEvent = vcl::TEvent<void(vcl::TObject* Sender, HBITMAP& Bitmap, POINT& Origin)>;

// Sits on a form. While active it marks the served window for iconic representation and turns
// DWM's bitmap requests into OnNeedIconicBitmap and OnNeedIconicLivePreview. When the
// application window carries the taskbar button of the owner (the main form), it serves the
// application window's thumbnail and the form's live preview. While active it follows its
// windows: when the taskbar button moves or the form's window is made again it chooses its
// mode and serves the windows afresh.
class TkplTaskbarPreviews : public vcl::TComponent {
  VCL_CLASS(TkplTaskbarPreviews, vcl::TComponent)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  // Raises EkplTbrInvalidOwner unless the owner is a form.
  explicit TkplTaskbarPreviews(vcl::TComponent* owner);
  ~TkplTaskbarPreviews() override;

  // Writes are ignored where the system offers no DWM attributes, so Active stays False there.
  bool Active() const noexcept { return active_; }
  void SetActive(bool active);
  bool CustomLiveView() const noexcept { return customLiveView_; }
  void SetCustomLiveView(bool customLiveView);
  const TNeedIconicBitmapEvent& OnNeedIconicBitmap() const noexcept { return onNeedIconicBitmap_; }
  void SetOnNeedIconicBitmap(TNeedIconicBitmapEvent handler) { onNeedIconicBitmap_ = std::move(handler); }
  const TNeedIconicLivePreviewEvent& OnNeedIconicLivePreview() const noexcept { return onNeedIconicLivePreview_; }
  void SetOnNeedIconicLivePreview(TNeedIconicLivePreviewEvent handler) {
    onNeedIconicLivePreview_ = std::move(handler);
  }

  // Asks DWM for new bitmaps of the served window: null before the first activation, the last
  // one served after a deactivation.
  void InvalidatePreviews();

  // The window whose thumbnail is served, as chosen at the last activation or move.
  HWND TargetWindow() const noexcept { return served_.target; }
  // Whether the application window, not the form, carries the served taskbar button.
  bool ApplicationWindowMode() const noexcept { return served_.applicationMode; }

protected:
  // Each asks the application for a bitmap and hands it to DWM: -1 when there is none,
  // otherwise DWM's result (0 = delivered). The handler may free this provider or its form.
  virtual int SendIconicThumbnail(HWND Window, int Width, int Height);
  virtual int SendIconicLivePreview(HWND Window);
  // Disallows peek at the served windows unless the application draws the live view.
  virtual void ApplyCustomLiveView(bool Value);

private:
  // The windows served: the target, and in application-window mode the form window too.
  struct TServedWindows {
    HWND target = nullptr;
    HWND form = nullptr;
    bool applicationMode = false;
    bool Serves(HWND window) const noexcept { return window == target || (applicationMode && window == form); }
    bool operator==(const TServedWindows&) const = default;
  };

  void Activate();
  void Deactivate();
  void FollowWindows();
  vcl::TCustomForm* Form() const noexcept;
  TServedWindows ChooseWindows(HWND form) const;
  void ServeWindows(const TServedWindows& windows);
  // Takes the attributes back from the windows of `old` that still exist and are not served now.
  void LeaveWindows(const TServedWindows& old) noexcept;
  void SetIconicAttributes(bool value);
  // Sets an attribute; during an activation one set to TRUE is set back if the activation fails.
  void SetAttribute(HWND window, DWORD attribute, bool value);
  LRESULT FormWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT ApplicationWindowProc(UINT message, WPARAM wParam, LPARAM lParam);

  bool active_ = false;
  TServedWindows served_;
  vcl::TRollback* activation_ = nullptr;
  TNeedIconicBitmapEvent onNeedIconicBitmap_;
  TNeedIconicLivePreviewEvent onNeedIconicLivePreview_;
  bool customLiveView_ = false;
  vcl::TWindowHook formHook_;
  vcl::TWindowHook applicationHook_;
  TTaskbarWindowWatch taskbarWindowWatch_;
  vcl::TWindowWatch formWindowWatch_;
};

}  // namespace kpl
