// A plain Win32 program for the emulator's tests of what a program tells the shell directly:
//   --title T            the window's title ("Shell probe" by default)
//   --process-id ID      SetCurrentProcessExplicitAppUserModelID before any window; the title
//                        then ends in " id=" and what GetCurrentProcessExplicitAppUserModelID reads
//   --late-process-id ID SetCurrentProcessExplicitAppUserModelID once the window has its button
//   --window-id ID       the window's own id, through its property store
//   --relaunch           the relaunch command, display name and icon and PreventPinning too
//   --tooltip TEXT       SetThumbnailTooltip once the button is created
//   --clip L,T,R,B       SetThumbnailClip once the button is created
//   --toolbar-tabs       a toolbar of two buttons and two tabs once the button is created
//   --flood N            once the button is created and the event "KplFloodStart" is set, N
//                        SetProgressValue calls, every tenth with a 400 x 300 live preview that
//                        crosses in pieces; the title then ends in " flooded F", F the calls
//                        that failed
// Its client area is red on the left half and blue on the right. Messages a test sends it:
// kClearMessage clears every property-store value; kFlashMessage calls FlashWindowEx with the
// flags in wParam and the count and rate in lParam's low and high words.

#include <windows.h>
#include <dwmapi.h>
#include <propvarutil.h>
#include <shellapi.h>
#include <shobjidl.h>
// The property keys defined here, after the headers that only declare GUIDs.
#include <initguid.h>
#include <propkey.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

constexpr UINT kClearMessage = WM_APP + 1;
constexpr UINT kFlashMessage = WM_APP + 2;
constexpr UINT kFloodMessage = WM_APP + 3;

struct TOptions {
  std::wstring title = L"Shell probe";
  std::wstring processId;
  std::wstring windowId;
  std::wstring lateProcessId;
  bool relaunch = false;
  std::wstring tooltip;
  bool hasClip = false;
  RECT clip{};
  bool toolbarTabs = false;
  int flood = 0;
} options;

UINT buttonCreated = 0;

void SetString(IPropertyStore* store, const PROPERTYKEY& key, const wchar_t* text) {
  PROPVARIANT value;
  if (FAILED(InitPropVariantFromString(text, &value))) return;
  store->SetValue(key, value);
  PropVariantClear(&value);
}

void SetWindowValues(HWND window, bool clear) {
  IPropertyStore* store = nullptr;
  if (FAILED(SHGetPropertyStoreForWindow(window, IID_IPropertyStore, reinterpret_cast<void**>(&store)))) return;
  PROPVARIANT empty;
  PropVariantInit(&empty);
  if (clear) {
    for (const PROPERTYKEY* key : {&PKEY_AppUserModel_ID, &PKEY_AppUserModel_RelaunchCommand,
                                   &PKEY_AppUserModel_RelaunchDisplayNameResource,
                                   &PKEY_AppUserModel_RelaunchIconResource, &PKEY_AppUserModel_PreventPinning})
      store->SetValue(*key, empty);
  } else {
    // The id last: Windows reads the other keys when the id is set.
    if (options.relaunch) {
      SetString(store, PKEY_AppUserModel_RelaunchCommand, L"probe.exe --again");
      SetString(store, PKEY_AppUserModel_RelaunchDisplayNameResource, L"Probe again");
      SetString(store, PKEY_AppUserModel_RelaunchIconResource, L"probe.exe,0");
      PROPVARIANT pinning;
      InitPropVariantFromBoolean(TRUE, &pinning);
      store->SetValue(PKEY_AppUserModel_PreventPinning, pinning);
    }
    if (!options.windowId.empty()) SetString(store, PKEY_AppUserModel_ID, options.windowId.c_str());
  }
  store->Release();
}

ITaskbarList3* TaskbarList() {
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&taskbar))))
    return nullptr;
  taskbar->HrInit();
  return taskbar;
}

// Two toolbar buttons and two tabs, each tab a hidden proxy window as a tabbed program makes.
void AddToolbarAndTabs(ITaskbarList3* taskbar, HWND window) {
  THUMBBUTTON buttons[2]{};
  for (UINT i = 0; i < 2; ++i) {
    buttons[i].dwMask = THB_TOOLTIP | THB_FLAGS;
    buttons[i].iId = i + 1;
    buttons[i].dwFlags = THBF_ENABLED;
    wsprintfW(buttons[i].szTip, L"Probe button %u", i + 1);
  }
  taskbar->ThumbBarAddButtons(window, 2, buttons);
  for (int i = 1; i <= 2; ++i) {
    const std::wstring title = options.title + L" tab " + std::to_wstring(i);
    const HWND proxy = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"KplShellProbe", title.c_str(),
                                       WS_POPUP | WS_CAPTION, -32000, -32000, 10, 10, nullptr, nullptr,
                                       GetModuleHandleW(nullptr), nullptr);
    taskbar->RegisterTab(proxy, window);
    taskbar->SetTabOrder(proxy, nullptr);
  }
}

