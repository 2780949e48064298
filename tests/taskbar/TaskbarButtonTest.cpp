// The life of the taskbar button as the shell leads it: the manager sends nothing until the shell
// has made the button, adds the toolbar once per button and updates it after, sends everything
// again to a new button (the window shown again, the shell restarted), and lets a flash end when
// the program comes forward.

#include "KeeperFixture.h"

using namespace kpl;
using kpltest::KeeperTest;
using kpltest::MakeIcon;
using kpltest::TaskbarCall;

namespace {

using Strings = std::vector<std::string>;

// The natural order of a program: the buttons defined, the manager activated, then the window
// shown; until the shell has made the button nothing is sent and nothing fails.
class ButtonNotYetMadeTest : public KeeperTest {
protected:
  void SetUp() override {
    KeeperTest::SetUp();
    ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
    ShowWindow(window.Handle(), SW_HIDE);
    shell.taskbar.RemoveButton(window.Handle());
    shell.ClearCalls();
  }
};

TEST_F(ButtonNotYetMadeTest, ActivationWaitsForTheButtonAndThenSendsEverything) {
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetProgressValue(30);
  auto icon = MakeIcon();
  keeper->SetOverlayIcon(icon.get());
  keeper->SetThumbnailTooltip(L"Copying");
  keeper->SetActive(true);
  keeper->SetProgressValue(40);
  AddButton(2);
  EXPECT_TRUE(keeper->Active());
  EXPECT_TRUE(Calls().empty()) << "the shell would refuse or forget these";
  EXPECT_FALSE(TaskbarButtonExists());

  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  NewButton();
  EXPECT_TRUE(TaskbarButtonExists());
  EXPECT_EQ(Calls(), (Strings{"ThumbBarAddButtons", "SetThumbnailTooltip", "SetProgressState", "SetProgressValue",
                              "SetOverlayIcon"}));
  EXPECT_EQ(shell.taskbar.CallsOf("ThumbBarAddButtons")[0].buttons.size(), 2u);
  EXPECT_EQ(shell.taskbar.CallsOf("SetProgressValue")[0].completed, 40u);
  for (const TaskbarCall& call : shell.taskbar.Calls()) EXPECT_FALSE(call.forgotten) << call.method;
}

TEST_F(KeeperTest, TheToolbarIsAddedOncePerButtonAndUpdatedAfter) {
  AddButton(1);
  keeper->SetActive(true);
  ASSERT_EQ(Calls(), Strings{"ThumbBarAddButtons"});
  EXPECT_TRUE(keeper->ButtonsAdded());

  // Switched off and on again: the button keeps its toolbar, which the shell will not take twice.
  keeper->SetActive(false);
  shell.ClearCalls();
  keeper->SetActive(true);
  EXPECT_TRUE(keeper->Active());
  EXPECT_EQ(Calls(), Strings{"ThumbBarUpdateButtons"});

  // A new button has no toolbar: it gets one.
  shell.ClearCalls();
  NewButton();
  EXPECT_EQ(Calls(), Strings{"ThumbBarAddButtons"});
  EXPECT_TRUE(shell.taskbar.HasToolbar(window.Handle()));
}

TEST_F(KeeperTest, ButtonsDefinedAfterActivationAreAddedNotUpdated) {
  keeper->SetActive(true);
  EXPECT_FALSE(keeper->ButtonsAdded()) << "no buttons, nothing added";
  keeper->BeginUpdate();
  AddButton(1);
  AddButton(2);
  keeper->EndUpdate();
  EXPECT_EQ(Calls(), Strings{"ThumbBarAddButtons"});
  EXPECT_EQ(shell.taskbar.Calls()[0].buttons.size(), 2u);
  shell.ClearCalls();
  AddButton(3);
  EXPECT_EQ(Calls(), (Strings{"ThumbBarUpdateButtons", "ThumbBarUpdateButtons"})) << "the set is fixed";
}

TEST_F(KeeperTest, AHiddenWindowHasNoButtonUntilTheShellMakesANewOne) {
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  NewButton();
  AddButton(1);
  keeper->SetActive(true);
  ShowWindow(window.Handle(), SW_HIDE);
  shell.taskbar.RemoveButton(window.Handle());
  shell.ClearCalls();
  EXPECT_FALSE(TaskbarButtonExists());
  keeper->SetProgressState(kptpsError);
  keeper->ThumbButtons()->Items(0)->SetHint(L"Retry");
  EXPECT_TRUE(Calls().empty());

  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  NewButton();
  EXPECT_EQ(Calls(), (Strings{"ThumbBarAddButtons", "SetProgressState"}));
  EXPECT_EQ(shell.taskbar.CallsOf("SetProgressState")[0].flags, TBPF_ERROR);
}

// The application window carrying the button never comes to the foreground itself (its forms
// do): a flash waiting for it would never end. It ends when the program comes forward.
TEST_F(KeeperTest, AFlashEndsWhenTheProgramComesForward) {
  for (const UINT count : {0u, 3u}) {
    SCOPED_TRACE(count);
    keeper->FlashButton(count);
    ASSERT_EQ(shell.CallsOf("FlashWindowEx").size(), 1u);
    shell.ClearCalls();

    SendMessageW(window.Handle(), WM_ACTIVATEAPP, FALSE, 0);
    EXPECT_TRUE(shell.CallsOf("FlashWindowEx").empty()) << "the program left: the flash goes on";
    SendMessageW(window.Handle(), WM_ACTIVATEAPP, TRUE, 0);
    const auto stops = shell.CallsOf("FlashWindowEx");
    ASSERT_EQ(stops.size(), 1u);
    EXPECT_EQ(stops[0].flags, static_cast<DWORD>(FLASHW_STOP));
    EXPECT_EQ(stops[0].window, window.Handle());
    shell.ClearCalls();
    SendMessageW(window.Handle(), WM_ACTIVATEAPP, TRUE, 0);
    EXPECT_TRUE(shell.CallsOf("FlashWindowEx").empty()) << "stopped once";
  }

  // Stopped by the program, the flash waits for nothing.
  keeper->FlashButton();
  keeper->StopFlash();
  shell.ClearCalls();
  SendMessageW(window.Handle(), WM_ACTIVATEAPP, TRUE, 0);
  EXPECT_TRUE(shell.CallsOf("FlashWindowEx").empty());
}

}  // namespace
