/*
 * Provides the helpers the emulator tests share. It starts test programs and the taskbar process,
 * sends control commands whose replies are parsed as JSON, and reads the taskbar's JSON-lines log
 * from a byte mark on. It also makes windows, DIBs and property-store values for the taskbar to
 * read. TaskbarProcess::Start returns once the taskbar's window class exists, and Stop asks for
 * "quit" over the control channel before it forces an end. Log re-reads the whole file on each
 * query. TestWindow finds its own object through GWLP_USERDATA, and ButtonOf and ButtonTitled
 * search the buttons of a "scan" reply.
 */
#include "EmulatorFixture.h"

#include "ControlClient.h"
#include "Protocol.h"

#include <gtest/gtest.h>
// The property keys defined here, after the headers that only declare GUIDs.
#include <initguid.h>
#include <propkey.h>
#include <propsys.h>
#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

namespace emutest {

namespace {

// Reads into a fixed buffer of 1024 characters. A return of 0 means the variable is unset or the
// call failed. A return of 1024 or more is the size needed for a longer value. Both cases give an
// empty string, so a missing variable turns EmulatorFile(L"x") into L"\\x".
std::wstring Environment(const wchar_t* name) {
  wchar_t value[1024] = L"";
  const DWORD length = GetEnvironmentVariableW(name, value, ARRAYSIZE(value));
  return length && length < ARRAYSIZE(value) ? std::wstring(value, length) : std::wstring();
}

// Keeps, in log order, the entries whose "kind" and whose field named by key both equal the given
// texts exactly.
std::vector<JsonValue> Matching(const std::vector<JsonValue>& entries, const char* kind, const char* key,
                                const std::string& value) {
  std::vector<JsonValue> found;
  for (const JsonValue& entry : entries)
    if (entry["kind"].text == kind && entry[key].text == value) found.push_back(entry);
  return found;
}

}  // namespace

std::wstring EmulatorFile(const std::wstring& name) { return Environment(L"KPL_EMULATOR_BIN") + L"\\" + name; }

std::wstring BuildFile(const std::wstring& relativePath) {
  std::wstring path = Environment(L"KPL_BUILD_WINDOWS") + L"\\" + relativePath;
  // The runner's relative paths use '/', so "demos/Sample/Sample.exe" becomes
  // "demos\Sample\Sample.exe" under the build folder.
  std::replace(path.begin(), path.end(), L'/', L'\\');
  return path;
}

Program::Program(const std::wstring& path, const std::wstring& arguments) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The path is quoted so that a folder name with spaces stays one argument.
  std::wstring commandLine = L"\"" + path + L"\"";
  if (!arguments.empty()) commandLine += L" " + arguments;
  // If CreateProcessW fails, process_ stays empty: Started() returns false and Id() returns 0,
  // with no error reported here.
  if (CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    // Only the process handle is kept; the primary thread's handle is closed at once so that it
    // does not stay open for the program's life.
    CloseHandle(process.hThread);
    process_.reset(process.hProcess);
  }
}

Program::~Program() {
  // Ends the program with exit code 0 and does not wait, so it may still be going away when the
  // next test starts.
  if (process_) TerminateProcess(process_.get(), 0);
}

void Program::Kill() {
  if (!process_) return;
  // Exit code 1, and the wait makes the end certain before Kill returns. The handle is kept, so
  // WaitForExit afterwards reports 1.
  TerminateProcess(process_.get(), 1);
  WaitForSingleObject(process_.get(), INFINITE);
}

DWORD Program::WaitForExit(DWORD timeoutMs) {
  DWORD exitCode = STILL_ACTIVE;
  // STILL_ACTIVE is returned on a time-out and also when no process was started; a caller cannot
  // tell these apart.
  if (process_ && WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0)
    GetExitCodeProcess(process_.get(), &exitCode);
  return exitCode;
}

void TaskbarProcess::Start(const std::wstring& logPath) {
  // Stopping first means a second Start replaces the running taskbar instead of leaving two.
  Stop();
  std::wstring commandLine = L"\"" + EmulatorFile(L"kpltaskbar.exe") + L"\" \"" + logPath + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // This ASSERT inside a void function only returns from Start. The test goes on and fails at its
  // first control command.
  ASSERT_TRUE(CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                             &process))
      << "cannot start " << std::string(commandLine.begin(), commandLine.end());
  CloseHandle(process.hThread);
  process_.reset(process.hProcess);
  // The taskbar's window class appearing is taken as the sign that it can answer control commands.
  ASSERT_TRUE(WaitUntil([] { return FindWindowW(emu::kTaskbarWindowClass, nullptr) != nullptr; }))
      << "the taskbar process shows no window";
}

