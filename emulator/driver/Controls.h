#pragma once
// The controls of another program's window, found and worked through their messages. Every
// message waits for the program until the step's deadline, so a program that hangs fails the
// step instead of hanging the driver.

#include "Wait.h"

#include <windows.h>

#include <string>

namespace drive {

// The visible top-level window with this title, waited for with its program ready for input;
// throws TStepError on time-out.
HWND WaitForWindow(const std::wstring& title, const TDeadline& deadline);
// The first control under window, at any depth, of this class and, unless text is empty, this
// text; throws TStepError when there is none.
HWND FindControl(HWND window, const std::wstring& className, const std::wstring& text);

// Whether the control is of this class and, unless text is empty, has this text.
bool Matches(HWND control, const std::wstring& className, const std::wstring& text);
// A control as a step names it: CLASS "TEXT"; "nothing" for null.
std::wstring Describe(HWND control);

void Check(HWND checkBox, const TDeadline& deadline);
void Slide(HWND trackBar, int position, const TDeadline& deadline);
void Pick(HWND comboBox, const std::wstring& item, const TDeadline& deadline);

}  // namespace drive
