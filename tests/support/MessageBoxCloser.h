#pragma once
// While it lives, closes every message box this thread shows, noting the last one's caption and
// text, so a test can let code show one without hanging: make a closer, run the code, read what
// it saw.

#include <windows.h>

#include <string>

namespace kpltest {

class MessageBoxCloser {
public:
  MessageBoxCloser() {
    Seen() = {};
    timer_ = SetTimer(nullptr, 0, 50, &Close);
  }
  ~MessageBoxCloser() { KillTimer(nullptr, timer_); }
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  // Empty until a box was closed.
  const std::wstring& Caption() const noexcept { return Seen().caption; }
  const std::wstring& Text() const noexcept { return Seen().text; }

private:
  struct TSeen {
    std::wstring caption;
    std::wstring text;
  };
  static TSeen& Seen() noexcept {
    static TSeen seen;
    return seen;
  }
  static void CALLBACK Close(HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", nullptr);
    if (!box || GetWindowThreadProcessId(box, nullptr) != GetCurrentThreadId()) return;
    wchar_t buffer[256] = {};
    GetWindowTextW(box, buffer, 256);
    Seen().caption = buffer;
    GetDlgItemTextW(box, 0xFFFF, buffer, 256);
    Seen().text = buffer;
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  }

  UINT_PTR timer_ = 0;
};

}  // namespace kpltest
