// The thumbnail popup and what can be done in it: thumbnails asked for or pictured, the live
// preview, activation and closing, the toolbar's clicks.

#include "Taskbar.h"

#include "Capture.h"

#include <algorithm>

namespace emu {

std::vector<const TThumbButtonData*> TTaskbar::VisibleToolbar() const {
  std::vector<const TThumbButtonData*> visible;
  // A toolbar sits under a window's own thumbnail, not under tab thumbnails.
  if (!popupState_.button || popupState_.thumbnails.size() != 1 || popupState_.thumbnails[0].isTab) return visible;
  const TWindowRecord* record = model_.Find(popupState_.stateWindow);
  if (!record) return visible;
  for (const TThumbButtonData& button : record->toolbar)
    if (!(button.mask & THB_FLAGS) || !(button.flags & THBF_HIDDEN)) visible.push_back(&button);
  return visible;
}

const TThumbButtonData* TTaskbar::TooltipButton() const {
  const std::vector<const TThumbButtonData*> toolbar = VisibleToolbar();
  const int index = popupState_.toolbarHover;
  if (index < 0 || static_cast<std::size_t>(index) >= toolbar.size()) return nullptr;
  const TThumbButtonData* button = toolbar[static_cast<std::size_t>(index)];
  return (button->mask & THB_TOOLTIP) && !button->tip.empty() ? button : nullptr;
}

std::wstring TTaskbar::ThumbnailTooltip(const TThumbnail& thumbnail) const {
  const TWindowRecord* record = model_.Find(thumbnail.window);
  return record && !record->tooltip.empty() ? record->tooltip : thumbnail.title;
}

void TTaskbar::OpenPopup(HWND button) {
  ClosePopup();
  if (!FindButton(button)) return;
  popupState_.button = button;
  popupState_.stateWindow = StateWindowOf(button);
  // A thumbnail per window of the button's application, or per tab of a window with tabs.
  const int index = GroupIndexOf(button);
  const std::vector<TGroup> groups = Groups();
  for (std::size_t member : groups[static_cast<std::size_t>(index)].members) {
    const TButton& item = buttons_[member];
    if (const TTabGroup* group = TabsOf(item.window)) {
      for (HWND tab : group->tabs) {
        wchar_t title[256] = L"";
        GetWindowTextW(tab, title, ARRAYSIZE(title));
        popupState_.thumbnails.push_back({tab, true, title, {}});
      }
    } else {
      popupState_.thumbnails.push_back({StateWindowOf(item.window), false, item.title, {}});
    }
  }
  const TPopupLayout layout = PopupLayoutNow();
  const TStripLayout strip = StripLayoutNow();
  POINT origin{strip.buttons[static_cast<std::size_t>(index)].button.left, 0};
  ClientToScreen(Strip(), &origin);
  const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
  const int width = layout.size.cx + 2;
  const int left = std::max(0, std::min(static_cast<int>(origin.x), screenWidth - width));
  SetWindowPos(Popup(), HWND_TOPMOST, left, origin.y - layout.size.cy - 2 - 4, width, layout.size.cy + 2,
               SWP_NOACTIVATE | SWP_SHOWWINDOW);
  for (std::size_t i = 0; i < popupState_.thumbnails.size(); ++i) RequestThumbnail(popupState_.thumbnails[i].window);
  Repaint();
}

void TTaskbar::ClosePopup() {
  ShowWindow(Peek(), SW_HIDE);
  ShowWindow(Popup(), SW_HIDE);
  popupState_ = {};
}

void TTaskbar::RequestThumbnail(HWND window) {
  const TWindowRecord* record = model_.Find(window);
  if (record && record->forceIconic && record->hasIconicBitmap) {
    model_.Record(window).thumbnailRequest = SIZE{kThumbnailWidth, kThumbnailHeight};
    Send(window, WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(kThumbnailHeight, kThumbnailWidth));
  }
  // The popup may have closed or changed while the program answered: look the thumbnail up again.
  for (TThumbnail& thumbnail : popupState_.thumbnails) {
    if (thumbnail.window != window) continue;
    record = model_.Find(window);
    if (record && record->forceIconic && record->hasIconicBitmap)
      thumbnail.picture = record->thumbnail;
    else
      thumbnail.picture = CaptureWindow(window, record && record->hasClip ? &record->clip : nullptr);
  }
  Repaint();
}

void TTaskbar::DropGoneWindows() {
  if (jumpMenu_.button && !FindButton(jumpMenu_.button)) CloseJumpMenu();
  if (!popupState_.button) return;
  if (!FindButton(popupState_.button)) {
    ClosePopup();
    return;
  }
  const bool anyGone = std::any_of(popupState_.thumbnails.begin(), popupState_.thumbnails.end(),
                                   [](const TThumbnail& thumbnail) { return !IsWindow(thumbnail.window); });
  if (!anyGone) return;
  // Laid out again for the windows left, as the shell does when one of them closes.
  const bool openedByMouse = popupState_.openedByMouse;
  OpenPopup(popupState_.button);
  popupState_.openedByMouse = openedByMouse;
}

void TTaskbar::RefreshThumbnail(HWND window) {
  const bool shown = std::any_of(popupState_.thumbnails.begin(), popupState_.thumbnails.end(),
                                 [&](const TThumbnail& thumbnail) { return thumbnail.window == window; });
  if (shown) RequestThumbnail(window);
}

void TTaskbar::Hover(int index) {
  popupState_.hover = index;
  ShowWindow(Peek(), SW_HIDE);
  Repaint();
  if (index < 0 || static_cast<std::size_t>(index) >= popupState_.thumbnails.size()) return;
  const HWND window = popupState_.thumbnails[static_cast<std::size_t>(index)].window;
  const TWindowRecord* record = model_.Find(window);
  if (record && record->disallowPeek) return;
  if (!record || !record->forceIconic || !record->hasIconicBitmap) return;
  Send(window, WM_DWMSENDICONICLIVEPREVIEWBITMAP, 0, 0);
  record = model_.Find(window);
  if (popupState_.hover != index || !record || record->livePreview.Empty()) return;
  // Placed from the frame of the window it stands for (a tab's: its main window's).
  RECT frame{};
  GetWindowRect(model_.MainOf(window) ? model_.MainOf(window) : window, &frame);
  SetWindowPos(Peek(), Popup(), frame.left + record->liveOffset.x, frame.top + record->liveOffset.y,
               record->livePreview.width, record->livePreview.height, SWP_NOACTIVATE | SWP_SHOWWINDOW);
  InvalidateRect(Peek(), nullptr, FALSE);
}

void TTaskbar::ActivateThumbnail(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= popupState_.thumbnails.size()) return;
  const TThumbnail thumbnail = popupState_.thumbnails[static_cast<std::size_t>(index)];
  const HWND button = popupState_.button;
  ClosePopup();
  if (thumbnail.isTab) {
    // The shell activates the tab's proxy window itself, hidden as it is: the program gets
    // WM_ACTIVATE from the system and the foreground with it, and must bring its own window
    // forward; the main window is neither restored nor activated for it.
    Activate(thumbnail.window);
    return;
  }
  SwitchTo(button, thumbnail.window);
}

