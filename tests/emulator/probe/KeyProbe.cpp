// KeyProbe [TITLE]: a window (titled "Key probe" unless TITLE is given) with an edit control that shows the keys it receives, for the driver's tests: each key
// down (modifiers aside) adds a line "VK SHIFT CTRL ALT EXTENDED" (the key in hex, then 1 or 0
// for each) to the read-only edit of id 2, and typed text lands in the edit of id 1, which has
// the focus (both scroll, so neither refuses text past its height). System keys and the context
// menu are taken as keys only, so that no menu opens.
// F9 keeps it busy for 6 s, longer than Wine's mark of a hung thread (5 s without a message), F8
// for 2 s.

#include <windows.h>
#include <commctrl.h>

#include <cwchar>

namespace {

constexpr int kInputId = 1;
constexpr int kKeysId = 2;
constexpr DWORD kLongBusyMs = 6000;
constexpr DWORD kShortBusyMs = 2000;

bool IsModifier(WPARAM key) {
  return key == VK_SHIFT || key == VK_CONTROL || key == VK_MENU || key == VK_LWIN || key == VK_RWIN;
}

bool Down(int key) { return GetKeyState(key) < 0; }

LRESULT CALLBACK InputProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR, DWORD_PTR) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (!IsModifier(wParam)) {
        wchar_t line[64];
        std::swprintf(line, 64, L"%02X %d %d %d %d\r\n", static_cast<unsigned>(wParam), Down(VK_SHIFT), Down(VK_CONTROL),
                      Down(VK_MENU), (lParam >> 24) & 1 ? 1 : 0);
        const HWND keys = GetDlgItem(GetParent(edit), kKeysId);
        SendMessageW(keys, EM_SETSEL, GetWindowTextLengthW(keys), GetWindowTextLengthW(keys));
        SendMessageW(keys, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));
      }
      if (wParam == VK_F9) Sleep(kLongBusyMs);
      if (wParam == VK_F8) Sleep(kShortBusyMs);
      if (message == WM_SYSKEYDOWN) return 0;
      break;
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
    case WM_CONTEXTMENU:
      return 0;
  }
  return DefSubclassProc(edit, message, wParam, lParam);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETFOCUS:
      SetFocus(GetDlgItem(window, kInputId));
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = &WindowProc;
  windowClass.hInstance = instance;
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = L"KeyProbe";
  RegisterClassW(&windowClass);
  const HWND window = CreateWindowExW(0, L"KeyProbe", *commandLine ? commandLine : L"Key probe", WS_OVERLAPPEDWINDOW, 100, 100, 420, 300, nullptr,
                                      nullptr, instance, nullptr);
  const HWND input =
      CreateWindowExW(0, L"Edit", L"", WS_CHILD | WS_VISIBLE | WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL, 10, 10, 380,
                      100, window, reinterpret_cast<HMENU>(kInputId), instance, nullptr);
  CreateWindowExW(0, L"Edit", L"",
                  WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_READONLY, 10, 120,
                  380, 120, window, reinterpret_cast<HMENU>(kKeysId), instance, nullptr);
  SetWindowSubclass(input, &InputProc, 0, 0);
  ShowWindow(window, SW_SHOW);
  SetFocus(input);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
