/*
 * Reads the jump list settings from HKEY_CURRENT_USER at each call and writes the one switch that
 * the control command flips. A file's type counts as registered to an application when a ProgID
 * gathered from its extension passes RegisteredTo. The ProgIDs are the extension's default value
 * and its OpenWithProgids names, the user's before the machine's. For an "id:" key, the ProgID's
 * AppUserModelID must match case-insensitively. For an "exe:" key, the ProgID must have no such
 * id, and its open command must contain the rest of the key.
 */
#include "ShellSettings.h"

#include "Handles.h"

#include <windows.h>

#include <cwctype>
#include <vector>

namespace emu {

namespace {

constexpr wchar_t kAdvanced[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Advanced";
constexpr wchar_t kExplorerPolicies[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Policies\\Explorer";
// A missing Start_JumpListItems means a jump list shows this many items.
constexpr unsigned kDefaultSlots = 10;

// Lowers each character with towlower, for the case-insensitive comparison of ids and commands.
std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// Null on any failure, including a missing key, so every caller tests the handle before using it.
TRegistryKey Open(HKEY root, const std::wstring& path) {
  HKEY key = nullptr;
  if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return nullptr;
  return TRegistryKey(key);
}

// True only when the value exists as a REG_DWORD, since RRF_RT_REG_DWORD rejects any other type.
bool ReadDword(HKEY root, const wchar_t* path, const wchar_t* name, DWORD& value) {
  DWORD size = sizeof value;
  return RegGetValueW(root, path, name, RRF_RT_REG_DWORD, nullptr, &value, &size) == ERROR_SUCCESS;
}

// A string value; empty when it is missing.
std::wstring ReadString(HKEY key, const wchar_t* name) {
  DWORD size = 0;
  // The first call asks only for the size in bytes, terminator included.
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, nullptr, &size) != ERROR_SUCCESS) return {};
  std::wstring text(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(key, nullptr, name, RRF_RT_REG_SZ, nullptr, text.data(), &size) != ERROR_SUCCESS) return {};
  // Cuts at the first null, because the buffer was sized for the terminator and the second read
  // may store fewer characters.
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

// A class key as HKEY_CLASSES_ROOT shows it: the user's own first, then the machine's.
TRegistryKey OpenClass(const std::wstring& name) {
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
    if (TRegistryKey key = Open(root, L"Software\\Classes\\" + name)) return key;
  return nullptr;
}

std::vector<std::wstring> ProgIdsOf(const std::wstring& extension) {
  std::vector<std::wstring> progIds;
  // Duplicates are kept: a ProgID named under both roots is tested twice.
  for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
    if (const TRegistryKey key = Open(root, L"Software\\Classes\\" + extension))
      if (std::wstring progId = ReadString(key.get(), nullptr); !progId.empty()) progIds.push_back(std::move(progId));
    if (const TRegistryKey key = Open(root, L"Software\\Classes\\" + extension + L"\\OpenWithProgids"))
      for (DWORD index = 0;; ++index) {
        // A value name longer than 255 characters makes RegEnumValueW fail, and the enumeration
        // ends there.
        wchar_t name[256];
        DWORD length = 256;
        if (RegEnumValueW(key.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        progIds.emplace_back(name, length);
      }
  }
  return progIds;
}

bool RegisteredTo(const std::wstring& progId, const std::wstring& appKey) {
  const TRegistryKey key = OpenClass(progId);
  if (!key) return false;
  const std::wstring id = ReadString(key.get(), L"AppUserModelID");
  // For an "id:" key, id:Foo.App matches an AppUserModelID of FOO.APP; a ProgID with no id never
  // matches.
  if (appKey.rfind(L"id:", 0) == 0) return !id.empty() && Lower(id) == Lower(appKey.substr(3));
  // Any other prefix fails. So does an "exe:" key whose ProgID declares an id, because that ProgID
  // belongs to the id's application.
  if (appKey.rfind(L"exe:", 0) != 0 || !id.empty()) return false;
  const TRegistryKey command = OpenClass(progId + L"\\shell\\open\\command");
  // A substring test on the lowered command: exe:c:\tools\app.exe matches "C:\Tools\App.exe" "%1".
  // The key's part is not lowered, so it matches only when it is already lowercase.
  return command && Lower(ReadString(command.get(), nullptr)).find(appKey.substr(4)) != std::wstring::npos;
}

}  // namespace

bool RecentItemsTracked() {
  DWORD value = 0;
  // The policy wins over the user's own setting.
  if (ReadDword(HKEY_CURRENT_USER, kExplorerPolicies, L"NoRecentDocsHistory", value) && value != 0) return false;
  // A missing Start_TrackDocs counts as tracked; only a stored 0 turns tracking off.
  return !ReadDword(HKEY_CURRENT_USER, kAdvanced, L"Start_TrackDocs", value) || value != 0;
}

void SetRecentItemsTracked(bool tracked) {
  HKEY created = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kAdvanced, 0, nullptr, 0, KEY_WRITE, nullptr, &created, nullptr) !=
      ERROR_SUCCESS)
    return;
  const TRegistryKey key(created);
  const DWORD value = tracked ? 1 : 0;
  RegSetValueExW(key.get(), L"Start_TrackDocs", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

unsigned JumpListSlots() {
  DWORD value = 0;
  // A stored value is returned as it is; a failed read gives kDefaultSlots.
  return ReadDword(HKEY_CURRENT_USER, kAdvanced, L"Start_JumpListItems", value) ? value : kDefaultSlots;
}

bool FileTypeRegisteredTo(const std::wstring& path, const std::wstring& appKey) {
  const std::size_t dot = path.find_last_of(L'.');
  const std::size_t slash = path.find_last_of(L"\\/");
  // Only a dot in the last path component counts. c:\a.b\file has no extension and fails, while
  // c:\docs\x.TXT gives .TXT.
  if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return false;
  for (const std::wstring& progId : ProgIdsOf(path.substr(dot)))
    if (RegisteredTo(progId, appKey)) return true;
  return false;
}

}  // namespace emu
