/*
 * PrintForm is shown to turn a TObjectNode tree into form text and ParseForm to read it back, with
 * no components involved. Strings, integers, floats and number lists must survive printing and
 * parsing unchanged. Malformed or overflowing input must raise TSyntaxError.
 */
#include "streaming/FormSyntax.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// The node has a single string property, so each case only has to find and compare the one Caption
// line.
TObjectNode FormWithCaption(const std::wstring& caption) {
  TObjectNode form;
  form.name = L"Form1";
  form.className = L"TForm1";
  TPropertyNode property;
  property.name = L"Caption";
  property.value.type = vtString;
  property.value.text = caption;
  form.properties.push_back(property);
  return form;
}

TEST(FormText, StringsAreWrittenAsPrintableAsciiAndReadBack) {
  struct Case {
    std::wstring text;
    const wchar_t* written;
  };
  // Quotes inside a string are doubled. Any other character is written as #n, its decimal UTF-16
  // code unit: for example, ü is #252 and U+1F600 becomes #55357#56832. Quoted runs and codes are
  // written next to each other with no separator.
  const Case cases[] = {
      {L"", L"''"},
      {L"It's", L"'It''s'"},
      {L"a\r\nb", L"'a'#13#10'b'"},
      {L"\u00FC", L"#252"},
      {L"\U0001F600", L"#55357#56832"},    // a surrogate pair, unit by unit
      {std::wstring(1, wchar_t(0xD800)), L"#55296"},  // even an unpaired surrogate
      {std::wstring(1, L'\0') + L"x", L"#0'x'"},
  };
  for (const Case& c : cases) {
    const std::wstring printed = PrintForm(FormWithCaption(c.text));
    EXPECT_NE(printed.find(L"Caption = " + std::wstring(c.written) + L"\n"), std::wstring::npos) << printed;
    EXPECT_EQ(ParseForm(printed).properties.at(0).value.text, c.text) << printed;
  }
}

// The 150 characters are printed as quoted pieces ending in " +" and continued on the next line
// with four spaces of indent. Parsing joins the pieces back into one string.
TEST(FormText, LongStringsAreJoinedWithPlus) {
  const std::wstring caption(150, L'y');
  const std::wstring printed = PrintForm(FormWithCaption(caption));
  EXPECT_NE(printed.find(L"' +\n    'y"), std::wstring::npos) << printed;
  EXPECT_EQ(ParseForm(printed).properties.at(0).value.text, caption);
}

TEST(FormText, NumbersKeepTheirKindAndValue) {
  const TObjectNode form = ParseForm(
      L"object A: T\n I = -9223372036854775808\n H = $7FFFFFFFFFFFFFFF\n N = -$10\n F = 2.5e-3\n G = 100.0\nend");
  ASSERT_EQ(form.properties.size(), 5u);
  EXPECT_EQ(form.properties[0].value.integer, std::numeric_limits<long long>::min());
  EXPECT_EQ(form.properties[1].value.integer, std::numeric_limits<long long>::max());
  EXPECT_EQ(form.properties[2].value.integer, -16);
  EXPECT_EQ(form.properties[3].value.type, vtFloat);
  EXPECT_EQ(form.properties[3].value.real, 2.5e-3);
  // A whole float still prints as a float.
  EXPECT_NE(PrintForm(form).find(L"G = 100.0\n"), std::wstring::npos);
  EXPECT_THROW(ParseForm(L"object A: T\n H = $8000000000000000\nend"), TSyntaxError);
  EXPECT_THROW(ParseForm(L"object A: T\n F = 1e999\nend"), TSyntaxError);
}

TEST(FormText, AListOfNumbersReadsAndPrintsOnOneLine) {
  // A list may span lines and mix decimal with hex: $28 gives 40. The empty list () is allowed and
  // printed back on one line.
  const TObjectNode form = ParseForm(L"object A: T\n R = (10 -20\n 30 $28)\n E = ()\nend");
  EXPECT_EQ(form.properties[0].value.type, vtList);
  EXPECT_EQ(form.properties[0].value.numbers, (std::vector<long long>{10, -20, 30, 40}));
  EXPECT_TRUE(form.properties[1].value.numbers.empty());
  EXPECT_NE(PrintForm(form).find(L"R = (10 -20 30 40)\n"), std::wstring::npos);
  EXPECT_THROW(ParseForm(L"object A: T\n R = (1 'two')\nend"), TSyntaxError) << "numbers or strings, not both";
  EXPECT_THROW(ParseForm(L"object A: T\n R = ('one' 2)\nend"), TSyntaxError);
}

// Inputs the fuzzer found or aims at: each must be refused cleanly, never crash.
TEST(FormText, HostileInputsAreRefused) {
  // The input is 5000 objects nested with no end, followed by 5000 collection items nested the
  // same way.
  std::wstring deep;
  for (int i = 0; i < 5000; ++i) deep += L"object a: T ";
  std::wstring deepItems = L"object a: T P = ";
  for (int i = 0; i < 5000; ++i) deepItems += L"< item P = ";
  const std::wstring inputs[] = {
      deep,
      deepItems,
      L"",
      L"object",
      L"object a: T P = -",
      L"object a: T P = #",
      L"object a: T P = #$",
      L"object a: T P = 'x' +",
      L"object a: T P = 1e",
      L"object a: T P = 12ab end",
      L"object a: T P = $ end",
      std::wstring(L"object a: T P = '\0", 18),
  };
  for (const std::wstring& input : inputs) EXPECT_THROW(ParseForm(input), TSyntaxError) << input.substr(0, 40);
}

}  // namespace
