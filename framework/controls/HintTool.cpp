/*
 * Keeps one tooltip window for the process and registers each control's hint as a tool of it. Each
 * THintTool joins a shared list when built and leaves it when destroyed. Update derives the tool's
 * key, a window and an id, from the control's state, then adds, updates or drops the registration.
 * Remove drops it and destroys the tooltip window once no tools remain, and ToolTipWindow makes a
 * new one on the next add.
 */
#include "controls/HintTool.h"

#include "controls/CommonControls.h"
#include "controls/Control.h"
#include "controls/WinControl.h"
#include "core/Exceptions.h"
#include "windows/WindowHandle.h"

#include <commctrl.h>

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

struct THints {
  bool enabled = true;
  TOwnedWindow window;
  // Every control's tool, so that switching hints on again can register them all.
  std::vector<THintTool*> tools;
};

THints& Hints() {
  static THints hints;
  return hints;
}

HWND ToolTipWindow() {
  THints& hints = Hints();
  if (!hints.window) {
    UseCommonControls(ICC_BAR_CLASSES);
    // Unowned, so that it serves every form; ALWAYSTIP because it has no owner to be active.
    hints.window.Reset(CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                                       CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr));
    if (!hints.window) throw Exception(L"Cannot create the tooltip window: " + SysErrorMessage(GetLastError()));
  }
  return hints.window.Get();
}

// The version 5 size: comctl32 5 refuses the larger version 6 record, and 6 takes this one.
TTTOOLINFOW ToolInfo(HWND window, UINT_PTR id) {
  TTTOOLINFOW info{};
  info.cbSize = TTTOOLINFOW_V2_SIZE;
  info.hwnd = window;
  info.uId = id;
  return info;
}

// Null for a graphic control, or for a windowed one whose handle does not exist yet; no handle is
// created here.
HWND WindowOf(TControl& control) {
  auto* windowed = dynamic_cast<TWinControl*>(&control);
  return windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
}

}  // namespace

THintTool::THintTool(TControl& control) : control_(control) { Hints().tools.push_back(this); }

THintTool::~THintTool() {
  Remove();
  std::erase(Hints().tools, this);
}

void THintTool::Update() {
  const std::wstring text = GetShortHint(control_.Hint());
  HWND window = nullptr;
  UINT_PTR id = 0;
  UINT flags = TTF_SUBCLASS;
  RECT rect{};
  // If any condition fails, window stays null, so the tool is removed below and nothing is added.
  if (HintsEnabled() && control_.ShowHint() && control_.Visible() && !text.empty()) {
    // A windowed control is keyed by its own handle with TTF_IDISHWND and needs no rectangle; a
    // graphic control is keyed by its own address on its parent's window, with its bounds as the
    // rectangle.
    if (auto* windowed = dynamic_cast<TWinControl*>(&control_)) {
      if (HWND own = WindowOf(*windowed)) {
        window = own;
        id = reinterpret_cast<UINT_PTR>(own);
        flags |= TTF_IDISHWND;
      }
    } else if (control_.Parent()) {
      window = WindowOf(*control_.Parent());
      id = reinterpret_cast<UINT_PTR>(&control_);
      rect = control_.BoundsRect();
    }
  }
  // A changed key cannot be updated in place, so the old registration is dropped first and the
  // tool is then added afresh below.
  if (window_ && (window_ != window || id_ != id)) Remove();
  if (!window) return;

  TTTOOLINFOW info = ToolInfo(window, id);
  info.uFlags = flags;
  info.rect = rect;
  info.lpszText = const_cast<wchar_t*>(text.c_str());
  HWND tips = ToolTipWindow();
  // Still registered under the same key: only the text is refreshed, and for a graphic control
  // also the rectangle.
  if (window_) {
    SendMessageW(tips, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    if (!(flags & TTF_IDISHWND)) SendMessageW(tips, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    return;
  }
  if (!SendMessageW(tips, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info))) {
    Remove();  // destroys the tooltip window if it was made for this tool
    throw Exception(L"Cannot add the hint of '" + control_.Name() + L"' to the tooltip window");
  }
  window_ = window;
  id_ = id;
}

void THintTool::Remove() noexcept {
  THints& hints = Hints();
  if (window_ && hints.window) {
    TTTOOLINFOW info = ToolInfo(window_, id_);
    SendMessageW(hints.window.Get(), TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
  window_ = nullptr;
  id_ = 0;
  // A tool count of zero destroys the window, so HintWindow is null again until the next tool is
  // added.
  if (hints.window && SendMessageW(hints.window.Get(), TTM_GETTOOLCOUNT, 0, 0) == 0) hints.window.Reset();
}

bool HintsEnabled() noexcept { return Hints().enabled; }

void SetHintsEnabled(bool enabled) {
  THints& hints = Hints();
  if (enabled == hints.enabled) return;
  hints.enabled = enabled;
  const std::vector<THintTool*> tools = hints.tools;
  for (THintTool* tool : tools) tool->Update();
}

HWND HintWindow() noexcept { return Hints().window.Get(); }

// With no '|', find returns npos and substr keeps the whole hint; L"Save|Saves the file" gives
// L"Save".
std::wstring GetShortHint(const std::wstring& hint) { return hint.substr(0, hint.find(L'|')); }

}  // namespace vcl
