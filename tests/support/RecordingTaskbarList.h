#pragma once
// A taskbar list object that stands in for the shell's: it records every call with its window
// and arguments, returns the result a test chose for each method, and counts its references as
// COM requires. The test owns it; its destructor reports references that were never released.
//
// It keeps the shell's rules, as Windows does: the test plays the shell's part by making a
// window's button (CreateButton, which says "TaskbarButtonCreated" to the window, as the shell
// does) and taking it away (RemoveButton: the window was hidden). ThumbBarAddButtons is refused
// with E_INVALIDARG for a window without a button, for a count outside 1 to 7, and for a button
// that has its toolbar already; the other calls for a window without a button succeed and are
// forgotten (`forgotten` in the record). A call before HrInit, or after a failed one, fails the
// test: the shell allows none.

#include "RecordedTabs.h"

#include <windows.h>
#include <commctrl.h>
#include <shobjidl.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kpltest {

// One call as the shell would have seen it. Fields a method does not take keep their defaults.
struct TaskbarCall {
  std::string method{};
  HWND window = nullptr;       // the window or tab the call is about
  HWND otherWindow = nullptr;  // RegisterTab/SetTabActive: the main window; SetTabOrder: insert before
  ULONGLONG completed = 0;     // SetProgressValue
  ULONGLONG total = 0;
  int flags = 0;               // SetProgressState's TBPFLAG, SetTabProperties' STPFLAG, SetTabActive's reserved
  HICON icon = nullptr;        // SetOverlayIcon
  std::optional<std::wstring> text{};  // SetOverlayIcon's description, SetThumbnailTooltip's tip; empty for null
  HIMAGELIST imageList = nullptr;    // ThumbBarSetImageList
  std::vector<THUMBBUTTON> buttons{};  // ThumbBarAddButtons/UpdateButtons: a copy of the array passed
  std::optional<RECT> clip{};          // SetThumbnailClip; empty for null
  bool forgotten = false;  // the window had no button: the shell did nothing with the call
};

class RecordingTaskbarList final : public ITaskbarList4 {
public:
  RecordingTaskbarList() = default;
  ~RecordingTaskbarList();
  RecordingTaskbarList(const RecordingTaskbarList&) = delete;
  RecordingTaskbarList& operator=(const RecordingTaskbarList&) = delete;

  // The result every later call of `method` returns (S_OK until set).
  void SetResult(const std::string& method, HRESULT result) { results_[method] = result; }
  // The n-th call of `method` from now on (1 = the next one) returns `result`, once.
  void FailCall(const std::string& method, int nth, HRESULT result) { failures_[method] = {nth, result}; }

  // Runs `handler` inside the n-th call of `method` from now on (1 = the next one), once, after
  // the shell has taken the call: as a shell call dispatches the messages sent to the caller's
  // thread while it waits, so that a thumbnail-toolbar click or another handler runs inside it.
  void DuringCall(const std::string& method, int nth, std::function<void()> handler) {
    during_[method] = {nth, std::move(handler)};
  }

  // The shell makes the window's button (a new one, without a toolbar or tabs) and tells the
  // window.
  void CreateButton(HWND window);
  // The window's button is gone, as when the window is hidden.
  void RemoveButton(HWND window) { buttons_.erase(window); }
  bool HasButton(HWND window) const { return buttons_.count(window) != 0; }
  // Whether the window's button holds a toolbar.
  bool HasToolbar(HWND window) const;

  const std::vector<TaskbarCall>& Calls() const noexcept { return calls_; }
  // The method names of the calls so far, in order.
  std::vector<std::string> Methods() const;
  // The calls of one method, in order.
  std::vector<TaskbarCall> CallsOf(const std::string& method) const;
  void ClearCalls() { calls_.clear(); }

  // The tabs the main window's button shows, in order, and the active one (null for none).
  std::vector<HWND> ShownTabs(HWND mainWindow) const { return tabs_.Shown(mainWindow); }
  HWND ActiveTab(HWND mainWindow) const { return tabs_.Active(mainWindow); }

  // References handed out and not yet released.
  ULONG RefCount() const noexcept { return references_; }

  // IUnknown
  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID interfaceId, void** object) override;
  ULONG STDMETHODCALLTYPE AddRef() override;
  ULONG STDMETHODCALLTYPE Release() override;
  // ITaskbarList
  HRESULT STDMETHODCALLTYPE HrInit() override;
  HRESULT STDMETHODCALLTYPE AddTab(HWND window) override;
  HRESULT STDMETHODCALLTYPE DeleteTab(HWND window) override;
  HRESULT STDMETHODCALLTYPE ActivateTab(HWND window) override;
  HRESULT STDMETHODCALLTYPE SetActiveAlt(HWND window) override;
  // ITaskbarList2
  HRESULT STDMETHODCALLTYPE MarkFullscreenWindow(HWND window, BOOL fullscreen) override;
  // ITaskbarList3
  HRESULT STDMETHODCALLTYPE SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) override;
  HRESULT STDMETHODCALLTYPE SetProgressState(HWND window, TBPFLAG flags) override;
  HRESULT STDMETHODCALLTYPE RegisterTab(HWND tab, HWND mainWindow) override;
  HRESULT STDMETHODCALLTYPE UnregisterTab(HWND tab) override;
  HRESULT STDMETHODCALLTYPE SetTabOrder(HWND tab, HWND insertBefore) override;
  HRESULT STDMETHODCALLTYPE SetTabActive(HWND tab, HWND mainWindow, DWORD reserved) override;
  HRESULT STDMETHODCALLTYPE ThumbBarAddButtons(HWND window, UINT count, LPTHUMBBUTTON buttons) override;
  HRESULT STDMETHODCALLTYPE ThumbBarUpdateButtons(HWND window, UINT count, LPTHUMBBUTTON buttons) override;
  HRESULT STDMETHODCALLTYPE ThumbBarSetImageList(HWND window, HIMAGELIST imageList) override;
  HRESULT STDMETHODCALLTYPE SetOverlayIcon(HWND window, HICON icon, LPCWSTR description) override;
  HRESULT STDMETHODCALLTYPE SetThumbnailTooltip(HWND window, LPCWSTR tip) override;
  HRESULT STDMETHODCALLTYPE SetThumbnailClip(HWND window, RECT* clip) override;
  // ITaskbarList4
  HRESULT STDMETHODCALLTYPE SetTabProperties(HWND tab, STPFLAG flags) override;

private:
  // What the shell answers whatever the test chose: a refusal, or S_OK.
  HRESULT Rule(const TaskbarCall& call, UINT count);
  HRESULT Record(TaskbarCall call, UINT count = 0);

  struct Button {
    bool toolbar = false;
  };
  std::map<HWND, Button> buttons_;
  enum class Init { NotYet, Done, Failed } init_ = Init::NotYet;
  std::vector<TaskbarCall> calls_{};
  std::map<std::string, HRESULT> results_;
  std::map<std::string, std::pair<int, HRESULT>> failures_;
  std::map<std::string, std::pair<int, std::function<void()>>> during_;
  RecordedTabs tabs_;
  ULONG references_ = 0;
};

}  // namespace kpltest
