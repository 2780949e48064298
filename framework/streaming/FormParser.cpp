/*
 * Turns the text of a form file into a tree of object, property, value and item nodes. TLexer
 * reads the text into tokens and tracks line and column as it goes. TParser keeps one token of
 * lookahead in token_ and descends recursively, with one method per construct, advancing only
 * after a token is accepted. Malformed input throws TSyntaxError with the position of the
 * offending text, and ParseForm is the entry point.
 */
#include "streaming/FormSyntax.h"

#include <charconv>
#include <limits>

namespace vcl {

namespace {

enum class TTokenType { ttEnd, ttIdentifier, ttInteger, ttFloat, ttString, ttBinary, ttSymbol };
using enum TTokenType;

// Only the fields for the token's type are filled. The integer is held without a sign so that the
// parser can apply a leading '-' and still reach the most negative long long.
struct TToken {
  TTokenType type = ttEnd;
  TTextPosition position;
  std::wstring text;                 // identifier, string contents, or the symbol
  unsigned long long magnitude = 0;  // integer, without its sign
  double real = 0;
  TBytes bytes;
};

// Identifiers start with an ASCII letter or an underscore; any other letter is an unexpected
// character.
bool IsLetter(wchar_t c) { return (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_'; }
bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
// Returns -1 for a non-hex character, which callers treat as either the end of the digits or an
// error.
int HexValue(wchar_t c) {
  if (IsDigit(c)) return c - L'0';
  if (c >= L'a' && c <= L'f') return c - L'a' + 10;
  if (c >= L'A' && c <= L'F') return c - L'A' + 10;
  return -1;
}

std::wstring Describe(const TToken& token) {
  switch (token.type) {
    case ttEnd: return L"the end of the text";
    case ttIdentifier: return L"'" + token.text + L"'";
    case ttInteger:
    case ttFloat: return L"a number";
    case ttString: return L"a string";
    case ttBinary: return L"binary data";
    case ttSymbol: return L"'" + token.text + L"'";
  }
  return {};
}

class TLexer {
public:
  explicit TLexer(std::wstring_view text) : text_(text) {}

  // The position is taken after blanks are skipped, so errors point at the token's first
  // character. At the end of the text, a ttEnd token is returned on every call.
  TToken Next() {
    SkipBlanks();
    TToken token;
    token.position = Here();
    if (AtEnd()) return token;
    const wchar_t c = Peek();
    if (IsLetter(c)) {
      token.type = ttIdentifier;
      while (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek()))) token.text += Take();
    } else if (IsDigit(c) || c == L'$') {
      ReadNumber(token);
    } else if (c == L'\'' || c == L'#') {
      token.type = ttString;
      ReadString(token);
    } else if (c == L'{') {
      token.type = ttBinary;
      ReadBinary(token);
    } else if (std::wstring_view(L"=:.,+-[]()<>").find(c) != std::wstring_view::npos) {
      token.type = ttSymbol;
      token.text = Take();
    } else {
      throw TSyntaxError(token.position, L"Unexpected character" + CodeOf(c));
    }
    return token;
  }

private:
  bool AtEnd() const { return offset_ >= text_.size(); }
  wchar_t Peek() const { return text_[offset_]; }
  TTextPosition Here() const { return {line_, column_}; }

  // Only a line feed starts a new line, so a carriage return before it just advances the column.
  wchar_t Take() {
    const wchar_t c = text_[offset_++];
    if (c == L'\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    return c;
  }

  // For example, '@' gives " #64", which is appended to error messages.
  static std::wstring CodeOf(wchar_t c) { return L" #" + std::to_wstring(static_cast<unsigned>(c)); }

  void SkipBlanks() {
    // A byte order mark (U+FEFF) counts as a blank wherever it appears.
    while (!AtEnd() && (Peek() == L' ' || Peek() == L'\t' || Peek() == L'\r' || Peek() == L'\n' ||
                        Peek() == 0xFEFF))
      Take();
  }

  // Decimal or $hex digits into an unsigned magnitude; false on overflow.
  bool ReadDigits(unsigned base, unsigned long long& value) {
    bool fits = true;
    value = 0;
    while (!AtEnd()) {
      const int digit = base == 16 ? HexValue(Peek()) : (IsDigit(Peek()) ? Peek() - L'0' : -1);
      if (digit < 0) break;
      Take();
      // Digits are still consumed after an overflow so the number stays one token. The test is
      // value*base+digit > max, rearranged so it cannot itself overflow. In base 10, the value
      // 1844674407370955161 fits with digit 5, which gives the maximum, but not with 6.
      if (value > (std::numeric_limits<unsigned long long>::max() - static_cast<unsigned>(digit)) / base)
        fits = false;
      value = value * base + static_cast<unsigned>(digit);
    }
    return fits;
  }

  void ReadNumber(TToken& token) {
    const std::size_t start = offset_;
    token.type = ttInteger;
    bool fits = true;
    if (Peek() == L'$') {
      Take();
      if (AtEnd() || HexValue(Peek()) < 0) throw TSyntaxError(Here(), L"Expected a hexadecimal digit after '$'");
      fits = ReadDigits(16, token.magnitude);
    } else {
      fits = ReadDigits(10, token.magnitude);
      // A dot counts as a fraction only when a digit follows it, so in '1.x' the number ends at 1
      // and '.' becomes a symbol.
      const bool fraction = !AtEnd() && Peek() == L'.' && offset_ + 1 < text_.size() && IsDigit(text_[offset_ + 1]);
      if (fraction) {
        Take();
        while (!AtEnd() && IsDigit(Peek())) Take();
      }
      const bool exponent = !AtEnd() && (Peek() == L'e' || Peek() == L'E');
      if (exponent) {
        Take();
        if (!AtEnd() && (Peek() == L'+' || Peek() == L'-')) Take();
        if (AtEnd() || !IsDigit(Peek())) throw TSyntaxError(Here(), L"Expected the digits of an exponent");
        while (!AtEnd() && IsDigit(Peek())) Take();
      }
      if (fraction || exponent) {
        token.type = ttFloat;
        // Only ASCII digits, '.', 'e', 'E' and a sign were consumed, so narrowing loses nothing.
        // from_chars reports an out-of-range value such as 1e999 as an error.
        std::string narrow(text_.begin() + static_cast<std::ptrdiff_t>(start),
                           text_.begin() + static_cast<std::ptrdiff_t>(offset_));
        const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), token.real);
        if (error != std::errc() || end != narrow.data() + narrow.size())
          throw TSyntaxError(token.position, L"Number out of range");
        return;
      }
    }
    // Hex numbers never reach the float branch, so '$1E5' is the integer 0x1E5.
    if (!fits) throw TSyntaxError(token.position, L"Number out of range");
    // Rejects text such as '12abc' instead of splitting it into a number and a name.
    if (!AtEnd() && (IsLetter(Peek()) || IsDigit(Peek())))
      throw TSyntaxError(Here(), L"Expected a separator after the number");
  }

