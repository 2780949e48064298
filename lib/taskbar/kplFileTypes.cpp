/*
 * Checks a file type's extension, ProgID, application id and program path, then writes the ProgID
 * and the extension's entries under HKEY_CURRENT_USER\Software\Classes, or removes them again.
 * Every check runs before the first key is created, so a refused name writes nothing. TRegistryKey
 * closes each key when it leaves scope. Both operations end by telling the shell the associations
 * changed, if SHChangeNotify is available.
 */
#include "taskbar/kplFileTypes.h"

#include "taskbar/kplJumpListShell.h"
#include "taskbar/kplTaskbarApi.h"

#include "core/OwnedHandle.h"

#include <algorithm>
#include <cwchar>
#include <optional>

namespace kpl {

namespace {

struct TKeyClose {
  void operator()(HKEY key) const noexcept { RegCloseKey(key); }
};
using TRegistryKey = vcl::TOwnedHandle<HKEY, TKeyClose>;

constexpr wchar_t kClasses[] = L"Software\\Classes\\";
// The ProgID page's limit.
constexpr std::size_t kMaxProgIdLength = 39;
// Counts the dot too, so the message offers 32 - 1 = 31 characters after it.
constexpr std::size_t kMaxExtensionLength = 32;

bool AsciiLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z'); }
bool AsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

[[noreturn]] void Refuse(const std::wstring& what) { throw EkplTbrFileTypeError(L"File type: " + what); }

void CheckExtension(const std::wstring& extension) {
  // ".kplnote" passes; "." fails the length test; ".a\b" fails the character test, so no backslash
  // or quote reaches a registry path.
  const bool named = extension.size() >= 2 && extension.size() <= kMaxExtensionLength && extension[0] == L'.' &&
                     std::all_of(extension.begin() + 1, extension.end(), [](wchar_t c) {
                       return AsciiLetter(c) || AsciiDigit(c) || c == L'-' || c == L'_';
                     });
  if (!named)
    Refuse(L"the extension '" + extension + L"' is not a dot and up to " + std::to_wstring(kMaxExtensionLength - 1) +
           L" letters, digits, '-' or '_'");
}

void CheckProgId(const std::wstring& progId) {
  // "Vendor.Program.Type" passes; "1App" fails because it does not begin with a letter; dots may
  // stand anywhere after the first letter.
  const bool named = !progId.empty() && progId.size() <= kMaxProgIdLength && AsciiLetter(progId[0]) &&
                     std::all_of(progId.begin(), progId.end(),
                                 [](wchar_t c) { return AsciiLetter(c) || AsciiDigit(c) || c == L'.'; });
  if (!named)
    Refuse(L"the ProgID '" + progId + L"' is not up to " + std::to_wstring(kMaxProgIdLength) +
           L" letters, digits and dots beginning with a letter");
}

bool HasControl(const std::wstring& text) {
  // Tabs and line breaks count as control characters here too, as does DEL (0x7F).
  return std::any_of(text.begin(), text.end(), [](wchar_t c) { return c < L' ' || c == 0x7F; });
}

// Quoted whole in the command: a quote would end it early, a '%' would be replaced by the shell.
void CheckProgramPath(const std::wstring& path) {
  if (path.empty() || path.size() > kMaxJumpPath || HasControl(path) ||
      path.find_first_of(L"\"%") != std::wstring::npos)
    Refuse(L"the program path '" + path + L"' cannot be quoted in a command");
}

void CheckAppId(const std::wstring& appId) {
  if (appId.empty() || appId.size() > kMaxAppIdLength || HasControl(appId) || appId.find(L' ') != std::wstring::npos)
    Refuse(L"the AppID '" + appId + L"' is not 1 to " + std::to_wstring(kMaxAppIdLength) +
           L" characters without spaces");
}

void Check(LSTATUS status) {
  // A failing status becomes an HRESULT, so OleCheck raises it.
  if (status != ERROR_SUCCESS) vcl::OleCheck(HRESULT_FROM_WIN32(status));
}

TRegistryKey CreateKey(const std::wstring& path) {
  TRegistryKey key;
  // A key that already exists is opened rather than refused.
  Check(RegCreateKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, key.Put(),
                        nullptr));
  return key;
}

// Null when the key does not exist.
TRegistryKey OpenKey(const std::wstring& path) {
  TRegistryKey key;
  // Any failure, not only a missing key, leaves the key empty, and callers then skip it.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path.c_str(), 0, KEY_READ | KEY_WRITE, key.Put()) != ERROR_SUCCESS) key.Reset();
  return key;
}

void SetString(HKEY key, const wchar_t* name, const std::wstring& value) {
  Check(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))));
}

