#include "Controls.h"

#include "Steps.h"

#include <commctrl.h>

namespace drive {

namespace {

constexpr UINT kAnswerTimeoutMs = 10000;
constexpr ULONGLONG kWindowTimeoutMs = 30000;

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

LRESULT Ask(HWND control, UINT message, WPARAM wParam, LPARAM lParam) {
  DWORD_PTR answer = 0;
  if (!SendMessageTimeoutW(control, message, wParam, lParam, SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &answer))
    throw TStepError{L"the program did not answer (busy, or in a modal box?)"};
  return static_cast<LRESULT>(answer);
}

// A key pressed and let go, as the keyboard sends it to the focused control.
void Press(HWND control, WPARAM key) {
  Ask(control, WM_KEYDOWN, key, 1);
  Ask(control, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001));
}

// Presses keys towards a goal, one at a time, while the control comes closer to it: the
// control moves itself and tells its program, as it does for the user. `where` reads the
// control's place, comparable with goal.
template <class Where>
void StepTowards(HWND control, LRESULT goal, Where where, WPARAM back, WPARAM forth, const std::wstring& what) {
  for (LRESULT now = where(); now != goal;) {
    Press(control, now < goal ? forth : back);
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

HWND WaitForWindow(const std::wstring& title) {
  const ULONGLONG end = GetTickCount64() + kWindowTimeoutMs;
  for (;;) {
    const HWND window = FindWindowW(nullptr, title.c_str());
    if (window && IsWindowVisible(window)) return window;
    if (GetTickCount64() > end) throw TStepError{L"no window \"" + title + L"\""};
    Sleep(100);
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

void Check(HWND checkBox) {
  if (Ask(checkBox, BM_GETCHECK, 0, 0) == BST_CHECKED) return;
  Ask(checkBox, BM_CLICK, 0, 0);
  if (Ask(checkBox, BM_GETCHECK, 0, 0) != BST_CHECKED) throw TStepError{L"the check box stays unchecked"};
}

void Slide(HWND trackBar, int position) {
  const LRESULT low = Ask(trackBar, TBM_GETRANGEMIN, 0, 0);
  const LRESULT high = Ask(trackBar, TBM_GETRANGEMAX, 0, 0);
  if (position < low || position > high)
    throw TStepError{L"the track bar goes from " + std::to_wstring(low) + L" to " + std::to_wstring(high)};
  StepTowards(trackBar, position, [&] { return Ask(trackBar, TBM_GETPOS, 0, 0); }, VK_LEFT, VK_RIGHT,
              L"track bar");
}

void Pick(HWND comboBox, const std::wstring& item) {
  const LRESULT index = Ask(comboBox, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
  if (index == CB_ERR) throw TStepError{L"the list has no item \"" + item + L"\""};
  // With nothing selected, the first key down selects the first item.
  StepTowards(comboBox, index, [&] { return Ask(comboBox, CB_GETCURSEL, 0, 0); }, VK_UP, VK_DOWN, L"list");
}

}  // namespace drive
