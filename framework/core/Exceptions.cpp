/*
 * Builds exception messages from the system's error text, and sends exceptions that may not travel
 * on to an installed handler or, failing that, to a message box. The handler is a function pointer
 * held in an atomic, so setting it and reading it do not race.
 */
#include "core/Exceptions.h"

#include "core/Text.h"

#include <atomic>

namespace vcl {

namespace {

std::atomic<TBoundaryHandler> installedHandler{nullptr};

std::wstring MessageOf(std::exception_ptr error) {
  // Rethrowing inside try recovers the stored exception's type. Framework exceptions give their
  // UTF-16 message; other std::exceptions give their UTF-8 what(), converted.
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

Exception::Exception(std::wstring message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

std::wstring SysErrorMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  // When FormatMessageW fails, buffer stays null and length is 0, which gives an empty string.
  std::wstring text(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
    text.pop_back();
  return text;
}

void OleCheck(HRESULT result) {
  // Non-negative results, S_OK and S_FALSE among them, are successes.
  if (result >= 0) return;
  std::wstring message = SysErrorMessage(static_cast<DWORD>(result));
  if (message.empty())
    message = Format(L"OLE error %.8x", static_cast<unsigned>(result));
  throw EOleSysError(std::move(message), result);
}

void OleCheck(HRESULT result, const wchar_t* call) {
  try {
    OleCheck(result);
  } catch (const EOleSysError& e) {
    throw EOleSysError(std::wstring(call) + L": " + e.Message(), result);
  }
}

void ListIndexError(long long index) {
  throw EListError(Format(L"List index out of bounds (%lld)", index));
}

void SetBoundaryExceptionHandler(TBoundaryHandler handler) noexcept { installedHandler = handler; }

void HandleBoundaryException(std::exception_ptr error) noexcept {
  try {
    if (TBoundaryHandler handler = installedHandler) {
      // An installed handler takes over entirely, and no message box is shown.
      handler(error);
      return;
    }
    MessageBoxW(nullptr, MessageOf(error).c_str(), L"Error", MB_OK | MB_ICONERROR | MB_TASKMODAL);
  } catch (...) {
    // A handler that fails itself has nowhere left to report to.
  }
}

}  // namespace vcl
