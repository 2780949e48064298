/*
 * Keeps, per main window, the tabs SetTabOrder has placed, the tabs registered but not yet placed,
 * and the active tab, and answers the tab calls with the results the shell gives. A tab sits in at
 * most one group, because Register removes it from every group first.
 */
#include "RecordedTabs.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kpltest {

namespace {

bool Contains(const std::vector<HWND>& windows, HWND window) {
  return std::find(windows.begin(), windows.end(), window) != windows.end();
}

}  // namespace

HWND RecordedTabs::MainOf(HWND tab) const {
  // A tab in either list of a group counts as registered there.
  for (const auto& [main, group] : groups_)
    if (Contains(group.shown, tab) || Contains(group.pending, tab)) return main;
  return nullptr;
}

void RecordedTabs::Remove(HWND tab) {
  for (auto& [main, group] : groups_) {
    std::erase(group.shown, tab);
    std::erase(group.pending, tab);
    if (group.active == tab) group.active = nullptr;
  }
}

HRESULT RecordedTabs::Register(HWND tab, HWND mainWindow) {
  if (!IsWindow(tab) || !IsWindow(mainWindow)) return E_INVALIDARG;
  // Registering again moves the tab to the new group's pending list and clears it as active
  // wherever it was.
  Remove(tab);
  groups_[mainWindow].pending.push_back(tab);
  return S_OK;
}

HRESULT RecordedTabs::Unregister(HWND tab) {
  if (!MainOf(tab)) return E_INVALIDARG;
  Remove(tab);
  return S_OK;
}

HRESULT RecordedTabs::Order(HWND tab, HWND insertBefore) {
  const HWND main = MainOf(tab);
  if (!main) return E_INVALIDARG;
  // Both registered, in one group; before a tab not yet placed, last.
  if (insertBefore && MainOf(insertBefore) != main) return E_INVALIDARG;
  Group& group = groups_[main];
  std::erase(group.shown, tab);
  std::erase(group.pending, tab);
  // An insertBefore that is null, or registered but still pending, is not found in shown, so the
  // tab goes last; shown {A, B} with Order(C, B) gives {A, C, B}.
  group.shown.insert(std::find(group.shown.begin(), group.shown.end(), insertBefore), tab);
  return S_OK;
}

HRESULT RecordedTabs::Activate(HWND tab, HWND mainWindow, DWORD reserved) {
  if (reserved != 0) {
    ADD_FAILURE() << "SetTabActive: its last argument is reserved and must be 0";
    return E_INVALIDARG;
  }
  // A null tab clears mainWindow's active tab with no registration check.
  if (tab && MainOf(tab) != mainWindow) {
    ADD_FAILURE() << "SetTabActive: the tab is not registered with that main window";
    return E_INVALIDARG;
  }
  groups_[mainWindow].active = tab;
  return S_OK;
}

std::vector<HWND> RecordedTabs::Shown(HWND mainWindow) const {
  const auto found = groups_.find(mainWindow);
  return found == groups_.end() ? std::vector<HWND>{} : found->second.shown;
}

HWND RecordedTabs::Active(HWND mainWindow) const {
  const auto found = groups_.find(mainWindow);
  return found == groups_.end() ? nullptr : found->second.active;
}

}  // namespace kpltest