void TTaskbar::PressButton(HWND button) {
  if (!FindButton(button)) return;
  // A button of several windows or tabs opens its popup, where the user picks one.
  if (TabsOf(button) || Groups()[static_cast<std::size_t>(GroupIndexOf(button))].members.size() > 1) {
    OpenPopup(button);
    return;
  }
  ClosePopup();
  if (!IsIconic(button) && IsActive(button))
    Send(button, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  else
    SwitchTo(button, button);
}

void TTaskbar::SwitchTo(HWND button, HWND window) {
  // Under Wine activating a minimised window that is still the foreground one changes nothing
  // and sends nothing: the system command is what brings it back.
  if (IsIconic(button)) {
    Send(button, WM_SYSCOMMAND, SC_RESTORE, 0);
    return;
  }
  // The window itself, as the shell does: a form library's hidden application window passes
  // the activation on to its forms.
  Activate(window);
}

void TTaskbar::Activate(HWND window) {
  TJsonObject entry;
  entry.Add("kind", "activated").AddWindow("window", window);
  log_.Write(std::move(entry));
  SetForegroundWindow(window);
}

bool TTaskbar::IsActive(HWND button) const { return IsInFront(button); }

void TTaskbar::CloseThumbnail(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= popupState_.thumbnails.size()) return;
  const TThumbnail thumbnail = popupState_.thumbnails[static_cast<std::size_t>(index)];
  ClosePopup();
  if (thumbnail.isTab)
    Send(thumbnail.window, WM_CLOSE, 0, 0);
  else
    Send(thumbnail.window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

std::string TTaskbar::ClickToolbarButton(HWND window, std::uint32_t id) {
  const TWindowRecord* record = model_.Find(window);
  if (!record) return "no toolbar";
  const auto found = std::find_if(record->toolbar.begin(), record->toolbar.end(),
                                  [&](const TThumbButtonData& button) { return button.id == id; });
  if (found == record->toolbar.end()) return "no such button";
  const std::uint32_t flags = (found->mask & THB_FLAGS) ? found->flags : 0;
  if (flags & THBF_HIDDEN) return "hidden";
  if (flags & THBF_DISABLED) return "disabled";
  if (flags & THBF_NONINTERACTIVE) return "not interactive";
  if (flags & THBF_DISMISSONCLICK) ClosePopup();
  SendWithoutWaiting(window, WM_COMMAND, MAKEWPARAM(id, THBN_CLICKED), 0);
  return {};
}

std::string TTaskbar::SystemCommand(HWND button, WPARAM command) {
  if (!FindButton(button)) return "no such button";
  HWND target = button;
  if (const TTabGroup* group = TabsOf(button)) target = group->active ? group->active : group->tabs.front();
  ClosePopup();
  Send(target, WM_SYSCOMMAND, command, 0);
  return {};
}

}  // namespace emu
