// A plain Win32 program for the emulator's tests of what a program tells the shell directly:
//   --title T            the window's title ("Shell probe" by default)
//   --process-id ID      SetCurrentProcessExplicitAppUserModelID before any window; the title
//                        then ends in " id=" and what GetCurrentProcessExplicitAppUserModelID reads
//   --late-process-id ID SetCurrentProcessExplicitAppUserModelID once the window has its button
//   --window-id ID       the window's own id, through its property store
//   --relaunch           the relaunch command, display name and icon and PreventPinning too
//   --tooltip TEXT       SetThumbnailTooltip once the button is created
//   --clip L,T,R,B       SetThumbnailClip once the button is created
// Its client area is red on the left half and blue on the right. Messages a test sends it:
// kClearMessage clears every property-store value; kFlashMessage calls FlashWindowEx with the
// flags in wParam and the count and rate in lParam's low and high words.

#include <windows.h>
#include <propvarutil.h>
#include <shellapi.h>
#include <shobjidl.h>
// The property keys defined here, after the headers that only declare GUIDs.
#include <initguid.h>
#include <propkey.h>

#include <string>

namespace {

constexpr UINT kClearMessage = WM_APP + 1;
constexpr UINT kFlashMessage = WM_APP + 2;

struct TOptions {
  std::wstring title = L"Shell probe";
  std::wstring processId;
  std::wstring windowId;
  std::wstring lateProcessId;
  bool relaunch = false;
  std::wstring tooltip;
  bool hasClip = false;
  RECT clip{};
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

void SendTaskbarState(HWND window) {
  ITaskbarList3* taskbar = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(&taskbar))))
    return;
  taskbar->HrInit();
  if (!options.tooltip.empty()) taskbar->SetThumbnailTooltip(window, options.tooltip.c_str());
  if (options.hasClip) taskbar->SetThumbnailClip(window, &options.clip);
  taskbar->Release();
}

LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == buttonCreated) {
    SendTaskbarState(window);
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
    if (word == L"--relaunch") {
      options.relaunch = true;
      continue;
    }
    ++i;
    if (word == L"--title") options.title = next;
    if (word == L"--process-id") options.processId = next;
    if (word == L"--window-id") options.windowId = next;
    if (word == L"--late-process-id") options.lateProcessId = next;
    if (word == L"--tooltip") options.tooltip = next;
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
