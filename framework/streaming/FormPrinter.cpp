/*
 * Writes a node tree back as form text that ParseForm reads. TPrinter appends to one buffer,
 * indenting two spaces per level and putting one property on each line. Long strings and binary
 * data wrap onto further lines. PrintForm prints the root and takes the buffer.
 */
#include "streaming/FormSyntax.h"

#include <charconv>
#include <cmath>

namespace vcl {

namespace {

// Strings are cut every 64 source characters, and binary data every 32 bytes, which makes 64 hex
// digits per line.
constexpr std::size_t stringPieceLength = 64;
constexpr std::size_t bytesPerLine = 32;
constexpr wchar_t hexDigits[] = L"0123456789ABCDEF";

bool Printable(wchar_t c) { return c >= 0x20 && c < 0x7F; }

class TPrinter {
public:
  std::wstring Take() { return std::move(out_); }

  void Object(const TObjectNode& node, int depth) {
    Indent(depth);
    out_ += L"object ";
    if (!node.name.empty()) out_ += node.name + L": ";
    out_ += node.className + L"\n";
    Properties(node.properties, depth + 1);
    for (const TObjectNode& child : node.children) Object(child, depth + 1);
    Indent(depth);
    out_ += L"end\n";
  }

private:
  void Indent(int depth) { out_.append(static_cast<std::size_t>(depth) * 2, L' '); }

  void Properties(const std::vector<TPropertyNode>& properties, int depth) {
    for (const TPropertyNode& property : properties) {
      Indent(depth);
      out_ += property.name + L" = ";
      Value(property.value, depth);
      out_ += L'\n';
    }
  }

  void Value(const TValueNode& value, int depth) {
    switch (value.type) {
      case vtInteger: out_ += std::to_wstring(value.integer); break;
      case vtFloat: Float(value); break;
      // Continuation lines of a long value sit one level deeper than their property.
      case vtString: String(value.text, depth + 1); break;
      case vtIdentifier: out_ += value.text; break;
      case vtSet:
        out_ += L'[';
        for (std::size_t i = 0; i < value.names.size(); ++i) out_ += (i ? L", " : L"") + value.names[i];
        out_ += L']';
        break;
      case vtBinary: Binary(value.bytes, depth + 1); break;
      case vtList:
        // A list with any numbers prints as numbers; an empty list prints '()' through the string
        // branch.
        if (!value.numbers.empty()) {
          Numbers(value.numbers);
          break;
        }
        out_ += L'(';
        for (const std::wstring& line : value.names) {
          out_ += L'\n';
          Indent(depth + 1);
          String(line, depth + 2);
        }
        out_ += L')';
        break;
      case vtCollection:
        out_ += L'<';
        for (const TItemNode& item : value.items) {
          out_ += L'\n';
          Indent(depth + 1);
          out_ += L"item\n";
          Properties(item.properties, depth + 2);
          Indent(depth + 1);
          // There is no newline after an item's 'end', so the closing '>' follows it directly as
          // 'end>'.
          out_ += L"end";
        }
        out_ += L'>';
        break;
    }
  }

  // On one line: (10 20 210 170).
  void Numbers(const std::vector<long long>& numbers) {
    out_ += L'(';
    for (std::size_t i = 0; i < numbers.size(); ++i) out_ += (i ? L" " : L"") + std::to_wstring(numbers[i]);
    out_ += L')';
  }

  void Float(const TValueNode& value) {
    if (!std::isfinite(value.real))
      throw TSyntaxError(value.position, L"Only a finite number can be stored");
    char buffer[64];
    // to_chars gives the shortest text that reads back exactly. For example, 2.0 prints as '2',
    // which then becomes '2.0', while '1e+20' already contains an 'e'.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value.real);
    std::string text(buffer, result.ptr);
    // A float must read back as a float, not as an integer.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    out_.append(text.begin(), text.end());
  }

  // Pieces of at most stringPieceLength characters, joined with '+' on the following lines.
  void String(const std::wstring& text, int continuationDepth) {
    if (text.empty()) {
      out_ += L"''";
      return;
    }
    std::size_t pieceLength = 0;
    bool quoted = false;
    for (wchar_t c : text) {
      // The limit counts source characters, not output characters; an open quote is closed before
      // the ' +'.
      if (pieceLength >= stringPieceLength) {
        if (quoted) out_ += L'\'';
        quoted = false;
        out_ += L" +\n";
        Indent(continuationDepth);
        pieceLength = 0;
      }
      if (Printable(c)) {
        if (!quoted) out_ += L'\'';
        quoted = true;
        out_ += c;
        if (c == L'\'') out_ += c;
      } else {
        if (quoted) out_ += L'\'';
        quoted = false;
        // Each UTF-16 unit is written on its own, so a surrogate pair becomes two codes such as
        // #55357#56832, which the parser appends back as two units.
        out_ += L'#' + std::to_wstring(static_cast<unsigned>(c));
      }
      ++pieceLength;
    }
    if (quoted) out_ += L'\'';
  }

  void Binary(const TBytes& bytes, int depth) {
    out_ += L'{';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // This also holds for the first byte, so the data starts on the line after '{'.
      if (i % bytesPerLine == 0) {
        out_ += L'\n';
        Indent(depth);
      }
      out_ += hexDigits[bytes[i] >> 4];
      out_ += hexDigits[bytes[i] & 0xF];
    }
    out_ += L'}';
  }

  std::wstring out_;
};

}  // namespace

std::wstring PrintForm(const TObjectNode& root) {
  TPrinter printer;
  printer.Object(root, 0);
  return printer.Take();
}

}  // namespace vcl