void TaskbarProcess::Stop() {
  if (!process_) return;
  HRESULT result = S_OK;
  // The reply is ignored; "quit" only asks, and the bounded wait below decides what happens next.
  emu::ControlCommand(L"quit", result);
  // After 10 seconds without exiting, the process is forced to end with code 1.
  if (WaitForSingleObject(process_.get(), 10000) != WAIT_OBJECT_0) TerminateProcess(process_.get(), 1);
  process_.reset();
  // Waiting for the window to vanish keeps the next Start's FindWindowW from seeing the old
  // process's window.
  WaitUntil([] { return FindWindowW(emu::kTaskbarWindowClass, nullptr) == nullptr; });
}

// There is no process handle here, so it can only ask to quit. If the taskbar ignores the request,
// it is still running after the wait times out.
void StopStrayTaskbar() {
  if (!FindWindowW(emu::kTaskbarWindowClass, nullptr)) return;
  HRESULT result = S_OK;
  emu::ControlCommand(L"quit", result);
  WaitUntil([] { return FindWindowW(emu::kTaskbarWindowClass, nullptr) == nullptr; });
}

JsonValue Control(const std::wstring& command) {
  HRESULT result = S_OK;
  const std::string reply = emu::ControlCommand(command, result);
  // A missing answer records a non-fatal failure. Any reply that did come is still parsed, and an
  // empty one gives a null JsonValue.
  EXPECT_EQ(S_OK, result) << "no answer to " << std::string(command.begin(), command.end());
  if (reply.empty()) return {};
  return JsonValue::Parse(reply);
}

// Pumps this thread's queue before each check, so the test's own windows answer what the taskbar
// sends them while the test waits. The condition is checked at least once even with a zero
// timeout. It is then polled every 20 ms, and the call gives up at the first check after the
// deadline.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG end = GetTickCount64() + timeoutMs;
  for (;;) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (condition()) return true;
    if (GetTickCount64() > end) return false;
    Sleep(20);
  }
}

Log::Log() {
  wchar_t directory[MAX_PATH];
  GetTempPathW(MAX_PATH, directory);
  // A file per test process in the temp folder, e.g. "kpl-emulator-test-1234.log". It is deleted
  // so that entries of an earlier run with the same id are not read.
  path_ = std::wstring(directory) + L"kpl-emulator-test-" + std::to_wstring(GetCurrentProcessId()) + L".log";
  DeleteFileW(path_.c_str());
}

std::string Log::Read() const {
  // FILE_SHARE_WRITE lets the taskbar keep writing while the log is read; a file that does not
  // exist yet reads as empty.
  const HANDLE opened = CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string text;
  if (opened == INVALID_HANDLE_VALUE) return text;
  const emu::TKernelHandle file(opened);
  char buffer[65536];
  DWORD read = 0;
  while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) text.append(buffer, read);
  return text;
}

// The mark is a byte offset: Entries skips exactly the text present at this moment.
void Log::Mark() { mark_ = Read().size(); }

std::vector<JsonValue> Log::Entries() const {
  const std::string text = Read();
  std::vector<JsonValue> entries;
  // std::min keeps substr from throwing when the file is now shorter than the mark; the result is
  // then empty.
  std::istringstream lines(text.substr(std::min(mark_, text.size())));
  // Each non-empty line is parsed as one JSON entry, so a writer must put exactly one entry per
  // line.
  for (std::string line; std::getline(lines, line);)
    if (!line.empty()) entries.push_back(JsonValue::Parse(line));
  return entries;
}

std::vector<JsonValue> Log::Calls(const std::string& op) const { return Matching(Entries(), "call", "op", op); }

std::vector<JsonValue> Log::Sent(const std::string& message) const {
  return Matching(Entries(), "sent", "message", message);
}

std::vector<JsonValue> Log::Handled(const std::string& message) const {
  return Matching(Entries(), "handled", "message", message);
}

