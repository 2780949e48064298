/*
 * Checks the taskbar layer's start-up and shutdown against a FakeShell double. Each case builds
 * the shell, pins the reported Windows version with TWindowsVersionOverride, and opens a
 * TUnitScope on kplTaskbarApiUnit; the unit starts up inside the scope and shuts down when the
 * scope ends. Results are read back from TaskbarList(), EntryPoints() and the double's records of
 * creations, loaded and freed modules, export lookups and calls. LoadedEntryPoints and
 * kAllEntryPoints list the thirteen exports in the same order, so NamesWhere can be compared to
 * the full list with plain vector equality. The final test uses the real system modules and no
 * double.
 */
#include "FakeShell.h"

#include "taskbar/kplTaskbarApi.h"

#include "core/Units.h"
#include "core/WindowsVersion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kpl;
using kpltest::FakeShell;

namespace {

// Every entry point by its export name, read from the layer's current state.
std::vector<std::pair<std::string, bool>> LoadedEntryPoints() {
  // The table is read on every call, so a check made after a scope has ended sees the entry points
  // as shutdown left them.
  const TShellEntryPoints& api = EntryPoints();
  return {
      {"DwmSetWindowAttribute", api.DwmSetWindowAttribute != nullptr},
      {"DwmSetIconicThumbnail", api.DwmSetIconicThumbnail != nullptr},
      {"DwmSetIconicLivePreviewBitmap", api.DwmSetIconicLivePreviewBitmap != nullptr},
      {"DwmInvalidateIconicBitmaps", api.DwmInvalidateIconicBitmaps != nullptr},
      {"SetCurrentProcessExplicitAppUserModelID", api.SetCurrentProcessExplicitAppUserModelID != nullptr},
      {"GetCurrentProcessExplicitAppUserModelID", api.GetCurrentProcessExplicitAppUserModelID != nullptr},
      {"SHGetPropertyStoreForWindow", api.SHGetPropertyStoreForWindow != nullptr},
      {"SHAddToRecentDocs", api.SHAddToRecentDocs != nullptr},
      {"SHCreateItemFromParsingName", api.SHCreateItemFromParsingName != nullptr},
      {"SHChangeNotify", api.SHChangeNotify != nullptr},
      {"ChangeWindowMessageFilterEx", api.ChangeWindowMessageFilterEx != nullptr},
      {"PrintWindow", api.PrintWindow != nullptr},
      {"FlashWindowEx", api.FlashWindowEx != nullptr},
  };
}

// Keeps the order of LoadedEntryPoints, which callers rely on when they compare against
// kAllEntryPoints or against one module's subset.
std::vector<std::string> NamesWhere(bool loaded) {
  std::vector<std::string> names;
  for (const auto& [name, isLoaded] : LoadedEntryPoints())
    if (isLoaded == loaded) names.push_back(name);
  return names;
}

// Same order as LoadedEntryPoints, and, as the start-up test checks, the order in which the layer
// looks the exports up.
const std::vector<std::string> kAllEntryPoints = {
    "DwmSetWindowAttribute",
    "DwmSetIconicThumbnail",
    "DwmSetIconicLivePreviewBitmap",
    "DwmInvalidateIconicBitmaps",
    "SetCurrentProcessExplicitAppUserModelID",
    "GetCurrentProcessExplicitAppUserModelID",
    "SHGetPropertyStoreForWindow",
    "SHAddToRecentDocs",
    "SHCreateItemFromParsingName",
    "SHChangeNotify",
    "ChangeWindowMessageFilterEx",
    "PrintWindow",
    "FlashWindowEx",
};

TEST(TaskbarApiStartup, VersionGateOpensFromWindows7On) {
  struct Case {
    vcl::TWindowsVersion version;
    bool open;
  };
  // Versions below 6.1 (5.1 and 6.0) keep the gate shut; 6.1 and every later version here, up to
  // 10.0, open it.
  const Case cases[] = {
      {{5, 1}, false}, {{6, 0}, false}, {{6, 1}, true}, {{6, 2}, true}, {{7, 0}, true}, {{10, 0}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.version.major << "." << c.version.minor);
    // A fresh double per case, made before the unit scope so that start-up finds it.
    FakeShell shell;
    vcl::TWindowsVersionOverride version(c.version);
    vcl::TUnitScope units{&kplTaskbarApiUnit};

    if (c.open) {
      EXPECT_EQ(kpl::TaskbarList(), static_cast<ITaskbarList4*>(&shell.taskbar));
      // HrInit is the only method called on a successful start-up.
      EXPECT_EQ(shell.taskbar.Methods(), std::vector<std::string>{"HrInit"});
      EXPECT_EQ(NamesWhere(true), kAllEntryPoints);
    } else {
      // Windows 6.0 has some of these functions; the gate still leaves them all unloaded.
      EXPECT_EQ(kpl::TaskbarList(), nullptr);
      // With the gate shut, nothing is created and no module is loaded at all.
      EXPECT_TRUE(shell.creations.empty());
      EXPECT_TRUE(shell.loadedPaths.empty());
      EXPECT_EQ(NamesWhere(false), kAllEntryPoints);
      // Nor does it make shell objects for the components.
      void* object = nullptr;
      // Behind the shut gate CreateShellObject answers REGDB_E_CLASSNOTREG without reaching the
      // double.
      EXPECT_EQ(kpl::CreateShellObject(CLSID_DestinationList, IID_ICustomDestinationList, &object),
                REGDB_E_CLASSNOTREG);
      EXPECT_TRUE(shell.creations.empty());
    }
  }
}

TEST(TaskbarApiStartup, CreatesTheTaskbarListByClassIdAndLoadsEachModuleFromTheSystemDirectory) {
  FakeShell shell;
  vcl::TWindowsVersionOverride version({6, 1});
  vcl::TUnitScope units{&kplTaskbarApiUnit};

  // Exactly one creation: the taskbar list, in-process, without an outer object.
  ASSERT_EQ(shell.creations.size(), 1u);
  EXPECT_EQ(shell.creations[0].classId, CLSID_TaskbarList);
  EXPECT_EQ(shell.creations[0].interfaceId, IID_ITaskbarList4);
  EXPECT_EQ(shell.creations[0].context, static_cast<DWORD>(CLSCTX_INPROC_SERVER));
  EXPECT_FALSE(shell.creations[0].hasOuter);

  wchar_t system[MAX_PATH];
  // GetSystemDirectoryW returns the length without the terminator, and that length is used here as
  // the string length.
  const std::wstring systemDirectory(system, GetSystemDirectoryW(system, MAX_PATH));
  // Full system-directory paths, loaded in the order dwmapi, shell32, user32.
  EXPECT_EQ(shell.loadedPaths, (std::vector<std::wstring>{systemDirectory + L"\\dwmapi.dll",
                                                           systemDirectory + L"\\shell32.dll",
                                                           systemDirectory + L"\\user32.dll"}));
  EXPECT_EQ(shell.lookups, kAllEntryPoints);

  // The entry points are the module's exports: calling one reaches the shell.
  EntryPoints().DwmInvalidateIconicBitmaps(HWND_DESKTOP);
  // The double records the call, which shows the table holds the addresses that were looked up.
  EXPECT_EQ(shell.EntryFunctions(), std::vector<std::string>{"DwmInvalidateIconicBitmaps"});
}

TEST(TaskbarApiStartup, FailedCreationLeavesNoTaskbarListButLoadsEveryEntryPoint) {
  // S_FALSE is a success code, yet it is expected to leave no taskbar list, just like the two
  // error codes.
  for (HRESULT failure : {REGDB_E_CLASSNOTREG, E_NOINTERFACE, S_FALSE}) {
    SCOPED_TRACE(failure);
    FakeShell shell;
    shell.createResult = failure;
    vcl::TWindowsVersionOverride version({6, 1});
    vcl::TUnitScope units{&kplTaskbarApiUnit};

    EXPECT_EQ(kpl::TaskbarList(), nullptr);
    EXPECT_TRUE(shell.taskbar.Calls().empty()) << "HrInit only follows a successful creation";
    // Module loading goes ahead whether or not the taskbar list was made.
    EXPECT_EQ(NamesWhere(true), kAllEntryPoints);
  }
}

// The object may not be called after a failed HrInit: the library goes without it, and the
// double fails the test on any later call.
TEST(TaskbarApiStartup, HrInitFailingLeavesNoTaskbarList) {
  FakeShell shell;
  shell.taskbar.SetResult("HrInit", E_FAIL);
  vcl::TWindowsVersionOverride version({6, 1});
  vcl::TUnitScope units{&kplTaskbarApiUnit};
  EXPECT_EQ(kpl::TaskbarList(), nullptr);
  // A count of 0 means the layer released the object it had created once HrInit failed.
  EXPECT_EQ(shell.taskbar.RefCount(), 0u) << "the object is released";
}

TEST(TaskbarApiStartup, AMissingExportNullsOnlyItsOwnEntryPoint) {
  for (const std::string& missing : kAllEntryPoints) {
    SCOPED_TRACE(missing);
    FakeShell shell;
    // One export is missing per case; only that entry stays null, and the taskbar list is still
    // made.
    shell.missingExports = {missing};
    vcl::TWindowsVersionOverride version({6, 1});
    vcl::TUnitScope units{&kplTaskbarApiUnit};

    EXPECT_EQ(NamesWhere(false), std::vector<std::string>{missing});
    EXPECT_NE(kpl::TaskbarList(), nullptr);
  }
}

TEST(TaskbarApiStartup, AMissingModuleNullsOnlyItsOwnEntryPoints) {
  struct Case {
    const wchar_t* module;
    std::vector<std::string> nulled;
  };
  const Case cases[] = {
      {L"dwmapi.dll",
       {"DwmSetWindowAttribute", "DwmSetIconicThumbnail", "DwmSetIconicLivePreviewBitmap",
        "DwmInvalidateIconicBitmaps"}},
      {L"shell32.dll",
       {"SetCurrentProcessExplicitAppUserModelID", "GetCurrentProcessExplicitAppUserModelID",
        "SHGetPropertyStoreForWindow", "SHAddToRecentDocs", "SHCreateItemFromParsingName", "SHChangeNotify"}},
      {L"user32.dll", {"ChangeWindowMessageFilterEx", "PrintWindow", "FlashWindowEx"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.module);
    FakeShell shell;
    // The inner block ends the scope, so the freed modules can be checked after shutdown.
    shell.missingModules = {c.module};
    {
      vcl::TWindowsVersionOverride version({6, 1});
      vcl::TUnitScope units{&kplTaskbarApiUnit};
      EXPECT_EQ(NamesWhere(false), c.nulled);
    }
    // Only the modules that loaded are freed.
    EXPECT_EQ(shell.freedModules.size(), 2u);
    for (const std::wstring& freed : shell.freedModules) EXPECT_NE(freed, c.module);
  }
}

TEST(TaskbarApiShutdown, FreesTheModulesInOrderThenReleasesTheTaskbarList) {
  FakeShell shell;
  {
    vcl::TWindowsVersionOverride version({10, 0});
    vcl::TUnitScope units{&kplTaskbarApiUnit};
    // The layer holds one reference while the unit is up.
    EXPECT_EQ(shell.taskbar.RefCount(), 1u);
  }
  // The modules are freed in the order they were loaded, and the reference then drops to 0.
  EXPECT_EQ(shell.freedModules, (std::vector<std::wstring>{L"dwmapi.dll", L"shell32.dll", L"user32.dll"}));
  EXPECT_EQ(shell.taskbar.RefCount(), 0u);
  EXPECT_EQ(kpl::TaskbarList(), nullptr);
  // No entry point is left pointing into a freed module.
  EXPECT_EQ(NamesWhere(false), kAllEntryPoints);
}

// No FakeShell: the real modules are loaded, so this test depends on the machine that runs it.
TEST(TaskbarApiOnThisSystem, LoadsTheRealEntryPointsFromTheSystemDirectory) {
  vcl::TWindowsVersionOverride version({6, 1});
  vcl::TUnitScope units{&kplTaskbarApiUnit};

  EXPECT_NE(kpl::TaskbarList(), nullptr);
  const TShellEntryPoints& api = EntryPoints();
  ASSERT_NE(api.DwmSetWindowAttribute, nullptr);
  EXPECT_NE(api.PrintWindow, nullptr);

  // The DWM code that runs is the system directory's dwmapi.dll, wherever the program lives.
  HMODULE owner = nullptr;
  // FROM_ADDRESS finds the module that contains the function's address; UNCHANGED_REFCOUNT means
  // the handle need not be freed afterwards.
  ASSERT_TRUE(GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(reinterpret_cast<void*>(api.DwmSetWindowAttribute)), &owner));
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(owner, path, MAX_PATH);
  // _wcsicmp, because Windows paths compare without regard to case.
  EXPECT_EQ(_wcsicmp(std::wstring(path, length).c_str(), SystemModulePath(L"dwmapi.dll").c_str()), 0);
}

TEST(TaskbarApiErrors, MessagesOfTheLibraryExceptions) {
  // The error code is written into the message as a decimal number.
  EXPECT_EQ(EkplTbrHelperTabError(1400).Message(), L"Unable to create helper tab. Error code 1400");
  EXPECT_EQ(EkplTbrInvalidOwner().Message(), L"This component must be placed on TCustomForm or its descendant");
}

}  // namespace
