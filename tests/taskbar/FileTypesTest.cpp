// The per-user file-type registration, read back from the test prefix's registry: what it
// writes and removes under HKCU\Software\Classes, another program's default left alone, the
// shell told, and names that would change a registry path or the open command refused before
// anything is written.

#include "FakeShell.h"

#include "taskbar/kplFileTypes.h"
#include "taskbar/kplJumpListShell.h"

#include "core/Units.h"
#include "core/WindowsVersion.h"

#include <gtest/gtest.h>

#include <optional>

using namespace kpl;
using kpltest::FakeShell;

namespace {

constexpr wchar_t kClasses[] = L"Software\\Classes\\";

// A string value under HKCU; empty when the key or the value is missing.
std::optional<std::wstring> Read(const std::wstring& key, const wchar_t* name = nullptr) {
  // A missing key or value gives nullopt, while a value that exists but holds no text gives L"".
  // The OpenWithProgids checks rely on this difference. A null name reads the key's default value.
  wchar_t text[1024] = L"";
  // The size is in bytes, as RegGetValueW expects. A value longer than 1024 wide characters makes
  // the call fail, so Read returns nullopt.
  DWORD size = sizeof text;
  // RRF_RT_REG_SZ accepts only REG_SZ data, so a value of any other type also reads as nullopt.
  if (RegGetValueW(HKEY_CURRENT_USER, (kClasses + key).c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) !=
      ERROR_SUCCESS)
    return std::nullopt;
  return std::wstring(text);
}

// Opens the key read-only just to test that it is there, then closes the handle. Used where a
// whole tree must be gone, not just one value.
bool KeyExists(const std::wstring& key) {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, (kClasses + key).c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) return false;
  RegCloseKey(opened);
  return true;
}

class FileTypesTest : public testing::Test {
protected:
  // Cleaning on both sides means no test sees keys left by an earlier one. That includes the other
  // program's ProgID, which the test at 156 creates. RegDeleteTreeW on a missing key just returns
  // an error, which is ignored.
  void SetUp() override { Clean(); }
  void TearDown() override { Clean(); }
  static void Clean() {
    for (const wchar_t* key : {L".kpltest", L"Kpl.Test.Doc", L"Other.Program.Doc"})
      RegDeleteTreeW(HKEY_CURRENT_USER, (kClasses + std::wstring(key)).c_str());
  }
  // Counts only the SHChangeNotify calls recorded with SHCNE_ASSOCCHANGED and SHCNF_IDLIST. One
  // register and one unregister give 1, then 2.
  std::size_t Notifications() const {
    std::size_t count = 0;
    for (const auto& call : shell.CallsOf("SHChangeNotify"))
      if (call.flags == static_cast<DWORD>(SHCNE_ASSOCCHANGED) && call.action == SHCNF_IDLIST) ++count;
    return count;
  }

  FakeShell shell;
  vcl::TWindowsVersionOverride version{{6, 1}};
  vcl::TUnitScope units{&kplTaskbarApiUnit};
  const TkplFileType type{L".kpltest", L"Kpl.Test.Doc", L"Kpl.Test", L"Kpl test document",
                          L"C:\\Program Files\\Kpl Test\\kpl.exe"};
};

TEST_F(FileTypesTest, RegisterWritesTheTypeWithTheProgramsIdAndUnregisterTakesItAway) {
  RegisterFileType(type);
  EXPECT_EQ(Read(L".kpltest"), L"Kpl.Test.Doc");
  EXPECT_EQ(Read(L".kpltest\\OpenWithProgids", L"Kpl.Test.Doc"), L"");
  EXPECT_EQ(Read(L"Kpl.Test.Doc"), L"Kpl test document");
  EXPECT_EQ(Read(L"Kpl.Test.Doc", L"AppUserModelID"), L"Kpl.Test");
  // Quoting both the path and %1 keeps a path with spaces, like this one, as a single argument.
  EXPECT_EQ(Read(L"Kpl.Test.Doc\\shell\\open\\command"), L"\"C:\\Program Files\\Kpl Test\\kpl.exe\" \"%1\"");
  EXPECT_EQ(Read(L"Kpl.Test.Doc\\DefaultIcon"), L"\"C:\\Program Files\\Kpl Test\\kpl.exe\",0");
  EXPECT_EQ(Notifications(), 1u);

  UnregisterFileType(L".kpltest", L"Kpl.Test.Doc");
  EXPECT_FALSE(KeyExists(L"Kpl.Test.Doc"));
  EXPECT_EQ(Read(L".kpltest"), std::nullopt);
  EXPECT_EQ(Read(L".kpltest\\OpenWithProgids", L"Kpl.Test.Doc"), std::nullopt);
  EXPECT_EQ(Notifications(), 2u);
  // A second unregister finds nothing to remove and must not throw.
  EXPECT_NO_THROW(UnregisterFileType(L".kpltest", L"Kpl.Test.Doc")) << "nothing registered is no error";
}

