// The buttons: which windows get one, what each shows, and the announcement of a new one.

#include "Taskbar.h"

#include <shellapi.h>

#include <algorithm>

namespace emu {

namespace {

// Read when a window is shown, as Windows reads it: a style changed while the window stays
// visible changes nothing until it is hidden and shown again.
bool Qualifies(HWND window) {
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (exStyle & WS_EX_APPWINDOW) return true;
  return !GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW);
}

std::wstring Executable(DWORD processId) {
  TKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  if (!process || !QueryFullProcessImageNameW(process.get(), 0, path, &length)) return {};
  return std::wstring(path, length);
}

TPixels ProgramIcon(const std::wstring& executable) {
  HICON large = nullptr;
  if (!executable.empty()) ExtractIconExW(executable.c_str(), 0, &large, nullptr, 1);
  TIconHandle icon(large);
  if (icon) return PixelsOfIcon(icon.get());
  return PixelsOfIcon(LoadIconW(nullptr, IDI_APPLICATION));
}

// The Windows shell keeps minimised windows out of sight (through the minimised-window metrics,
// which Wine does not honour): without a window manager Wine would leave their title bars on the
// desktop, over the strip. Asynchronous, so a hung program cannot hold up the taskbar.
void PutOutOfSightIfMinimised(HWND window) {
  constexpr int kOutOfSight = -32000;
  RECT rect{};
  if (!IsIconic(window) || !IsWindowVisible(window) || !GetWindowRect(window, &rect) || rect.left == kOutOfSight)
    return;
  SetWindowPos(window, nullptr, kOutOfSight, kOutOfSight, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
}

}  // namespace

// The button of a hidden window goes at once, even when the window is shown again before the
// next scan: showing it makes a new button, announced again, as on Windows.
void TTaskbar::Hidden(HWND window) {
  shownAs_.erase(window);
  // A button added with AddTab does not depend on the window being shown.
  if (!FindButton(window) || model_.AddedAsButton(window)) return;
  std::erase_if(buttons_, [&](const TButton& button) { return button.window == window; });
  model_.ButtonGone(window);
  if (popupState_.button == window) ClosePopup();
}

void TTaskbar::Scan() {
  if (scanning_) return;
  scanning_ = true;
  model_.Prune();
  std::vector<HWND> found;
  struct TEnum {
    TTaskbar* taskbar;
    std::vector<HWND>* found;
  } context{this, &found};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& context = *reinterpret_cast<TEnum*>(parameter);
        DWORD processId = 0;
        GetWindowThreadProcessId(window, &processId);
        if (processId == GetCurrentProcessId()) return TRUE;
        PutOutOfSightIfMinimised(window);
        TTaskbar& taskbar = *context.taskbar;
        if (!IsWindowVisible(window)) {
          taskbar.shownAs_.erase(window);
        } else if (!taskbar.shownAs_.count(window)) {
          taskbar.shownAs_[window] = Qualifies(window);
        }
        const TModel& model = taskbar.model_;
        if (model.DeletedAsButton(window)) return TRUE;
        const auto shown = taskbar.shownAs_.find(window);
        if ((shown != taskbar.shownAs_.end() && shown->second) || model.AddedAsButton(window))
          context.found->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));

  std::erase_if(shownAs_, [](const auto& entry) { return !IsWindow(entry.first); });
  std::erase_if(buttons_, [&](const TButton& button) {
    if (std::find(found.begin(), found.end(), button.window) != found.end()) return false;
    model_.ButtonGone(button.window);
    return true;
  });
  programMessages_.Prune();
  DropGoneWindows();
  std::vector<HWND> created;
  for (HWND window : found) {
    auto known = std::find_if(buttons_.begin(), buttons_.end(), [&](const TButton& b) { return b.window == window; });
    if (known != buttons_.end()) {
      wchar_t title[256] = L"";
      GetWindowTextW(window, title, ARRAYSIZE(title));
      known->title = title;
    } else {
      buttons_.push_back(Describe(window));
      model_.ButtonMade(window);
      created.push_back(window);
    }
  }
  // A window whose application id changed moves to another button: a new one for the window,
  // announced as any new button is.
  for (TButton& button : buttons_) {
    std::wstring group = GroupKeyOf(button);
    if (group == button.group) continue;
    const bool moved = !button.group.empty();
    button.group = std::move(group);
    if (!moved) continue;
    model_.ButtonMade(button.window);
    created.push_back(button.window);
  }
  Repaint();
  scanning_ = false;
  for (HWND window : created) {
    // The program answers with its whole taskbar state, which arrives here as calls.
    if (IsWindow(window)) Send(window, buttonCreatedMessage_, 0, 0);
  }
}

TButton TTaskbar::Describe(HWND window) const {
  TButton button;
  button.window = window;
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, ARRAYSIZE(title));
  button.title = title;
  GetWindowThreadProcessId(window, &button.processId);
  button.processAppId = model_.ProcessAppId(button.processId);
  button.executable = Executable(button.processId);
  button.icon = ProgramIcon(button.executable);
  return button;
}

std::wstring TTaskbar::GroupKeyOf(const TButton& button) const {
  for (HWND window : {button.window, StateWindowOf(button.window)})
    if (const TWindowRecord* record = model_.Find(window); record && !record->properties.appId.empty())
      return L"id:" + record->properties.appId;
  if (!button.processAppId.empty()) return L"id:" + button.processAppId;
  // Paths compare without regard to letter case, as Windows' do.
  std::wstring path = button.executable;
  CharLowerBuffW(path.data(), static_cast<DWORD>(path.size()));
  return L"exe:" + path;
}

std::vector<TGroup> TTaskbar::Groups() const {
  std::vector<TGroup> groups;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    auto found = std::find_if(groups.begin(), groups.end(), [&](const TGroup& g) { return g.key == buttons_[i].group; });
    if (found == groups.end()) found = groups.insert(groups.end(), TGroup{buttons_[i].group, {}});
    found->members.push_back(i);
  }
  return groups;
}

int TTaskbar::GroupIndexOf(HWND button) const {
  const std::vector<TGroup> groups = Groups();
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (std::size_t member : groups[g].members)
      if (buttons_[member].window == button) return static_cast<int>(g);
  return -1;
}

const TFlash* TTaskbar::FlashOf(HWND button) const {
  for (HWND window : {button, StateWindowOf(button)})
    if (const TWindowRecord* record = model_.Find(window); record && record->flash.active) return &record->flash;
  return nullptr;
}

const TButton* TTaskbar::FindButton(HWND window) const {
  const auto found = std::find_if(buttons_.begin(), buttons_.end(), [&](const TButton& b) { return b.window == window; });
  return found == buttons_.end() ? nullptr : &*found;
}

HWND TTaskbar::StateWindowOf(HWND button) const {
  if (model_.Find(button) || model_.GroupOf(button)) return button;
  struct TSearch {
    const TTaskbar* taskbar;
    HWND button;
    HWND found;
  } search{this, button, nullptr};
  EnumWindows(
      [](HWND window, LPARAM parameter) -> BOOL {
        auto& search = *reinterpret_cast<TSearch*>(parameter);
        if (window == search.button || GetAncestor(window, GA_ROOTOWNER) != search.button) return TRUE;
        if (search.taskbar->FindButton(window)) return TRUE;
        if (!search.taskbar->model_.Find(window) && !search.taskbar->model_.GroupOf(window)) return TRUE;
        search.found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found ? search.found : button;
}

const TTabGroup* TTaskbar::TabsOf(HWND button) const { return model_.GroupOf(StateWindowOf(button)); }

}  // namespace emu
