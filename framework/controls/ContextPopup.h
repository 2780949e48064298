#pragma once
// WM_CONTEXTMENU on a windowed control: opens the PopupMenu of the control, or of the child
// without a window under the mouse. A point of (-1, -1) means the keyboard (Shift+F10, the Menu
// key): the menu then opens at the focused window the message names.

#include "controls/Control.h"

namespace vcl {

class TWinControl;

// True when a menu opened (the message is then done with); false lets the message go on to
// the parent, as DefWindowProc sends it. The menu's events may free the control and its form:
// nothing is touched after the menu was shown.
bool OpenContextPopup(TWinControl& receiver, const TMessage& message);

}  // namespace vcl
