#include "core/Exceptions.h"

#include "core/Text.h"

namespace vcl {

Exception::Exception(std::wstring message)
    : message_(std::move(message)), utf8_(ToUtf8(message_)) {}

std::wstring SysErrorMessage(DWORD code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring text(buffer ? buffer : L"", length);
  if (buffer) LocalFree(buffer);
  while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n'))
    text.pop_back();
  return text;
}

void OleCheck(HRESULT result) {
  if (result >= 0) return;
  std::wstring message = SysErrorMessage(static_cast<DWORD>(result));
  if (message.empty())
    message = Format(L"OLE error %.8x", static_cast<unsigned>(result));
  throw EOleSysError(std::move(message), result);
}

void ListIndexError(long long index) {
  throw EListError(Format(L"List index out of bounds (%lld)", index));
}

}  // namespace vcl
