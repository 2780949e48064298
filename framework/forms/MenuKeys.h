#pragma once
// The shortcuts of menu items, while their form is active: the message loop offers each key
// to the popup menus of the focused control and of the controls around it, nearest first, then
// to the form's menu bar, before the window gets it. The Menu key opens the focused control's
// popup menu.

#include <windows.h>

namespace vcl {

class TCustomForm;

// True when the key was the shortcut of an item, which was clicked, or the Menu key, which sent
// WM_CONTEXTMENU to the focused window (the message is then done with). The click, or the
// popup menu, may free the form.
bool HandleMenuKey(TCustomForm& form, const MSG& message);

}  // namespace vcl
