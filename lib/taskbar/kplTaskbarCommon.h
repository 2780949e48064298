#pragma once
// Shared taskbar state and the shell's vocabulary: the window whose taskbar button the library
// drives and whether the shell has made its button (kplTaskbarWindow.h), and the translation of
// the components' progress states and button flags into what the taskbar list object takes.

#include "taskbar/kplTaskbarApi.h"
#include "taskbar/kplTaskbarWindow.h"

#include "core/EnumSet.h"

#include <cstdint>
#include <string_view>

namespace vcl {
class TComponent;
class TWinControl;
}

namespace kpl {

const vcl::TUnit& kplTaskbarCommonUnit();

// The owner of a component that must sit on a form, passed on to its base constructor; raises
// EkplTbrInvalidOwner for anything else, a missing owner included, before the component joins it.
vcl::TComponent* RequireFormOwner(vcl::TComponent* owner);

// Whether the window has a client area for the thumbnail of its button to picture. Windows
// pictures the window carrying the button itself: the 0 x 0 application window shows as an
// empty thumbnail, with nothing to clip and no peek.
bool HasClientArea(HWND window) noexcept;

// The offset of the control's client area from the frame of its top-level window: the origin a
// live preview of that client area is given with (DwmSetIconicLivePreviewBitmap measures from
// the frame of the window it serves, here the control's form).
POINT LivePreviewOffset(vcl::TWinControl& control);

// Lets the shell (a lower-integrity process) deliver `message` to `window` alone, rather than
// opening it to every window of the process; skipped where the system lacks the per-window filter.
void AllowShellMessage(HWND window, UINT message) noexcept;

// Sets a DWM window attribute that takes a BOOL (iconic representation, iconic bitmap, peek)
// through the loaded DwmSetWindowAttribute; a failure raises EOleSysError. Does nothing when the
// entry point is missing.
void SetDwmWindowAttributeBool(HWND window, DWORD attribute, bool value);

// Lets DWM deliver its two iconic bitmap requests to `window`.
void AllowIconicBitmapRequests(HWND window) noexcept;

// What a bitmap request answers when nothing was handed to DWM (no handler, no bitmap).
inline constexpr int kNoIconicBitmap = -1;

// Hands the bitmap an application's handler returned to DWM as the window's iconic thumbnail or
// live preview and returns DWM's result (0 = delivered); kNoIconicBitmap when there is no
// bitmap or the entry point is missing. DWM takes a copy, so the bitmap can go with its owner
// right after.
int SetIconicThumbnail(HWND window, HBITMAP bitmap);
int SetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT origin);

enum class TkplTaskProgressState : std::uint8_t {
  kptpsNoProgress,
  kptpsIndeterminate,
  kptpsNormal,
  kptpsError,
  kptpsPaused
};
using enum TkplTaskProgressState;

// The taskbar's progress flag for a state.
TBPFLAG ProgressFlag(TkplTaskProgressState state) noexcept;

enum class TkplTaskThumbFlag : std::uint8_t {
  kpttfDisable,
  kpttfDismissionClick,
  kpttfNoBackground,
  kpttfHidden,
  kpttfNonInteractive
};
using enum TkplTaskThumbFlag;

using TkplTaskThumbFlags = vcl::TEnumSet<TkplTaskThumbFlag>;

// The taskbar's THUMBBUTTONFLAGS for a set of flags; the empty set is THBF_ENABLED.
THUMBBUTTONFLAGS ThumbButtonFlags(TkplTaskThumbFlags flags) noexcept;

// What one thumbnail-toolbar button shows, as the components hold it.
struct TThumbButtonLook {
  int id = -1;
  int imageIndex = -1;
  bool hasImageList = false;  // whether the manager names an image list to take imageIndex from
  HICON icon = nullptr;
  std::wstring_view hint{};
  bool showHint = false;
  TkplTaskThumbFlags flags{};
};

// The most buttons a thumbnail toolbar holds; further ones never reach the taskbar.
inline constexpr int kMaxThumbButtons = 7;

// The THUMBBUTTON record for a button. The tip is cut to what szTip holds, with its null.
THUMBBUTTON MakeThumbButton(const TThumbButtonLook& look) noexcept;

}  // namespace kpl