// The key's default value: empty when it has none; nullopt when it is no string, which names no
// ProgID of this program.
std::optional<std::wstring> DefaultValue(HKEY key) {
  DWORD type = 0;
  DWORD size = 0;
  // A missing default value reads as empty, which lets RegisterFileType claim the extension.
  if (RegQueryValueExW(key, nullptr, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::wstring();
  if (type != REG_SZ) return std::nullopt;
  // One character beyond the reported size leaves room for a terminator the stored data may lack:
  // 10 bytes give a 6-character buffer, and the resize below cuts it at the first null.
  std::wstring text(size / sizeof(wchar_t) + 1, L'\0');
  size = static_cast<DWORD>(text.size() * sizeof(wchar_t));
  if (RegQueryValueExW(key, nullptr, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  text.resize(wcsnlen(text.c_str(), text.size()));
  return text;
}

void AssociationsChanged() {
  if (const auto notify = EntryPoints().SHChangeNotify) notify(SHCNE_ASSOCCHANGED, SHCNF_IDLIST, nullptr, nullptr);
}

}  // namespace

void RegisterFileType(const TkplFileType& type) {
  // The path chosen here is the one checked and quoted, not the field itself.
  const std::wstring program = type.ProgramPath.empty() ? RunningProgramPath() : type.ProgramPath;
  CheckExtension(type.Extension);
  CheckProgId(type.ProgID);
  CheckAppId(type.AppID);
  CheckProgramPath(program);

  const std::wstring progIdPath = kClasses + type.ProgID;
  const TRegistryKey progId = CreateKey(progIdPath);
  SetString(progId.Get(), nullptr, type.Description);
  SetString(progId.Get(), L"AppUserModelID", type.AppID);
  // Icon 0 of the program, its path quoted.
  SetString(CreateKey(progIdPath + L"\\DefaultIcon").Get(), nullptr, L"\"" + program + L"\",0");
  // Both the path and "%1" are quoted, which is why CheckProgramPath refuses a quote or a '%' in
  // the path.
  SetString(CreateKey(progIdPath + L"\\shell\\open\\command").Get(), nullptr, L"\"" + program + L"\" \"%1\"");

  const std::wstring extensionPath = kClasses + type.Extension;
  const TRegistryKey extension = CreateKey(extensionPath);
  // Another program's default stays; listed under OpenWithProgids, this one is offered beside it.
  if (const auto holder = DefaultValue(extension.Get()); holder && (holder->empty() || *holder == type.ProgID))
    SetString(extension.Get(), nullptr, type.ProgID);
  // The ProgID is the value's name; its data stays empty.
  SetString(CreateKey(extensionPath + L"\\OpenWithProgids").Get(), type.ProgID.c_str(), L"");
  AssociationsChanged();
}

void UnregisterFileType(const std::wstring& extension, const std::wstring& progId) {
  CheckExtension(extension);
  CheckProgId(progId);
  const std::wstring extensionPath = kClasses + extension;
  // Compares an optional with the ProgID: a non-string default (nullopt) never matches and is
  // kept.
  if (const TRegistryKey key = OpenKey(extensionPath); key && DefaultValue(key.Get()) == progId)
    RegDeleteValueW(key.Get(), nullptr);
  if (const TRegistryKey key = OpenKey(extensionPath + L"\\OpenWithProgids")) RegDeleteValueW(key.Get(), progId.c_str());
  const LSTATUS deleted = RegDeleteTreeW(HKEY_CURRENT_USER, (kClasses + progId).c_str());
  // A ProgID that was never registered is no error; any other failure raises.
  if (deleted != ERROR_FILE_NOT_FOUND) Check(deleted);
  AssociationsChanged();
}

}  // namespace kpl
