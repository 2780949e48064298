#include "windows/UtilityWindow.h"

#include "core/Exceptions.h"

namespace vcl {

TOwnedWindow AllocateUtilityWindow() {
  static const ATOM windowClass = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TPUtilWindow";
    return RegisterClassExW(&wc);
  }();
  HWND window = CreateWindowExW(0, MAKEINTATOM(windowClass), L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (!window) throw Exception(L"Cannot create a utility window: " + SysErrorMessage(GetLastError()));
  return TOwnedWindow(window);
}

}  // namespace vcl
