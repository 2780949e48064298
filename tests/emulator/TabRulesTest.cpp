// The tab rules Windows documents, held by the emulator: a registered tab shows only once
// SetTabOrder has placed it; SetTabActive names a registered tab and passes 0; a new button
// of the main window starts without tabs; a click on a tab's thumbnail activates its proxy
// window itself.

#include "EmulatorTest.h"

namespace emutest {
namespace {

// Each test starts with a main window and two windows of the Proxy kind to be its tabs; members
// are built in declaration order, so the taskbar list is created after all three windows.
class TabRules : public EmulatorTest {
protected:
  TestWindow window{L"Tab owner"};
  TestWindow first{L"First tab", TestWindow::Kind::Proxy};
  TestWindow second{L"Second tab", TestWindow::Kind::Proxy};
  TaskbarListPointer list = CreateTaskbarList();

  // The window handles of the main window's tabs, in the order the emulator reports them, as
  // numbers comparable with Handle().
  std::vector<std::int64_t> ShownTabs() const {
    std::vector<std::int64_t> shown;
    for (const JsonValue& tab : ButtonOf(window.Handle())["tabs"].items) shown.push_back(tab["window"].number);
    return shown;
  }
  // Placing each tab before null appends it, so the tabs end up shown as first, second. An ASSERT
  // failing here leaves only this helper, so callers check the tab count themselves.
  void RegisterBoth() {
    for (const TestWindow* tab : {&first, &second}) {
      ASSERT_EQ(S_OK, list->RegisterTab(tab->Handle(), window.Handle()));
      ASSERT_EQ(S_OK, list->SetTabOrder(tab->Handle(), nullptr));
    }
  }
};

using Tabs = std::vector<std::int64_t>;

TEST_F(TabRules, ARegisteredTabShowsOnlyOncePlaced) {
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());
  ASSERT_EQ(S_OK, list->RegisterTab(first.Handle(), window.Handle()));
  ASSERT_EQ(S_OK, list->RegisterTab(second.Handle(), window.Handle()));
  EXPECT_TRUE(ShownTabs().empty());
  // The main window is not a registered tab, so it cannot serve as the tab to insert before.
  EXPECT_EQ(E_INVALIDARG, list->SetTabOrder(first.Handle(), window.Handle())) << "before a window that is no tab";

  // Inserting before a tab that is registered but not yet placed appends: shown goes from [] to
  // [second]. The next call then puts first before it, giving [first, second].
  ASSERT_EQ(S_OK, list->SetTabOrder(second.Handle(), first.Handle())) << "before a tab not yet placed: last";
  EXPECT_EQ(ShownTabs(), Tabs{Handle(second.Handle())});
  ASSERT_EQ(S_OK, list->SetTabOrder(first.Handle(), second.Handle()));
  EXPECT_EQ(ShownTabs(), (Tabs{Handle(first.Handle()), Handle(second.Handle())}));

  // Unregistering takes a tab off the strip at once, leaving [second].
  ASSERT_EQ(S_OK, list->UnregisterTab(first.Handle()));
  EXPECT_EQ(E_INVALIDARG, list->SetTabOrder(first.Handle(), nullptr)) << "no longer registered";
  EXPECT_EQ(ShownTabs(), Tabs{Handle(second.Handle())});
}

TEST_F(TabRules, SetTabActiveTakesARegisteredTabAndZero) {
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());
  ASSERT_EQ(S_OK, list->RegisterTab(first.Handle(), window.Handle()));
  ASSERT_EQ(S_OK, list->SetTabOrder(first.Handle(), nullptr));
  EXPECT_EQ(E_INVALIDARG, list->SetTabActive(second.Handle(), window.Handle(), 0)) << "not registered";
  EXPECT_EQ(E_INVALIDARG, list->SetTabActive(first.Handle(), window.Handle(), 1)) << "reserved is 0";
  EXPECT_EQ(S_OK, list->SetTabActive(first.Handle(), window.Handle(), 0));
  EXPECT_TRUE(ButtonOf(window.Handle())["tabs"][0]["active"].boolean);
}

TEST_F(TabRules, ANewButtonOfTheMainWindowStartsWithoutTabs) {
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());
  RegisterBoth();
  ASSERT_EQ(2u, ShownTabs().size());

  // Hiding removes the button. Marking the log before showing again lets the wait count only the
  // announcement of the new button.
  ShowWindow(window.Handle(), SW_HIDE);
  ASSERT_TRUE(WaitUntil([&] { return ButtonOf(window.Handle()).IsNull(); }));
  log->Mark();
  ShowWindow(window.Handle(), SW_SHOWNOACTIVATE);
  ASSERT_TRUE(WaitUntil([&] { return log->Sent("TaskbarButtonCreated").size() == 1; }));
  EXPECT_TRUE(ShownTabs().empty()) << "the program registers them again";
  RegisterBoth();
  EXPECT_EQ(2u, ShownTabs().size());
}

TEST_F(TabRules, AClickOnATabsThumbnailActivatesItsProxyWindow) {
  ASSERT_FALSE(ButtonOf(window.Handle()).IsNull());
  RegisterBoth();
  SetForegroundWindow(window.Handle());
  ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == window.Handle(); }));
  window.Forget();

  ASSERT_EQ(2u, Control(L"open " + std::to_wstring(Handle(window.Handle())))["popup"]["thumbnails"].size());
  // Popup index 1 is the second tab, because RegisterBoth placed first, then second.
  Control(L"activate 1");
  ASSERT_TRUE(WaitUntil([&] { return !second.Received(WM_ACTIVATE).empty(); }));
  EXPECT_EQ(WA_ACTIVE, LOWORD(second.Received(WM_ACTIVATE)[0].wParam));
  EXPECT_EQ(GetForegroundWindow(), second.Handle()) << "the proxy itself is the foreground window";
  EXPECT_FALSE(IsWindowVisible(second.Handle())) << "and stays hidden";
  // The proxy's WM_ACTIVATE comes from a real activation; the emulator logs no WM_ACTIVATE sent by
  // itself.
  EXPECT_TRUE(log->Sent("WM_ACTIVATE").empty()) << "activated, not told";
  const std::vector<ReceivedMessage> main = window.Received(WM_ACTIVATE);
  ASSERT_FALSE(main.empty());
  EXPECT_EQ(WA_INACTIVE, LOWORD(main.back().wParam)) << "the main window loses the activation";
}

}  // namespace
}  // namespace emutest
