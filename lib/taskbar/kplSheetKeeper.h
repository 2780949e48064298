#pragma once
// Tab thumbnails: one taskbar thumbnail per registered sheet of a form. Each tab owns a hidden
// proxy window that stands for its sheet in the taskbar and that DWM asks for the tab's bitmaps;
// the manager keeps the tabs in taskbar order and, while active, lets its form carry the
// taskbar button. The tabs are registered once the shell has made the form's button, and again
// each time it makes it anew (the form shown again, the shell restarted). It follows its form's
// window: a window made again while the manager is active is hooked, carries the button and is
// the tabs' main window.

#include "taskbar/kplTaskbarTab.h"

#include "core/Component.h"
#include "core/Event.h"
#include "core/ObjectList.h"
#include "controls/WinControl.h"
#include "windows/WindowHook.h"

#include <memory>
#include <string>

namespace vcl {
class TCustomForm;
class TPublishedTable;
}  // namespace vcl

namespace kpl {

// Bitmap requests start with Bitmap empty (and Origin (0, 0)); a bitmap the handler returns
// belongs to the tab, which hands it to DWM and deletes it.
using TTabNeedIconicBitmapEvent =
    vcl::TEvent<void(vcl::TObject* Sender, TkplTaskbarTab* Tab, int Width, int Height, HBITMAP& Bitmap)>;
using TTabNeedIconicLivePreviewEvent =
    vcl::TEvent<void(vcl::TObject* Sender, TkplTaskbarTab* Tab, HBITMAP& Bitmap, POINT& Origin)>;
using TTabNotifyEvent = vcl::TEvent<void(vcl::TObject* Sender, TkplTaskbarTab* Tab)>;

// Starts after kplTaskbarCommon, before any form: registers the proxy window class and the
// manager's class with the form reader.
const vcl::TUnit& kplSheetKeeperUnit();

// The tab-thumbnail manager of its owner form.
class TkplSheetKeeper : public vcl::TComponent {
  VCL_CLASS(TkplSheetKeeper, vcl::TComponent)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  // Raises EkplTbrInvalidOwner, before joining it, unless the owner is a form.
  explicit TkplSheetKeeper(vcl::TComponent* owner);
  ~TkplSheetKeeper() override;

  vcl::TCustomForm* Form() const noexcept { return form_; }

  bool Active() const noexcept { return active_; }
  // Ignored while DwmSetWindowAttribute is missing.
  void SetActive(bool active);

  const TTabNeedIconicBitmapEvent& OnNeedIconicBitmap() const noexcept { return onNeedIconicBitmap_; }
  void SetOnNeedIconicBitmap(TTabNeedIconicBitmapEvent handler) { onNeedIconicBitmap_ = std::move(handler); }
  const TTabNeedIconicLivePreviewEvent& OnNeedIconicLivePreview() const noexcept { return onNeedIconicLivePreview_; }
  void SetOnNeedIconicLivePreview(TTabNeedIconicLivePreviewEvent handler) {
    onNeedIconicLivePreview_ = std::move(handler);
  }
  const vcl::TNotifyEvent& OnMinimize() const noexcept { return onMinimize_; }
  void SetOnMinimize(vcl::TNotifyEvent handler) { onMinimize_ = std::move(handler); }
  const vcl::TNotifyEvent& OnRestore() const noexcept { return onRestore_; }
  void SetOnRestore(vcl::TNotifyEvent handler) { onRestore_ = std::move(handler); }
  const TTabNotifyEvent& OnActivateTab() const noexcept { return onActivateTab_; }
  void SetOnActivateTab(TTabNotifyEvent handler) { onActivateTab_ = std::move(handler); }
  const TTabNotifyEvent& OnCloseTab() const noexcept { return onCloseTab_; }
  void SetOnCloseTab(TTabNotifyEvent handler) { onCloseTab_ = std::move(handler); }

  // Appends a tab for the sheet; while active it is registered at the end of the group.
  TkplTaskbarTab* AddTab(vcl::TWinControl* sheet, const std::wstring& caption);
  // Frees the tab if it is one of this manager's; anything else changes nothing.
  void RemoveTab(TkplTaskbarTab* tab);
  // EListError "List index out of bounds (%d)" outside 0 to TabCount - 1.
  TkplTaskbarTab* Tabs(int index) const;
  int TabCount() const noexcept;
  // Moves a tab in the list and in the taskbar; equal or out-of-range indexes change nothing.
  void MoveTab(int curIndex, int newIndex);
  // Marks the tab at index active in the taskbar, now and whenever the tabs are registered
  // again; out of range raises as Tabs does.
  void SetActiveTab(int index);
  // Asks DWM for fresh bitmaps of every tab, active or not.
  void InvalidatePreviews();

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  friend class TkplTaskbarTab;

  void Activate();
  void Deactivate();
  void FollowFormWindow();
  void ButtonCreated();
  // Registers every tab in list order, then marks the active one.
  void RegisterTabs(ITaskbarList4& taskbar);
  void UnregisterTabs(bool check);
  // Takes back what activation did to the windows: the hook, the styles, TaskbarWindow.
  void ReleaseFormWindow() noexcept;
  LRESULT FormWndProc(UINT message, WPARAM wParam, LPARAM lParam);
  // Raises OnActivateTab, then brings the form forward.
  void TabActivated(TkplTaskbarTab* tab);
  // The taskbar list while the form carries the taskbar button and the shell has made it.
  ITaskbarList4* ButtonTaskbar() const noexcept;
  // The same while the manager is active and not designing: tab calls reach the taskbar.
  ITaskbarList4* LiveTaskbar() const noexcept;
  bool NamesSheet(const vcl::TWinControl* sheet) const;

  vcl::TCustomForm* form_;
  HWND formHandle_ = nullptr;
  vcl::TWindowHook hook_;
  TTaskbarButtonClaim buttonClaim_;
  vcl::TWindowWatch formWindowWatch_;
  TTaskbarWindowWatch taskbarWindowWatch_;
  // The tab last marked active, marked again whenever the tabs are registered.
  TkplTaskbarTab* activeTab_ = nullptr;
  std::unique_ptr<vcl::TObjectList<TkplTaskbarTab>> tabList_;
  TTabNeedIconicBitmapEvent onNeedIconicBitmap_;
  TTabNeedIconicLivePreviewEvent onNeedIconicLivePreview_;
  vcl::TNotifyEvent onMinimize_;
  vcl::TNotifyEvent onRestore_;
  TTabNotifyEvent onActivateTab_;
  TTabNotifyEvent onCloseTab_;
  bool active_ = false;
};

}  // namespace kpl
