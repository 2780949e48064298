#include "forms/KeyboardNavigation.h"

#include "controls/AccessKeys.h"
#include "controls/Button.h"
#include "controls/PageControl.h"
#include "forms/Form.h"

#include <algorithm>
#include <vector>

namespace vcl {

namespace {

bool KeyDown(int key) { return GetKeyState(key) < 0; }

// The controls under the container that show and take input, in tab order, parents before
// their children: a hidden page and what it holds are not among them. `place` is kept in its
// place whatever its state, so that the search can start after a control that has just been
// disabled.
void CollectFocusable(TWinControl& container, const TWinControl* place, std::vector<TWinControl*>& out) {
  for (TWinControl* child : container.TabList()) {
    const bool focusable = child->CanFocus();
    if (focusable || child == place) out.push_back(child);
    if (focusable) CollectFocusable(*child, place, out);
  }
}

// The radio buttons of the control's group (its parent's radio buttons) that can take the focus.
std::vector<TRadioButton*> RadioGroup(const TWinControl& member) {
  std::vector<TRadioButton*> group;
  if (!member.Parent()) return group;
  for (TWinControl* sibling : member.Parent()->TabList())
    if (auto* radio = dynamic_cast<TRadioButton*>(sibling); radio && radio->CanFocus()) group.push_back(radio);
  return group;
}

bool IsTabStop(TWinControl& control) {
  if (!control.TabStop()) return false;
  auto* radio = dynamic_cast<TRadioButton*>(&control);
  if (!radio) return true;
  const std::vector<TRadioButton*> group = RadioGroup(*radio);
  const auto checked = std::find_if(group.begin(), group.end(), [](TRadioButton* r) { return r->Checked(); });
  return checked != group.end() ? *checked == radio : group.front() == radio;
}

TPageControl* PageControlAround(TWinControl* control) {
  for (; control; control = control->Parent())
    if (auto* pages = dynamic_cast<TPageControl*>(control)) return pages;
  return nullptr;
}

// Once the keyboard is used the form shows focus rectangles and access keys.
void ShowKeyboardCues(TCustomForm& form, WORD cues) {
  SendMessageW(form.Handle(), WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, cues), 0);
}

constexpr WORD kAllCues = UISF_HIDEFOCUS | UISF_HIDEACCEL;

// The push button Enter (or Esc) presses: the focused one, else the form's default (cancel) one.
TCustomButton* ButtonFor(TCustomForm& form, TWinControl* focused, bool cancel) {
  if (auto* button = dynamic_cast<TCustomButton*>(focused); button && !cancel) return button;
  TCustomButton* found = nullptr;
  ForEachControl(form, [&](TControl& control) {
    auto* button = dynamic_cast<TCustomButton*>(&control);
    if (!found && button && (cancel ? button->Cancel() : button->Default()) && button->CanFocus()) found = button;
  });
  return found;
}

// Offers the character to every control that shows, as its access key; true when one took it.
bool DialogChar(TWinControl& container, wchar_t key) {
  for (int i = 0; i < container.ControlCount(); ++i) {
    TControl* control = container.Controls(i);
    auto* windowed = dynamic_cast<TWinControl*>(control);
    if (windowed ? !windowed->CanFocus() : !control->Visible() || !control->Enabled()) continue;
    // The control may free the form when it takes the key: nothing is touched after that.
    if (control->Perform(CM_DIALOGCHAR, key, 0)) return true;
    if (windowed && DialogChar(*windowed, key)) return true;
  }
  return false;
}

bool MoveInRadioGroup(TRadioButton& radio, bool forward) {
  const std::vector<TRadioButton*> group = RadioGroup(radio);
  const auto at = std::find(group.begin(), group.end(), &radio);
  if (at == group.end() || group.size() < 2) return false;
  const std::size_t index = static_cast<std::size_t>(at - group.begin());
  TRadioButton* next = group[(index + (forward ? 1 : group.size() - 1)) % group.size()];
  next->SetFocus();
  next->SetChecked(true);  // raises OnClick, which may free the form
  return true;
}

bool HandleKeyDown(TCustomForm& form, TWinControl* focused, WPARAM key, LRESULT wants) {
  switch (key) {
    case VK_TAB:
      if (KeyDown(VK_CONTROL)) {
        TPageControl* pages = PageControlAround(focused);
        if (!pages) return false;
        ShowKeyboardCues(form, kAllCues);
        pages->SelectNextPage(!KeyDown(VK_SHIFT));
        return true;
      }
      if (wants & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) return false;
      ShowKeyboardCues(form, kAllCues);
      form.SelectNext(focused, !KeyDown(VK_SHIFT));
      return true;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN: {
      if (wants & (DLGC_WANTARROWS | DLGC_WANTALLKEYS)) return false;
      auto* radio = dynamic_cast<TRadioButton*>(focused);
      if (!radio) return false;
      ShowKeyboardCues(form, kAllCues);
      return MoveInRadioGroup(*radio, key == VK_RIGHT || key == VK_DOWN);
    }
    case VK_RETURN:
    case VK_ESCAPE: {
      if (wants & DLGC_WANTALLKEYS) return false;
      TCustomButton* button = ButtonFor(form, focused, key == VK_ESCAPE);
      if (!button) return false;
      button->Click();  // may free the form
      return true;
    }
    default:
      return false;
  }
}

}  // namespace

