// The taskbar refuses and forgets what Windows refuses and forgets: calls for a window without a
// button, a second toolbar for a button, calls before HrInit; it reads a window's styles only
// when the window is shown or hidden, gives a window shown again a new button, regroups nothing
// for a process id set late, and reads the pinning rule and the relaunch keys as Windows does.

#include "EmulatorTest.h"

#include <propkey.h>

namespace emutest {
namespace {

class ShellRules : public EmulatorTest {
protected:
  UINT buttonCreated = RegisterWindowMessageW(L"TaskbarButtonCreated");
  TaskbarListPointer list = CreateTaskbarList();

  static THUMBBUTTON Button(UINT id, const wchar_t* tip) {
    THUMBBUTTON button{};
    button.dwMask = THB_FLAGS | THB_TOOLTIP;
    button.iId = id;
    lstrcpynW(button.szTip, tip, ARRAYSIZE(button.szTip));
    return button;
  }
};

TEST_F(ShellRules, CallsForAWindowWithoutAButtonAreRefusedOrForgotten) {
  TestWindow hidden{L"No button", TestWindow::Kind::Proxy};
  THUMBBUTTON buttons[] = {Button(1, L"One")};
  EXPECT_EQ(E_INVALIDARG, list->ThumbBarAddButtons(hidden.Handle(), 1, buttons));
  EXPECT_EQ(S_OK, list->SetProgressState(hidden.Handle(), TBPF_ERROR));
  EXPECT_EQ(S_OK, list->SetThumbnailTooltip(hidden.Handle(), L"Tip"));
  const std::vector<JsonValue> progress = log->Calls("SetProgressState");
  ASSERT_EQ(1u, progress.size());
  EXPECT_TRUE(progress[0]["forgotten"].boolean);

  // Shown, it gets a button that knows nothing of what was sent before.
  ShowWindow(hidden.Handle(), SW_SHOWNOACTIVATE);
  ASSERT_EQ(S_OK, list->AddTab(hidden.Handle()));
  const JsonValue button = ButtonOf(hidden.Handle());
  ASSERT_FALSE(button.IsNull());
  EXPECT_EQ("none", button["progress"]["state"].text);
  EXPECT_EQ("", button["tooltip"].text);
}

TEST_F(ShellRules, AButtonTakesOneToolbarAndUpdatesOnlyOfItsButtons) {
  TestWindow window{L"One toolbar"};
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());
  THUMBBUTTON buttons[] = {Button(1, L"One"), Button(2, L"Two")};
  EXPECT_EQ(E_INVALIDARG, list->ThumbBarAddButtons(window.Handle(), 0, buttons)) << "no buttons";
  EXPECT_EQ(S_OK, list->ThumbBarAddButtons(window.Handle(), 2, buttons));
  EXPECT_EQ(E_INVALIDARG, list->ThumbBarAddButtons(window.Handle(), 1, buttons)) << "the set is fixed";
  THUMBBUTTON updates[] = {Button(2, L"Second"), Button(9, L"Unknown")};
  EXPECT_EQ(S_OK, list->ThumbBarUpdateButtons(window.Handle(), 2, updates));
  JsonValue toolbar = ButtonOf(window.Handle())["toolbar"];
  ASSERT_EQ(2u, toolbar["buttons"].size()) << "an update adds no button";
  EXPECT_EQ("Second", toolbar["buttons"][1]["tip"].text);
  EXPECT_EQ(1, toolbar["adds"].number);

  // Hidden and shown again at once, the window has a new button, announced again, that takes a
  // toolbar of its own.
  ShowWindow(window.Handle(), SW_HIDE);
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] { return window.Received(buttonCreated).size() == 2; }))
      << "the new button was not announced";
  EXPECT_TRUE(ButtonOf(window.Handle())["toolbar"]["buttons"].size() == 0);
  EXPECT_EQ(S_OK, list->ThumbBarAddButtons(window.Handle(), 1, buttons));
}

