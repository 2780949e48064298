#pragma once
// What the emulator tests share: the taskbar process started and stopped from the test, the
// control interface, the JSON-lines log read from a mark on, windows of the test's own that
// record what the taskbar sends them, and the emulator's DWM and taskbar list entry points as
// the prefix provides them.

#include "JsonValue.h"

#include "Handles.h"
#include "Pixels.h"

#include <windows.h>
#include <commctrl.h>
#include <dwmapi.h>
#include <shobjidl.h>

#include <functional>
#include <string>
#include <vector>

namespace emutest {

// A file of the emulator's build folder, and any file of the build folder by its relative
// path ("demos/Sample/Sample.exe"); the runner names both folders.
std::wstring EmulatorFile(const std::wstring& name);
std::wstring BuildFile(const std::wstring& relativePath);

// A program started in the emulator's prefix, with a command line's arguments, ended with the test.
class Program {
public:
  explicit Program(const std::wstring& path, const std::wstring& arguments = {});
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;
  bool Started() const { return process_ != nullptr; }
  DWORD Id() const { return process_ ? GetProcessId(process_.get()) : 0; }
  // Its exit code once it has ended, within the time; STILL_ACTIVE while it runs.
  DWORD WaitForExit(DWORD timeoutMs);
  // Ends it at once, as the task manager does: nothing of it runs to clean up.
  void Kill();

private:
  emu::TKernelHandle process_;
};

class TaskbarProcess {
public:
  TaskbarProcess() = default;
  ~TaskbarProcess() { Stop(); }
  TaskbarProcess(const TaskbarProcess&) = delete;
  TaskbarProcess& operator=(const TaskbarProcess&) = delete;

  // Starts it with this log and waits until it answers.
  void Start(const std::wstring& logPath);
  // Asks it to quit and waits until the process has ended.
  void Stop();

private:
  emu::TKernelHandle process_;
};

// Ends any taskbar process left running, so a test starts from none.
void StopStrayTaskbar();

// A control command's parsed answer; a failed test when there is no answer.
JsonValue Control(const std::wstring& command);

// Waits, handling this thread's messages, until the condition holds; false on time-out.
// The default is generous: a loaded machine starts a Wine process slowly.
bool WaitUntil(const std::function<bool()>& condition, DWORD timeoutMs = 30000);

class Log {
public:
  Log();
  const std::wstring& Path() const { return path_; }
  // Forgets what is there so far: Entries returns only what comes after.
  void Mark();
  std::vector<JsonValue> Entries() const;
  // The entries of one kind ("call", "sent", "handled") whose second field matches: op or
  // message.
  std::vector<JsonValue> Calls(const std::string& op) const;
  std::vector<JsonValue> Sent(const std::string& message) const;
  std::vector<JsonValue> Handled(const std::string& message) const;

private:
  std::string Read() const;
  std::wstring path_;
  std::size_t mark_ = 0;
};

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

// A top-level window of the test: visible and unowned (so it gets a button) unless made as a
// hidden tool window (as a tab's proxy is). It records what it receives and lets a test answer.
class TestWindow {
public:
  enum class Kind { Button, Proxy };
  explicit TestWindow(const std::wstring& title, Kind kind = Kind::Button);
  HWND Handle() const { return window_.get(); }
  std::vector<ReceivedMessage> Received(UINT message) const;
  void Forget() { received_.clear(); }
  std::function<void(UINT message, WPARAM wParam, LPARAM lParam)> onMessage;

private:
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  std::vector<ReceivedMessage> received_;
  emu::TWindowHandle window_;
};

// Sets the window's own application id through its property store (the prefix's shell32 is the
// emulator's); an empty id clears it. The same for any key: an empty text clears it.
void SetWindowAppId(HWND window, const std::wstring& id);
void SetWindowProperty(HWND window, const PROPERTYKEY& key, const std::wstring& text);
void SetWindowFlag(HWND window, const PROPERTYKEY& key, bool flag);

// The prefix's dwmapi.dll (the emulator's) and its four forwarded calls.
struct Dwm {
  Dwm();
  emu::TModuleHandle module;
  decltype(&::DwmSetWindowAttribute) SetWindowAttribute = nullptr;
  decltype(&::DwmSetIconicThumbnail) SetIconicThumbnail = nullptr;
  decltype(&::DwmSetIconicLivePreviewBitmap) SetIconicLivePreviewBitmap = nullptr;
  decltype(&::DwmInvalidateIconicBitmaps) InvalidateIconicBitmaps = nullptr;
  HRESULT SetBool(HWND window, DWORD attribute, BOOL value) const {
    return SetWindowAttribute(window, attribute, &value, sizeof value);
  }
};

// The prefix's taskbar list object, made as the library makes it.
using TaskbarListPointer = std::unique_ptr<ITaskbarList4, emu::TComRelease>;
TaskbarListPointer CreateTaskbarList();

struct ImageListFree {
  void operator()(HIMAGELIST images) const noexcept { ImageList_Destroy(images); }
};
using ImageList = std::unique_ptr<std::remove_pointer_t<HIMAGELIST>, ImageListFree>;

// A 32-bit DIB section holding the pixels, top-down or bottom-up in memory.
emu::TBitmapHandle MakeDib(const emu::TPixels& pixels, bool topDown);
emu::TPixels Solid(int width, int height, std::uint32_t argb);
emu::TIconHandle SolidIcon(std::uint32_t argb);

// The state's entry for a window's button, or for the first button whose title begins so; null
// when there is none. Both look for new windows first.
JsonValue ButtonOf(HWND window);
JsonValue ButtonTitled(const std::string& titleStart);
// The pixels of a JSON answer of "pixels" or "bitmap".
emu::TPixels PixelsOf(const JsonValue& answer);
std::int64_t Handle(HWND window);

}  // namespace emutest

