// The driver's keys and text as a program receives them, and its time limits: the key probe
// shows each key down with the modifiers its thread saw, and takes typed text into its edit.

#include "DriverRun.h"
#include "EmulatorTest.h"

#include <optional>

namespace emutest {
namespace {

constexpr int kInputId = 1;
constexpr int kKeysId = 2;

class DriverKeys : public EmulatorTest {
protected:
  void SetUp() override {
    EmulatorTest::SetUp();
    program.emplace(BuildFile(L"tests/emulator/key_probe.exe"));
    ASSERT_TRUE(program->Started());
    ASSERT_TRUE(WaitUntil([&] { return (window = FindWindowW(L"KeyProbe", L"Key probe")) && IsWindowVisible(window); }));
  }
  void TearDown() override { program.reset(); }

  std::wstring Text(int id) const {
    wchar_t text[1024] = L"";
    SendMessageTimeoutW(GetDlgItem(window, id), WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text),
                        SMTO_NORMAL, 10000, nullptr);
    return text;
  }
  void Clear(int id) const {
    SendMessageTimeoutW(GetDlgItem(window, id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""), SMTO_NORMAL, 10000,
                        nullptr);
  }

  std::optional<Program> program;
  HWND window = nullptr;
};

// Every key a keyboard types reaches the focused control with its modifiers, as its key-down
// line of the probe shows: key (hex), Shift, Ctrl, Alt, extended.
TEST_F(DriverKeys, EachKeyReachesTheProgramWithItsModifiers) {
  const struct {
    const char* chord;
    const wchar_t* seen;
  } cases[] = {
      {"Tab", L"09 0 0 0 0"},          {"Shift+Tab", L"09 1 0 0 0"},      {".", L"BE 0 0 0 0"},
      {",", L"BC 0 0 0 0"},            {";", L"BA 0 0 0 0"},              {"'", L"DE 0 0 0 0"},
      {"/", L"BF 0 0 0 0"},            {"\\", L"DC 0 0 0 0"},             {"[", L"DB 0 0 0 0"},
      {"]", L"DD 0 0 0 0"},            {"-", L"BD 0 0 0 0"},              {"=", L"BB 0 0 0 0"},
      {"`", L"C0 0 0 0 0"},            {"Backspace", L"08 0 0 0 0"},      {"Delete", L"2E 0 0 0 1"},
      {"Insert", L"2D 0 0 0 1"},       {"Home", L"24 0 0 0 1"},           {"End", L"23 0 0 0 1"},
      {"PageUp", L"21 0 0 0 1"},       {"PageDown", L"22 0 0 0 1"},       {"Ctrl+Home", L"24 0 1 0 1"},
      {"F1", L"70 0 0 0 0"},           {"Shift+F10", L"79 1 0 0 0"},      {"F12", L"7B 0 0 0 0"},
      {"Apps", L"5D 0 0 0 1"},         {"Alt+R", L"52 0 0 1 0"},          {"Ctrl+Shift+Left", L"25 1 1 0 1"},
  };
  // One run of all the keys: a driver each would cost a Wine start each.
  std::string steps = "window \"Key probe\"\n";
  std::wstring seen;
  for (const auto& row : cases) {
    steps += std::string("key ") + row.chord + "\n";
    seen += std::wstring(row.seen) + L"\r\n";
  }
  Clear(kKeysId);
  const TRun run = Drive(steps);
  EXPECT_EQ(0u, run.exitCode) << run.output;
  EXPECT_EQ(seen, Text(kKeysId));
}

TEST_F(DriverKeys, TextIsTypedCharacterForCharacterIncludingQuotesAndHashes) {
  const TRun run = Drive("window \"Key probe\"   # the probe's edit has the focus\n"
                         "type \"Caf\xC3\xA9 \xE2\x82\xAC 5, \"\"#1\"\" \xF0\x9F\x98\x80 \xE4\xB8\xAD\"  # and a comment\n"
                         "key Backspace\n");
  EXPECT_EQ(0u, run.exitCode) << run.output;
  EXPECT_EQ(L"Caf\u00e9 \u20ac 5, \"#1\" \U0001F600 ", Text(kInputId));
}

// A handler busy for longer than Wine's 5 s mark of a hung thread is waited for within the
// limit; past the limit the step fails, named with its line and text and what was waited for,
// whichever way the limit was set.
TEST_F(DriverKeys, ABusyProgramIsWaitedForWithinTheLimitAndNamedPastIt) {
  const TRun waited = Drive("window \"Key probe\"\nkey F9 within 30\nkey X\n");
  EXPECT_EQ(0u, waited.exitCode) << waited.output;
  EXPECT_EQ(L"78 0 0 0 0\r\n58 0 0 0 0\r\n", Text(kKeysId));
  const struct {
    std::string steps;
    std::wstring options;
    const char* error;
  } cases[] = {
      {"window \"Key probe\"\n\nkey F8 within 0.5 # busy\n", L"", "STEPS:3: key F8 within 0.5 # busy: waited 0.5 s for "},
      {"window \"Key probe\"\nkey F8\n", L"--timeout 0.5", "STEPS:2: key F8: waited 0.5 s for "},
      {"timeout 0.5\nwindow \"Key probe\"\nkey F8\n", L"", "STEPS:3: key F8: waited 0.5 s for "},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.steps);
    const TRun run = Drive(row.steps, row.options);
    EXPECT_EQ(1u, run.exitCode);
    EXPECT_NE(std::string::npos, run.output.find(row.error)) << run.output;
  }
}

}  // namespace
}  // namespace emutest
