#pragma once
// Writes the JSON of the log and of the state report: objects and arrays built field by field,
// text as UTF-8 with every character JSON needs escaped.

#include <windows.h>

#include <cstdint>
#include <string>

namespace emu {

std::string Utf8(const std::wstring& text);
std::string JsonString(const std::wstring& text);

class TJsonArray;

class TJsonObject {
public:
  TJsonObject& Add(const char* name, std::int64_t value);
  TJsonObject& Add(const char* name, std::uint64_t value);
  TJsonObject& Add(const char* name, int value) { return Add(name, static_cast<std::int64_t>(value)); }
  TJsonObject& Add(const char* name, std::uint32_t value) { return Add(name, static_cast<std::uint64_t>(value)); }
  TJsonObject& Add(const char* name, bool value);
  TJsonObject& Add(const char* name, const std::wstring& value);
  TJsonObject& Add(const char* name, const char* value);
  TJsonObject& Add(const char* name, const TJsonObject& value);
  TJsonObject& Add(const char* name, const TJsonArray& value);
  // A window handle, as its number.
  TJsonObject& AddWindow(const char* name, HWND window);
  TJsonObject& AddNull(const char* name);

  std::string Text() const { return "{" + fields_ + "}"; }

private:
  TJsonObject& Raw(const char* name, const std::string& json);
  std::string fields_;
};

class TJsonArray {
public:
  TJsonArray& Add(const TJsonObject& value) { return Raw(value.Text()); }
  TJsonArray& Add(std::int64_t value) { return Raw(std::to_string(value)); }
  TJsonArray& AddWindow(HWND window);
  std::string Text() const { return "[" + items_ + "]"; }

private:
  TJsonArray& Raw(const std::string& json);
  std::string items_;
};

// A rectangle as {left, top, right, bottom}.
TJsonObject RectJson(const RECT& rect);

}  // namespace emu
