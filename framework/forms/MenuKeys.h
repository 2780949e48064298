#pragma once
// The shortcuts of menu items, while their form is active: the message loop offers each key
// to the popup menus of the focused control and of the controls around it, nearest first, then
// to the form's menu bar, before the window gets it.

#include <windows.h>

namespace vcl {

class TCustomForm;

// True when the key was the shortcut of an item, which was clicked (the message is then done
// with). The click may free the form.
bool HandleMenuShortCut(TCustomForm& form, const MSG& message);

}  // namespace vcl
