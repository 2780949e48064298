#pragma once
// Conversions at the edges where text must leave UTF-16 (std::exception::what, printf-style
// formatting).

#include <string>
#include <string_view>

namespace vcl {

std::string ToUtf8(std::wstring_view text);
std::wstring FromUtf8(std::string_view text);

// swprintf into a std::wstring; the format is always a literal of ours.
template <class... Args>
std::wstring Format(const wchar_t* format, Args... args);

}  // namespace vcl

#include <cwchar>
#include <vector>

template <class... Args>
std::wstring vcl::Format(const wchar_t* format, Args... args) {
  std::vector<wchar_t> buffer(64);
  for (;;) {
    int written = std::swprintf(buffer.data(), buffer.size(), format, args...);
    if (written >= 0 && static_cast<std::size_t>(written) < buffer.size())
      return std::wstring(buffer.data(), static_cast<std::size_t>(written));
    buffer.resize(buffer.size() * 4);
  }
}
