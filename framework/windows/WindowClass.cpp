/*
 * Registers each window class name once per process and remembers the procedure its windows chain
 * to: DefWindowProcW for a class of its own, or the procedure of a copied system class.
 */
#include "windows/WindowClass.h"

#include "core/Exceptions.h"

#include <map>
#include <string>

namespace vcl {

WNDPROC RegisterWindowClass(const TWindowClassInfo& wanted) {
  // Window classes belong to the process; the names registered here and what their windows
  // chain to.
  static std::map<std::wstring, WNDPROC, std::less<>> registered;
  // A repeat call returns the remembered procedure, and every other field of `wanted` is then
  // ignored.
  if (auto found = registered.find(wanted.name); found != registered.end()) return found->second;

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  WNDPROC chainedTo = &DefWindowProcW;
  if (wanted.baseClass) {
    if (!GetClassInfoExW(nullptr, wanted.baseClass, &wc))
      throw Exception(std::wstring(L"The window class ") + wanted.baseClass + L" does not exist");
    chainedTo = wc.lpfnWndProc;
  } else {
    wc.style = wanted.style;
    wc.hIcon = wanted.icon;
    wc.hCursor = wanted.cursor;
  }
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = wanted.procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = wanted.name;
  wc.lpszMenuName = nullptr;
  // A class already registered under this name is accepted and recorded like a new one.
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw Exception(std::wstring(L"Cannot register the window class ") + wanted.name + L": " +
                    SysErrorMessage(GetLastError()));
  registered.emplace(wanted.name, chainedTo);
  return chainedTo;
}

}  // namespace vcl