TestWindow::TestWindow(const std::wstring& title, Kind kind) {
  // The class is registered once per process through this static's initializer; every later window
  // reuses the same atom.
  static const ATOM windowClass = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof description;
    description.lpfnWndProc = &TestWindow::Proc;
    description.hInstance = GetModuleHandleW(nullptr);
    description.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    description.lpszClassName = L"KplEmulatorTestWindow";
    return RegisterClassExW(&description);
  }();
  const bool proxy = kind == Kind::Proxy;
  // Passing `this` as the create parameter lets Proc store it at WM_NCCREATE. A proxy is a 10 x 10
  // no-activate tool window at -32000 and is never shown. Other windows are 300 x 200 overlapped
  // windows at 40, 40.
  window_.reset(CreateWindowExW(proxy ? WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE : 0, MAKEINTATOM(windowClass),
                                title.c_str(), proxy ? WS_POPUP | WS_CAPTION : WS_OVERLAPPEDWINDOW, proxy ? -32000 : 40,
                                proxy ? -32000 : 40, proxy ? 10 : 300, proxy ? 10 : 200, nullptr, nullptr,
                                GetModuleHandleW(nullptr), this));
  if (proxy) return;
  // Windows of one program share a button; each test window has an application id of its own,
  // and so a button of its own, before it is shown.
  static int windows = 0;
  // The counter gives ids such as "KplEmulatorTest.Window1", then "Window2". The id is set before
  // ShowWindow, so the button is made under the window's own id.
  SetWindowAppId(Handle(), L"KplEmulatorTest.Window" + std::to_wstring(++windows));
  ShowWindow(Handle(), SW_SHOW);
}

namespace {

void SetWindowValue(HWND window, const PROPERTYKEY& key, const PROPVARIANT& value) {
  IPropertyStore* store = nullptr;
  // The ASSERT only returns from this helper, so callers go on after a failed store lookup. The
  // unique_ptr releases the store on every path.
  ASSERT_EQ(S_OK, SHGetPropertyStoreForWindow(window, IID_IPropertyStore, reinterpret_cast<void**>(&store)));
  const std::unique_ptr<IPropertyStore, emu::TComRelease> owned(store);
  EXPECT_EQ(S_OK, store->SetValue(key, value));
}

}  // namespace

void SetWindowProperty(HWND window, const PROPERTYKEY& key, const std::wstring& text) {
  PROPVARIANT value;
  PropVariantInit(&value);
  // An empty text leaves the PROPVARIANT as VT_EMPTY, which is how the key is cleared. Otherwise
  // pwszVal points into the caller's string during the call.
  if (!text.empty()) {
    value.vt = VT_LPWSTR;
    value.pwszVal = const_cast<wchar_t*>(text.c_str());
  }
  SetWindowValue(window, key, value);
}

void SetWindowFlag(HWND window, const PROPERTYKEY& key, bool flag) {
  PROPVARIANT value;
  PropVariantInit(&value);
  value.vt = VT_BOOL;
  // VT_BOOL holds VARIANT_TRUE (-1) for true, not 1.
  value.boolVal = flag ? VARIANT_TRUE : VARIANT_FALSE;
  SetWindowValue(window, key, value);
}

void SetWindowAppId(HWND window, const std::wstring& id) { SetWindowProperty(window, PKEY_AppUserModel_ID, id); }

std::vector<ReceivedMessage> TestWindow::Received(UINT message) const {
  std::vector<ReceivedMessage> found;
  for (const ReceivedMessage& received : received_)
    if (received.message == message) found.push_back(received);
  return found;
}

LRESULT CALLBACK TestWindow::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_NCCREATE is the first message that carries the create parameters. Messages that come before
  // it find no object and are not recorded.
  if (message == WM_NCCREATE)
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
  auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self) {
    // Every message is recorded before the test's handler runs, and Forget clears the record.
    self->received_.push_back({message, wParam, lParam});
    if (self->onMessage) self->onMessage(message, wParam, lParam);
  }
  // What the shell sends is only recorded: a close, a system command or an activation changes
  // nothing here (the default activation would focus the window and activate it once more).
  if (message == WM_CLOSE || message == WM_SYSCOMMAND || message == WM_ACTIVATE) return 0;
  return DefWindowProcW(window, message, wParam, lParam);
}

