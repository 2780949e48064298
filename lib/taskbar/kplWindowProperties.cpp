/*
 * Keeps a window's id and relaunch values in TkplWindowProperties. Each setter stores the value,
 * calls the owner's changed callback, and puts the old value back if that callback throws; Assign
 * does the same for the whole set with a single call. WriteWindowProperties checks the relaunch
 * pair, opens the window's property store and writes all five keys with the id last, recording the
 * window in a process-wide list. ClearWindowProperties empties the keys only for windows in that
 * list and drops them from it, and ClearAllWindowProperties does so for every listed window.
 */
#include "taskbar/kplWindowProperties.h"

#include "core/ComPtr.h"
#include "core/Published.h"

// The property keys defined here, after the headers that only declare them.
#include <initguid.h>
#include <propkey.h>
#include <propsys.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace kpl {

namespace {

// The windows whose stores hold values of ours.
std::vector<HWND>& WrittenWindows() {
  // Decides both whether a later write must empty the id first and which windows the clear
  // functions touch.
  static std::vector<HWND> windows;
  return windows;
}

// Gives a null store when SHGetPropertyStoreForWindow is not available; with checked false a
// failing result is ignored and the caller tests the pointer instead.
vcl::TComPtr<IPropertyStore> StoreOf(HWND window, bool checked) {
  vcl::TComPtr<IPropertyStore> store;
  const auto open = EntryPoints().SHGetPropertyStoreForWindow;
  if (!open) return store;
  const HRESULT result = open(window, __uuidof(IPropertyStore), store.Put());
  if (checked) vcl::OleCheck(result);
  return store;
}

PROPVARIANT Text(const std::wstring& text) {
  PROPVARIANT value{};
  // Empty text gives the zeroed PROPVARIANT, VT_EMPTY, not an empty string.
  if (text.empty()) return value;
  value.vt = VT_LPWSTR;
  // The store copies the value; the string stays ours.
  value.pwszVal = const_cast<wchar_t*>(text.c_str());
  return value;
}

PROPVARIANT Flag(bool flag) {
  PROPVARIANT value{};
  // False is written as VT_EMPTY, not as VARIANT_FALSE.
  if (!flag) return value;
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  return value;
}

// Windows uses neither relaunch key without the other.
void CheckRelaunchPair(const TkplWindowProperties& properties) {
  // For example, a command with an empty display name gives false == true, which throws; both
  // empty or both set returns.
  if (properties.RelaunchCommand().empty() == properties.RelaunchDisplayNameResource().empty()) return;
  throw EkplTbrInvalidValue(
      L"RelaunchCommand and RelaunchDisplayNameResource go together: Windows uses neither unless both are set");
}

}  // namespace

void CheckAppId(const std::wstring& appId) {
  // The empty id passes both checks.
  if (appId.size() > kMaxAppIdLength)
    throw EkplTbrInvalidValue(L"The application id '" + appId + L"' is " + std::to_wstring(appId.size()) +
                              L" characters long; at most " + std::to_wstring(kMaxAppIdLength) + L" are allowed");
  if (appId.find(L' ') != std::wstring::npos)
    throw EkplTbrInvalidValue(L"The application id '" + appId + L"' holds a space; none is allowed");
}

void TkplWindowProperties::DeclarePublished(vcl::TPublishedTable& table) {
  // Each published default matches the field's initial value.
  table.Property(L"AppID", &TkplWindowProperties::AppID, &TkplWindowProperties::SetAppID).Default(std::wstring());
  table.Property(L"RelaunchCommand", &TkplWindowProperties::RelaunchCommand,
                 &TkplWindowProperties::SetRelaunchCommand)
      .Default(std::wstring());
  table.Property(L"RelaunchDisplayNameResource", &TkplWindowProperties::RelaunchDisplayNameResource,
                 &TkplWindowProperties::SetRelaunchDisplayNameResource)
      .Default(std::wstring());
  table.Property(L"RelaunchIconResource", &TkplWindowProperties::RelaunchIconResource,
                 &TkplWindowProperties::SetRelaunchIconResource)
      .Default(std::wstring());
  table.Property(L"PreventPinning", &TkplWindowProperties::PreventPinning, &TkplWindowProperties::SetPreventPinning)
      .Default(false);
}

TkplWindowProperties::TkplWindowProperties(std::function<void()> changed) : changed_(std::move(changed)) {}

void TkplWindowProperties::SetAppID(const std::wstring& appId) {
  // The check runs before Change, so a refused id reaches neither the field nor the callback.
  CheckAppId(appId);
  Change(appId_, appId);
}

void TkplWindowProperties::SetRelaunchCommand(const std::wstring& command) { Change(relaunchCommand_, command); }

