#include "windows/WindowClass.h"

#include "core/Exceptions.h"

#include <map>
#include <string>

namespace vcl {

WNDPROC RegisterWindowClass(const TWindowClassSpec& spec) {
  // Window classes belong to the process; the names registered here and what their windows
  // chain to.
  static std::map<std::wstring, WNDPROC, std::less<>> registered;
  if (auto found = registered.find(spec.name); found != registered.end()) return found->second;

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  WNDPROC chainedTo = &DefWindowProcW;
  if (spec.baseClass) {
    if (!GetClassInfoExW(nullptr, spec.baseClass, &wc))
      throw Exception(std::wstring(L"The window class ") + spec.baseClass + L" does not exist");
    chainedTo = wc.lpfnWndProc;
  } else {
    wc.style = spec.style;
    wc.hIcon = spec.icon;
    wc.hCursor = spec.cursor;
  }
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = spec.procedure;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = spec.name;
  wc.lpszMenuName = nullptr;
  if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
    throw Exception(std::wstring(L"Cannot register the window class ") + spec.name + L": " +
                    SysErrorMessage(GetLastError()));
  registered.emplace(spec.name, chainedTo);
  return chainedTo;
}

}  // namespace vcl
