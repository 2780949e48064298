#pragma once
// The window that owns the system dialogs a program shows (file dialogs, message dialogs):
// the active form, as the user expects a dialog to belong to the window they were working in.

#include <windows.h>

namespace vcl {

// The thread's active window; else the form that was active last, if it still shows; else the
// main form's window; else the application window; null without an application.
HWND DialogOwnerWindow();

}  // namespace vcl
