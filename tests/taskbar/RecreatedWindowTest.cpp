// A form window destroyed and made again while the tab manager and the button manager are active
// (in the order the tab demo activates them) keeps its taskbar behaviour: the button, the hooks,
// the styles, the message filter and the tabs' main window all move to the new window.

#include "SheetKeeperFixture.h"

#include <algorithm>
#include <utility>

using namespace kpl;
using kpltest::EntryPointCall;
using kpltest::SheetKeeperTest;
using kpltest::TaskbarCall;

namespace {

using Strings = std::vector<std::string>;

class RecreatedWindowTest : public SheetKeeperTest {
protected:
  void SetUp() override {
    SheetKeeperTest::SetUp();
    tab = Add(L"A");
    keeper->SetOnMinimize([this](vcl::TObject*) { ++minimized; });
    keeper->SetOnNeedIconicBitmap([this](vcl::TObject*, TkplTaskbarTab*, int, int, HBITMAP& bitmap) {
      bitmap = CreateBitmap(4, 4, 1, 32, nullptr);
    });
    ActivateWithButton();
    buttons = vcl::Create<TkplButtonKeeper>(form.get());
    buttons->ThumbButtons()->Add()->SetId(1);
    buttons->SetProgressState(kptpsNormal);
    buttons->SetOnThumbButtonClick([this](vcl::TObject*, int id) { clicks.push_back(id); });
    buttons->SetActive(true);
  }

  // The windows the shell was let deliver each message to, in order.
  std::vector<std::pair<HWND, UINT>> Allowed() const {
    std::vector<std::pair<HWND, UINT>> allowed;
    for (const EntryPointCall& call : shell.CallsOf("ChangeWindowMessageFilterEx"))
      allowed.emplace_back(call.window, call.message);
    return allowed;
  }

  TkplTaskbarTab* tab = nullptr;
  TkplButtonKeeper* buttons = nullptr;
  int minimized = 0;
  std::vector<int> clicks;
};

TEST_F(RecreatedWindowTest, EverythingMovesToTheNewWindow) {
  const HWND application = vcl::Application->Handle();
  const HWND old = FormWindow();
  form->DestroyHandle();
  EXPECT_EQ(TaskbarWindow(), application) << "no window of the form carries the button meanwhile";
  shell.ClearCalls();

  form->HandleNeeded();
  const HWND renewed = FormWindow();
  ASSERT_NE(renewed, old);
  EXPECT_EQ(TaskbarWindow(), renewed);
  EXPECT_TRUE(ExStyle(renewed) & WS_EX_APPWINDOW);
  EXPECT_TRUE(ExStyle(application) & WS_EX_TOOLWINDOW);
  EXPECT_EQ(tab->MainHandle(), renewed);
  EXPECT_EQ(shell.taskbar.CallsOf("UnregisterTab").size(), 1u) << "the tab leaves the old window's group";
  EXPECT_TRUE(shell.taskbar.CallsOf("RegisterTab").empty()) << "and waits for the new window's button";
  EXPECT_TRUE(shell.taskbar.ShownTabs(old).empty());
  MakeFormButton();

  // The button manager sends its state to the new window; the tab is registered to it once it
  // has its button.
  for (const TaskbarCall& call : shell.taskbar.CallsOf("ThumbBarAddButtons")) EXPECT_EQ(call.window, renewed);
  for (const TaskbarCall& call : shell.taskbar.CallsOf("SetProgressState")) EXPECT_EQ(call.window, renewed);
  const auto registered = shell.taskbar.CallsOf("RegisterTab");
  ASSERT_EQ(registered.size(), 1u);
  EXPECT_EQ(registered[0].window, tab->Handle());
  EXPECT_EQ(registered[0].otherWindow, renewed);
  const auto allowed = Allowed();
  for (UINT message : {UINT{WM_DWMSENDICONICTHUMBNAIL}, UINT{WM_DWMSENDICONICLIVEPREVIEWBITMAP}, UINT{WM_COMMAND},
                       TaskbarButtonCreatedMsg()})
    EXPECT_NE(std::find(allowed.begin(), allowed.end(), std::pair{renewed, message}), allowed.end()) << message;

  // The new window answers as the old one did.
  SendMessageW(renewed, WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED), 0);
  EXPECT_EQ(clicks, std::vector<int>{1});
  SendMessageW(renewed, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_EQ(minimized, 1);
  EXPECT_TRUE(form->sysCommands.empty());
  shell.ClearCalls();
  SendMessageW(tab->Handle(), WM_DWMSENDICONICTHUMBNAIL, 0, MAKELPARAM(40, 30));
  const auto thumbnails = shell.CallsOf("DwmSetIconicThumbnail");
  ASSERT_EQ(thumbnails.size(), 1u);
  EXPECT_EQ(thumbnails[0].window, tab->Handle());
  shell.ClearCalls();
  MakeFormButton();
  EXPECT_EQ(shell.taskbar.CallsOf("ThumbBarAddButtons").size(), 1u);
  EXPECT_EQ(shell.taskbar.CallsOf("RegisterTab").size(), 1u);
  EXPECT_EQ(shell.taskbar.ShownTabs(renewed), std::vector<HWND>{tab->Handle()});

  // The tab's own commands go to the new window.
  SendMessageW(tab->Handle(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_EQ(form->sysCommands.size(), 1u);
  EXPECT_EQ(form->sysCommands[0].wParam, static_cast<WPARAM>(SC_MAXIMIZE));
}

TEST_F(RecreatedWindowTest, HandlersOnTheNewWindowMayFreeTheForm) {
  for (const bool byClick : {true, false}) {
    SCOPED_TRACE(byClick ? "thumb-button click" : "minimize");
    if (!form) SetUp();
    form->DestroyHandle();
    const HWND renewed = FormWindow();
    buttons->SetOnThumbButtonClick([this](vcl::TObject*, int) { form.reset(); });
    keeper->SetOnMinimize([this](vcl::TObject*) { form.reset(); });
    if (byClick)
      SendMessageW(renewed, WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED), 0);
    else
      SendMessageW(renewed, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    EXPECT_EQ(form, nullptr);
    EXPECT_FALSE(IsWindow(renewed));
    EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
    TearDown();
  }
}

TEST_F(SheetKeeperTest, ButtonManagerActivatedFirstFollowsTheButtonToTheForm) {
  Add(L"A");
  auto buttons = std::make_unique<TkplButtonKeeper>(nullptr);
  buttons->ThumbButtons()->Add()->SetId(1);
  buttons->SetProgressState(kptpsNormal);
  int clicks = 0;
  buttons->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
  buttons->SetActive(true);
  shell.ClearCalls();

  keeper->SetActive(true);
  EXPECT_TRUE(shell.taskbar.CallsOf("RegisterTab").empty()) << "not before the form has its button";
  MakeFormButton();
  EXPECT_EQ(shell.taskbar.CallsOf("RegisterTab").size(), 1u);
  for (const TaskbarCall& call : shell.taskbar.Calls()) {
    if (call.method != "RegisterTab" && call.method != "SetTabOrder") {
      EXPECT_EQ(call.window, FormWindow());
    }
  }
  SendToForm(WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED));
  EXPECT_EQ(clicks, 1);

  // After the taskbar's restart the whole state goes to the form's button again.
  shell.ClearCalls();
  MakeFormButton();
  EXPECT_EQ(shell.taskbar.CallsOf("ThumbBarAddButtons").size(), 1u);
  EXPECT_EQ(shell.taskbar.CallsOf("RegisterTab").size(), 1u);
}

}  // namespace
