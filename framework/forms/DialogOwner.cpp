/*
 * Picks a dialog's owner window, falling back step by step to the application window.
 */
#include "forms/DialogOwner.h"

#include "forms/Forms.h"

namespace vcl {

HWND DialogOwnerWindow() {
  if (HWND active = GetActiveWindow()) return active;
  if (!Application) return nullptr;
  const HWND last = Application->ActiveFormWindow();
  // The stored handle may name a window destroyed since, hence IsWindow before using it.
  if (last && IsWindow(last) && IsWindowVisible(last)) return last;
  TCustomForm* main = Application->MainForm();
  if (main && main->HandleAllocated()) return main->Handle();
  return Application->Handle();
}

}  // namespace vcl
