#pragma once
// Keys pressed as the user's keyboard presses them: real input (SendInput), which the system
// queues for the thread of the foreground window and the program reads through its own
// message loop, so that its dialog-key handling sees them as it sees a user's.

#include <windows.h>

#include <string>

namespace drive {

// Brings the window to the foreground, presses the chord ("Tab", "Shift+Tab", "Alt+R",
// "Ctrl+Shift+Tab", "Enter") and waits until the window's program has handled it. Throws
// TStepError for a key it does not know or a window it cannot bring to the front.
void PressChord(HWND window, const std::wstring& chord);

// The window that has the keyboard focus in the thread of `window`; null for none.
HWND FocusOf(HWND window);

}  // namespace drive
