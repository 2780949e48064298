// A shell call dispatches the messages sent to the program while it waits, so a thumbnail
// toolbar click runs its handler inside a setter's call. What the handler sets stands, on the
// shell and in the manager; values that did not change are not sent again.

#include "KeeperFixture.h"

#include "graphics/ImageList.h"

#include <functional>

using namespace kpl;
using kpltest::KeeperTest;
using kpltest::MakeIcon;
using kpltest::TaskbarCall;

namespace {

using Strings = std::vector<std::string>;

struct NestedCase {
  const char* name;
  std::function<void(TkplButtonKeeper&)> before;  // with the manager active
  std::function<void(TkplButtonKeeper&)> outer;
  const char* during;  // the shell call the click comes in
  std::function<void(TkplButtonKeeper&)> click;
  const char* lastMethod;  // the shell's last word on the property is the click's
  std::function<void(const TaskbarCall&)> lastCall;
  std::function<void(const TkplButtonKeeper&)> property;
};

class NestedTable : public KeeperTest, public testing::WithParamInterface<NestedCase> {};

TEST_P(NestedTable, TheHandlersChangeStands) {
  const NestedCase& c = GetParam();
  keeper->SetActive(true);
  if (c.before) c.before(*keeper);
  AddButton(3);
  keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { c.click(*keeper); });
  shell.ClearCalls();
  shell.taskbar.DuringCall(c.during, 1, [&] { SendClick(3); });
  c.outer(*keeper);
  const std::vector<TaskbarCall> calls = shell.taskbar.CallsOf(c.lastMethod);
  ASSERT_FALSE(calls.empty());
  c.lastCall(calls.back());
  c.property(*keeper);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, NestedTable,
    testing::Values(
        NestedCase{"Tooltip", nullptr, [](auto& k) { k.SetThumbnailTooltip(L"A"); }, "SetThumbnailTooltip",
                   [](auto& k) { k.SetThumbnailTooltip(L"B"); }, "SetThumbnailTooltip",
                   [](const TaskbarCall& call) { EXPECT_EQ(call.text, L"B"); },
                   [](const auto& k) { EXPECT_EQ(k.ThumbnailTooltip(), L"B"); }},
        NestedCase{"TooltipBackToTheOld", [](auto& k) { k.SetThumbnailTooltip(L"Old"); },
                   [](auto& k) { k.SetThumbnailTooltip(L"New"); }, "SetThumbnailTooltip",
                   [](auto& k) { k.SetThumbnailTooltip(L"Old"); }, "SetThumbnailTooltip",
                   [](const TaskbarCall& call) { EXPECT_EQ(call.text, L"Old"); },
                   [](const auto& k) { EXPECT_EQ(k.ThumbnailTooltip(), L"Old"); }},
        NestedCase{"ProgressValue", nullptr, [](auto& k) { k.SetProgressValue(10); }, "SetProgressValue",
                   [](auto& k) { k.SetProgressValue(20); }, "SetProgressValue",
                   [](const TaskbarCall& call) { EXPECT_EQ(call.completed, 20u); },
                   [](const auto& k) { EXPECT_EQ(k.ProgressValue(), 20); }},
        NestedCase{"ProgressValueWhileActivating", [](auto& k) { k.SetActive(false); },
                   [](auto& k) {
                     k.SetThumbnailTooltip(L"Copying");
                     k.SetProgressState(kptpsNormal);
                     k.SetProgressValue(10);
                     k.SetActive(true);
                   },
                   "SetProgressValue", [](auto& k) { k.SetProgressValue(70); }, "SetProgressValue",
                   [](const TaskbarCall& call) { EXPECT_EQ(call.completed, 70u); },
                   [](const auto& k) { EXPECT_EQ(k.ProgressValue(), 70); }},
        NestedCase{"SwitchedOffWhileActivating", [](auto& k) { k.SetActive(false); },
                   [](auto& k) {
                     k.SetProgressState(kptpsError);
                     k.SetProgressValue(50);
                     k.SetActive(true);
                   },
                   "SetProgressState", [](auto& k) { k.SetActive(false); }, "SetProgressState",
                   [](const TaskbarCall& call) { EXPECT_EQ(call.flags, TBPF_NOPROGRESS); },
                   [](const auto& k) { EXPECT_FALSE(k.Active()); }},
        NestedCase{"SwitchedOnWhileDeactivating", [](auto& k) { k.SetProgressState(kptpsPaused); },
                   [](auto& k) { k.SetActive(false); }, "SetProgressState", [](auto& k) { k.SetActive(true); },
                   "SetProgressState", [](const TaskbarCall& call) { EXPECT_EQ(call.flags, TBPF_PAUSED); },
                   [](const auto& k) { EXPECT_TRUE(k.Active()); }}),
    [](const testing::TestParamInfo<NestedCase>& info) { return std::string(info.param.name); });

