#pragma once
// The stored form of a component tree, as text is parsed into it and printed from it:
//
//   object Form1: TForm1
//     Caption = 'Form1'#13#10'second line'
//     Font.Height = -10
//     Flags = [kpttfDismissionClick, kpttfNoBackground]
//     Icon.Data = {
//       0000010001001010}
//     Lines = (
//       'one'
//       'two')
//     ThumbnailClip = (10 20 210 170)
//     ThumbButtons = <
//       item
//         Id = 1
//       end>
//     object Button1: TButton
//       OnClick = Button1Click
//     end
//   end
//
// This part has no Win32 dependency, so it can be built natively (the fuzzer does).

#include "core/Bytes.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

struct TTextPosition {
  int line = 1;
  int column = 1;
};

enum class TValueType { vtInteger, vtFloat, vtString, vtIdentifier, vtSet, vtBinary, vtList, vtCollection };
using enum TValueType;

struct TPropertyNode;

struct TItemNode {
  TTextPosition position;
  std::vector<TPropertyNode> properties;
};

struct TValueNode {
  TValueType type = vtInteger;
  TTextPosition position;
  long long integer = 0;
  double real = 0;
  std::wstring text;                // a string, or an identifier (possibly dotted)
  std::vector<std::wstring> names;  // the enumerators of a set, the strings of a list
  std::vector<long long> numbers;   // the numbers of a list: a list holds strings or numbers
  TBytes bytes;
  std::vector<TItemNode> items;
};

struct TPropertyNode {
  std::wstring name;  // possibly dotted: Font.Height
  TTextPosition position;
  TValueNode value;
};

struct TObjectNode {
  std::wstring name;  // may be empty
  std::wstring className;
  TTextPosition position;
  TTextPosition classPosition;
  std::vector<TPropertyNode> properties;
  std::vector<TObjectNode> children;
};

// Bad text, with where it is and what was expected there.
class TSyntaxError : public std::exception {
public:
  TSyntaxError(TTextPosition position, std::wstring message)
      : position_(position), message_(std::move(message)) {}
  TTextPosition Position() const noexcept { return position_; }
  const std::wstring& Message() const noexcept { return message_; }
  const char* what() const noexcept override { return "form text syntax error"; }

private:
  TTextPosition position_;
  std::wstring message_;
};

// The one object block that the text holds; raises TSyntaxError.
TObjectNode ParseForm(std::wstring_view text);

// Text that ParseForm reads back into the same tree. Only printable ASCII is written; other
// characters go out as #NNN codes.
std::wstring PrintForm(const TObjectNode& root);

// Blocks may nest this deep (objects inside objects, collections inside items).
inline constexpr int maxFormNesting = 100;

}  // namespace vcl
