#include "taskbar/kplWindowProperties.h"

#include "core/ComPtr.h"
#include "core/Published.h"

// The property keys defined here, after the headers that only declare them.
#include <initguid.h>
#include <propkey.h>
#include <propsys.h>

#include <algorithm>
#include <array>
#include <vector>

namespace kpl {

namespace {

// The windows whose stores hold values of ours.
std::vector<HWND>& WrittenWindows() {
  static std::vector<HWND> windows;
  return windows;
}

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
  if (text.empty()) return value;
  value.vt = VT_LPWSTR;
  // The store copies the value; the string stays ours.
  value.pwszVal = const_cast<wchar_t*>(text.c_str());
  return value;
}

PROPVARIANT Flag(bool flag) {
  PROPVARIANT value{};
  if (!flag) return value;
  value.vt = VT_BOOL;
  value.boolVal = VARIANT_TRUE;
  return value;
}

}  // namespace

void CheckAppId(const std::wstring& appId) {
  if (appId.size() > kMaxAppIdLength)
    throw EkplTbrInvalidValue(L"The application id '" + appId + L"' is " + std::to_wstring(appId.size()) +
                              L" characters long; at most " + std::to_wstring(kMaxAppIdLength) + L" are allowed");
  if (appId.find(L' ') != std::wstring::npos)
    throw EkplTbrInvalidValue(L"The application id '" + appId + L"' holds a space; none is allowed");
}

void TkplWindowProperties::DeclarePublished(vcl::TPublishedTable& table) {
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
  CheckAppId(appId);
  appId_ = appId;
  Changed();
}

void TkplWindowProperties::SetRelaunchCommand(const std::wstring& command) {
  relaunchCommand_ = command;
  Changed();
}

void TkplWindowProperties::SetRelaunchDisplayNameResource(const std::wstring& name) {
  relaunchDisplayName_ = name;
  Changed();
}

void TkplWindowProperties::SetRelaunchIconResource(const std::wstring& icon) {
  relaunchIcon_ = icon;
  Changed();
}

void TkplWindowProperties::SetPreventPinning(bool prevent) {
  preventPinning_ = prevent;
  Changed();
}

// One announcement for the whole copy.
void TkplWindowProperties::Assign(const vcl::TPersistent* source) {
  const auto* other = dynamic_cast<const TkplWindowProperties*>(source);
  if (!other) {
    vcl::TPersistent::Assign(source);
    return;
  }
  appId_ = other->appId_;
  relaunchCommand_ = other->relaunchCommand_;
  relaunchDisplayName_ = other->relaunchDisplayName_;
  relaunchIcon_ = other->relaunchIcon_;
  preventPinning_ = other->preventPinning_;
  Changed();
}

void TkplWindowProperties::Changed() const {
  if (changed_) changed_();
}

void WriteWindowProperties(HWND window, const TkplWindowProperties& properties) {
  if (!properties.HasAppID()) {
    ClearWindowProperties(window);
    return;
  }
  const vcl::TComPtr<IPropertyStore> store = StoreOf(window, true);
  if (!store) return;
  auto& written = WrittenWindows();
  if (std::find(written.begin(), written.end(), window) == written.end()) written.push_back(window);
  const std::array<std::pair<const PROPERTYKEY*, PROPVARIANT>, 5> values{{
      {&PKEY_AppUserModel_PreventPinning, Flag(properties.PreventPinning())},
      {&PKEY_AppUserModel_RelaunchCommand, Text(properties.RelaunchCommand())},
      {&PKEY_AppUserModel_RelaunchDisplayNameResource, Text(properties.RelaunchDisplayNameResource())},
      {&PKEY_AppUserModel_RelaunchIconResource, Text(properties.RelaunchIconResource())},
      {&PKEY_AppUserModel_ID, Text(properties.AppID())},
  }};
  for (const auto& [key, value] : values) vcl::OleCheck(store->SetValue(*key, value));
}

void ClearWindowProperties(HWND window) noexcept {
  auto& written = WrittenWindows();
  const auto found = std::find(written.begin(), written.end(), window);
  if (found == written.end()) return;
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
  const std::vector<HWND> windows = WrittenWindows();
  for (HWND window : windows) ClearWindowProperties(window);
}

}  // namespace kpl
