/*
 * A recursive-descent reader turns JSON text into a JsonValue tree. Parse hands the whole string
 * to a Parser, whose Document reads one value and then allows only whitespace after it. Value
 * picks object, array, string, literal or number from the first non-space character, and recurses
 * for members and items. Every failure throws std::runtime_error with the problem and the offset
 * reached. The lookup operators return one shared null value for a missing name or an out-of-range
 * index, so lookups can be chained without checks.
 */
#include "JsonValue.h"

#include <cstdlib>
#include <stdexcept>

namespace emutest {

namespace {

class Parser {
public:
  explicit Parser(const std::string& text) : text_(text) {}

  JsonValue Document() {
    JsonValue value = Value();
    Space();
    if (at_ != text_.size()) Fail("text after the value");
    return value;
  }

private:
  [[noreturn]] void Fail(const char* what) const {
    throw std::runtime_error(std::string("JSON: ") + what + " at " + std::to_string(at_));
  }
  void Space() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
      ++at_;
  }
  bool Take(char c) {
    Space();
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }
  void Expect(char c) {
    if (!Take(c)) Fail("unexpected character");
  }
  bool Word(const char* word) {
    const std::string w(word);
    // Compares at most w.size() characters from at_, so a shorter tail does not match. It skips no
    // whitespace, because Value has already called Space.
    if (text_.compare(at_, w.size(), w) != 0) return false;
    at_ += w.size();
    return true;
  }

  std::string String() {
    Expect('"');
    std::string result;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (c == '\\') {
        if (at_ >= text_.size()) Fail("cut escape");
        const char escaped = text_[at_++];
        switch (escaped) {
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'u':
            if (at_ + 4 > text_.size()) Fail("cut escape");
            c = static_cast<char>(std::strtol(text_.substr(at_, 4).c_str(), nullptr, 16));
            at_ += 4;
            break;
          default: c = escaped;
        }
      }
      result += c;
    }
    Expect('"');
    return result;
  }

  JsonValue Value() {
    Space();
    if (at_ >= text_.size()) Fail("no value");
    JsonValue value;
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      value.kind = JsonValue::Kind::Object;
      if (Take('}')) return value;
      do {
        Space();
        const std::string name = String();
        Expect(':');
        // A repeated name overwrites the earlier value, so the last one wins.
        value.fields[name] = Value();
      } while (Take(','));
      Expect('}');
    } else if (c == '[') {
      ++at_;
      value.kind = JsonValue::Kind::Array;
      if (Take(']')) return value;
      do value.items.push_back(Value());
      while (Take(','));
      Expect(']');
    } else if (c == '"') {
      value.kind = JsonValue::Kind::String;
      value.text = String();
    } else if (Word("true") || Word("false")) {
      value.kind = JsonValue::Kind::Bool;
      // c was read before Word advanced, so its first letter tells true from false.
      value.boolean = c == 't';
    } else if (Word("null")) {
      value.kind = JsonValue::Kind::Null;
    } else {
      char* end = nullptr;
      value.kind = JsonValue::Kind::Number;
      // Unsigned values past the signed range (64-bit handles, all-ones progress) keep their bits.
      const char* start = text_.c_str() + at_;
      value.number = *start == '-' ? std::strtoll(start, &end, 10)
                                   : static_cast<std::int64_t>(std::strtoull(start, &end, 10));
      // No digits, as in "xyz", leave end at start. A fraction such as 1.5 stops at '.', and the
      // caller's next Take, Expect or end check then fails on it.
      if (end == start) Fail("not a value");
      at_ = static_cast<std::size_t>(end - text_.c_str());
    }
    return value;
  }

  // Only a reference is held, so the text must outlive the Parser; Parse keeps both within one
  // expression.
  const std::string& text_;
  std::size_t at_ = 0;
};

const JsonValue& Null() {
  // Default-constructed, so its kind is Null; it is built once and shared by every missed lookup.
  static const JsonValue null;
  return null;
}

}  // namespace

JsonValue JsonValue::Parse(const std::string& text) { return Parser(text).Document(); }

const JsonValue& JsonValue::operator[](const std::string& name) const {
  const auto found = fields.find(name);
  return found == fields.end() ? Null() : found->second;
}

const JsonValue& JsonValue::operator[](std::size_t index) const {
  return index < items.size() ? items[index] : Null();
}

}  // namespace emutest
