#pragma once
// The framework's exceptions. Messages are UTF-16; what() gives them as UTF-8 so an
// Exception can also be caught as a std::exception.

#include <windows.h>

#include <exception>
#include <string>

namespace vcl {

class Exception : public std::exception {
public:
  explicit Exception(std::wstring message);
  const std::wstring& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return utf8_.c_str(); }

private:
  std::wstring message_;
  std::string utf8_;
};

class EConvertError : public Exception { using Exception::Exception; };
class EListError : public Exception { using Exception::Exception; };
class EComponentError : public Exception { using Exception::Exception; };
class EInvalidOperation : public Exception { using Exception::Exception; };

class EOleSysError : public Exception {
public:
  EOleSysError(std::wstring message, HRESULT errorCode)
      : Exception(std::move(message)), errorCode_(errorCode) {}
  HRESULT ErrorCode() const noexcept { return errorCode_; }

private:
  HRESULT errorCode_;
};

// The system's text for an error or result code, trailing line breaks removed; empty when
// the system has none.
std::wstring SysErrorMessage(DWORD code);

// Raises EOleSysError for a result code with the severity bit set; success codes pass.
void OleCheck(HRESULT result);
// The same, with the failed call's name before the system's text: "IFileDialog::Show: ...".
void OleCheck(HRESULT result, const wchar_t* call);

// "List index out of bounds (%d)"
[[noreturn]] void ListIndexError(long long index);

// An exception that may not travel on (from a noexcept path, or across a Win32 frame: see
// windows/ExceptionBoundary.h) goes to the handler the application installs, otherwise to a
// message box.
using TBoundaryHandler = void (*)(std::exception_ptr error);

// Installs the handler for exceptions nobody captures; null restores the message box.
void SetBoundaryExceptionHandler(TBoundaryHandler handler) noexcept;

// Called from a catch block that may not rethrow. Never throws.
void HandleBoundaryException(std::exception_ptr error) noexcept;

}  // namespace vcl
