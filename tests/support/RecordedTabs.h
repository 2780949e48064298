#pragma once
// The tab groups as the shell keeps them, for the recording taskbar list: a registered tab
// shows only once SetTabOrder has placed it, before another registered tab of its group or
// last; SetTabActive names a registered tab of that main window and passes 0. Each method
// answers what the shell would; a SetTabActive Microsoft's documentation forbids also fails
// the test.

#include <windows.h>

#include <map>
#include <vector>

namespace kpltest {

class RecordedTabs {
public:
  HRESULT Register(HWND tab, HWND mainWindow);
  HRESULT Unregister(HWND tab);
  HRESULT Order(HWND tab, HWND insertBefore);
  HRESULT Activate(HWND tab, HWND mainWindow, DWORD reserved);
  // A new taskbar item of the main window knows no tabs.
  void Forget(HWND mainWindow) { groups_.erase(mainWindow); }

  // The tabs the main window's button shows, in order; the active one (null for none).
  std::vector<HWND> Shown(HWND mainWindow) const;
  HWND Active(HWND mainWindow) const;

private:
  struct Group {
    std::vector<HWND> shown;
    std::vector<HWND> pending;  // registered, not yet placed
    HWND active = nullptr;
  };
  // The main window the tab is registered with; null for none.
  HWND MainOf(HWND tab) const;
  void Remove(HWND tab);

  std::map<HWND, Group> groups_;
};

}  // namespace kpltest
