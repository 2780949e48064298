#include "forms/MenuKeys.h"

#include "controls/Menus.h"
#include "forms/Form.h"
#include "forms/KeyboardNavigation.h"

namespace vcl {

namespace {

// The control of the form whose window that is, or of the nearest window above it.
TControl* ControlOfWindow(TCustomForm& form, HWND window) {
  for (; window && window != form.Handle(); window = GetParent(window)) {
    TControl* found = nullptr;
    ForEachControl(form, [&](TControl& control) {
      auto* windowed = dynamic_cast<TWinControl*>(&control);
      if (!found && windowed && windowed->HandleAllocated() && windowed->Handle() == window) found = windowed;
    });
    if (found) return found;
  }
  return &form;
}

}  // namespace

bool HandleMenuKey(TCustomForm& form, const MSG& message) {
  if (message.message == WM_KEYUP && message.wParam == VK_APPS && message.hwnd) {
    // Windows makes this WM_CONTEXTMENU in DefWindowProc, Wine does not: made here for both,
    // and the key-up stops here so that Windows does not make it twice.
    SendMessageW(message.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(message.hwnd), MAKELPARAM(-1, -1));
    return true;
  }
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const TShortCut shortCut = ShortCutOfKey(static_cast<WORD>(message.wParam));
  if (shortCut == scNone) return false;
  for (TControl* control = ControlOfWindow(form, message.hwnd); control; control = control->Parent())
    if (control->PopupMenu() && control->PopupMenu()->IsShortCut(shortCut)) return true;
  return form.Menu() && form.Menu()->IsShortCut(shortCut);
}

}  // namespace vcl
