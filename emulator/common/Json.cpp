/*
 * Builds JSON text by appending to strings. Each Add formats one value, and Raw appends it as a
 * name:value pair with a comma before every pair but the first. Strings go through Utf8 and
 * JsonString, while nested objects and arrays are added as their finished Text. Nothing checks for
 * repeated names.
 */
#include "Json.h"

#include <cstdio>

namespace emu {

std::string Utf8(const std::wstring& text) {
  // Returns early because the converter cannot size an empty input.
  if (text.empty()) return {};
  // The first call only measures the UTF-8 length; the second fills a string of that size.
  const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                       nullptr, nullptr);
  std::string result(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                      nullptr);
  return result;
}

std::string JsonString(const std::wstring& text) {
  std::string result = "\"";
  for (const char c : Utf8(text)) {
    switch (c) {
      case '"': result += "\\\""; break;
      case '\\': result += "\\\\"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\t': result += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
          result += escaped;
        } else {
          result += c;
        }
    }
  }
  return result + "\"";
}

TJsonObject& TJsonObject::Raw(const char* name, const std::string& json) {
  // Example: Add("a", 1) then Add("b", true) leaves fields_ as "a":1,"b":true and Text() as
  // {"a":1,"b":true}. Names are written without escaping, so they must be plain.
  if (!fields_.empty()) fields_ += ',';
  fields_ += '"';
  fields_ += name;
  fields_ += "\":";
  fields_ += json;
  return *this;
}

TJsonObject& TJsonObject::Add(const char* name, std::int64_t value) { return Raw(name, std::to_string(value)); }
TJsonObject& TJsonObject::Add(const char* name, std::uint64_t value) { return Raw(name, std::to_string(value)); }
TJsonObject& TJsonObject::Add(const char* name, bool value) { return Raw(name, value ? "true" : "false"); }
TJsonObject& TJsonObject::Add(const char* name, const std::wstring& value) { return Raw(name, JsonString(value)); }
TJsonObject& TJsonObject::Add(const char* name, const char* value) {
  // Each char becomes one wchar_t, so this overload suits ASCII text.
  return Raw(name, JsonString(std::wstring(value, value + std::char_traits<char>::length(value))));
}
TJsonObject& TJsonObject::Add(const char* name, const TJsonObject& value) { return Raw(name, value.Text()); }
TJsonObject& TJsonObject::Add(const char* name, const TJsonArray& value) { return Raw(name, value.Text()); }
TJsonObject& TJsonObject::AddWindow(const char* name, HWND window) {
  // The handle's bits are written as an unsigned number, the same way on 32-bit and 64-bit builds.
  return Add(name, static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(window)));
}
TJsonObject& TJsonObject::AddNull(const char* name) { return Raw(name, "null"); }

TJsonObject RectJson(const RECT& rect) {
  TJsonObject json;
  json.Add("left", static_cast<int>(rect.left)).Add("top", static_cast<int>(rect.top));
  json.Add("right", static_cast<int>(rect.right)).Add("bottom", static_cast<int>(rect.bottom));
  return json;
}

TJsonArray& TJsonArray::Raw(const std::string& json) {
  if (!items_.empty()) items_ += ',';
  items_ += json;
  return *this;
}

TJsonArray& TJsonArray::AddWindow(HWND window) {
  return Raw(std::to_string(static_cast<std::uint64_t>(reinterpret_cast<UINT_PTR>(window))));
}

}  // namespace emu
