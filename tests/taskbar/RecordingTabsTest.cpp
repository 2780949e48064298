// The recording taskbar list keeps tabs as the shell does, so tests on it see what a user would:
// a registered tab shows once SetTabOrder places it, and SetTabActive outside its documented
// use fails the test.

#include "RecordingTaskbarList.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

using Windows = std::vector<HWND>;

// Destroys the window when its TWindow goes, so each fixture's windows end with the test.
struct TWindowDestroy {
  void operator()(HWND window) const noexcept { DestroyWindow(window); }
};
using TWindow = std::unique_ptr<std::remove_pointer_t<HWND>, TWindowDestroy>;

// A tool-window popup gets no taskbar button of its own, so only the list under test decides what
// the tabs show.
TWindow MakeWindow() {
  return TWindow(CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                 nullptr));
}

class RecordingTabs : public testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(list.HrInit(), S_OK); }

  kpltest::RecordingTaskbarList list;
  // main is the group window that a and b are registered to as tabs.
  TWindow main = MakeWindow(), a = MakeWindow(), b = MakeWindow();
};

TEST_F(RecordingTabs, ATabShowsOncePlacedInTheOrderGiven) {
  ASSERT_EQ(list.RegisterTab(a.get(), main.get()), S_OK);
  ASSERT_EQ(list.RegisterTab(b.get(), main.get()), S_OK);
  EXPECT_TRUE(list.ShownTabs(main.get()).empty());
  // main is the group's own window, not one of its tabs, so placing a before it is refused.
  EXPECT_EQ(list.SetTabOrder(a.get(), main.get()), E_INVALIDARG) << "before a window that is no tab of the group";
  // a is registered but not yet placed, so b goes to the end of the shown tabs.
  ASSERT_EQ(list.SetTabOrder(b.get(), a.get()), S_OK) << "before a tab not yet placed: last";
  EXPECT_EQ(list.ShownTabs(main.get()), Windows{b.get()});
  ASSERT_EQ(list.SetTabOrder(a.get(), b.get()), S_OK);
  EXPECT_EQ(list.ShownTabs(main.get()), (Windows{a.get(), b.get()}));

  ASSERT_EQ(list.UnregisterTab(a.get()), S_OK);
  EXPECT_EQ(list.UnregisterTab(a.get()), E_INVALIDARG);
  // Once unregistered, a can no longer be placed.
  EXPECT_EQ(list.SetTabOrder(a.get(), nullptr), E_INVALIDARG);
  EXPECT_EQ(list.ShownTabs(main.get()), Windows{b.get()});

  // A result the test chose wins and changes nothing.
  list.SetResult("SetTabOrder", E_ACCESSDENIED);
  ASSERT_EQ(list.RegisterTab(a.get(), main.get()), S_OK);
  // The forced result comes back even for a registered tab, and a stays unshown.
  EXPECT_EQ(list.SetTabOrder(a.get(), nullptr), E_ACCESSDENIED);
  EXPECT_EQ(list.ShownTabs(main.get()), Windows{b.get()});
}

TEST_F(RecordingTabs, SetTabActiveTakesARegisteredTabAndZero) {
  ASSERT_EQ(list.RegisterTab(a.get(), main.get()), S_OK);
  ASSERT_EQ(list.SetTabOrder(a.get(), nullptr), S_OK);
  // EXPECT_NONFATAL_FAILURE passes only if the call records a failure whose message contains the
  // given text.
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(list.SetTabActive(b.get(), main.get(), 0), E_INVALIDARG), "not registered");
  EXPECT_NONFATAL_FAILURE(EXPECT_EQ(list.SetTabActive(a.get(), main.get(), 1), E_INVALIDARG), "must be 0");
  EXPECT_EQ(list.ActiveTab(main.get()), nullptr);
  EXPECT_EQ(list.SetTabActive(a.get(), main.get(), 0), S_OK);
  EXPECT_EQ(list.ActiveTab(main.get()), a.get());
  // A null tab clears the group's active tab.
  EXPECT_EQ(list.SetTabActive(nullptr, main.get(), 0), S_OK) << "none active";
  EXPECT_EQ(list.ActiveTab(main.get()), nullptr);
}

}  // namespace
