// A program that activates its tab manager on a form already shown, under the emulator: the
// form's button shows the tabs and the application window's button is gone; a tab clicked in
// the popup, with no OnActivateTab handler, brings the minimised form back and its edit takes
// the user's keys.

#include "EmulatorFixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace emutest {
namespace {

class TabManagerEndToEnd : public testing::Test {
protected:
  void SetUp() override {
    StopStrayTaskbar();
    taskbar.Start(log.Path());
    probe.emplace(BuildFile(L"tests/emulator/sheet_probe.exe"));
    ASSERT_TRUE(probe->Started()) << "cannot start the probe";
    ASSERT_TRUE(WaitUntil([&] { return FormButton()["tabs"].size() == 2; })) << "the form never showed its tabs";
    form = reinterpret_cast<HWND>(FormButton()["window"].number);
    edit = FindWindowExW(form, nullptr, nullptr, nullptr);
    ASSERT_NE(edit, nullptr);
  }

  JsonValue FormButton() const { return ButtonTitled("Sheet probe form"); }
  std::wstring FormId() const { return std::to_wstring(Handle(form)); }
  // The window with the keyboard focus in the probe's thread.
  HWND Focus() const {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &info) ? info.hwndFocus : nullptr;
  }
  std::wstring EditText() const {
    wchar_t text[64] = L"";
    SendMessageW(edit, WM_GETTEXT, ARRAYSIZE(text), reinterpret_cast<LPARAM>(text));
    return text;
  }

  Log log;
  TaskbarProcess taskbar;
  std::optional<Program> probe;
  HWND form = nullptr;
  HWND edit = nullptr;
};

TEST_F(TabManagerEndToEnd, ActivatedOnAShownFormItsTabsShowAndTheApplicationsButtonGoes) {
  std::vector<std::string> titles;
  for (const JsonValue& tab : FormButton()["tabs"].items) titles.push_back(tab["title"].text);
  EXPECT_EQ(titles, (std::vector<std::string>{"Probe tab 1", "Probe tab 2"}));
  EXPECT_TRUE(FormButton()["tabs"][0]["active"].boolean);
  EXPECT_TRUE(ButtonTitled("Sheet probe application").IsNull());
  // Shown again as it was: in front, with the keys in its edit. The tabs can show before the
  // form's thread has handled its activation.
  EXPECT_TRUE(IsWindowVisible(form));
  EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == form && Focus() == edit; }))
      << "not in front with the keys in its edit: the foreground is " << GetForegroundWindow();
  // The tabs were registered once the shell had told the form it has its button, and never
  // refused.
  bool announced = false;
  int registered = 0;
  for (const JsonValue& entry : log.Entries()) {
    if (entry["kind"].text == "sent" && entry["message"].text == "TaskbarButtonCreated" &&
        entry["window"].number == Handle(form))
      announced = true;
    if (entry["kind"].text != "call") continue;
    EXPECT_EQ(entry["result"].number, 0) << entry["op"].text;
    if (entry["op"].text != "RegisterTab") continue;
    EXPECT_TRUE(announced) << "registered before the form had its button";
    EXPECT_EQ(entry["main"].number, Handle(form));
    ++registered;
  }
  EXPECT_EQ(registered, 2);
  EXPECT_EQ(log.Calls("SetTabActive").size(), 1u);
}

TEST_F(TabManagerEndToEnd, AClickedTabWithNoHandlerBringsTheFormForwardWithTheKeys) {
  ASSERT_TRUE(Control(L"syscommand " + FormId() + L" minimize")["ok"].boolean);
  ASSERT_TRUE(WaitUntil([&] { return IsIconic(form) != FALSE; }));
  EXPECT_NE(GetForegroundWindow(), form) << "the minimised form is not left active";

  ASSERT_EQ(Control(L"open " + FormId())["popup"]["thumbnails"].size(), 2u);
  Control(L"activate 1");
  ASSERT_TRUE(WaitUntil([&] { return !IsIconic(form) && GetForegroundWindow() == form; }))
      << "the form never came forward";
  // The system makes the form the foreground window first; the form's thread gives its edit the
  // focus as it handles the activation, a moment later.
  EXPECT_TRUE(WaitUntil([&] { return Focus() == edit; })) << "the focus never reached the edit";

  // The user types: the keys reach the form's edit.
  INPUT keys[2]{};
  for (INPUT& key : keys) {
    key.type = INPUT_KEYBOARD;
    key.ki.wVk = 'K';
  }
  keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
  ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
  EXPECT_TRUE(WaitUntil([&] { return EditText() == L"k"; })) << "the keys went nowhere";
}

}  // namespace
}  // namespace emutest
