#include "forms/MenuKeys.h"

#include "controls/Menus.h"
#include "forms/Form.h"
#include "forms/KeyboardNavigation.h"

namespace vcl {

bool HandleMenuKey(TCustomForm& form, const MSG& message) {
  if ((message.message == WM_KEYDOWN || message.message == WM_KEYUP) && message.wParam == VK_APPS && message.hwnd) {
    // Windows makes WM_CONTEXTMENU of the Menu key in DefWindowProc, Wine does not: it is made
    // here for both when the key is let go, and the window never sees the key, so that Windows
    // does not make a second one.
    if (message.message == WM_KEYUP)
      SendMessageW(message.hwnd, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(message.hwnd), MAKELPARAM(-1, -1));
    return true;
  }
  if (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN) return false;
  const TShortCut shortCut = ShortCutOfKey(static_cast<WORD>(message.wParam));
  if (shortCut == scNone) return false;
  TControl* focused = ControlOfWindow(form, message.hwnd);
  for (TControl* control = focused ? focused : &form; control; control = control->Parent())
    if (control->PopupMenu() && control->PopupMenu()->IsShortCut(shortCut)) return true;
  return form.Menu() && form.Menu()->IsShortCut(shortCut);
}

}  // namespace vcl
