#pragma once
// The taskbar-button manager: progress, an overlay icon with its description, the thumbnail's
// tooltip and clip and a thumbnail toolbar of up to seven buttons on the taskbar button of
// TaskbarWindow, the window's own application id and relaunch properties, flashing the button,
// and the process's application id. While active it follows the button: when the button moves
// it hooks the new window and sends its whole state there.

#include "taskbar/kplTaskbarCommon.h"
#include "taskbar/kplWindowProperties.h"

#include "core/Collection.h"
#include "core/Component.h"
#include "core/Event.h"
#include "controls/WinControl.h"
#include "windows/WindowHook.h"

#include <array>
#include <memory>
#include <string>

namespace vcl {
class TIcon;
class TCustomImageList;
class TPublishedTable;
}  // namespace vcl

namespace kpl {

class TkplButtonKeeper;
class TkplTaskbarThumbButtonCollection;

using TThumbButtonEvent = vcl::TEvent<void(vcl::TObject* Sender, int ButtonId)>;

// Starts after kplTaskbarCommon; registers the manager's class with the form reader.
const vcl::TUnit& kplButtonKeeperUnit();

// One button of the thumbnail toolbar. Every change is announced to its collection, which sends
// the buttons to the taskbar once they have been added there.
class TkplTaskbarThumbButton : public vcl::TCollectionItem {
  VCL_CLASS(TkplTaskbarThumbButton, vcl::TCollectionItem)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  TkplTaskbarThumbButton(vcl::TCollection* collection, vcl::TItemCreation key);

  int ImageIndex() const noexcept { return imageIndex_; }
  void SetImageIndex(int imageIndex);
  int Id() const noexcept { return id_; }
  void SetId(int id);
  const std::wstring& Hint() const noexcept { return hint_; }
  void SetHint(const std::wstring& hint);
  bool ShowHint() const noexcept { return showHint_; }
  void SetShowHint(bool showHint);
  TkplTaskThumbFlags Flags() const noexcept { return flags_; }
  void SetFlags(TkplTaskThumbFlags flags);
  vcl::TIcon* Icon() const noexcept { return icon_.get(); }
  // Copies the icon; null empties it.
  void SetIcon(const vcl::TIcon* icon);

  void Assign(const vcl::TPersistent* source) override;
  std::wstring GetDisplayName() const override;

  // What the taskbar is told about this button.
  TThumbButtonLook Look(bool hasImageList) const noexcept;

private:
  bool HasIcon() const;

  int imageIndex_ = -1;
  int id_ = -1;
  TkplTaskThumbFlags flags_;
  std::wstring hint_;
  bool showHint_ = false;
  std::unique_ptr<vcl::TIcon> icon_;
};

using TThumbButtonArray = std::array<THUMBBUTTON, kMaxThumbButtons>;

class TkplTaskbarThumbButtonCollection : public vcl::TCollection {
  VCL_CLASS(TkplTaskbarThumbButtonCollection, vcl::TCollection)
public:
  explicit TkplTaskbarThumbButtonCollection(TkplButtonKeeper* manager);
  ~TkplTaskbarThumbButtonCollection() override;

  vcl::TPersistent* GetOwner() const override;
  TkplTaskbarThumbButton* Items(int index) const;
  TkplTaskbarThumbButton* Add();

  // Fills the array from the first seven buttons; returns how many it filled.
  int BuildThumbButtons(TThumbButtonArray& buttons) const;
  // Adds the toolbar: the image list, then the buttons. Sends nothing without buttons, and
  // answers whether it added them.
  bool AddThumbButtons();
  // Sends the buttons again to a toolbar added before.
  void UpdateThumbButtons();

protected:
  void Update(vcl::TCollectionItem* item) override;

private:
  TkplButtonKeeper* manager_;
};

class TkplButtonKeeper : public vcl::TComponent {
  VCL_CLASS(TkplButtonKeeper, vcl::TComponent)
public:
  static void DeclarePublished(vcl::TPublishedTable& table);

  explicit TkplButtonKeeper(vcl::TComponent* owner);
  ~TkplButtonKeeper() override;

  bool Active() const noexcept { return active_; }
  void SetActive(bool active);
  int ProgressValue() const noexcept { return progressValue_; }
  void SetProgressValue(int value);
  int ProgressValueMax() const noexcept { return progressValueMax_; }
  void SetProgressValueMax(int value);
  TkplTaskProgressState ProgressState() const noexcept { return progressState_; }
  void SetProgressState(TkplTaskProgressState state);
  vcl::TIcon* OverlayIcon() const noexcept { return overlayIcon_.get(); }
  // Copies the icon; null empties it and removes the overlay.
  void SetOverlayIcon(const vcl::TIcon* icon);
  // The overlay's accessible text; it goes with the icon and is sent only with one.
  const std::wstring& OverlayDescription() const noexcept { return overlayDescription_; }
  void SetOverlayDescription(const std::wstring& description);
  // The tooltip of the window's thumbnail; empty gives the shell's own (the window's title) back.
  const std::wstring& ThumbnailTooltip() const noexcept { return thumbnailTooltip_; }
  void SetThumbnailTooltip(const std::wstring& tooltip);
  // The part of the window the thumbnail shows, in the client coordinates of the window that
  // carries the button (TaskbarWindow); all zero for the whole window. A rectangle with no area,
  // or one reaching outside that client area, is refused with EkplTbrInvalidValue before
  // anything is sent or kept. While the application window carries the button there is nothing
  // to clip (Windows shows it as an empty thumbnail): a clip is refused then, and one read with a
  // stored form is kept and sent once the button is on a window with a client area. Neither
  // check is made while the form is being read.
  RECT ThumbnailClip() const noexcept { return thumbnailClip_; }
  void SetThumbnailClip(const RECT& clip);
  // A control whose bounds are the clip, sent again as the control moves and resizes; it wins
  // over ThumbnailClip, and is refused like it while the application window carries the
  // button. Not owned; reads null once the control has been freed.
  vcl::TWinControl* ThumbnailClipControl() const noexcept { return thumbnailClipControl_; }
  void SetThumbnailClipControl(vcl::TWinControl* control);
  // The taskbar window's own application id and relaunch properties: written at activation and
  // to each window the button moves to, cleared on deactivation, from a window the button
  // leaves and before the window is destroyed.
  TkplWindowProperties* WindowProperties() const noexcept { return windowProperties_.get(); }
  void SetWindowProperties(const TkplWindowProperties* properties);
  // Not owned; reads null once the image list has been freed.
  vcl::TCustomImageList* Images() const noexcept { return images_; }
  void SetImages(vcl::TCustomImageList* images);
  TkplTaskbarThumbButtonCollection* ThumbButtons() const noexcept { return thumbButtons_.get(); }
  void SetThumbButtons(const TkplTaskbarThumbButtonCollection* buttons);
  const TThumbButtonEvent& OnThumbButtonClick() const noexcept { return onThumbButtonClick_; }
  void SetOnThumbButtonClick(TThumbButtonEvent handler) { onThumbButtonClick_ = std::move(handler); }

