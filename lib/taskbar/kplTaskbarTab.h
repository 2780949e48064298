#pragma once
// A tab of the tab-thumbnail manager (kplSheetKeeper.h): the hidden proxy window that stands for
// one sheet in the taskbar, its window class and the procedure that turns the shell's messages
// into the manager's events.

#include "taskbar/kplTaskbarCommon.h"

#include "core/AliveToken.h"
#include "core/Object.h"
#include "windows/WindowHandle.h"
#include "windows/WindowHook.h"

#include <string>

namespace vcl {
class TWinControl;
}  // namespace vcl

namespace kpl {

class TkplSheetKeeper;

inline constexpr wchar_t kTabWindowClassName[] = L"__TkplTaskbarTab";

// Registers the proxy windows' class, with the application's icon as its icon. A class that
// exists already is left as it is. Its windows are bound to their tab by the creation hook.
void RegisterTabWindowClass();

// Proof that a manager is making a tab: only TkplSheetKeeper can make one.
class TTabCreation {
  TTabCreation() = default;
  friend class TkplSheetKeeper;
};

// One sheet in the taskbar, made and freed only by its manager. Its proxy window lives exactly
// as long as the tab and is registered with the taskbar while the manager is active and its
// form has a taskbar button.
class TkplTaskbarTab : public vcl::TObject {
  VCL_CLASS(TkplTaskbarTab, vcl::TObject)
public:
  // Creates the proxy window. Raises EkplTbrHelperTabError when the window cannot be made, and
  // the OLE error when its DWM attributes or its taskbar registration fail.
  TkplTaskbarTab(TTabCreation key, TkplSheetKeeper* manager, vcl::TWinControl* sheet, const std::wstring& caption);
  // Destroys the proxy window, which unregisters the tab while the manager is active.
  ~TkplTaskbarTab() override;

  TkplSheetKeeper* Manager() const noexcept { return manager_; }
  // The proxy window; set while it is being created.
  HWND Handle() const noexcept { return window_.Get(); }
  // The main window of the tab group: the manager's form window when the tab was made, and its
  // current one from the manager's activation on.
  HWND MainHandle() const noexcept { return mainHandle_; }
  // The sheet the tab stands for; only stored. Reads null once the sheet has been freed.
  vcl::TWinControl* Sheet() const noexcept { return sheet_; }
  // The tooltip of the tab's thumbnail, sent whenever the tab is registered with the taskbar;
  // empty gives the shell's own (the tab's caption) back. Sent at once while registered.
  const std::wstring& Tooltip() const noexcept { return tooltip_; }
  void SetTooltip(const std::wstring& tooltip);

  // Raise the manager's bitmap event and hand the bitmap to DWM; the DWM result, or -1 when
  // no bitmap went to DWM.
  virtual int SendIconicThumbnail(int width, int height);
  virtual int SendIconicLivePreview();

  // Marks the tab active in the taskbar: now while it is registered, and whenever the manager
  // registers its tabs again.
  void MarkActive();
  // Asks DWM to request the tab's bitmaps again.
  void InvalidatePreview();

private:
  friend class TkplSheetKeeper;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  void PrepareWindow();
  // Registers the tab, places it last in its group and sends its tooltip.
  void Register(ITaskbarList4& taskbar);

  TkplSheetKeeper* manager_;
  HWND mainHandle_;
  vcl::TWinControl* sheet_;
  std::wstring tooltip_;
  // Registered with the form's present taskbar item.
  bool registered_ = false;
  vcl::TWindowHook hook_;
  vcl::TOwnedWindow window_;
  vcl::TAliveToken alive_;
};

}  // namespace kpl
