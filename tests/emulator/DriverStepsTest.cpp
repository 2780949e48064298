// How the driver reads a line of steps and which input a chord or a text becomes: no program
// needed, the keyboard layout is the system's (US under the tests' Wine, as on a US Windows).

#include "Keys.h"
#include "Steps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace emutest {
namespace {

using Words = std::vector<std::wstring>;

TEST(DriverSteps, ALineIsReadIntoWordsWithCommentsQuotesAndItsOwnLimit) {
  // The rows fix the reading rules: # starts a comment only at the start of a word, a doubled
  // quote inside quotes is one quote, empty quotes give an empty word, a trailing \r is dropped,
  // and an unquoted within N at the end becomes the step's limit in milliseconds, 2.5 giving 2500,
  // while quoted words are never taken as one.
  const struct {
    const wchar_t* line;
    Words words;
    std::optional<DWORD> limitMs;
  } cases[] = {
      {L"", {}, {}},
      {L"   # a comment alone", {}, {}},
      {L"key Tab   # then the next control", {L"key", L"Tab"}, {}},
      {L"key Tab#1 and more", {L"key", L"Tab#1", L"and", L"more"}, {}},
      {L"key Shift+#", {L"key", L"Shift+#"}, {}},
      {L"type \"# inside quotes\" # outside", {L"type", L"# inside quotes"}, {}},
      {L"type \"say \"\"hi\"\"\"", {L"type", L"say \"hi\""}, {}},
      {L"focus TButton \"\"", {L"focus", L"TButton", L""}, {}},
      {L"window \"Form1\"\r", {L"window", L"Form1"}, {}},
      {L"key Enter within 2.5 # slow handler", {L"key", L"Enter"}, 2500},
      {L"type \"within\" \"3\"", {L"type", L"within", L"3"}, {}},
      {L"\tpick TComboBox \"\" \"Paused\" within 20", {L"pick", L"TComboBox", L"", L"Paused"}, 20000},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << "line " << std::string(row.line, row.line + std::wcslen(row.line)));
    const drive::TStep step = drive::ReadStep(row.line);
    EXPECT_EQ(row.words, step.words);
    EXPECT_EQ(row.limitMs, step.limitMs);
  }
  // An unclosed quote, and a limit that is not a number or not above zero, each throw TStepError.
  for (const wchar_t* wrong : {L"type \"open", L"key Tab within soon", L"key Tab within 0", L"key Tab within -1"}) {
    SCOPED_TRACE(testing::Message() << "line " << std::string(wrong, wrong + std::wcslen(wrong)));
    EXPECT_THROW(drive::ReadStep(wrong), drive::TStepError);
  }
}

// A key as the input stream carries it.
struct Key {
  WORD vk;
  bool up;
  bool extended;
  // Defaulted so EXPECT_EQ can compare whole vectors of keys.
  bool operator==(const Key&) const = default;
};

// Reads only the keyboard part of each INPUT: the virtual key and whether the up and extended
// flags are set.
std::vector<Key> KeysOf(const std::vector<INPUT>& input) {
  std::vector<Key> keys;
  for (const INPUT& one : input)
    keys.push_back({one.ki.wVk, (one.ki.dwFlags & KEYEVENTF_KEYUP) != 0, (one.ki.dwFlags & KEYEVENTF_EXTENDEDKEY) != 0});
  return keys;
}

// Builds what a chord should produce: all keys down in the order given, then up in reverse, the
// bool being each key's extended flag; Shift+Tab gives Shift down, Tab down, Tab up, Shift up.
std::vector<Key> Pressed(std::initializer_list<std::pair<WORD, bool>> keys) {
  std::vector<Key> down, up;
  for (const auto& [vk, extended] : keys) down.push_back({vk, false, extended});
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) up.push_back({key->first, true, key->second});
  down.insert(down.end(), up.begin(), up.end());
  return down;
}

// Lets gtest print a Key in failure messages, the virtual key in hex.
void PrintTo(const Key& key, std::ostream* out) {
  *out << std::hex << key.vk << (key.up ? " up" : " down") << (key.extended ? " extended" : "");
}

