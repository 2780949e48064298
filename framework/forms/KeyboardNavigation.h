#pragma once
// How a form is worked from the keyboard, as Windows dialogs are: the message loop offers each
// key to the form of the window it is for before the window gets it. Tab and Shift+Tab move
// the focus through the tab stops in tab order; Ctrl+Tab changes the page of the page control
// that holds the focus; the arrow keys move between the radio buttons of a group; Enter and Esc
// press the default and cancel buttons; a character with Alt (or on a control that types no
// characters) goes to the control whose access key it is. A control keeps the keys its
// WM_GETDLGCODE answer asks for.

#include "controls/WinControl.h"

#include <windows.h>

namespace vcl {

class TCustomForm;

// Calls visit(control) for every control under the container, parents before their children.
template <class Visit>
void ForEachControl(TWinControl& container, Visit&& visit) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* control = container.Controls(i);
    visit(*control);
    if (auto* windowed = dynamic_cast<TWinControl*>(control)) ForEachControl(*windowed, visit);
  }
}

// The tab stop after (before, unless `forward`) `current` among the controls under the
// container that can take the focus, round the end; the first (last) one when current is null
// or not among them. Of a group of radio buttons only the checked one (or the first, when none
// is) is a stop. Null when there is no stop.
TWinControl* FindNextControl(TWinControl& container, TWinControl* current, bool forward);

// The control under the container (or the container) whose window that is, or the nearest one
// above it (a combo box's edit belongs to the combo box); null when there is none.
TWinControl* ControlOfWindow(TWinControl& container, HWND window);

// Acts on a key message for one of the form's windows when it is a dialog key there; true when
// it did (the message is then done with). A click it causes may free the form.
bool HandleDialogKey(TCustomForm& form, const MSG& message);

}  // namespace vcl