TWinControl* ControlOfWindow(TWinControl& container, HWND window) {
  for (; window; window = GetParent(window)) {
    if (container.HandleAllocated() && container.Handle() == window) return &container;
    TWinControl* found = nullptr;
    ForEachControl(container, [&](TControl& control) {
      auto* windowed = dynamic_cast<TWinControl*>(&control);
      if (!found && windowed && windowed->HandleAllocated() && windowed->Handle() == window) found = windowed;
    });
    if (found) return found;
  }
  return nullptr;
}

TWinControl* FindNextControl(TWinControl& container, TWinControl* current, bool forward) {
  std::vector<TWinControl*> order;
  CollectFocusable(container, current, order);
  if (!forward) std::reverse(order.begin(), order.end());
  const auto at = std::find(order.begin(), order.end(), current);
  // From just after the current control round to it; from the start when it is not there.
  const std::size_t first = at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
  for (std::size_t i = 0; i < order.size(); ++i) {
    TWinControl* candidate = order[(first + i) % order.size()];
    if (candidate->CanFocus() && IsTabStop(*candidate)) return candidate;
  }
  return nullptr;
}

bool HandleDialogKey(TCustomForm& form, const MSG& message) {
  switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_CHAR:
    case WM_SYSCHAR:
      break;
    default:
      return false;
  }
  if (message.message == WM_SYSKEYDOWN) {
    // Alt shows the access keys; the key goes on to make its WM_SYSCHAR.
    if (message.wParam == VK_MENU) ShowKeyboardCues(form, UISF_HIDEACCEL);
    return false;
  }
  TWinControl* focused = ControlOfWindow(form, message.hwnd);
  MSG asked = message;
  const LRESULT wants = message.hwnd ? SendMessageW(message.hwnd, WM_GETDLGCODE, message.wParam, reinterpret_cast<LPARAM>(&asked)) : 0;
  if (wants & DLGC_WANTMESSAGE) return false;
  if (message.message == WM_KEYDOWN) return HandleKeyDown(form, focused == &form ? nullptr : focused, message.wParam, wants);
  // Characters: with Alt always, without only on a control that types none.
  if (message.message == WM_CHAR && (wants & DLGC_WANTCHARS)) return false;
  const auto key = static_cast<wchar_t>(message.wParam);
  if (message.message == WM_SYSCHAR) ShowKeyboardCues(form, kAllCues);
  return DialogChar(form, key);
}

}  // namespace vcl
