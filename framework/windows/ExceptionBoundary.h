#pragma once
// No C++ exception may cross a Win32 frame. Code that Win32 calls (window procedures, callbacks)
// catches everything and hands it here, naming the window whose message failed: to the
// TExceptionCapture of that window's creation while the creation is under way (its owner
// rethrows after CreateWindowEx returns), otherwise to the handler the application installs,
// otherwise to a message box (core/Exceptions.h: SetBoundaryExceptionHandler, and
// HandleBoundaryException(error) for callbacks of no window).

#include "core/Exceptions.h"

#include <windows.h>

#include <exception>

namespace vcl {

// Called from a catch block at a Win32 boundary, with the window whose message failed (null
// for none). Never throws.
void HandleBoundaryException(std::exception_ptr error, HWND window) noexcept;

// The result a message handler returns when it failed: -1 fails WM_CREATE (and so the
// CreateWindowEx that sent it), 0 fails WM_NCCREATE and means "not handled" elsewhere.
LRESULT FailedMessageResult(UINT message) noexcept;

// The errors of one window creation, carried out of CreateWindowEx:
//
//   TExceptionCapture capture;           // right before the creation
//   HWND window = CreateWindowExW(...);   // a failing WM_CREATE makes it return null
//   capture.Rethrow();                    // the creation's first error, if any
//
// The capture serves the window created next on this thread: that window claims it at its
// first message (ClaimCreation). From then on it takes the errors of that window's messages and
// nothing else: an error of another window's message during the creation (a notification the
// creation caused, a message sent from elsewhere) goes to the application's handler. Of two
// errors of one creation it keeps the first, the cause; later ones are follow-ons and dropped.
// Captures nest with creations.
class TExceptionCapture {
public:
  TExceptionCapture() noexcept;
  ~TExceptionCapture();
  TExceptionCapture(const TExceptionCapture&) = delete;
  TExceptionCapture& operator=(const TExceptionCapture&) = delete;

  bool Captured() const noexcept { return static_cast<bool>(error_); }
  // Throws the captured exception, if any, and forgets it.
  void Rethrow();

  // Windows of classes registered with CreationWindowProc (windows/WindowHook.h) claim their
  // creation by themselves. A window procedure of its own calls this at the window's first
  // message (WM_NCCREATE) and hands its errors over with HandleBoundaryException(error, window):
  // the innermost open capture on this thread, if it serves no window yet, takes this one.
  //
  //   LRESULT CALLBACK ProxyProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  //     if (message == WM_NCCREATE) vcl::TExceptionCapture::ClaimCreation(window);
  //     try { ... } catch (...) {
  //       vcl::HandleBoundaryException(std::current_exception(), window);
  //       return vcl::FailedMessageResult(message);
  //     }
  //   }
  static void ClaimCreation(HWND window) noexcept;

private:
  friend void HandleBoundaryException(std::exception_ptr, HWND) noexcept;
  TExceptionCapture* outer_;
  HWND window_ = nullptr;
  std::exception_ptr error_;
};

}  // namespace vcl
