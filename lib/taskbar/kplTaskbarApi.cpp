#include "taskbar/kplTaskbarApi.h"

#include "core/ComPtr.h"
#include "core/OwnedModule.h"
#include "core/Text.h"
#include "core/WindowsVersion.h"
#include "forms/Forms.h"

#include <utility>

namespace kpl {

namespace {

TShellPlatform& DefaultPlatform() {
  static TShellPlatform platform;
  return platform;
}

TShellPlatform*& CurrentPlatform() {
  static TShellPlatform* platform = &DefaultPlatform();
  return platform;
}

struct TShellState {
  // The platform the layer started with; null while it offers nothing.
  TShellPlatform* platform = nullptr;
  vcl::TComPtr<ITaskbarList4> taskbarList;
  TShellEntryPoints entryPoints;
  vcl::TOwnedModule dwmapi;
  vcl::TOwnedModule shell32;
  vcl::TOwnedModule user32;
};

TShellState& State() {
  static TShellState state;
  return state;
}

// The version gate: Windows 7 (6.1) and later.
bool SystemHasTaskbarFeatures() {
  return vcl::WindowsVersion().AtLeast(6, 1);
}

vcl::TOwnedModule LoadSystemModule(TShellPlatform& platform, const wchar_t* fileName) {
  return vcl::TOwnedModule(platform.LoadModule(SystemModulePath(fileName).c_str()), {&platform});
}

template <class Function>
void FindExport(TShellPlatform& platform, const vcl::TOwnedModule& module, const char* name, Function& entryPoint) {
  // Function-pointer types differ only in signature; the export is the function of that name.
  entryPoint = reinterpret_cast<Function>(reinterpret_cast<void*>(platform.FindExport(module.Get(), name)));
}

void CreateTaskbarList(TShellPlatform& platform, TShellState& state) {
  state.taskbarList.Reset();
  vcl::TComPtr<ITaskbarList4> created;
  const HRESULT result =
      platform.CreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList4, created.Put());
  // Only an exact S_OK counts; any other result leaves no object behind. After a failed HrInit
  // the object may not be called at all, so it goes too.
  if (result != S_OK || FAILED(created->HrInit())) return;
  state.taskbarList = std::move(created);
}

void LoadEntryPoints(TShellPlatform& platform, TShellState& state) {
  TShellEntryPoints& api = state.entryPoints;

  state.dwmapi = LoadSystemModule(platform, L"dwmapi.dll");
  if (state.dwmapi.Get()) {
    FindExport(platform, state.dwmapi, "DwmSetWindowAttribute", api.DwmSetWindowAttribute);
    FindExport(platform, state.dwmapi, "DwmSetIconicThumbnail", api.DwmSetIconicThumbnail);
    FindExport(platform, state.dwmapi, "DwmSetIconicLivePreviewBitmap", api.DwmSetIconicLivePreviewBitmap);
    FindExport(platform, state.dwmapi, "DwmInvalidateIconicBitmaps", api.DwmInvalidateIconicBitmaps);
  }

  state.shell32 = LoadSystemModule(platform, L"shell32.dll");
  if (state.shell32.Get()) {
    FindExport(platform, state.shell32, "SetCurrentProcessExplicitAppUserModelID",
               api.SetCurrentProcessExplicitAppUserModelID);
    FindExport(platform, state.shell32, "GetCurrentProcessExplicitAppUserModelID",
               api.GetCurrentProcessExplicitAppUserModelID);
    FindExport(platform, state.shell32, "SHGetPropertyStoreForWindow", api.SHGetPropertyStoreForWindow);
    FindExport(platform, state.shell32, "SHAddToRecentDocs", api.SHAddToRecentDocs);
    FindExport(platform, state.shell32, "SHCreateItemFromParsingName", api.SHCreateItemFromParsingName);
    FindExport(platform, state.shell32, "SHChangeNotify", api.SHChangeNotify);
  }

  state.user32 = LoadSystemModule(platform, L"user32.dll");
  if (state.user32.Get()) {
    FindExport(platform, state.user32, "ChangeWindowMessageFilterEx", api.ChangeWindowMessageFilterEx);
    FindExport(platform, state.user32, "PrintWindow", api.PrintWindow);
    FindExport(platform, state.user32, "FlashWindowEx", api.FlashWindowEx);
  }
}

const wchar_t kInvalidOwnerMessage[] = L"This component must be placed on TCustomForm or its descendant";
const wchar_t kHelperTabErrorFormat[] = L"Unable to create helper tab. Error code %d";

}  // namespace

HRESULT TShellPlatform::CreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                                       void** object) {
  return CoCreateInstance(classId, outer, context, interfaceId, object);
}

HMODULE TShellPlatform::LoadModule(const wchar_t* path) { return LoadLibraryW(path); }

FARPROC TShellPlatform::FindExport(HMODULE module, const char* name) { return GetProcAddress(module, name); }

void TShellPlatform::UnloadModule(HMODULE module) { FreeLibrary(module); }

TShellPlatformOverride::TShellPlatformOverride(TShellPlatform& platform) noexcept
    : previous_(std::exchange(CurrentPlatform(), &platform)) {}

TShellPlatformOverride::~TShellPlatformOverride() { CurrentPlatform() = previous_; }

std::wstring SystemModulePath(const wchar_t* fileName) {
  wchar_t directory[MAX_PATH];
  const UINT length = GetSystemDirectoryW(directory, MAX_PATH);
  // Without the system directory nothing is loaded: an empty path fails to load.
  if (length == 0 || length >= MAX_PATH) return {};
  std::wstring path(directory, length);
  if (path.back() != L'\\') path += L'\\';
  return path + fileName;
}

const TShellEntryPoints& EntryPoints() noexcept { return State().entryPoints; }

ITaskbarList4* TaskbarList() noexcept { return State().taskbarList.Get(); }

HRESULT CreateShellObject(REFCLSID classId, REFIID interfaceId, void** object) {
  *object = nullptr;
  TShellPlatform* platform = State().platform;
  if (!platform) return REGDB_E_CLASSNOTREG;
  return platform->CreateInstance(classId, nullptr, CLSCTX_INPROC_SERVER, interfaceId, object);
}

void InitTaskbarApi() {
  DoneTaskbarApi();
  if (!SystemHasTaskbarFeatures()) return;

  // The result is ignored: a thread already in another apartment keeps it. COM stays
  // initialised for the life of the thread, so there is no matching CoUninitialize.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);

  TShellPlatform& platform = *CurrentPlatform();
  TShellState& state = State();
  state.platform = &platform;
  CreateTaskbarList(platform, state);
  LoadEntryPoints(platform, state);
}

void DoneTaskbarApi() noexcept {
  TShellState& state = State();
  // Entry points are cleared with their modules, so none points into code that may be unloaded.
  state.entryPoints = {};
  state.platform = nullptr;
  state.dwmapi.Reset();
  state.shell32.Reset();
  state.user32.Reset();
  state.taskbarList.Reset();
}

const vcl::TUnit& kplTaskbarApiUnit() {
  // After the forms unit, so the layer is shut down before the application destroys the forms.
  static const vcl::TUnit unit{L"kplTaskbarApi", {&vcl::FormsUnit}, &InitTaskbarApi, &DoneTaskbarApi};
  return unit;
}

EkplTbrInvalidOwner::EkplTbrInvalidOwner() : vcl::Exception(kInvalidOwnerMessage) {}

EkplTbrHelperTabError::EkplTbrHelperTabError(DWORD lastError)
    : vcl::Exception(vcl::Format(kHelperTabErrorFormat, static_cast<int>(lastError))) {}

}  // namespace kpl
