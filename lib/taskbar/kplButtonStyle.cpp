#include "taskbar/kplButtonStyle.h"

namespace kpl {

void ChangeButtonStyle(HWND window, LONG_PTR add, LONG_PTR remove) noexcept {
  if (!IsWindow(window)) return;
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_EXSTYLE);
  const LONG_PTR changed = (style | add) & ~remove;
  if (changed == style) return;
  if (!IsWindowVisible(window)) {
    SetWindowLongPtrW(window, GWL_EXSTYLE, changed);
    return;
  }
  const bool active = GetActiveWindow() == window;
  const bool foreground = GetForegroundWindow() == window;
  // Hidden and shown, the window keeps its minimised or maximised state; SW_SHOWNA does not
  // activate it, SW_SHOW does and hands the focus back to the control that had it. Hiding gave
  // the foreground away: it is taken back.
  ShowWindow(window, SW_HIDE);
  SetWindowLongPtrW(window, GWL_EXSTYLE, changed);
  ShowWindow(window, active ? SW_SHOW : SW_SHOWNA);
  if (foreground) SetForegroundWindow(window);
}

}  // namespace kpl
