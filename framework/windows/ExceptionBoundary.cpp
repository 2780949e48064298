#include "windows/ExceptionBoundary.h"

#include "core/Exceptions.h"
#include "core/Text.h"

#include <atomic>
#include <string>

namespace vcl {

namespace {

std::atomic<TBoundaryHandler> installedHandler{nullptr};
thread_local TExceptionCapture* innermostCapture = nullptr;

std::wstring MessageOf(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message();
  } catch (const std::exception& e) {
    return FromUtf8(e.what());
  } catch (...) {
    return L"An unknown error occurred";
  }
}

}  // namespace

void SetBoundaryExceptionHandler(TBoundaryHandler handler) noexcept { installedHandler = handler; }

void HandleBoundaryException(std::exception_ptr error, HWND window) noexcept {
  for (TExceptionCapture* capture = innermostCapture; window && capture; capture = capture->outer_) {
    if (capture->window_ != window) continue;
    if (!capture->error_) capture->error_ = error;
    return;
  }
  try {
    if (TBoundaryHandler handler = installedHandler) {
      handler(error);
      return;
    }
    MessageBoxW(nullptr, MessageOf(error).c_str(), L"Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  } catch (...) {
    // A handler that fails itself has nowhere left to report to.
  }
}

LRESULT FailedMessageResult(UINT message) noexcept { return message == WM_CREATE ? -1 : 0; }

TExceptionCapture::TExceptionCapture() noexcept : outer_(innermostCapture) { innermostCapture = this; }

TExceptionCapture::~TExceptionCapture() { innermostCapture = outer_; }

void TExceptionCapture::ClaimCreation(HWND window) noexcept {
  if (TExceptionCapture* capture = innermostCapture; capture && !capture->window_) capture->window_ = window;
}

void TExceptionCapture::Rethrow() {
  if (!error_) return;
  std::exception_ptr error = std::move(error_);
  error_ = nullptr;
  std::rethrow_exception(error);
}

}  // namespace vcl
