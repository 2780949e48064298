#pragma once
// The shell as the taskbar layer's start-up sees it, replaced for a test: CoCreateInstance gives
// a RecordingTaskbarList (or a chosen failure) and the jump-list objects (a
// RecordingDestinationList and the links and collections beside it, or a class that is missing),
// the three modules load as tokens (or fail), and
// their exports are recording replacements (or missing). While a FakeShell lives it is the
// platform the start-up uses, and the replacements record into it.
//
// The DWM replacements are as strict as DWM: a bitmap that is not 32 bits per pixel is refused
// with E_INVALIDARG, and so is an iconic thumbnail larger than the size in the last
// WM_DWMSENDICONICTHUMBNAIL that the test (playing DWM) sent to the window on this thread.
//
//   FakeShell shell;                                   // before the units start
//   vcl::TWindowsVersionOverride version({6, 1});
//   vcl::TUnitScope units{&kpl::kplTaskbarCommonUnit};
//   ... shell.taskbar.Methods(), shell.CallsOf("DwmSetIconicThumbnail")[0].bitmap ...

#include "BitmapCopy.h"
#include "RecordingDestinationList.h"
#include "RecordingPropertyStore.h"
#include "RecordingTaskbarList.h"

#include "taskbar/kplTaskbarApi.h"

#include "core/OwnedHandle.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace kpltest {

// One call of a loaded entry point. Fields a function does not take keep their defaults.
struct EntryPointCall {
  std::string function{};
  HWND window = nullptr;
  DWORD attribute = 0;          // DwmSetWindowAttribute
  std::optional<BOOL> value{};    // DwmSetWindowAttribute: the 4-byte BOOL passed, when 4 bytes were given;
                                  // IPropertyStore::SetValue: a VT_BOOL's value
  DWORD size = 0;               // DwmSetWindowAttribute: cbAttribute
  DWORD flags = 0;              // the bitmap calls' flags, PrintWindow's flags; SHChangeNotify's event
  std::optional<BitmapCopy> bitmap{};  // the bitmap calls: what DWM would have got
  std::optional<POINT> origin{};  // DwmSetIconicLivePreviewBitmap; empty for null
  UINT message = 0;             // ChangeWindowMessageFilterEx
  DWORD action = 0;             // ChangeWindowMessageFilterEx; SHChangeNotify's flags
  bool hasFilterStruct = false;
  HDC dc = nullptr;             // PrintWindow
  UINT count = 0;               // FlashWindowEx: uCount; its flags go in `flags`
  DWORD timeout = 0;            // FlashWindowEx: dwTimeout
  std::wstring text{};            // SetCurrentProcessExplicitAppUserModelID; IPropertyStore::SetValue: a VT_LPWSTR;
                                  // SHAddToRecentDocs and SHCreateItemFromParsingName: the path
  std::wstring appId{};           // SHAddToRecentDocs with SHARD_APPIDINFO; its uFlags go in `flags`
  PROPERTYKEY propertyKey{};    // IPropertyStore::SetValue: the key and the value's type
  VARTYPE type = VT_EMPTY;
  bool windowAlive = false;     // IPropertyStore::SetValue: whether the window still existed
  IID interfaceId{};            // SHGetPropertyStoreForWindow
  bool refused = false;         // the bitmap calls: refused as DWM refuses the bitmap
};

struct InstanceCreation {
  CLSID classId;
  bool hasOuter;
  DWORD context;
  IID interfaceId;
};

class FakeShell : public kpl::TShellPlatform {
public:
  FakeShell();
  ~FakeShell() override;
  FakeShell(const FakeShell&) = delete;
  FakeShell& operator=(const FakeShell&) = delete;

  // --- chosen inputs ---
  RecordingTaskbarList taskbar;
  RecordingDestinationList destinationList;  // CLSID_DestinationList
  HRESULT createResult = S_OK;             // what CoCreateInstance returns for the taskbar list
  std::vector<CLSID> missingClasses{};     // classes CoCreateInstance does not know
  std::vector<std::wstring> missingModules{};  // file names that fail to load, e.g. L"dwmapi.dll"
  std::vector<std::string> missingExports{};   // names the modules do not export
  // The result every later call of an entry point returns; S_OK (TRUE for the BOOL ones) until set.
  void SetResult(const std::string& function, LONG result) { results_[function] = result; }
  // The n-th call of `function` from now on (1 = the next one) returns `result`, once.
  void FailCall(const std::string& function, int nth, LONG result) { failures_[function] = {nth, result}; }
  // The process's application id as the system holds it; empty = none set.
  std::optional<std::wstring> appId{};

  // --- what happened ---
  std::vector<InstanceCreation> creations{};
  std::vector<std::wstring> loadedPaths{};     // full paths, in load order
  std::vector<std::wstring> freedModules{};    // file names, in the order they were freed
  std::vector<std::string> lookups{};          // export names asked for, in order
  std::vector<EntryPointCall> entryCalls{};

  std::vector<EntryPointCall> CallsOf(const std::string& function) const;
  std::vector<std::string> EntryFunctions() const;
  void ClearCalls();

  // kpl::TShellPlatform
  HRESULT CreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                         void** object) override;
  HMODULE LoadModule(const wchar_t* path) override;
  FARPROC FindExport(HMODULE module, const char* name) override;
  void UnloadModule(HMODULE module) override;

  // The FakeShell the replacements record into; null when none lives.
  static FakeShell* Current() noexcept;
  LONG Record(EntryPointCall call);
  // The store SHGetPropertyStoreForWindow gives out for a window, made on first use.
  RecordingPropertyStore& StoreOf(HWND window);
  // The largest thumbnail the window was last asked for; empty before any request.
  std::optional<SIZE> ThumbnailRequest(HWND window) const;
  void NoteThumbnailRequest(HWND window, LPARAM lParam);

private:
  std::map<std::string, LONG> results_;
  std::map<std::string, std::pair<int, LONG>> failures_;
  std::map<HWND, std::unique_ptr<RecordingPropertyStore>> stores_;
  std::map<HWND, SIZE> thumbnailRequests_;
  struct TUnhook {
    void operator()(HHOOK hook) const noexcept { UnhookWindowsHookEx(hook); }
  };
  // Sees the requests the test sends, as DWM knows what it asked for.
  vcl::TOwnedHandle<HHOOK, TUnhook> requestHook_;
  FakeShell* previous_;
  kpl::TShellPlatformOverride platformOverride_{*this};
};

}  // namespace kpltest
