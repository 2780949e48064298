#pragma once
// No C++ exception may cross a Win32 frame. Code that Win32 calls (window procedures, callbacks)
// catches everything and hands it here: to the innermost TExceptionCapture on this thread when
// one is open (its owner rethrows after the Win32 call returns), otherwise to the handler the
// application installs, otherwise to a message box.

#include <windows.h>

#include <exception>

namespace vcl {

using TBoundaryHandler = void (*)(std::exception_ptr error);

// Installs the handler for exceptions nobody captures; null restores the message box.
void SetBoundaryExceptionHandler(TBoundaryHandler handler) noexcept;

// Called from a catch block at a Win32 boundary. Never throws.
void HandleBoundaryException(std::exception_ptr error) noexcept;

// The result a message handler returns when it failed: -1 fails WM_CREATE (and so the
// CreateWindowEx that sent it), 0 fails WM_NCCREATE and means "not handled" elsewhere.
LRESULT FailedMessageResult(UINT message) noexcept;

// While it lives, the first exception caught at a boundary on this thread is kept here instead
// of going to the handler. Scopes nest; the innermost one captures.
class TExceptionCapture {
public:
  TExceptionCapture() noexcept;
  ~TExceptionCapture();
  TExceptionCapture(const TExceptionCapture&) = delete;
  TExceptionCapture& operator=(const TExceptionCapture&) = delete;

  bool Captured() const noexcept { return static_cast<bool>(error_); }
  // Throws the captured exception, if any, and forgets it.
  void Rethrow();

private:
  friend void HandleBoundaryException(std::exception_ptr) noexcept;
  TExceptionCapture* outer_;
  std::exception_ptr error_;
};

}  // namespace vcl
