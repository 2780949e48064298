/*
 * Records every call a program makes to the taskbar list. Each method builds a TaskbarCall and
 * passes it to Record. Record marks a call about a window with no button as forgotten and applies
 * Rule's refusals. It then takes a one-shot failure counted down in failures_ or a fixed result
 * from results_, appends the call, and last runs a one-shot handler from during_. HrInit must come
 * first, since Rule reports any other call made before it or after it failed. CreateButton makes
 * the per-window state that ThumbBarAddButtons needs. The tab methods change tabs_ only when the
 * recorded result did not fail.
 */
#include "RecordingTaskbarList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace kpltest {

namespace {

// A null pointer becomes nothing rather than empty text, so a test can tell the two apart.
std::optional<std::wstring> TextOrNothing(LPCWSTR text) {
  if (!text) return std::nullopt;
  return std::wstring(text);
}

std::vector<THUMBBUTTON> CopyButtons(UINT count, const THUMBBUTTON* buttons) {
  // Null buttons give an empty copy whatever the count says; otherwise exactly count entries are
  // read.
  if (!buttons) return {};
  return std::vector<THUMBBUTTON>(buttons, buttons + count);
}

// The calls about a window's own button; tabs and the old ITaskbarList calls need none.
bool IsButtonCall(const std::string& method) {
  // Record marks a call from this list as forgotten when its window has no button.
  static const char* const calls[] = {"SetProgressValue",      "SetProgressState",     "ThumbBarAddButtons",
                                      "ThumbBarUpdateButtons", "ThumbBarSetImageList", "SetOverlayIcon",
                                      "SetThumbnailTooltip",   "SetThumbnailClip"};
  return std::find(std::begin(calls), std::end(calls), method) != std::end(calls);
}

}  // namespace

RecordingTaskbarList::~RecordingTaskbarList() {
  EXPECT_EQ(references_, 0u) << "the taskbar list object was not released";
}

std::vector<std::string> RecordingTaskbarList::Methods() const {
  std::vector<std::string> methods;
  for (const TaskbarCall& call : calls_) methods.push_back(call.method);
  return methods;
}

std::vector<TaskbarCall> RecordingTaskbarList::CallsOf(const std::string& method) const {
  std::vector<TaskbarCall> found;
  for (const TaskbarCall& call : calls_)
    if (call.method == method) found.push_back(call);
  return found;
}

void RecordingTaskbarList::CreateButton(HWND window) {
  // A button made again starts over with no toolbar, and its window's tabs are forgotten. The
  // message goes out with SendMessageW, so the window procedure has handled it before CreateButton
  // returns.
  buttons_[window] = Button{};
  tabs_.Forget(window);
  SendMessageW(window, RegisterWindowMessageW(L"TaskbarButtonCreated"), 0, 0);
}

bool RecordingTaskbarList::HasToolbar(HWND window) const {
  const auto found = buttons_.find(window);
  return found != buttons_.end() && found->second.toolbar;
}

HRESULT RecordingTaskbarList::Rule(const TaskbarCall& call, UINT count) {
  // HrInit is never refused or reported.
  if (call.method == "HrInit") return S_OK;
  // A call made without HrInit is only reported, not refused, and goes on to be recorded.
  if (init_ != Init::Done)
    ADD_FAILURE() << call.method << " called " << (init_ == Init::NotYet ? "before HrInit" : "after HrInit failed");
  // For example, a count of 0 or 8 is refused, and so is a second add on a window that already has
  // a toolbar.
  if (call.method == "ThumbBarAddButtons" && (!HasButton(call.window) || HasToolbar(call.window) || count < 1 || count > 7))
    return E_INVALIDARG;
  return S_OK;
}

HRESULT RecordingTaskbarList::Record(TaskbarCall call, UINT count) {
  call.forgotten = IsButtonCall(call.method) && !HasButton(call.window);
  const HRESULT refused = Rule(call, count);
  // A refused call is recorded but takes no countdown step, no chosen result and no handler.
  if (FAILED(refused)) {
    calls_.push_back(std::move(call));
    return refused;
  }
  HRESULT result = S_OK;
  // With nth 2, the first call counts down to 1 and gets results_ or S_OK. The second reaches 0,
  // returns the failure and erases it, so later calls go back to results_.
  if (const auto failure = failures_.find(call.method); failure != failures_.end() && --failure->second.first == 0) {
    result = failure->second.second;
    failures_.erase(failure);
  } else if (const auto chosen = results_.find(call.method); chosen != results_.end()) {
    result = chosen->second;
  }
  // A failed add leaves no toolbar, so a second add is not refused by Rule.
  if (call.method == "ThumbBarAddButtons" && SUCCEEDED(result)) buttons_[call.window].toolbar = true;
  // The name is kept before the call is moved into calls_.
  const std::string method = call.method;
  calls_.push_back(std::move(call));
  if (const auto during = during_.find(method); during != during_.end() && --during->second.first == 0) {
    // The handler is taken out and erased before it runs, so it can call back into the list or
    // register another handler without running twice. It runs after the call is recorded and
    // before the result is returned.
    const std::function<void()> handler = std::move(during->second.second);
    during_.erase(during);
    handler();
  }
  return result;
}

