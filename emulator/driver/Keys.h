#pragma once
// Keys pressed and text typed as the user's keyboard does it: real input (SendInput), which the
// system queues for the thread of the foreground window and the program reads through its own
// message loop, so that its dialog-key handling sees them as it sees a user's.

#include "Wait.h"

#include <windows.h>

#include <string>
#include <vector>

namespace drive {

// The input of a chord: modifiers ("Shift", "Ctrl", "Alt", "Win") and one key joined by "+"
// ("Shift+Tab", "Ctrl++", "Alt+F4"). A key is a name (Tab, Enter, Esc, Space, Backspace, Delete,
// Insert, Home, End, PageUp, PageDown, Up, Down, Left, Right, F1 to F12, Apps or Menu, letter case
// aside), a letter or digit, or a character of the keyboard (". , ; ' / \ [ ] - = `" and the
// shifted ones, with the Shift the layout asks for). Every key goes down in order and comes up in
// reverse. Throws TStepError for a key the keyboard does not have.
std::vector<INPUT> ChordInput(const std::wstring& chord);

// The input that types the text, character by character as Unicode (VK_PACKET: any character,
// whatever the keyboard layout, those beyond 16 bits as their two halves).
std::vector<INPUT> TextInput(const std::wstring& text);

// Brings the window to the foreground, sends the input and waits until the window's program
// has handled it (Settle). Throws TStepError when a wait runs out.
void SendToWindow(HWND window, const std::vector<INPUT>& input, const TDeadline& deadline);

// The window that has the keyboard focus in the thread of `window`; null for none.
HWND FocusOf(HWND window);

}  // namespace drive