TEST(DriverSteps, AChordPressesItsKeysInOrderAndLetsThemGoInReverse) {
  // On the US layout a shifted character adds Shift, so Ctrl++ presses Ctrl, Shift and the = key,
  // and ? is Shift with the / key; the navigation keys and Apps, also named Menu, carry the
  // extended flag.
  const struct {
    const wchar_t* chord;
    std::vector<Key> keys;
  } cases[] = {
      {L"Shift+Tab", Pressed({{VK_SHIFT, false}, {VK_TAB, false}})},
      {L"ctrl+shift+tab", Pressed({{VK_CONTROL, false}, {VK_SHIFT, false}, {VK_TAB, false}})},
      {L"Alt+r", Pressed({{VK_MENU, false}, {'R', false}})},
      {L"7", Pressed({{'7', false}})},
      {L".", Pressed({{VK_OEM_PERIOD, false}})},
      {L",", Pressed({{VK_OEM_COMMA, false}})},
      {L";", Pressed({{VK_OEM_1, false}})},
      {L"'", Pressed({{VK_OEM_7, false}})},
      {L"/", Pressed({{VK_OEM_2, false}})},
      {L"\\", Pressed({{VK_OEM_5, false}})},
      {L"[", Pressed({{VK_OEM_4, false}})},
      {L"]", Pressed({{VK_OEM_6, false}})},
      {L"-", Pressed({{VK_OEM_MINUS, false}})},
      {L"=", Pressed({{VK_OEM_PLUS, false}})},
      {L"`", Pressed({{VK_OEM_3, false}})},
      {L"Ctrl++", Pressed({{VK_CONTROL, false}, {VK_SHIFT, false}, {VK_OEM_PLUS, false}})},
      {L"?", Pressed({{VK_SHIFT, false}, {VK_OEM_2, false}})},
      {L"Backspace", Pressed({{VK_BACK, false}})},
      {L"Shift+Delete", Pressed({{VK_SHIFT, false}, {VK_DELETE, true}})},
      {L"Insert", Pressed({{VK_INSERT, true}})},
      {L"Home", Pressed({{VK_HOME, true}})},
      {L"Ctrl+End", Pressed({{VK_CONTROL, false}, {VK_END, true}})},
      {L"PageUp", Pressed({{VK_PRIOR, true}})},
      {L"PageDown", Pressed({{VK_NEXT, true}})},
      {L"Left", Pressed({{VK_LEFT, true}})},
      {L"F1", Pressed({{VK_F1, false}})},
      {L"Alt+F12", Pressed({{VK_MENU, false}, {VK_F12, false}})},
      {L"Apps", Pressed({{VK_APPS, true}})},
      {L"Shift+Menu", Pressed({{VK_SHIFT, false}, {VK_APPS, true}})},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(testing::Message() << "chord " << std::string(row.chord, row.chord + std::wcslen(row.chord)));
    EXPECT_EQ(row.keys, KeysOf(drive::ChordInput(row.chord)));
  }
  // Rejected: an empty chord, a trailing plus with no key, unknown names, F13, a misspelt key, and
  // a run of two characters.
  for (const wchar_t* wrong : {L"", L"Ctrl+", L"Nonsense", L"F13", L"Shift+Tabb", L"\u00e9\u00e9"}) {
    SCOPED_TRACE(testing::Message() << "chord " << std::string(wrong, wrong + std::wcslen(wrong)));
    EXPECT_THROW(drive::ChordInput(wrong), drive::TStepError);
  }
}

TEST(DriverSteps, TextIsTypedAsCharactersWhateverTheLayout) {
  // A character beyond 16 bits goes as its two halves, each down and up.
  const std::wstring text = L"a\u00e9\u20ac\U0001F600";
  // Each UTF-16 unit becomes a down and an up with KEYEVENTF_UNICODE and no virtual key; the emoji
  // is two units, so the five units give ten inputs, and input 7 is the up of text[3], the emoji's
  // first half.
  const std::vector<INPUT> input = drive::TextInput(text);
  ASSERT_EQ(2 * text.size(), input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    EXPECT_EQ(0, input[i].ki.wVk);
    EXPECT_EQ(text[i / 2], input[i].ki.wScan);
    EXPECT_EQ(KEYEVENTF_UNICODE | (i % 2 ? KEYEVENTF_KEYUP : 0), input[i].ki.dwFlags);
  }
}

}  // namespace
}  // namespace emutest