TEST_F(ShellRules, StylesAreReadWhenAWindowIsShownOrHidden) {
  TestWindow window{L"Restyled"};
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());
  const LONG_PTR style = GetWindowLongPtrW(window.Handle(), GWL_EXSTYLE);
  SetWindowLongPtrW(window.Handle(), GWL_EXSTYLE, style | WS_EX_TOOLWINDOW);
  EXPECT_FALSE(ButtonOf(window.Handle()).IsNull()) << "a visible window keeps the button it was shown with";
  ShowWindow(window.Handle(), SW_HIDE);
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  EXPECT_TRUE(WaitUntil([&] { return ButtonOf(window.Handle()).IsNull(); })) << "shown again as a tool window";
}

TEST_F(ShellRules, TheListAnswersOnlyAfterHrInit) {
  ITaskbarList4* raw = nullptr;
  ASSERT_EQ(S_OK, CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList4,
                                   reinterpret_cast<void**>(&raw)));
  const TaskbarListPointer fresh(raw);
  TestWindow window{L"Before HrInit"};
  EXPECT_EQ(E_UNEXPECTED, fresh->SetProgressState(window.Handle(), TBPF_NORMAL));
  EXPECT_EQ(S_OK, fresh->HrInit());
  EXPECT_EQ(S_OK, fresh->SetProgressState(window.Handle(), TBPF_NORMAL));
}

// The pinning rule is read when the window's id is set; the relaunch keys are used in pairs.
TEST_F(ShellRules, PinningRuleAndRelaunchKeysAreReadAsWindowsReadsThem) {
  TestWindow window{L"Pinning"};
  SetWindowAppId(window.Handle(), L"Kpl.Rules.Pinning");
  SetWindowFlag(window.Handle(), PKEY_AppUserModel_PreventPinning, true);
  JsonValue properties = ButtonOf(window.Handle())["windowProperties"];
  EXPECT_FALSE(properties["preventPinning"].boolean) << "set after the id: not seen yet";
  SetWindowAppId(window.Handle(), L"Kpl.Rules.Pinning");
  properties = ButtonOf(window.Handle())["windowProperties"];
  EXPECT_TRUE(properties["preventPinning"].boolean);

  SetWindowProperty(window.Handle(), PKEY_AppUserModel_RelaunchCommand, L"pinning.exe");
  EXPECT_FALSE(ButtonOf(window.Handle())["windowProperties"]["relaunchUsed"].boolean) << "no display name";
  SetWindowProperty(window.Handle(), PKEY_AppUserModel_RelaunchDisplayNameResource, L"Pinning");
  EXPECT_TRUE(ButtonOf(window.Handle())["windowProperties"]["relaunchUsed"].boolean);
  SetWindowAppId(window.Handle(), L"");
}

// Windows groups by the process's id when a button is made; an id set later moves nothing.
TEST_F(ShellRules, AProcessIdSetLateRegroupsNothing) {
  Program early(BuildFile(L"tests/emulator/shell_probe.exe"), L"--title \"Early id\" --process-id Kpl.Rules.Late");
  Program late(BuildFile(L"tests/emulator/shell_probe.exe"), L"--title \"Late id\" --late-process-id Kpl.Rules.Late");
  ASSERT_TRUE(WaitUntil([&] { return !ButtonTitled("Early id").IsNull() && !ButtonTitled("Late id").IsNull(); }));
  ASSERT_TRUE(WaitUntil([&] { return !log->Calls("SetCurrentProcessExplicitAppUserModelID").empty(); }));
  Sleep(600);  // two scans
  EXPECT_NE(ButtonTitled("Early id")["group"].number, ButtonTitled("Late id")["group"].number);
  EXPECT_EQ("Kpl.Rules.Late", ButtonTitled("Early id")["appId"].text);
}

}  // namespace
}  // namespace emutest
