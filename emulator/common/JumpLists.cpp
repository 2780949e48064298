/*
 * Serializes jump lists for the channel and keeps a per-application record of removed items under
 * HKEY_CURRENT_USER. PutItem and GetItem fix the field order of one item, which is used both
 * inside a list packet and as the bytes of a registry value. PutJumpList and GetJumpList add the
 * category layer around them. ProcessAppKey names the application, and RegistryKeyOf turns that
 * name into the key that AddRemovedJumpItem writes and RemovedJumpItems reads.
 */
#include "JumpLists.h"

#include "Handles.h"

#include <objbase.h>

#include <cwctype>

namespace emu {

namespace {

constexpr wchar_t kRemovedRoot[] = L"Software\\KplTaskbarEmulator\\RemovedJumpItems\\";

void PutItem(TPacketWriter& packet, const TJumpItem& item) {
  // The field order here must match GetItem, because registry values written now are read back
  // through it.
  packet.Put(item.kind);
  for (const std::wstring* text : {&item.title, &item.path, &item.arguments, &item.description, &item.iconPath})
    packet.PutString(*text);
  packet.Put(item.iconIndex);
  packet.PutString(item.workingDirectory);
}

TJumpItem GetItem(TPacketReader& packet) {
  TJumpItem item;
  item.kind = packet.Get<TJumpItemKind>();
  // Kinds past the last enumerator are refused, so an accepted kind is one of the three.
  if (item.kind > TJumpItemKind::File) throw TBadPacket();
  for (std::wstring* text : {&item.title, &item.path, &item.arguments, &item.description, &item.iconPath})
    *text = packet.GetString();
  item.iconIndex = packet.Get<std::int32_t>();
  item.workingDirectory = packet.GetString();
  return item;
}

// A registry key name takes no backslash; the key of an executable has them.
std::wstring RegistryKeyOf(const std::wstring& appKey) {
  std::wstring name = appKey;
  // Example: exe:c:\app\a.exe becomes exe:c:/app/a.exe, which is one key under the root instead of
  // nested keys.
  for (wchar_t& c : name)
    if (c == L'\\') c = L'/';
  return kRemovedRoot + name;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

}  // namespace

void PutJumpList(TPacketWriter& packet, const std::vector<TJumpCategory>& categories) {
  // Layout: the category count, then for each category its kind, title, known value and item
  // count, followed by its items.
  packet.Put(static_cast<std::uint32_t>(categories.size()));
  for (const TJumpCategory& category : categories) {
    packet.Put(category.kind).PutString(category.title).Put(category.known);
    packet.Put(static_cast<std::uint32_t>(category.items.size()));
    for (const TJumpItem& item : category.items) PutItem(packet, item);
  }
}

std::vector<TJumpCategory> GetJumpList(TPacketReader& packet) {
  std::vector<TJumpCategory> categories(packet.Get<std::uint32_t>());
  for (TJumpCategory& category : categories) {
    category.kind = packet.Get<TJumpCategoryKind>();
    if (category.kind > TJumpCategoryKind::Tasks) throw TBadPacket();
    category.title = packet.GetString();
    category.known = packet.Get<std::uint32_t>();
    category.items.resize(packet.Get<std::uint32_t>());
    for (TJumpItem& item : category.items) item = GetItem(packet);
  }
  return categories;
}

std::wstring ProcessAppKey() {
  using TGetId = HRESULT(WINAPI*)(PWSTR*);
  const HMODULE shell32 = GetModuleHandleW(L"shell32.dll");
  // The function is looked up at run time in a shell32 that is already loaded; when it is absent
  // or does not return S_OK, the program path is used instead.
  const auto getId = shell32 ? reinterpret_cast<TGetId>(reinterpret_cast<void*>(
                                   GetProcAddress(shell32, "GetCurrentProcessExplicitAppUserModelID")))
                             : nullptr;
  PWSTR id = nullptr;
  if (getId && getId(&id) == S_OK && id) {
    std::wstring key = L"id:" + std::wstring(id);
    // The shell allocates the id with the COM allocator, so it is freed with CoTaskMemFree.
    CoTaskMemFree(id);
    return key;
  }
  wchar_t path[MAX_PATH] = L"";
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  // The path is lowered so that two spellings of one path give one key.
  return L"exe:" + Lower(std::wstring(path, length));
}

bool SameJumpItem(const TJumpItem& a, const TJumpItem& b) {
  // Separators never match, not even each other.
  if (a.kind != b.kind || a.kind == TJumpItemKind::Separator) return false;
  if (a.kind == TJumpItemKind::File) return Lower(a.path) == Lower(b.path);
  return a.arguments == b.arguments && a.title == b.title;
}

std::vector<TJumpItem> RemovedJumpItems(const std::wstring& appKey) {
  std::vector<TJumpItem> items;
  HKEY opened = nullptr;
  // No key means nothing has been removed yet, so the list is empty.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, RegistryKeyOf(appKey).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return items;
  const TRegistryKey key(opened);
  for (DWORD index = 0;; ++index) {
    wchar_t name[32];
    DWORD nameLength = 32;
    DWORD type = 0;
    DWORD size = 0;
    // The first call only learns the value's type and size; its failure ends the loop once the
    // values run out.
    if (RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) break;
    std::vector<std::uint8_t> data(size);
    // The first call overwrote nameLength, so it must be reset to the buffer size.
    nameLength = 32;
    if (type != REG_BINARY ||
        RegEnumValueW(key.get(), index, name, &nameLength, nullptr, &type, data.data(), &size) != ERROR_SUCCESS)
      continue;
    try {
      TPacketReader packet(data.data(), data.size());
      items.push_back(GetItem(packet));
    } catch (const TBadPacket&) {
      // Written by another version of the emulator: not an item of this one.
    }
  }
  return items;
}

void AddRemovedJumpItem(const std::wstring& appKey, const TJumpItem& item) {
  HKEY created = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, RegistryKeyOf(appKey).c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr,
                      &created, nullptr) != ERROR_SUCCESS)
    return;
  const TRegistryKey key(created);
  DWORD count = 0;
  RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &count, nullptr, nullptr, nullptr,
                   nullptr);
  TPacketWriter packet;
  PutItem(packet, item);
  // The new value is named by the current count: with values 0 to 2 present, it becomes 3.
  const std::wstring name = std::to_wstring(count);
  RegSetValueExW(key.get(), name.c_str(), 0, REG_BINARY, packet.Bytes().data(),
                 static_cast<DWORD>(packet.Bytes().size()));
}

}  // namespace emu
