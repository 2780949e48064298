#include "controls/ContextPopup.h"

#include "controls/Menus.h"
#include "controls/WinControl.h"

#include <windowsx.h>

namespace vcl {

namespace {

// The child without a window of its own under a point of the receiver's client area, or the
// receiver itself.
TControl& ControlAt(TWinControl& receiver, POINT client) {
  for (int i = receiver.ControlCount() - 1; i >= 0; --i) {
    TControl* control = receiver.Controls(i);
    const RECT bounds = control->BoundsRect();
    if (!dynamic_cast<TWinControl*>(control) && control->Visible() && PtInRect(&bounds, client)) return *control;
  }
  return receiver;
}

}  // namespace

bool OpenContextPopup(TWinControl& receiver, const TMessage& message) {
  POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
  const bool fromKeyboard = at.x == -1 && at.y == -1;
  TControl& target = fromKeyboard ? receiver : ControlAt(receiver, receiver.ScreenToClient(at));
  TPopupMenu* menu = target.PopupMenu();
  if (!menu || !menu->AutoPopup()) return false;
  if (fromKeyboard) {
    // At the top left of the focused window, just inside it.
    const auto focused = reinterpret_cast<HWND>(message.WParam);
    POINT origin{4, 4};
    ClientToScreen(IsWindow(focused) ? focused : receiver.Handle(), &origin);
    at = origin;
  }
  menu->SetPopupComponent(&target);
  menu->Popup(at.x, at.y);  // may free the receiver, its form and the menu
  return true;
}

}  // namespace vcl