void TkplWindowProperties::SetRelaunchDisplayNameResource(const std::wstring& name) {
  Change(relaunchDisplayName_, name);
}

void TkplWindowProperties::SetRelaunchIconResource(const std::wstring& icon) { Change(relaunchIcon_, icon); }

void TkplWindowProperties::SetPreventPinning(bool prevent) { Change(preventPinning_, prevent); }

// One announcement for the whole copy.
void TkplWindowProperties::Assign(const vcl::TPersistent* source) {
  const auto* other = dynamic_cast<const TkplWindowProperties*>(source);
  // Sources of any other class go to the base Assign.
  if (!other) {
    vcl::TPersistent::Assign(source);
    return;
  }
  // CopyValues writes fields directly and never calls a callback, so the single Changed call is
  // the only announcement.
  TkplWindowProperties old;
  old.CopyValues(*this);
  CopyValues(*other);
  try {
    Changed();
  } catch (...) {
    // All five values come back, and the callback is not told of the restore.
    CopyValues(old);
    throw;
  }
}

void TkplWindowProperties::CopyValues(const TkplWindowProperties& other) {
  appId_ = other.appId_;
  relaunchCommand_ = other.relaunchCommand_;
  relaunchDisplayName_ = other.relaunchDisplayName_;
  relaunchIcon_ = other.relaunchIcon_;
  preventPinning_ = other.preventPinning_;
}

// A value its component refused to write (a relaunch key without its pair) is not kept.
template <class T>
void TkplWindowProperties::Change(T& field, const T& value) {
  // The field holds the new value while the callback runs, so the callback reads it.
  T old = std::exchange(field, value);
  try {
    if (changed_) changed_();
  } catch (...) {
    // The field is restored without calling the callback again.
    field = std::move(old);
    throw;
  }
}

void TkplWindowProperties::Changed() const {
  if (changed_) changed_();
}

void WriteWindowProperties(HWND window, const TkplWindowProperties& properties) {
  if (!properties.HasAppID()) {
    // Without an id nothing is written, and values written earlier are cleared.
    ClearWindowProperties(window);
    return;
  }
  // Runs before the store is opened, so a refused pair leaves the window untouched.
  CheckRelaunchPair(properties);
  const vcl::TComPtr<IPropertyStore> store = StoreOf(window, true);
  // A missing entry point writes nothing and leaves the window unrecorded.
  if (!store) return;
  auto& written = WrittenWindows();
  if (std::find(written.begin(), written.end(), window) == written.end())
    written.push_back(window);
  else
    // The shell reads the other keys when the id is set: a window holding our id has it set
    // again after them, so that a change of the pinning rule or relaunch keys is seen.
    vcl::OleCheck(store->SetValue(PKEY_AppUserModel_ID, PROPVARIANT{}));
  // The id is the last entry, so it is written after the keys it makes the shell read.
  const std::array<std::pair<const PROPERTYKEY*, PROPVARIANT>, 5> values{{
      {&PKEY_AppUserModel_PreventPinning, Flag(properties.PreventPinning())},
      {&PKEY_AppUserModel_RelaunchCommand, Text(properties.RelaunchCommand())},
      {&PKEY_AppUserModel_RelaunchDisplayNameResource, Text(properties.RelaunchDisplayNameResource())},
      {&PKEY_AppUserModel_RelaunchIconResource, Text(properties.RelaunchIconResource())},
      {&PKEY_AppUserModel_ID, Text(properties.AppID())},
  }};
  // A failing key raises at once; the keys before it stay written and the window stays recorded.
  for (const auto& [key, value] : values) vcl::OleCheck(store->SetValue(*key, value));
}

void ClearWindowProperties(HWND window) noexcept {
  auto& written = WrittenWindows();
  const auto found = std::find(written.begin(), written.end(), window);
  // A window never written is left alone and its store is not opened.
  if (found == written.end()) return;
  // Dropped before clearing, so the window is forgotten even when its store cannot be opened.
  written.erase(found);
  const vcl::TComPtr<IPropertyStore> store = StoreOf(window, false);
  if (!store) return;
  const PROPVARIANT empty{};
  for (const PROPERTYKEY* key :
       {&PKEY_AppUserModel_ID, &PKEY_AppUserModel_RelaunchCommand, &PKEY_AppUserModel_RelaunchDisplayNameResource,
        &PKEY_AppUserModel_RelaunchIconResource, &PKEY_AppUserModel_PreventPinning})
    store->SetValue(*key, empty);
}

void ClearAllWindowProperties() noexcept {
  // A copy, because each ClearWindowProperties call erases from the list.
  const std::vector<HWND> windows = WrittenWindows();
  for (HWND window : windows) ClearWindowProperties(window);
}

}  // namespace kpl