Dwm::Dwm() {
  wchar_t system[MAX_PATH];
  GetSystemDirectoryW(system, MAX_PATH);
  // Loads dwmapi.dll by its full system path so that the prefix's own copy is the one used. If the
  // load fails, every entry point stays null.
  module.reset(LoadLibraryW((std::wstring(system) + L"\\dwmapi.dll").c_str()));
  if (!module) return;
  // GetProcAddress's result goes through void* to the member's exact function-pointer type. A name
  // that is not exported leaves that member null.
  auto find = [&](const char* name, auto& entry) {
    entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(
        reinterpret_cast<void*>(GetProcAddress(module.get(), name)));
  };
  find("DwmSetWindowAttribute", SetWindowAttribute);
  find("DwmSetIconicThumbnail", SetIconicThumbnail);
  find("DwmSetIconicLivePreviewBitmap", SetIconicLivePreviewBitmap);
  find("DwmInvalidateIconicBitmaps", InvalidateIconicBitmaps);
}

TaskbarListPointer CreateTaskbarList() {
  // COM is initialized on every call and the result is ignored; repeated calls on one thread are
  // allowed by COM.
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  ITaskbarList4* list = nullptr;
  const HRESULT result = CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList4,
                                          reinterpret_cast<void**>(&list));
  EXPECT_EQ(S_OK, result);
  if (result == S_OK) {
    EXPECT_EQ(S_OK, list->HrInit());
  }
  // A failed creation gives a null pointer and one failed expectation, so callers must check the
  // pointer before use.
  return TaskbarListPointer(result == S_OK ? list : nullptr);
}

emu::TBitmapHandle MakeDib(const emu::TPixels& pixels, bool topDown) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = pixels.width;
  // A negative height makes the DIB top-down in memory.
  info.bmiHeader.biHeight = topDown ? -pixels.height : pixels.height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  emu::TBitmapHandle bitmap(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  auto* rows = static_cast<std::uint32_t*>(bits);
  for (int y = 0; y < pixels.height; ++y) {
    // For a bottom-up bitmap of height 20, picture row 0 is stored in memory row 19 and row 19 in
    // memory row 0.
    const int memoryRow = topDown ? y : pixels.height - 1 - y;
    // Each pixel is stored as its 32-bit ARGB value, which a 32-bit BI_RGB DIB holds as blue,
    // green, red, alpha bytes.
    for (int x = 0; x < pixels.width; ++x) rows[memoryRow * pixels.width + x] = pixels.At(x, y);
  }
  return bitmap;
}

emu::TPixels Solid(int width, int height, std::uint32_t argb) {
  emu::TPixels pixels;
  pixels.width = width;
  pixels.height = height;
  // Widening to size_t before multiplying keeps large sizes from overflowing int.
  pixels.argb.assign(static_cast<std::size_t>(width) * height, argb);
  return pixels;
}

emu::TIconHandle SolidIcon(std::uint32_t argb) { return emu::IconOfPixels(Solid(16, 16, argb)); }

JsonValue ButtonOf(HWND window) {
  const JsonValue state = Control(L"scan");
  // Matches a button by the number its "window" field holds, converted the same way Handle()
  // converts a window.
  for (const JsonValue& button : state["buttons"].items)
    if (button["window"].number == Handle(window)) return button;
  return {};
}

JsonValue ButtonTitled(const std::string& titleStart) {
  const JsonValue state = Control(L"scan");
  for (const JsonValue& button : state["buttons"].items)
    if (button["title"].text.rfind(titleStart, 0) == 0) return button;
  return {};
}

emu::TPixels PixelsOf(const JsonValue& answer) {
  emu::TPixels pixels;
  pixels.width = static_cast<int>(answer["width"].number);
  pixels.height = static_cast<int>(answer["height"].number);
  // Pixels are taken in the order the answer lists them, which must match the width-by-height row
  // order TPixels::At expects.
  for (const JsonValue& value : answer["pixels"].items) pixels.argb.push_back(static_cast<std::uint32_t>(value.number));
  return pixels;
}

// The handle becomes an unsigned integer first, then a signed 64-bit number, the form the JSON
// answers compare against.
std::int64_t Handle(HWND window) { return static_cast<std::int64_t>(reinterpret_cast<UINT_PTR>(window)); }

}  // namespace emutest