HRESULT RecordingTaskbarList::QueryInterface(REFIID interfaceId, void** object) {
  if (!object) return E_POINTER;
  // One chain of single inheritance: every interface of it is this object.
  if (interfaceId == IID_IUnknown || interfaceId == IID_ITaskbarList || interfaceId == IID_ITaskbarList2 ||
      interfaceId == IID_ITaskbarList3 || interfaceId == IID_ITaskbarList4) {
    *object = static_cast<ITaskbarList4*>(this);
    AddRef();
    return S_OK;
  }
  *object = nullptr;
  return E_NOINTERFACE;
}

ULONG RecordingTaskbarList::AddRef() { return ++references_; }

ULONG RecordingTaskbarList::Release() {
  if (references_ == 0) {
    // A release below zero is reported and leaves the count at zero.
    ADD_FAILURE() << "the taskbar list object was released more often than referenced";
    return 0;
  }
  return --references_;
}

HRESULT RecordingTaskbarList::HrInit() {
  const HRESULT result = Record({.method = "HrInit"});
  // A later successful HrInit moves a failed state to done.
  init_ = SUCCEEDED(result) ? Init::Done : Init::Failed;
  return result;
}

HRESULT RecordingTaskbarList::AddTab(HWND window) { return Record({.method = "AddTab", .window = window}); }

HRESULT RecordingTaskbarList::DeleteTab(HWND window) { return Record({.method = "DeleteTab", .window = window}); }

HRESULT RecordingTaskbarList::ActivateTab(HWND window) { return Record({.method = "ActivateTab", .window = window}); }

HRESULT RecordingTaskbarList::SetActiveAlt(HWND window) { return Record({.method = "SetActiveAlt", .window = window}); }

HRESULT RecordingTaskbarList::MarkFullscreenWindow(HWND window, BOOL fullscreen) {
  return Record({.method = "MarkFullscreenWindow", .window = window, .flags = fullscreen});
}

HRESULT RecordingTaskbarList::SetProgressValue(HWND window, ULONGLONG completed, ULONGLONG total) {
  return Record({.method = "SetProgressValue", .window = window, .completed = completed, .total = total});
}

HRESULT RecordingTaskbarList::SetProgressState(HWND window, TBPFLAG flags) {
  return Record({.method = "SetProgressState", .window = window, .flags = flags});
}

// A result chosen by the test wins, and then the tabs stay as they were.
HRESULT RecordingTaskbarList::RegisterTab(HWND tab, HWND mainWindow) {
  const HRESULT chosen = Record({.method = "RegisterTab", .window = tab, .otherWindow = mainWindow});
  return FAILED(chosen) ? chosen : tabs_.Register(tab, mainWindow);
}

HRESULT RecordingTaskbarList::UnregisterTab(HWND tab) {
  const HRESULT chosen = Record({.method = "UnregisterTab", .window = tab});
  return FAILED(chosen) ? chosen : tabs_.Unregister(tab);
}

HRESULT RecordingTaskbarList::SetTabOrder(HWND tab, HWND insertBefore) {
  const HRESULT chosen = Record({.method = "SetTabOrder", .window = tab, .otherWindow = insertBefore});
  return FAILED(chosen) ? chosen : tabs_.Order(tab, insertBefore);
}

HRESULT RecordingTaskbarList::SetTabActive(HWND tab, HWND mainWindow, DWORD reserved) {
  const HRESULT chosen = Record({.method = "SetTabActive", .window = tab, .otherWindow = mainWindow,
                                 .flags = static_cast<int>(reserved)});
  // The reserved value is recorded in flags.
  return FAILED(chosen) ? chosen : tabs_.Activate(tab, mainWindow, reserved);
}

HRESULT RecordingTaskbarList::ThumbBarAddButtons(HWND window, UINT count, LPTHUMBBUTTON buttons) {
  // Only this call passes its count on, since Rule checks the count only for ThumbBarAddButtons.
  return Record({.method = "ThumbBarAddButtons", .window = window, .buttons = CopyButtons(count, buttons)}, count);
}

HRESULT RecordingTaskbarList::ThumbBarUpdateButtons(HWND window, UINT count, LPTHUMBBUTTON buttons) {
  return Record({.method = "ThumbBarUpdateButtons", .window = window, .buttons = CopyButtons(count, buttons)});
}

HRESULT RecordingTaskbarList::ThumbBarSetImageList(HWND window, HIMAGELIST imageList) {
  return Record({.method = "ThumbBarSetImageList", .window = window, .imageList = imageList});
}

HRESULT RecordingTaskbarList::SetOverlayIcon(HWND window, HICON icon, LPCWSTR description) {
  return Record({.method = "SetOverlayIcon", .window = window, .icon = icon, .text = TextOrNothing(description)});
}

HRESULT RecordingTaskbarList::SetThumbnailTooltip(HWND window, LPCWSTR tip) {
  return Record({.method = "SetThumbnailTooltip", .window = window, .text = TextOrNothing(tip)});
}

HRESULT RecordingTaskbarList::SetThumbnailClip(HWND window, RECT* clip) {
  TaskbarCall call{.method = "SetThumbnailClip", .window = window};
  // A null clip leaves the call's clip at its default.
  if (clip) call.clip = *clip;
  return Record(std::move(call));
}

HRESULT RecordingTaskbarList::SetTabProperties(HWND tab, STPFLAG flags) {
  return Record({.method = "SetTabProperties", .window = tab, .flags = flags});
}

}  // namespace kpltest
