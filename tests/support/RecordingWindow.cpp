/*
 * Registers a window class whose procedure logs every message into the RecordingWindow passed as
 * creation data, creates one hidden window of it, and lets a test read the log back filtered by
 * message. The instance pointer travels through lpCreateParams into GWLP_USERDATA at WM_NCCREATE,
 * so messages that arrive before it are not logged. It is cleared at WM_NCDESTROY, so no message
 * after destruction touches the instance.
 */
#include "RecordingWindow.h"

#include "windows/WindowClass.h"

#include <gtest/gtest.h>

namespace kpltest {

namespace {

const wchar_t kClassName[] = L"KplTestRecordingWindow";

}  // namespace

RecordingWindow::RecordingWindow() {
  vcl::RegisterWindowClass({.name = kClassName, .procedure = &Procedure});
  // Passing this as the creation parameter is what Procedure picks up at WM_NCCREATE; without
  // WS_VISIBLE the window stays hidden.
  window_ = CreateWindowExW(0, kClassName, L"recording window", WS_OVERLAPPEDWINDOW, 0, 0, 200, 100, nullptr,
                            nullptr, GetModuleHandleW(nullptr), this);
  if (!window_) ADD_FAILURE() << "CreateWindowExW failed: " << GetLastError();
}

RecordingWindow::~RecordingWindow() {
  if (window_) DestroyWindow(window_);
}

WNDPROC RecordingWindow::OwnProcedure() noexcept { return &Procedure; }

std::vector<ReceivedMessage> RecordingWindow::Received(UINT message) const {
  std::vector<ReceivedMessage> found;
  for (const ReceivedMessage& received : received_)
    if (received.message == message) found.push_back(received);
  return found;
}

LRESULT CALLBACK RecordingWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    // WM_NCCREATE is the first message that carries the CREATESTRUCTW, so the pointer is stored
    // here before anything is logged.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* self = reinterpret_cast<RecordingWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self) {
    self->received_.push_back({message, wParam, lParam});
    // The last message a window gets; clearing the pointer stops a stale instance being used once
    // the window is gone.
    if (message == WM_NCDESTROY) SetWindowLongPtrW(window, GWLP_USERDATA, 0);
  }
  // Every message goes on to DefWindowProcW, so the window behaves as a plain one and only
  // observes.
  return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace kpltest