void SendTaskbarState(HWND window) {
  ITaskbarList3* taskbar = TaskbarList();
  if (!taskbar) return;
  if (!options.tooltip.empty()) taskbar->SetThumbnailTooltip(window, options.tooltip.c_str());
  if (options.hasClip) taskbar->SetThumbnailClip(window, &options.clip);
  if (options.toolbarTabs) AddToolbarAndTabs(taskbar, window);
  taskbar->Release();
}

// A 32-bit bitmap of one colour, large enough to cross in pieces.
HBITMAP LargeBitmap(std::uint32_t colour) {
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -300, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  const HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap) std::fill_n(static_cast<std::uint32_t*>(bits), 400 * 300, colour);
  return bitmap;
}

// Calls as fast as the taskbar answers them; the failures end up in the title.
void Flood(HWND window) {
  const HANDLE start = OpenEventW(SYNCHRONIZE, FALSE, L"KplFloodStart");
  if (start) {
    WaitForSingleObject(start, INFINITE);
    CloseHandle(start);
  }
  ITaskbarList3* taskbar = TaskbarList();
  int failed = 0;
  for (int i = 1; i <= options.flood; ++i) {
    if (!taskbar || FAILED(taskbar->SetProgressValue(window, static_cast<ULONGLONG>(i), static_cast<ULONGLONG>(options.flood))))
      ++failed;
    if (i % 10 != 0) continue;
    const HBITMAP bitmap = LargeBitmap(0xFF000000u | static_cast<std::uint32_t>(i));
    if (!bitmap || FAILED(DwmSetIconicLivePreviewBitmap(window, bitmap, nullptr, 0))) ++failed;
    if (bitmap) DeleteObject(bitmap);
  }
  if (taskbar) taskbar->Release();
  const std::wstring title = options.title + L" flooded " + std::to_wstring(failed);
  SetWindowTextW(window, title.c_str());
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == buttonCreated) {
    SendTaskbarState(window);
    if (options.flood > 0) PostMessageW(window, kFloodMessage, 0, 0);
    if (!options.lateProcessId.empty()) SetCurrentProcessExplicitAppUserModelID(options.lateProcessId.c_str());
    return 0;
  }
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint;
      const HDC dc = BeginPaint(window, &paint);
      RECT client;
      GetClientRect(window, &client);
      const int middle = client.right / 2;
      HBRUSH red = CreateSolidBrush(RGB(0xFF, 0, 0));
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 0xFF));
      const RECT left{0, 0, middle, client.bottom};
      const RECT right{middle, 0, client.right, client.bottom};
      FillRect(dc, &left, red);
      FillRect(dc, &right, blue);
      DeleteObject(red);
      DeleteObject(blue);
      EndPaint(window, &paint);
      return 0;
    }
    case kClearMessage:
      SetWindowValues(window, true);
      return 0;
    case kFloodMessage:
      Flood(window);
      return 0;
    case kFlashMessage: {
      FLASHWINFO flash{sizeof flash, window, static_cast<DWORD>(wParam), LOWORD(lParam), HIWORD(lParam)};
      FlashWindowEx(&flash);
      return 0;
    }
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window, message, wParam, lParam);
  }
}

void ReadOptions() {
  int count = 0;
  wchar_t** words = CommandLineToArgvW(GetCommandLineW(), &count);
  for (int i = 1; i < count; ++i) {
    const std::wstring word = words[i];
    const std::wstring next = i + 1 < count ? words[i + 1] : L"";
    if (word == L"--relaunch" || word == L"--toolbar-tabs") {
      (word == L"--relaunch" ? options.relaunch : options.toolbarTabs) = true;
      continue;
    }
    ++i;
    if (word == L"--title") options.title = next;
    if (word == L"--process-id") options.processId = next;
    if (word == L"--window-id") options.windowId = next;
    if (word == L"--late-process-id") options.lateProcessId = next;
    if (word == L"--tooltip") options.tooltip = next;
    if (word == L"--flood") options.flood = _wtoi(next.c_str());
    if (word == L"--clip") {
      options.hasClip = swscanf(next.c_str(), L"%ld,%ld,%ld,%ld", &options.clip.left, &options.clip.top,
                                &options.clip.right, &options.clip.bottom) == 4;
    }
  }
  LocalFree(words);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  ReadOptions();
  CoInitialize(nullptr);
  std::wstring title = options.title;
  if (!options.processId.empty()) {
    SetCurrentProcessExplicitAppUserModelID(options.processId.c_str());
    PWSTR read = nullptr;
    if (SUCCEEDED(GetCurrentProcessExplicitAppUserModelID(&read))) title += L" id=" + std::wstring(read);
    CoTaskMemFree(read);
  }
  buttonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = Proc;
  windowClass.hInstance = instance;
  windowClass.lpszClassName = L"KplShellProbe";
  RegisterClassW(&windowClass);
  // A client area of 300 x 200.
  RECT frame{0, 0, 300, 200};
  AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
  const HWND window = CreateWindowW(L"KplShellProbe", title.c_str(), WS_OVERLAPPEDWINDOW, 60, 60,
                                    frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr, instance, nullptr);
  SetWindowValues(window, false);
  ShowWindow(window, SW_SHOW);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  return 0;
}