  // The process's explicit application id, as the system holds it; empty when none is set or
  // the system offers none.
  std::wstring AppID() const;
  void SetAppID(const std::wstring& appId);

  // Flashes the taskbar button: with no count until the program comes to the foreground, else
  // that many times, the button then highlighted until it does. Works whether or not the
  // manager is active; does nothing while designing.
  void FlashButton(UINT count = 0);
  void StopFlash();

  // Changes to the buttons in between reach the taskbar in one update, at the outermost EndUpdate.
  void BeginUpdate() noexcept;
  void EndUpdate();

  // Whether the toolbar has been added to the taskbar button the shell shows now; from then on
  // every change is sent. A new button (or a button on another window) needs it added again.
  bool ButtonsAdded() const noexcept;

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  void Loaded() override;

private:
  friend class TkplTaskbarThumbButtonCollection;

  void Activate();
  void Deactivate() noexcept;
  void FollowTaskbarWindow();
  void TaskbarButtonCreated();
  void SendThumbButtons();
  void ThumbButtonsChanged();
  void ApplyTaskbarState(bool apply);
  template <class T, class Send>
  void KeepAndSend(T& field, const T& value, Send send);
  static bool Same(const std::wstring& a, const std::wstring& b) noexcept { return a == b; }
  static bool Same(const RECT& a, const RECT& b) noexcept {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
  }
  void ApplyOverlayIcon(HICON icon);
  void ApplyThumbnailTooltip(const std::wstring& tooltip);
  // The clip the thumbnail shows now; false for the whole window.
  bool CurrentClip(RECT& clip);
  bool HasThumbnailClip() const noexcept;
  HRESULT SendThumbnailClip();
  void ApplyThumbnailClip();
  // Raises EkplTbrInvalidValue while the button is on a window with nothing to clip.
  void CheckClipPossible() const;
  void CheckThumbnailClip(const RECT& clip) const;
  void WatchClipControl();
  void UnwatchClipControl() noexcept;
  LRESULT ClipControlWndProc(UINT message, WPARAM wParam, LPARAM lParam);
  void WriteWindowPropertiesTo(HWND window);
  void ClearWrittenWindowProperties() noexcept;
  void WindowPropertiesChanged();
  void Flash(DWORD flags, UINT count);
  LRESULT FlashWndProc(UINT message, WPARAM wParam, LPARAM lParam);
  void HookTaskbarWindow();
  void UnhookTaskbarWindow() noexcept;
  LRESULT TaskbarWndProc(UINT message, WPARAM wParam, LPARAM lParam);
  bool HasOverlayIcon() const;
  // The taskbar list while setters apply their changes: active, not designing, and offered.
  ITaskbarList4* LiveTaskbar() const noexcept;

  bool active_ = false;
  // Counts the switches on and off, so that a switch can tell a handler made another inside it.
  std::uint64_t activeChanges_ = 0;
  int progressValue_ = 0;
  int progressValueMax_ = 100;
  TkplTaskProgressState progressState_ = kptpsNoProgress;
  std::unique_ptr<vcl::TIcon> overlayIcon_;
  std::wstring overlayDescription_;
  std::wstring thumbnailTooltip_;
  RECT thumbnailClip_{};
  vcl::TWinControl* thumbnailClipControl_ = nullptr;
  std::unique_ptr<TkplWindowProperties> windowProperties_;
  // The window whose property store holds the values written; null when none does.
  HWND propertiesWindow_ = nullptr;
  vcl::TCustomImageList* images_ = nullptr;
  std::unique_ptr<TkplTaskbarThumbButtonCollection> thumbButtons_;
  // The button (TaskbarButtonIdentity) the toolbar was added to; 0 for none.
  std::uint64_t toolbarButton_ = 0;
  // While the toolbar is being added, and whether the buttons changed meanwhile.
  bool addingButtons_ = false;
  bool buttonsChangedWhileAdding_ = false;
  TThumbButtonEvent onThumbButtonClick_;
  vcl::TWindowHook hook_;
  TTaskbarWindowWatch taskbarWindowWatch_;
  vcl::TWindowHook clipControlHook_;
  // On the flashed window while a flash may wait for the program to come forward.
  vcl::TWindowHook flashHook_;
  vcl::TWindowWatch clipControlWatch_;
};

}  // namespace kpl
