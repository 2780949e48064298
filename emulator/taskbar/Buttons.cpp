// The buttons: which windows get one, what each shows, and the announcement of a new one.

#include "Taskbar.h"

#include <shellapi.h>

#include <algorithm>

namespace emu {

namespace {

bool Qualifies(HWND window) {
  if (!IsWindowVisible(window)) return false;
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  if (exStyle & WS_EX_APPWINDOW) return true;
  return !GetWindow(window, GW_OWNER) && !(exStyle & WS_EX_TOOLWINDOW);
}

TPixels ProgramIcon(DWORD processId) {
  TKernelHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  wchar_t path[MAX_PATH];
  DWORD length = MAX_PATH;
  HICON large = nullptr;
  if (process && QueryFullProcessImageNameW(process.get(), 0, path, &length))
    ExtractIconExW(path, 0, &large, nullptr, 1);
  TIconHandle icon(large);
  if (icon) return PixelsOfIcon(icon.get());
  return PixelsOfIcon(LoadIconW(nullptr, IDI_APPLICATION));
}

}  // namespace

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
        const TModel& model = context.taskbar->model_;
        if (model.DeletedAsButton(window)) return TRUE;
        if (Qualifies(window) || (model.AddedAsButton(window) && IsWindow(window))) context.found->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&context));

  std::erase_if(buttons_, [&](const TButton& button) {
    return std::find(found.begin(), found.end(), button.window) == found.end();
  });
  if (popupState_.button && !FindButton(popupState_.button)) ClosePopup();
  std::vector<HWND> created;
  for (HWND window : found) {
    auto known = std::find_if(buttons_.begin(), buttons_.end(), [&](const TButton& b) { return b.window == window; });
    if (known != buttons_.end()) {
      wchar_t title[256] = L"";
      GetWindowTextW(window, title, ARRAYSIZE(title));
      known->title = title;
    } else {
      buttons_.push_back(Describe(window));
      model_.ForgetTaskbarState(window);
      created.push_back(window);
    }
  }
  Repaint();
  scanning_ = false;
  for (HWND window : created) {
    // The program answers with its whole taskbar state, which arrives here as calls.
    if (IsWindow(window)) Send(window, buttonCreatedMessage_, 0, 0, "TaskbarButtonCreated");
  }
}

TButton TTaskbar::Describe(HWND window) const {
  TButton button;
  button.window = window;
  wchar_t title[256] = L"";
  GetWindowTextW(window, title, ARRAYSIZE(title));
  button.title = title;
  GetWindowThreadProcessId(window, &button.processId);
  button.icon = ProgramIcon(button.processId);
  return button;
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