TEST_F(KeeperTest, AManagerSwitchedOffInsideItsActivationKeepsNoHook) {
  keeper->SetProgressState(kptpsNormal);
  AddButton(3);
  keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { keeper->SetActive(false); });
  shell.taskbar.DuringCall("ThumbBarAddButtons", 1, [&] { SendClick(3); });
  keeper->SetActive(true);
  EXPECT_FALSE(keeper->Active());
  EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC), ProcedureWithoutManager());
  shell.ClearCalls();
  NewButton();
  EXPECT_TRUE(Calls().empty()) << "an inactive manager sends nothing to a new button";
}

// The image list goes before the buttons: a button changed in between reaches the toolbar as
// an update once it is added, not as a second add, which the shell would refuse.
TEST_F(KeeperTest, AButtonChangedWhileTheToolbarIsAddedFollowsAsAnUpdate) {
  vcl::TImageList images(nullptr);
  keeper->SetImages(&images);
  kpl::TkplTaskbarThumbButton* button = AddButton(3);
  shell.taskbar.DuringCall("ThumbBarSetImageList", 1, [&] { button->SetHint(L"Pause"); });
  keeper->SetActive(true);
  ASSERT_EQ(Calls(), (Strings{"ThumbBarSetImageList", "ThumbBarAddButtons", "ThumbBarUpdateButtons"}));
  EXPECT_EQ(std::wstring(shell.taskbar.Calls()[2].buttons.at(0).szTip), L"Pause");
  EXPECT_TRUE(keeper->ButtonsAdded());
}

TEST_F(KeeperTest, AHandlerMayFreeTheManagerInsideASettersCall) {
  const std::function<void(TkplButtonKeeper&)> setters[] = {
      [](TkplButtonKeeper& k) { k.SetThumbnailTooltip(L"Closing"); },
      [](TkplButtonKeeper& k) { k.SetThumbnailClip({0, 0, 10, 10}); },
      [](TkplButtonKeeper& k) { k.SetProgressValue(99); },
  };
  const char* const methods[] = {"SetThumbnailTooltip", "SetThumbnailClip", "SetProgressValue"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(methods[i]);
    keeper = std::make_unique<TkplButtonKeeper>(nullptr);
    keeper->SetActive(true);
    keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { keeper.reset(); });
    shell.taskbar.DuringCall(methods[i], 1, [&] { SendClick(3); });
    setters[i](*keeper);
    EXPECT_FALSE(keeper);
    EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC), ProcedureWithoutManager());
  }
}

// Values that did not change are not sent again; the progress and the overlay icon are sent
// on every write, as documented.
TEST_F(KeeperTest, UnchangedValuesAreNotSentAgain) {
  keeper->SetActive(true);
  keeper->SetThumbnailTooltip(L"Copying");
  keeper->SetOverlayIcon(MakeIcon().get());
  keeper->SetOverlayDescription(L"Busy");
  shell.ClearCalls();
  // One tick of a copy that writes everything it shows.
  keeper->SetThumbnailTooltip(L"Copying");
  keeper->SetOverlayDescription(L"Busy");
  keeper->SetThumbnailClip({});
  keeper->SetThumbnailClipControl(nullptr);
  keeper->SetProgressValue(41);
  EXPECT_EQ(Calls(), Strings{"SetProgressValue"});
}

}  // namespace
