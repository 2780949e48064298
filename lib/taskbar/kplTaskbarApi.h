#pragma once
// The shell layer every taskbar component talks through: the Windows version gate, COM on the
// GUI thread, the process-wide taskbar list object and the optional DWM, shell32 and user32
// entry points. The unit's start-up sets it all up once, its finish tears it down; components
// read it at each call and treat a null object or entry point as "not offered by this system".

#include "core/Exceptions.h"
#include "core/OwnedModule.h"
#include "core/Units.h"

#include <windows.h>
#include <dwmapi.h>
#include <shellapi.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cstddef>

namespace kpl {

// The longest application user model id the shell accepts (it has no spaces either).
inline constexpr std::size_t kMaxAppIdLength = 128;

// Entry-point types: exactly the signatures the SDK declares.
using TDwmSetWindowAttribute = decltype(&::DwmSetWindowAttribute);
using TDwmSetIconicThumbnail = decltype(&::DwmSetIconicThumbnail);
using TDwmSetIconicLivePreviewBitmap = decltype(&::DwmSetIconicLivePreviewBitmap);
using TDwmInvalidateIconicBitmaps = decltype(&::DwmInvalidateIconicBitmaps);
using TSetCurrentProcessExplicitAppUserModelID = decltype(&::SetCurrentProcessExplicitAppUserModelID);
using TGetCurrentProcessExplicitAppUserModelID = decltype(&::GetCurrentProcessExplicitAppUserModelID);
using TChangeWindowMessageFilterEx = decltype(&::ChangeWindowMessageFilterEx);
using TPrintWindow = decltype(&::PrintWindow);
using TFlashWindowEx = decltype(&::FlashWindowEx);
using TSHGetPropertyStoreForWindow = decltype(&::SHGetPropertyStoreForWindow);
using TSHAddToRecentDocs = decltype(&::SHAddToRecentDocs);
using TSHCreateItemFromParsingName = decltype(&::SHCreateItemFromParsingName);
using TSHChangeNotify = decltype(&::SHChangeNotify);

// The optional entry points, looked up by name; each is null when its module or export is missing.
// The per-window message filter replaces the process-wide ChangeWindowMessageFilter, which would
// open a message to every lower-integrity process for every window of this one.
struct TShellEntryPoints {
  TDwmSetWindowAttribute DwmSetWindowAttribute = nullptr;
  TDwmSetIconicThumbnail DwmSetIconicThumbnail = nullptr;
  TDwmSetIconicLivePreviewBitmap DwmSetIconicLivePreviewBitmap = nullptr;
  TDwmInvalidateIconicBitmaps DwmInvalidateIconicBitmaps = nullptr;
  TSetCurrentProcessExplicitAppUserModelID SetCurrentProcessExplicitAppUserModelID = nullptr;
  TGetCurrentProcessExplicitAppUserModelID GetCurrentProcessExplicitAppUserModelID = nullptr;
  TChangeWindowMessageFilterEx ChangeWindowMessageFilterEx = nullptr;
  TPrintWindow PrintWindow = nullptr;
  TFlashWindowEx FlashWindowEx = nullptr;
  TSHGetPropertyStoreForWindow SHGetPropertyStoreForWindow = nullptr;
  TSHAddToRecentDocs SHAddToRecentDocs = nullptr;
  TSHCreateItemFromParsingName SHCreateItemFromParsingName = nullptr;
  TSHChangeNotify SHChangeNotify = nullptr;
};

// The loaded entry points; all null before start-up, after shutdown and below Windows 7.
const TShellEntryPoints& EntryPoints() noexcept;

// The shell's taskbar list object, or null when it could not be created or initialised, below
// Windows 7, and outside the unit's lifetime. The layer holds the reference; callers must not release it.
ITaskbarList4* TaskbarList() noexcept;

// Makes an in-process shell object (a jump list's destination list, collection or link) through
// the platform the layer started with; REGDB_E_CLASSNOTREG outside the layer's lifetime and
// below Windows 7, where the layer offers nothing.
HRESULT CreateShellObject(REFCLSID classId, REFIID interfaceId, void** object);

// What the start-up takes from the system. The default asks Windows; a test puts its own in
// place with TShellPlatformOverride to run every start-up variant in one process.
class TShellPlatform : public vcl::TModuleLoader {
public:
  virtual ~TShellPlatform() = default;
  virtual HRESULT CreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                                 void** object);
  // Loads a module given by its full path; null when it cannot be loaded.
  virtual HMODULE LoadModule(const wchar_t* path);
  virtual FARPROC FindExport(HMODULE module, const char* name);
  void UnloadModule(HMODULE module) override;
};

// The platform used by the start-up while this lives; scopes nest. The platform must outlive
// the unit scope that starts the layer, which frees the modules through it.
class TShellPlatformOverride {
public:
  explicit TShellPlatformOverride(TShellPlatform& platform) noexcept;
  ~TShellPlatformOverride();
  TShellPlatformOverride(const TShellPlatformOverride&) = delete;
  TShellPlatformOverride& operator=(const TShellPlatformOverride&) = delete;

private:
  TShellPlatform* previous_;
};

// The full path of a module in the system directory: the only place the layer loads from, so a
// DLL of the same name planted beside the executable is never picked up.
std::wstring SystemModulePath(const wchar_t* fileName);

// Start-up and shutdown of the layer, run by the unit.
void InitTaskbarApi();
void DoneTaskbarApi() noexcept;

const vcl::TUnit& kplTaskbarApiUnit();

// Raised by components that must sit on a form, before they join the owner.
class EkplTbrInvalidOwner : public vcl::Exception {
public:
  EkplTbrInvalidOwner();
};

// Raised by a setter given a value the shell must never see (a clip rectangle with no area, an
// application id that breaks the platform's rules), before any call is made.
class EkplTbrInvalidValue : public vcl::Exception {
public:
  using vcl::Exception::Exception;
};

// Raised when a tab's helper window cannot be created; carries GetLastError's code.
class EkplTbrHelperTabError : public vcl::Exception {
public:
  explicit EkplTbrHelperTabError(DWORD lastError);
};

}  // namespace kpl
