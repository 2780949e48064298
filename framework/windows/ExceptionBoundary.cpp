/*
 * Routes an exception caught at a window-message boundary to the innermost TExceptionCapture on
 * this thread that claimed that window; the capture's owner raises it later through Rethrow. With
 * no window, or no matching capture, the one-argument HandleBoundaryException handles it. Captures
 * form a per-thread stack linked through outer_.
 */
#include "windows/ExceptionBoundary.h"

namespace vcl {

namespace {

thread_local TExceptionCapture* innermostCapture = nullptr;

}  // namespace

void HandleBoundaryException(std::exception_ptr error, HWND window) noexcept {
  for (TExceptionCapture* capture = innermostCapture; window && capture; capture = capture->outer_) {
    if (capture->window_ != window) continue;
    // Only the first error is kept; later ones for the same capture are dropped.
    if (!capture->error_) capture->error_ = error;
    return;
  }
  HandleBoundaryException(error);
}

// Returning -1 from WM_CREATE makes window creation fail.
LRESULT FailedMessageResult(UINT message) noexcept { return message == WM_CREATE ? -1 : 0; }

TExceptionCapture::TExceptionCapture() noexcept : outer_(innermostCapture) { innermostCapture = this; }

TExceptionCapture::~TExceptionCapture() { innermostCapture = outer_; }

void TExceptionCapture::ClaimCreation(HWND window) noexcept {
  // Only the innermost capture can claim a window, and only if it has not claimed one yet.
  if (TExceptionCapture* capture = innermostCapture; capture && !capture->window_) capture->window_ = window;
}

void TExceptionCapture::Rethrow() {
  if (!error_) return;
  std::exception_ptr error = std::move(error_);
  error_ = nullptr;
  std::rethrow_exception(error);
}

}  // namespace vcl