  // Quoted runs and #NNN character codes, written next to each other.
  void ReadString(TToken& token) {
    // For example, 'It''s'#13#10'ok' becomes one token holding It's, a carriage return, a line
    // feed and ok. A doubled quote inside quotes stands for one quote.
    while (!AtEnd()) {
      if (Peek() == L'\'') {
        const TTextPosition opening = Here();
        Take();
        for (;;) {
          // A quoted run must close on its own line; longer text is split with '+', which the
          // parser joins back together.
          if (AtEnd() || Peek() == L'\n' || Peek() == L'\r')
            throw TSyntaxError(opening, L"Unterminated string: expected a closing quote on the same line");
          const wchar_t c = Take();
          if (c != L'\'') {
            token.text += c;
          } else if (!AtEnd() && Peek() == L'\'') {
            Take();
            token.text += L'\'';
          } else {
            break;
          }
        }
      } else if (Peek() == L'#') {
        const TTextPosition code = Here();
        Take();
        unsigned long long value = 0;
        bool fits = false;
        if (!AtEnd() && Peek() == L'$') {
          Take();
          if (!AtEnd() && HexValue(Peek()) >= 0) fits = ReadDigits(16, value);
          else throw TSyntaxError(code, L"Expected hexadecimal digits after '#$'");
        } else if (!AtEnd() && IsDigit(Peek())) {
          fits = ReadDigits(10, value);
        } else {
          throw TSyntaxError(code, L"Expected a character code after '#'");
        }
        if (!fits || value > 0x10FFFF) throw TSyntaxError(code, L"Character code out of range (0 to 1114111)");
        AppendCodePoint(token.text, static_cast<std::uint32_t>(value));
      } else {
        break;
      }
    }
  }

  // A code above the 16-bit range becomes a surrogate pair; one within it stays one unit, so
  // any UTF-16 text, even an unpaired surrogate, comes back as it was written.
  static void AppendCodePoint(std::wstring& text, std::uint32_t code) {
    if (code <= 0xFFFF) {
      text += static_cast<wchar_t>(code);
    } else {
      // For example, 0x1F600 becomes 0xF600, giving the units 0xD83D and 0xDE00.
      code -= 0x10000;
      text += static_cast<wchar_t>(0xD800 + (code >> 10));
      text += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
    }
  }

