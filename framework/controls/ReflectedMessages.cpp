/*
 * Works out which child window a parent's notification came from, using each message's own way of
 * carrying the sender.
 */
#include "controls/ReflectedMessages.h"

namespace vcl {

HWND ReflectedSender(UINT message, WPARAM, LPARAM lParam) {
  if (!lParam) return nullptr;
  switch (message) {
    case WM_NOTIFY:
      return reinterpret_cast<const NMHDR*>(lParam)->hwndFrom;
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      // A menu item has no child window that the message could be handed to.
      return item->CtlType == ODT_MENU ? nullptr : item->hwndItem;
    }
    case WM_HSCROLL:
    case WM_VSCROLL:
      return reinterpret_cast<HWND>(lParam);
    default:
      if (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) return reinterpret_cast<HWND>(lParam);
      return nullptr;
  }
}

}  // namespace vcl
