/*
 * Creates a hidden message-only window (parent HWND_MESSAGE) of a class whose procedure is
 * DefWindowProcW, registered on the first call, and hands ownership to the caller.
 */
#include "windows/UtilityWindow.h"

#include "core/Exceptions.h"
#include "windows/WindowClass.h"

namespace vcl {

TOwnedWindow AllocateUtilityWindow() {
  const wchar_t className[] = L"TPUtilWindow";
  RegisterWindowClass({.name = className, .procedure = &DefWindowProcW});
  HWND window = CreateWindowExW(0, className, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr),
                                nullptr);
  if (!window) throw Exception(L"Cannot create a utility window: " + SysErrorMessage(GetLastError()));
  return TOwnedWindow(window);
}

}  // namespace vcl
