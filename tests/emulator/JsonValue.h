#pragma once
// Reads the emulator's JSON answers and log lines in the tests: objects, arrays, strings,
// numbers (kept as 64-bit integers when they are whole), booleans and null.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace emutest {

class JsonValue {
public:
  enum class Kind { Null, Bool, Number, String, Array, Object };

  static JsonValue Parse(const std::string& text);  // throws std::runtime_error on bad input

  Kind kind = Kind::Null;
  bool boolean = false;
  std::int64_t number = 0;
  std::string text;
  std::vector<JsonValue> items;
  std::map<std::string, JsonValue> fields;

  // The field of that name; a null value when there is none.
  const JsonValue& operator[](const std::string& name) const;
  const JsonValue& operator[](std::size_t index) const;
  std::size_t size() const { return kind == Kind::Array ? items.size() : fields.size(); }
  bool IsNull() const { return kind == Kind::Null; }
};

}  // namespace emutest
