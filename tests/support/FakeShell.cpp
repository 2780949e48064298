/*
 * Stands in for the shell platform in tests. CreateInstance hands out the recording taskbar list,
 * the destination list or new jump-list objects. LoadModule answers three known DLL file names
 * with the address of a byte in moduleTokens, and FindExport maps export names to the Recording*
 * functions in FakeModules. Each replacement builds an EntryPointCall and passes it through
 * RecordCall to the current FakeShell, which appends it to entryCalls and picks a result. The
 * current shell is one static pointer that each constructor pushes and each destructor pops, so
 * FakeShells must end in reverse order of creation.
 */
#include "FakeShell.h"

#include "core/ComPtr.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <iterator>

namespace kpltest {

namespace {

// The pointer sits in a function-local static so it is null before any FakeShell exists; returning
// a reference lets the constructor and destructor assign it.
FakeShell*& CurrentShell() {
  static FakeShell* shell = nullptr;
  return shell;
}

// Every replacement goes through here. With no live FakeShell the call is recorded nowhere: the
// test fails and E_FAIL comes back.
LONG RecordCall(EntryPointCall call) {
  FakeShell* shell = FakeShell::Current();
  if (!shell) {
    ADD_FAILURE() << call.function << " was called with no FakeShell alive";
    return E_FAIL;
  }
  return shell->Record(std::move(call));
}

HRESULT WINAPI RecordingDwmSetWindowAttribute(HWND window, DWORD attribute, LPCVOID value, DWORD size) {
  EntryPointCall call{.function = "DwmSetWindowAttribute", .window = window, .attribute = attribute, .size = size};
  // The value is copied only when exactly a BOOL's size was passed; any other payload leaves value
  // empty, and only size shows what was given.
  if (value && size == sizeof(BOOL)) call.value = *static_cast<const BOOL*>(value);
  return RecordCall(std::move(call));
}

// DWM takes 32-bit bitmaps only, and a thumbnail no larger than it last asked for.
bool RefusedBitmap(HWND window, HBITMAP bitmap, bool thumbnail) {
  BITMAP info{};
  // A handle GetObjectW cannot read, or any depth other than 32 bits, counts as refused.
  if (!GetObjectW(bitmap, sizeof info, &info) || info.bmBitsPixel != 32) return true;
  const FakeShell* shell = FakeShell::Current();
  const std::optional<SIZE> request = thumbnail && shell ? shell->ThumbnailRequest(window) : std::nullopt;
  // The size limit applies only to thumbnails, and only after a request was seen for that window:
  // after a 200x120 request a 201x120 bitmap is refused, while before any request any 32-bit size
  // passes.
  return request && (info.bmWidth > request->cx || info.bmHeight > request->cy);
}

// The call is recorded whatever DWM makes of it; a refusal overrides the chosen result.
LONG RecordBitmapCall(EntryPointCall call, HBITMAP bitmap, bool thumbnail) {
  // Refusal is decided before recording so the stored call carries it.
  call.refused = RefusedBitmap(call.window, bitmap, thumbnail);
  const LONG result = RecordCall(std::move(call));
  // The refusal is read back from the last recorded call, so a refused bitmap returns E_INVALIDARG
  // even when SetResult or FailCall chose another result.
  return FakeShell::Current() && FakeShell::Current()->entryCalls.back().refused ? E_INVALIDARG : result;
}

HRESULT WINAPI RecordingDwmSetIconicThumbnail(HWND window, HBITMAP bitmap, DWORD flags) {
  // The pixels are copied at call time, since the caller may delete the bitmap as soon as this
  // returns.
  return RecordBitmapCall({.function = "DwmSetIconicThumbnail", .window = window, .flags = flags,
                           .bitmap = CopyBitmap(bitmap)},
                          bitmap, true);
}

HRESULT WINAPI RecordingDwmSetIconicLivePreviewBitmap(HWND window, HBITMAP bitmap, POINT* origin, DWORD flags) {
  EntryPointCall call{.function = "DwmSetIconicLivePreviewBitmap", .window = window, .flags = flags,
                      .bitmap = CopyBitmap(bitmap)};
  // A null origin leaves origin empty, which keeps it apart from a passed (0,0).
  if (origin) call.origin = *origin;
  return RecordBitmapCall(std::move(call), bitmap, false);
}

// Runs for messages sent on this thread before the window procedure sees them, so a request is
// noted even if the window ignores it; the hook only watches and passes every call on.
LRESULT CALLBACK SeeSentMessage(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION) {
    const auto* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (sent->message == WM_DWMSENDICONICTHUMBNAIL && FakeShell::Current())
      FakeShell::Current()->NoteThumbnailRequest(sent->hwnd, sent->lParam);
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

HRESULT WINAPI RecordingDwmInvalidateIconicBitmaps(HWND window) {
  return RecordCall({.function = "DwmInvalidateIconicBitmaps", .window = window});
}

HRESULT WINAPI RecordingSetAppId(PCWSTR appId) {
  const std::wstring text = appId ? appId : L"";
  const HRESULT result = RecordCall({.function = "SetCurrentProcessExplicitAppUserModelID", .text = text});
  // The system keeps what it accepted; the double's store round-trips it.
  if (SUCCEEDED(result) && FakeShell::Current()) FakeShell::Current()->appId = text;
  return result;
}

HRESULT WINAPI RecordingGetAppId(PWSTR* appId) {
  // The out pointer is cleared first so every failure path leaves it null.
  if (appId) *appId = nullptr;
  HRESULT result = RecordCall({.function = "GetCurrentProcessExplicitAppUserModelID"});
  FakeShell* shell = FakeShell::Current();
  if (FAILED(result) || !shell || !appId) return result;
  // As on Windows: no id set is a failure, not an empty string.
  if (!shell->appId) return E_FAIL;
  // The copy includes the terminator and comes from CoTaskMemAlloc, so the caller frees it with
  // CoTaskMemFree; an id of 6 characters takes 14 bytes.
  const std::size_t bytes = (shell->appId->size() + 1) * sizeof(wchar_t);
  *appId = static_cast<PWSTR>(CoTaskMemAlloc(bytes));
  if (!*appId) return E_OUTOFMEMORY;
  std::copy_n(shell->appId->c_str(), shell->appId->size() + 1, *appId);
  return result;
}

HRESULT WINAPI RecordingSHGetPropertyStoreForWindow(HWND window, REFIID interfaceId, void** store) {
  if (store) *store = nullptr;
  const HRESULT result =
      RecordCall({.function = "SHGetPropertyStoreForWindow", .window = window, .interfaceId = interfaceId});
  FakeShell* shell = FakeShell::Current();
  if (FAILED(result) || !shell || !store) return result;
  // StoreOf hands out the same RecordingPropertyStore for repeated calls on one window, so its
  // recorded values build up across calls.
  return shell->StoreOf(window).QueryInterface(interfaceId, store);
}

BOOL WINAPI RecordingChangeWindowMessageFilterEx(HWND window, UINT message, DWORD action,
                                                 PCHANGEFILTERSTRUCT filterStruct) {
  // Only whether a CHANGEFILTERSTRUCT was passed is kept, not its contents.
  return RecordCall({.function = "ChangeWindowMessageFilterEx", .window = window, .message = message,
                     .action = action, .hasFilterStruct = filterStruct != nullptr});
}

// Records, then paints for real, so snapshot code still gets its pixels.
BOOL WINAPI RecordingPrintWindow(HWND window, HDC dc, UINT flags) {
  const LONG result = RecordCall({.function = "PrintWindow", .window = window, .flags = flags, .dc = dc});
  // A zero result chosen through SetResult or FailCall stops before the real PrintWindow, so the
  // DC is left unpainted.
  if (!result) return FALSE;
  return ::PrintWindow(window, dc, flags);
}

BOOL WINAPI RecordingFlashWindowEx(PFLASHWINFO info) {
  // A null or wrongly sized FLASHWINFO fails the test and records nothing, so
  // CallsOf("FlashWindowEx") stays empty for it.
  if (!info || info->cbSize != sizeof(FLASHWINFO)) {
    ADD_FAILURE() << "FlashWindowEx without a whole FLASHWINFO";
    return FALSE;
  }
  return RecordCall({.function = "FlashWindowEx", .window = info->hwnd, .flags = info->dwFlags,
                     .count = info->uCount, .timeout = info->dwTimeout});
}

void WINAPI RecordingSHAddToRecentDocs(UINT flags, LPCVOID data) {
  EntryPointCall call{.function = "SHAddToRecentDocs", .flags = flags};
  // Only SHARD_PATHW and SHARD_APPIDINFO data is read; with any other flag only the flag is kept.
  if (flags == SHARD_PATHW && data) call.text = static_cast<const wchar_t*>(data);
  if (flags == SHARD_APPIDINFO && data) {
    const auto* info = static_cast<const SHARDAPPIDINFO*>(data);
    if (info->pszAppID) call.appId = info->pszAppID;
    LPWSTR path = nullptr;
    // The item's file-system path becomes text; the string is freed afterwards whether
    // GetDisplayName set it or not.
    if (info->psi && SUCCEEDED(info->psi->GetDisplayName(SIGDN_FILESYSPATH, &path))) call.text = path;
    CoTaskMemFree(path);
  }
  RecordCall(std::move(call));
}

HRESULT WINAPI RecordingSHCreateItemFromParsingName(PCWSTR path, IBindCtx*, REFIID interfaceId, void** object) {
  *object = nullptr;
  const HRESULT result = RecordCall({.function = "SHCreateItemFromParsingName", .text = path ? path : L""});
  if (FAILED(result)) return result;
  // The item is made as a File by MakeJumpObject, so a later Describe reads the same path back
  // from it.
  const vcl::TComPtr<IUnknown> item(MakeJumpObject({.kind = JumpObject::Kind::File, .path = path}));
  return item->QueryInterface(interfaceId, object);
}

void WINAPI RecordingSHChangeNotify(LONG eventId, UINT flags, LPCVOID, LPCVOID) {
  // The event id goes in flags and SHChangeNotify's own flags in action; the two item pointers are
  // not recorded.
  RecordCall({.function = "SHChangeNotify", .flags = static_cast<DWORD>(eventId), .action = flags});
}

struct TFakeExport {
  const char* name;
  FARPROC function;
};

// A module's lowercase file name, compared with what FileNameOf gives, and the exports FindExport
// answers from it.
struct TFakeModule {
  const wchar_t* fileName;
  std::vector<TFakeExport> exports;
};

template <class Function>
FARPROC AsExport(Function function) {
  // The caller must cast the FARPROC back to the replacement's exact signature before calling it.
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

// Position matters: module i's handle is the address of moduleTokens[i], so this table and
// moduleTokens must keep the same length, three.
const std::vector<TFakeModule>& FakeModules() {
  static const std::vector<TFakeModule> modules{
      {L"dwmapi.dll",
       {{"DwmSetWindowAttribute", AsExport(&RecordingDwmSetWindowAttribute)},
        {"DwmSetIconicThumbnail", AsExport(&RecordingDwmSetIconicThumbnail)},
        {"DwmSetIconicLivePreviewBitmap", AsExport(&RecordingDwmSetIconicLivePreviewBitmap)},
        {"DwmInvalidateIconicBitmaps", AsExport(&RecordingDwmInvalidateIconicBitmaps)}}},
      {L"shell32.dll",
       {{"SetCurrentProcessExplicitAppUserModelID", AsExport(&RecordingSetAppId)},
        {"GetCurrentProcessExplicitAppUserModelID", AsExport(&RecordingGetAppId)},
        {"SHGetPropertyStoreForWindow", AsExport(&RecordingSHGetPropertyStoreForWindow)},
        {"SHAddToRecentDocs", AsExport(&RecordingSHAddToRecentDocs)},
        {"SHCreateItemFromParsingName", AsExport(&RecordingSHCreateItemFromParsingName)},
        {"SHChangeNotify", AsExport(&RecordingSHChangeNotify)}}},
      {L"user32.dll",
       {{"ChangeWindowMessageFilterEx", AsExport(&RecordingChangeWindowMessageFilterEx)},
        {"PrintWindow", AsExport(&RecordingPrintWindow)},
        {"FlashWindowEx", AsExport(&RecordingFlashWindowEx)}}},
  };
  return modules;
}

// Module handles of the fakes: addresses of these bytes, one per module.
char moduleTokens[3];

// Distinct addresses within one array give handles that are unique and non-null, and ModuleOf maps
// them back by comparing addresses.
HMODULE TokenOf(std::size_t index) { return reinterpret_cast<HMODULE>(&moduleTokens[index]); }

// Any handle that TokenOf did not make, null included, gives null.
const TFakeModule* ModuleOf(HMODULE module) {
  for (std::size_t i = 0; i < std::size(moduleTokens); ++i)
    if (TokenOf(i) == module) return &FakeModules()[i];
  return nullptr;
}

std::wstring Lowercase(std::wstring text) {
  std::transform(text.begin(), text.end(), text.begin(), [](wchar_t c) { return std::towlower(c); });
  return text;
}

std::wstring FileNameOf(const std::wstring& path) {
  const std::size_t slash = path.find_last_of(L"\\/");
  return Lowercase(slash == std::wstring::npos ? path : path.substr(slash + 1));
}

bool Contains(const std::vector<std::wstring>& names, const std::wstring& name) {
  // Only the listed names are lowercased here, so name must already be lowercase, as FileNameOf
  // makes it.
  return std::any_of(names.begin(), names.end(), [&](const std::wstring& n) { return Lowercase(n) == name; });
}

}  // namespace

// The hook sees only this thread's sent messages, so WM_DWMSENDICONICTHUMBNAIL must be sent from
// the thread that built the FakeShell. The previous current shell is saved before this one takes
// its place.
FakeShell::FakeShell()
    : requestHook_(SetWindowsHookExW(WH_CALLWNDPROC, &SeeSentMessage, nullptr, GetCurrentThreadId())),
      previous_(CurrentShell()) {
  CurrentShell() = this;
}

// Hands the current slot back to the shell that held it before this one.
FakeShell::~FakeShell() { CurrentShell() = previous_; }

FakeShell* FakeShell::Current() noexcept { return CurrentShell(); }

LONG FakeShell::Record(EntryPointCall call) {
  const bool returnsBool = call.function == "ChangeWindowMessageFilterEx" || call.function == "PrintWindow" ||
                           call.function == "FlashWindowEx";
  // A pending FailCall is counted down on each call of its function and answers once at zero:
  // FailCall("PrintWindow", 2, FALSE) lets the next call through with TRUE and fails the one
  // after.
  if (const auto failure = failures_.find(call.function); failure != failures_.end() && --failure->second.first == 0) {
    const LONG failed = failure->second.second;
    failures_.erase(failure);
    entryCalls.push_back(std::move(call));
    return failed;
  }
  const auto chosen = results_.find(call.function);
  entryCalls.push_back(std::move(call));
  // Without a failure due, a SetResult value wins, else S_OK, or TRUE for the three BOOL-returning
  // functions; the call is recorded in every case.
  if (chosen != results_.end()) return chosen->second;
  return returnsBool ? TRUE : S_OK;
}

RecordingPropertyStore& FakeShell::StoreOf(HWND window) {
  // The map owns each store through unique_ptr, so a returned reference stays valid as more
  // windows are added.
  std::unique_ptr<RecordingPropertyStore>& store = stores_[window];
  if (!store) store = std::make_unique<RecordingPropertyStore>(window);
  return *store;
}

std::optional<SIZE> FakeShell::ThumbnailRequest(HWND window) const {
  const auto found = thumbnailRequests_.find(window);
  if (found == thumbnailRequests_.end()) return std::nullopt;
  return found->second;
}

// The width is in the high word, the height in the low one.
void FakeShell::NoteThumbnailRequest(HWND window, LPARAM lParam) {
  // Only the latest request per window is kept; each new message replaces the old size.
  thumbnailRequests_[window] = SIZE{HIWORD(lParam), LOWORD(lParam)};
}

// Returns copies, bitmaps included, so the result stays valid after ClearCalls.
std::vector<EntryPointCall> FakeShell::CallsOf(const std::string& function) const {
  std::vector<EntryPointCall> found;
  for (const EntryPointCall& call : entryCalls)
    if (call.function == function) found.push_back(call);
  return found;
}

std::vector<std::string> FakeShell::EntryFunctions() const {
  std::vector<std::string> names;
  for (const EntryPointCall& call : entryCalls) names.push_back(call.function);
  return names;
}

// Creations, loads, lookups, freed modules and any chosen results or failures are kept.
void FakeShell::ClearCalls() {
  taskbar.ClearCalls();
  destinationList.ClearCalls();
  entryCalls.clear();
}

HRESULT FakeShell::CreateInstance(REFCLSID classId, IUnknown* outer, DWORD context, REFIID interfaceId,
                                  void** object) {
  // Every request is logged first, including the ones that then fail.
  creations.push_back({classId, outer != nullptr, context, interfaceId});
  *object = nullptr;
  // A missing class wins over everything below. CLSID_DestinationList gives the one shared list,
  // and the jump-list classes get a new object whose first reference made drops after
  // QueryInterface adds the caller's.
  if (std::find(missingClasses.begin(), missingClasses.end(), classId) != missingClasses.end())
    return REGDB_E_CLASSNOTREG;
  if (classId == CLSID_DestinationList) return destinationList.QueryInterface(interfaceId, object);
  if (const vcl::TComPtr<IUnknown> made(CreateJumpListObject(classId)); made)
    return made->QueryInterface(interfaceId, object);
  // Any other class gets createResult when one is set, otherwise the taskbar list.
  if (createResult != S_OK) return createResult;
  return taskbar.QueryInterface(interfaceId, object);
}

HMODULE FakeShell::LoadModule(const wchar_t* path) {
  // The full path is logged before matching; only the lowercased file name decides, so any
  // directory works. A name in missingModules fails even for a known module, and an unknown name
  // fails too.
  loadedPaths.emplace_back(path);
  const std::wstring fileName = FileNameOf(path);
  if (Contains(missingModules, fileName)) return nullptr;
  for (std::size_t i = 0; i < FakeModules().size(); ++i)
    if (FakeModules()[i].fileName == fileName) return TokenOf(i);
  return nullptr;
}

FARPROC FakeShell::FindExport(HMODULE module, const char* name) {
  lookups.emplace_back(name);
  const TFakeModule* fake = ModuleOf(module);
  // missingExports is matched with exact case and wins over a real entry; lookups on a handle
  // LoadModule did not give still get logged, then return null.
  if (!fake || std::find(missingExports.begin(), missingExports.end(), name) != missingExports.end())
    return nullptr;
  for (const TFakeExport& entry : fake->exports)
    if (std::string_view(entry.name) == name) return entry.function;
  return nullptr;
}

void FakeShell::UnloadModule(HMODULE module) {
  const TFakeModule* fake = ModuleOf(module);
  if (!fake) {
    ADD_FAILURE() << "UnloadModule of a module the fake never loaded";
    return;
  }
  // A module freed twice is logged twice.
  freedModules.emplace_back(fake->fileName);
}

}  // namespace kpltest
