#pragma once
// Notifications that a native child sends its parent, handed back to the child's own object
// as CN_BASE + the message, as WM_COMMAND comes back as CN_COMMAND.

#include "controls/WinControl.h"

namespace vcl {

inline constexpr UINT CN_NOTIFY = CN_BASE + WM_NOTIFY;
inline constexpr UINT CN_HSCROLL = CN_BASE + WM_HSCROLL;
inline constexpr UINT CN_VSCROLL = CN_BASE + WM_VSCROLL;
inline constexpr UINT CN_DRAWITEM = CN_BASE + WM_DRAWITEM;
inline constexpr UINT CN_CTLCOLORMSGBOX = CN_BASE + WM_CTLCOLORMSGBOX;
inline constexpr UINT CN_CTLCOLORSTATIC = CN_BASE + WM_CTLCOLORSTATIC;

// The window a parent's notification comes from, or null for messages that are not reflected.
HWND ReflectedSender(UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace vcl
