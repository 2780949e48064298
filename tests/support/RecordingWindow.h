#pragma once
// A real, hidden top-level window whose own procedure records every message it receives, so a
// test can see what a hook passed on (and in which order, next to other events it logs).

#include <windows.h>

#include <vector>

namespace kpltest {

struct ReceivedMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

class RecordingWindow {
public:
  RecordingWindow();
  ~RecordingWindow();
  RecordingWindow(const RecordingWindow&) = delete;
  RecordingWindow& operator=(const RecordingWindow&) = delete;

  HWND Handle() const noexcept { return window_; }
  // The procedure the window was created with, to check that hooks put it back.
  static WNDPROC OwnProcedure() noexcept;

  // The messages of one kind that reached the window's own procedure, in order.
  std::vector<ReceivedMessage> Received(UINT message) const;
  void ClearReceived() { received_.clear(); }

private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  std::vector<ReceivedMessage> received_;
};

}  // namespace kpltest