TEST_F(FileTypesTest, AnotherProgramsDefaultStaysAndTheRunningProgramIsTheDefaultOpener) {
  HKEY created = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, (kClasses + std::wstring(L".kpltest")).c_str(), 0, nullptr, 0,
                            KEY_WRITE, nullptr, &created, nullptr),
            ERROR_SUCCESS);
  const wchar_t other[] = L"Other.Program.Doc";
  // sizeof other counts the terminating null, as REG_SZ data needs.
  RegSetValueExW(created, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other);
  RegCloseKey(created);

  TkplFileType mine = type;
  // An empty ProgramPath makes the command use the running program's path, as checked at 170.
  mine.ProgramPath.clear();
  RegisterFileType(mine);
  // The existing default is kept. The type is only added to OpenWithProgids, which lets it be
  // offered as an opener.
  EXPECT_EQ(Read(L".kpltest"), L"Other.Program.Doc");
  EXPECT_EQ(Read(L".kpltest\\OpenWithProgids", L"Kpl.Test.Doc"), L"");
  EXPECT_EQ(Read(L"Kpl.Test.Doc\\shell\\open\\command"), L"\"" + RunningProgramPath() + L"\" \"%1\"");

  UnregisterFileType(L".kpltest", L"Kpl.Test.Doc");
  // Unregistering removes only this type's own entries, so the other program's default survives.
  EXPECT_EQ(Read(L".kpltest"), L"Other.Program.Doc");
}

TEST_F(FileTypesTest, NamesThatWouldChangeTheRegistryPathOrTheCommandAreRefusedBeforeAnyWrite) {
  struct Case {
    const char* name;
    TkplFileType type;
  };
  // Each case copies the valid fixture type and breaks a single field, so a throw can only come
  // from that field.
  auto with = [&](auto change) {
    TkplFileType changed = type;
    change(changed);
    return changed;
  };
  const Case cases[] = {
      {"extension without its dot", with([](TkplFileType& t) { t.Extension = L"kpltest"; })},
      {"extension with a backslash", with([](TkplFileType& t) { t.Extension = L".kpl\\..\\Evil"; })},
      {"extension with a space", with([](TkplFileType& t) { t.Extension = L".kpl test"; })},
      {"dot alone", with([](TkplFileType& t) { t.Extension = L"."; })},
      {"ProgID with a backslash", with([](TkplFileType& t) { t.ProgID = L"Kpl\\Test"; })},
      {"ProgID beginning with a digit", with([](TkplFileType& t) { t.ProgID = L"1Kpl.Test"; })},
      {"ProgID with an underscore", with([](TkplFileType& t) { t.ProgID = L"Kpl_Test"; })},
      {"ProgID of 40 characters", with([](TkplFileType& t) { t.ProgID = std::wstring(40, L'K'); })},
      {"no AppID", with([](TkplFileType& t) { t.AppID.clear(); })},
      {"AppID with a space", with([](TkplFileType& t) { t.AppID = L"Kpl Test"; })},
      {"program path with a quote", with([](TkplFileType& t) { t.ProgramPath = L"C:\\a\" \"C:\\evil.exe"; })},
      {"program path with a percent", with([](TkplFileType& t) { t.ProgramPath = L"C:\\%1\\kpl.exe"; })},
      {"program path with a line break", with([](TkplFileType& t) { t.ProgramPath = L"C:\\kpl.exe\r\nx"; })},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(RegisterFileType(c.type), EkplTbrFileTypeError);
    // Unregistering deletes a tree: a name that leaves the classes must never reach it.
    if (c.type.Extension != type.Extension || c.type.ProgID != type.ProgID) {
      EXPECT_THROW(UnregisterFileType(c.type.Extension, c.type.ProgID), EkplTbrFileTypeError);
    }
    // SetUp cleared both keys, and nothing may be written before the refusal. Neither key may
    // exist and the shell must not have been told.
    EXPECT_FALSE(KeyExists(L".kpltest"));
    EXPECT_FALSE(KeyExists(L"Kpl.Test.Doc"));
    EXPECT_EQ(shell.CallsOf("SHChangeNotify").size(), 0u);
  }
}

}  // namespace
