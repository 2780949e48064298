#include "Controls.h"

#include "Handles.h"
#include "Steps.h"

#include <commctrl.h>

namespace drive {

namespace {

constexpr DWORD kWindowRoundMs = 100;

std::wstring TextOf(HWND window) {
  wchar_t text[256] = L"";
  GetWindowTextW(window, text, ARRAYSIZE(text));
  return text;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = L"";
  GetClassNameW(window, name, ARRAYSIZE(name));
  return name;
}

// A key pressed and let go, as the keyboard sends it to the focused control.
void Press(HWND control, WPARAM key, const TDeadline& deadline) {
  Answer(control, WM_KEYDOWN, key, 1, deadline);
  Answer(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001), deadline);
}

// Presses keys towards a goal, one at a time, while the control comes closer to it: the
// control moves itself and tells its program, as it does for the user. `where` reads the
// control's place, comparable with goal.
template <class Where>
void StepTowards(HWND control, LRESULT goal, Where where, WPARAM back, WPARAM forth, const std::wstring& what,
                 const TDeadline& deadline) {
  for (LRESULT now = where(); now != goal;) {
    Press(control, now < goal ? forth : back, deadline);
    const LRESULT moved = where();
    if (moved == now) throw TStepError{L"the " + what + L" does not move"};
    now = moved;
  }
}

}  // namespace

bool Matches(HWND control, const std::wstring& className, const std::wstring& text) {
  return control && ClassOf(control) == className && (text.empty() || TextOf(control) == text);
}

std::wstring Describe(HWND control) {
  return control ? ClassOf(control) + L" \"" + TextOf(control) + L"\"" : L"nothing";
}

HWND WaitForWindow(const std::wstring& title, const TDeadline& deadline) {
  for (;;) {
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (window && IsWindowVisible(window)) {
      // Its program started up and ready for input, as a program that starts another waits
      // for it; a handler busy later is the next steps' wait.
      DWORD processId = 0;
      GetWindowThreadProcessId(window, &processId);
      const emu::TKernelHandle process(OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
      if (process && WaitForInputIdle(process.get(), deadline.LeftMs()) == WAIT_TIMEOUT)
        deadline.Fail(L"the program of \"" + title + L"\" to finish starting (WaitForInputIdle)");
      return window;
    }
    if (deadline.Passed()) deadline.Fail(L"a visible window \"" + title + L"\"");
    Sleep(kWindowRoundMs);
  }
}

HWND FindControl(HWND window, const std::wstring& className, const std::wstring& text) {
  struct TSearch {
    const std::wstring& className;
    const std::wstring& text;
    HWND found;
  } search{className, text, nullptr};
  EnumChildWindows(
      window,
      [](HWND control, LPARAM parameter) -> BOOL {
        auto& search = *reinterpret_cast<TSearch*>(parameter);
        if (!Matches(control, search.className, search.text)) return TRUE;
        search.found = control;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (!search.found) throw TStepError{L"no " + className + (text.empty() ? L"" : L" \"" + text + L"\"")};
  return search.found;
}

void Check(HWND checkBox, const TDeadline& deadline) {
  if (Answer(checkBox, BM_GETCHECK, 0, 0, deadline) == BST_CHECKED) return;
  Answer(checkBox, BM_CLICK, 0, 0, deadline);
  if (Answer(checkBox, BM_GETCHECK, 0, 0, deadline) != BST_CHECKED) throw TStepError{L"the check box stays unchecked"};
}

void Slide(HWND trackBar, int position, const TDeadline& deadline) {
  const LRESULT low = Answer(trackBar, TBM_GETRANGEMIN, 0, 0, deadline);
  const LRESULT high = Answer(trackBar, TBM_GETRANGEMAX, 0, 0, deadline);
  if (position < low || position > high)
    throw TStepError{L"the track bar goes from " + std::to_wstring(low) + L" to " + std::to_wstring(high)};
  StepTowards(trackBar, position, [&] { return Answer(trackBar, TBM_GETPOS, 0, 0, deadline); }, VK_LEFT, VK_RIGHT,
              L"track bar", deadline);
}

void Pick(HWND comboBox, const std::wstring& item, const TDeadline& deadline) {
  const LRESULT index =
      Answer(comboBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()), deadline);
  if (index == CB_ERR) throw TStepError{L"the list has no item \"" + item + L"\""};
  // With nothing selected, the first key down selects the first item.
  StepTowards(comboBox, index, [&] { return Answer(comboBox, CB_GETCURSEL, 0, 0, deadline); }, VK_UP, VK_DOWN, L"list",
              deadline);
}

}  // namespace drive