  void ReadBinary(TToken& token) {
    const TTextPosition opening = Here();
    Take();
    // high holds a pending first digit of a byte, or -1 when none is pending. Blanks are allowed
    // anywhere, even between the two digits of a byte, so '{4 1}' gives the single byte 0x41.
    int high = -1;
    TTextPosition highPosition;
    for (;;) {
      if (AtEnd()) throw TSyntaxError(opening, L"Unterminated binary data: expected '}'");
      const TTextPosition here = Here();
      const wchar_t c = Take();
      if (c == L'}') break;
      if (c == L' ' || c == L'\t' || c == L'\r' || c == L'\n') continue;
      const int digit = HexValue(c);
      if (digit < 0) throw TSyntaxError(here, L"Expected a hexadecimal digit in binary data, found" + CodeOf(c));
      if (high < 0) {
        high = digit;
        highPosition = here;
      } else {
        token.bytes.push_back(static_cast<std::uint8_t>(high * 16 + digit));
        high = -1;
      }
    }
    // The error points at the unpaired digit rather than at the closing brace.
    if (high >= 0) throw TSyntaxError(highPosition, L"Odd number of hexadecimal digits in binary data");
  }

  std::wstring_view text_;
  std::size_t offset_ = 0;
  int line_ = 1;
  int column_ = 1;
};

class TParser {
public:
  // Reads the first token at once, so token_ is always the current lookahead.
  explicit TParser(std::wstring_view text) : lexer_(text) { Advance(); }

  TObjectNode ParseRoot() {
    TObjectNode root = ParseObject(0);
    // Anything after the root's 'end' is rejected.
    if (token_.type != ttEnd) Fail(L"the end of the text after the last 'end'");
    return root;
  }

private:
  void Advance() { token_ = lexer_.Next(); }

  [[noreturn]] void Fail(const std::wstring& expected) const {
    throw TSyntaxError(token_.position, L"Expected " + expected + L" but found " + Describe(token_));
  }

  bool IsWord(std::wstring_view word) const {
    if (token_.type != ttIdentifier || token_.text.size() != word.size()) return false;
    // Setting bit 0x20 lower-cases ASCII letters, so keywords match in any case, such as 'END' or
    // 'End'. The word passed in must therefore be lowercase.
    for (std::size_t i = 0; i < word.size(); ++i)
      if ((token_.text[i] | 0x20) != word[i]) return false;
    return true;
  }
  // Symbol tokens always hold exactly one character, so text[0] exists.
  bool IsSymbol(wchar_t symbol) const { return token_.type == ttSymbol && token_.text[0] == symbol; }

  void ExpectSymbol(wchar_t symbol) {
    if (!IsSymbol(symbol)) Fail(std::wstring(L"'") + symbol + L"'");
    Advance();
  }

  std::wstring ExpectIdentifier(const wchar_t* what) {
    if (token_.type != ttIdentifier) Fail(what);
    // The text is moved out because Advance is about to overwrite the token.
    std::wstring text = std::move(token_.text);
    Advance();
    return text;
  }

  // Name or Name.Sub.Sub
  std::wstring ExpectDottedName(const wchar_t* what) {
    std::wstring name = ExpectIdentifier(what);
    while (IsSymbol(L'.')) {
      Advance();
      name += L'.' + ExpectIdentifier(L"a name after '.'");
    }
    return name;
  }

  void CheckDepth(int depth) const {
    // depth counts nested object and item blocks, which caps recursion on deeply nested input.
    if (depth >= maxFormNesting) throw TSyntaxError(token_.position, L"Blocks nested too deeply");
  }

  TObjectNode ParseObject(int depth) {
    CheckDepth(depth);
    if (!IsWord(L"object")) Fail(L"'object'");
    TObjectNode node;
    node.position = token_.position;
    Advance();
    // Set now and again after ':', so it always points at the class name, as in 'object TButton'
    // or 'object Button1: TButton'.
    node.classPosition = token_.position;
    std::wstring first = ExpectIdentifier(L"a component name or class name");
    if (IsSymbol(L':')) {
      Advance();
      node.name = std::move(first);
      node.classPosition = token_.position;
      node.className = ExpectIdentifier(L"a class name after ':'");
    } else {
      node.className = std::move(first);
    }
    // All properties must come before the children; a property after the first child fails at the
    // 'end' check.
    while (token_.type == ttIdentifier && !IsWord(L"object") && !IsWord(L"end"))
      node.properties.push_back(ParseProperty(depth));
    while (IsWord(L"object")) node.children.push_back(ParseObject(depth + 1));
    if (!IsWord(L"end")) Fail(node.children.empty() ? L"a property, 'object' or 'end'" : L"'object' or 'end'");
    Advance();
    return node;
  }

