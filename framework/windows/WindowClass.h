#pragma once
// The window classes of this module, each registered once per process by the one routine here
// (the application window, utility windows, controls, windows of components).

#include <windows.h>

namespace vcl {

struct TWindowClassInfo {
  const wchar_t* name;
  // What the class's windows start with: CreationWindowProc (windows/WindowHook.h) for windows
  // a hook takes over at their first message, or a procedure of the component's own.
  WNDPROC procedure;
  // A system class to copy (L"BUTTON"), or null for a class of its own.
  const wchar_t* baseClass = nullptr;
  // The class style, icon and cursor of a class of its own; a copy keeps its system class's.
  UINT style = 0;
  HICON icon = nullptr;
  HCURSOR cursor = nullptr;
};

// Registers the class on first use and returns the procedure its windows chain to: that of the
// copied system class, or DefWindowProcW. Raises Exception when the system class does not exist
// or the registration fails.
WNDPROC RegisterWindowClass(const TWindowClassInfo& wanted);

}  // namespace vcl
