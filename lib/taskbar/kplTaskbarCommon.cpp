/*
 * Sets up the taskbar state the library shares and supplies its DWM and shell helpers. When the
 * unit starts, the application's button window becomes the taskbar window, and a watch moves that
 * window whenever the button's owner changes. When the unit ends, the watch stops before the
 * window is finished. The DWM helpers act only when their loaded entry point exists. The
 * translators turn the components' progress states and thumb flags into shell values.
 */
#include "taskbar/kplTaskbarCommon.h"

#include "core/Exceptions.h"
#include "forms/Forms.h"

#include <algorithm>

namespace kpl {

namespace {

HWND ApplicationButtonWindow() noexcept {
  return vcl::Application ? vcl::Application->TaskbarButtonWindow() : nullptr;
}

// Follows the window the application gives its button: the main form's, when it is put on the
// taskbar, from the moment it is chosen and each time its window is made again.
vcl::TTaskbarButtonWindowWatch& ApplicationButtonWatch() {
  // The static watch is built on the first call, and its callback reads the button window again
  // each time it fires.
  static vcl::TTaskbarButtonWindowWatch watch([] { MoveBaseTaskbarWindow(ApplicationButtonWindow()); });
  return watch;
}

// The application's window carries the process's taskbar button until a component moves it.
void InitTaskbarCommon() {
  StartTaskbarWindow(ApplicationButtonWindow());
  // Started only after the first window is set, so each move follows a start.
  ApplicationButtonWatch().Start();
}

void DoneTaskbarCommon() noexcept {
  // Stopped first, so no move can arrive after FinishTaskbarWindow.
  ApplicationButtonWatch().Stop();
  FinishTaskbarWindow();
}

}  // namespace

vcl::TComponent* RequireFormOwner(vcl::TComponent* owner) {
  if (!dynamic_cast<vcl::TCustomForm*>(owner)) throw EkplTbrInvalidOwner();
  return owner;
}

bool HasClientArea(HWND window) noexcept {
  RECT client{};
  // IsWindow runs first, so a stale handle never reaches GetClientRect; a window with a 0 x 0
  // client area gives false.
  return IsWindow(window) && GetClientRect(window, &client) && !IsRectEmpty(&client);
}

POINT LivePreviewOffset(vcl::TWinControl& control) {
  const HWND window = control.Handle();
  POINT client{0, 0};
  ClientToScreen(window, &client);
  RECT frame{};
  GetWindowRect(GetAncestor(window, GA_ROOT), &frame);
  // Maps client (0,0) to screen and subtracts the root frame: a frame at (100,50) with its client
  // at (108,81) gives (8,31).
  return POINT{client.x - frame.left, client.y - frame.top};
}

void AllowShellMessage(HWND window, UINT message) noexcept {
  if (const auto allow = EntryPoints().ChangeWindowMessageFilterEx) allow(window, message, MSGFLT_ALLOW, nullptr);
}

void SetDwmWindowAttributeBool(HWND window, DWORD attribute, bool value) {
  const auto setAttribute = EntryPoints().DwmSetWindowAttribute;
  if (!setAttribute) return;
  const BOOL flag = value ? TRUE : FALSE;
  // A failing HRESULT becomes an exception here.
  vcl::OleCheck(setAttribute(window, attribute, &flag, sizeof flag));
}

void AllowIconicBitmapRequests(HWND window) noexcept {
  AllowShellMessage(window, WM_DWMSENDICONICTHUMBNAIL);
  AllowShellMessage(window, WM_DWMSENDICONICLIVEPREVIEWBITMAP);
}

int SetIconicThumbnail(HWND window, HBITMAP bitmap) {
  const auto send = EntryPoints().DwmSetIconicThumbnail;
  // A null bitmap or a missing entry point returns -1 without calling DWM.
  if (!bitmap || !send) return kNoIconicBitmap;
  return send(window, bitmap, 0);
}

int SetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT origin) {
  const auto send = EntryPoints().DwmSetIconicLivePreviewBitmap;
  if (!bitmap || !send) return kNoIconicBitmap;
  return send(window, bitmap, &origin, 0);
}

const vcl::TUnit& kplTaskbarCommonUnit() {
  // Lists kplTaskbarApiUnit, so the entry points are loaded before InitTaskbarCommon runs.
  static const vcl::TUnit unit{L"kplTaskbarCommon", {&kplTaskbarApiUnit}, &InitTaskbarCommon, &DoneTaskbarCommon};
  return unit;
}

TBPFLAG ProgressFlag(TkplTaskProgressState state) noexcept {
  switch (state) {
    case kptpsIndeterminate: return TBPF_INDETERMINATE;
    case kptpsNormal: return TBPF_NORMAL;
    case kptpsError: return TBPF_ERROR;
    case kptpsPaused: return TBPF_PAUSED;
    case kptpsNoProgress: break;
  }
  // Any value outside the named cases also ends here.
  return TBPF_NOPROGRESS;
}

THUMBBUTTONFLAGS ThumbButtonFlags(TkplTaskThumbFlags flags) noexcept {
  struct TMapping {
    TkplTaskThumbFlag flag;
    int value;
  };
  static constexpr TMapping mappings[] = {
      {kpttfDisable, THBF_DISABLED},           {kpttfDismissionClick, THBF_DISMISSONCLICK},
      {kpttfNoBackground, THBF_NOBACKGROUND},  {kpttfHidden, THBF_HIDDEN},
      {kpttfNonInteractive, THBF_NONINTERACTIVE},
  };
  // Each flag in the set ORs in its bit, so {kpttfDisable, kpttfHidden} gives THBF_DISABLED |
  // THBF_HIDDEN.
  int result = THBF_ENABLED;
  for (const TMapping& mapping : mappings)
    if (flags.Contains(mapping.flag)) result |= mapping.value;
  return static_cast<THUMBBUTTONFLAGS>(result);
}

THUMBBUTTON MakeThumbButton(const TThumbButtonLook& look) noexcept {
  THUMBBUTTON button{};
  int mask = THB_FLAGS;
  // A bitmap needs both a valid index and an image list, while an icon and a tooltip are each
  // added on their own.
  if (look.imageIndex >= 0 && look.hasImageList) mask |= THB_BITMAP;
  if (look.icon) mask |= THB_ICON;
  if (look.showHint) mask |= THB_TOOLTIP;
  button.dwMask = static_cast<THUMBBUTTONMASK>(mask);
  button.iId = static_cast<UINT>(look.id);
  // Written even when THB_BITMAP is off (-1 becomes a large UINT); the shell reads only the fields
  // dwMask names.
  button.iBitmap = static_cast<UINT>(look.imageIndex);
  button.hIcon = look.icon;
  // The tip is sent even when it is not shown; it is cut to fit, leaving room for the null.
  const std::size_t length = std::min(look.hint.size(), std::size(button.szTip) - 1);
  // For example, a 300-character hint against the 260-wide szTip copies 259 characters.
  std::copy_n(look.hint.begin(), length, button.szTip);
  button.szTip[length] = L'\0';
  button.dwFlags = ThumbButtonFlags(look.flags);
  return button;
}

}  // namespace kpl