  TPropertyNode ParseProperty(int depth) {
    TPropertyNode node;
    node.position = token_.position;
    node.name = ExpectDottedName(L"a property name");
    ExpectSymbol(L'=');
    node.value = ParseValue(depth);
    return node;
  }

  TValueNode ParseValue(int depth) {
    TValueNode value;
    value.position = token_.position;
    // A '-' is a separate token, so '- 5' with a blank in between is accepted as -5.
    if (IsSymbol(L'-')) {
      Advance();
      ParseNumber(value, true);
    } else if (token_.type == ttInteger || token_.type == ttFloat) {
      ParseNumber(value, false);
    } else if (token_.type == ttString) {
      value.type = vtString;
      value.text = ParseString();
    } else if (token_.type == ttIdentifier) {
      value.type = vtIdentifier;
      value.text = ExpectDottedName(L"a name");
    } else if (token_.type == ttBinary) {
      value.type = vtBinary;
      value.bytes = std::move(token_.bytes);
      Advance();
    } else if (IsSymbol(L'[')) {
      value.type = vtSet;
      Advance();
      if (!IsSymbol(L']')) {
        value.names.push_back(ExpectIdentifier(L"an enumerator name or ']'"));
        while (IsSymbol(L',')) {
          Advance();
          value.names.push_back(ExpectIdentifier(L"an enumerator name after ','"));
        }
      }
      ExpectSymbol(L']');
    } else if (IsSymbol(L'(')) {
      value.type = vtList;
      Advance();
      // The first token decides the kind of list: it holds only strings or only integers, and '()'
      // gives an empty list of neither.
      if (token_.type == ttString)
        while (token_.type == ttString) value.names.push_back(ParseString());
      else
        while (token_.type == ttInteger || IsSymbol(L'-')) value.numbers.push_back(ParseListNumber());
      ExpectSymbol(L')');
    } else if (IsSymbol(L'<')) {
      value.type = vtCollection;
      Advance();
      while (IsWord(L"item")) value.items.push_back(ParseItem(depth + 1));
      ExpectSymbol(L'>');
    } else {
      Fail(L"a value");
    }
    return value;
  }

  void ParseNumber(TValueNode& value, bool negative) {
    if (token_.type == ttFloat) {
      value.type = vtFloat;
      value.real = negative ? -token_.real : token_.real;
    } else if (token_.type == ttInteger) {
      const unsigned long long limit =
          static_cast<unsigned long long>(std::numeric_limits<long long>::max()) + (negative ? 1 : 0);
      if (token_.magnitude > limit) throw TSyntaxError(value.position, L"Number out of range");
      value.type = vtInteger;
      value.integer = negative ? static_cast<long long>(0 - token_.magnitude) : static_cast<long long>(token_.magnitude);
    } else {
      Fail(L"a number after '-'");
    }
    Advance();
  }

  long long ParseListNumber() {
    TValueNode number;
    number.position = token_.position;
    const bool negative = IsSymbol(L'-');
    if (negative) Advance();
    ParseNumber(number, negative);
    // Floats are rejected here, even though ParseNumber accepted them.
    if (number.type != vtInteger) throw TSyntaxError(number.position, L"Expected a whole number in the list");
    return number.integer;
  }

  // 'part' + 'part' + ... across lines
  std::wstring ParseString() {
    std::wstring text = std::move(token_.text);
    Advance();
    while (IsSymbol(L'+')) {
      Advance();
      if (token_.type != ttString) Fail(L"a string after '+'");
      text += token_.text;
      Advance();
    }
    return text;
  }

  TItemNode ParseItem(int depth) {
    CheckDepth(depth);
    TItemNode item;
    item.position = token_.position;
    // Steps past 'item', which the caller has already matched.
    Advance();
    while (token_.type == ttIdentifier && !IsWord(L"end")) item.properties.push_back(ParseProperty(depth));
    if (!IsWord(L"end")) Fail(L"a property or 'end'");
    Advance();
    return item;
  }

  TLexer lexer_;
  TToken token_;
};

}  // namespace

TObjectNode ParseForm(std::wstring_view text) { return TParser(text).ParseRoot(); }

}  // namespace vcl
