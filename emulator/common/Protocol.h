#pragma once
// What crosses from the programs to the taskbar process: one WM_COPYDATA per call, its dwData
// naming the operation, its bytes the arguments (Packet.h). The taskbar process answers with the
// call's HRESULT as the message result.

#include <windows.h>

#include <cstdint>

namespace emu {

// The taskbar process's window, found by its class.
inline constexpr wchar_t kTaskbarWindowClass[] = L"KplTaskbarEmulator";
// Its thumbnail popup and its jump list, which a screenshot finds by their classes.
inline constexpr wchar_t kPopupWindowClass[] = L"KplTaskbarEmulatorPopup";
inline constexpr wchar_t kJumpListWindowClass[] = L"KplTaskbarEmulatorJumpList";

// A call that finds no taskbar process fails with this ("The service has not been started"),
// one that the taskbar process does not answer in time with kTaskbarTimedOut.
inline constexpr HRESULT kTaskbarNotRunning = HRESULT_FROM_WIN32(ERROR_SERVICE_NOT_ACTIVE);
inline constexpr HRESULT kTaskbarTimedOut = HRESULT_FROM_WIN32(ERROR_TIMEOUT);

// How long a program's call waits for the taskbar process before giving up.
inline constexpr UINT kSendTimeoutMs = 5000;
// How long the taskbar process waits for a program's answer to a message it sends it (a
// thumbnail asked for, TaskbarButtonCreated, a system command): as long as Windows takes to call
// a program that reads no messages hung.
inline constexpr UINT kProgramAnswerMs = 5000;
// How long a control command waits for its answer: longer than the taskbar process waits for the
// programs a command sends to (the popup of a button of several windows asks each), so a hung
// program delays the answer but never loses it.
inline constexpr UINT kControlTimeoutMs = 30000;

// The most one piece carries. Wine does not deliver a WM_COPYDATA of about 2 MB or more: the
// receiving thread takes it off its queue and fails, leaving it unanswered, so a larger control
// answer or call (a page-sized bitmap) crosses in pieces of this size.
inline constexpr std::uint32_t kPieceBytes = 256 * 1024;

enum class TOp : std::uint32_t {
  HrInit = 1,
  AddTab,
  DeleteTab,
  ActivateTab,
  SetActiveAlt,
  MarkFullscreenWindow,
  SetProgressValue,
  SetProgressState,
  RegisterTab,
  UnregisterTab,
  SetTabOrder,
  SetTabActive,
  ThumbBarAddButtons,
  ThumbBarUpdateButtons,
  ThumbBarSetImageList,
  SetOverlayIcon,
  SetThumbnailTooltip,
  SetThumbnailClip,
  SetTabProperties,
  DwmSetWindowAttribute,
  DwmSetIconicThumbnail,
  DwmSetIconicLivePreviewBitmap,
  DwmInvalidateIconicBitmaps,
  // A control command as text; the answer comes back to the window in wParam as ControlReply
  // packets, each a piece of it and the answer's whole length, in order.
  Control,
  ControlReply,
  // A piece of a call larger than kPieceBytes: the caller's id, its thread's, the call's
  // operation, its whole length, where the piece begins, and the piece. The pieces of a call
  // come in order; the last one's answer is the call's.
  CallPiece,
  // What the emulator's shell32 stand-in reports: the process's explicit application id (an
  // optional string), a value set in a window's property store (the window, the key's format id
  // and property id, the value's kind of TPropertyKind and the value), a FlashWindowEx (the
  // window, its flags, count and rate).
  SetProcessAppId,
  SetWindowProperty,
  FlashWindow,
  // The jump list of an application (JumpLists.h): a committed list (the application's key and
  // its categories), a deleted one (the key), a document added to the recent ones (the key and
  // the path).
  CommitJumpList,
  DeleteJumpList,
  AddToRecentDocs,
  // A top-level window the program hid (the window): its button goes at once.
  WindowHidden,
};

enum class TPropertyKind : std::uint8_t { Empty, String, Bool };

// The operation's name as the log writes it; null for a number that names none.
const char* OpName(TOp op) noexcept;

// Every packet of a call starts with the caller's process id.
struct TCallHeader {
  std::uint32_t processId;
};

}  // namespace emu
