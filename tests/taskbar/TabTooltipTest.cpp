// A tab's thumbnail tooltip: it goes with every registration of the tab, and at once while the
// tab is registered.

#include "SheetKeeperFixture.h"

using namespace kpl;
using kpltest::SheetKeeperTest;

namespace {

using Strings = std::vector<std::string>;

TEST_F(SheetKeeperTest, ATabsTooltipFollowsEachRegistration) {
  TkplTaskbarTab* tipped = Add(L"Tipped");
  TkplTaskbarTab* plain = Add(L"Plain");
  tipped->SetTooltip(L"Unsaved changes");
  EXPECT_TRUE(Calls().empty()) << "an inactive manager's tab only stores it";

  const Strings registration{"RegisterTab", "SetTabOrder", "SetThumbnailTooltip", "RegisterTab", "SetTabOrder"};
  ActivateWithButton();
  ASSERT_EQ(Calls(), registration) << "after the tab's registration; a tab without one sends none";
  EXPECT_EQ(shell.taskbar.Calls()[2].window, tipped->Handle());
  EXPECT_EQ(shell.taskbar.Calls()[2].text, L"Unsaved changes");

  // Registered again to the form's next window, once it has its button.
  form->DestroyHandle();
  form->HandleNeeded();
  shell.ClearCalls();
  MakeFormButton();
  const auto tips = shell.taskbar.CallsOf("SetThumbnailTooltip");
  ASSERT_EQ(tips.size(), 1u);
  EXPECT_EQ(tips[0].window, tipped->Handle());
  EXPECT_EQ(tips[0].text, L"Unsaved changes");

  // Sent at once while the tab is registered.
  shell.ClearCalls();
  plain->SetTooltip(L"Saved");
  plain->SetTooltip(L"");
  ASSERT_EQ(Calls(), (Strings{"SetThumbnailTooltip", "SetThumbnailTooltip"}));
  EXPECT_EQ(shell.taskbar.Calls()[0].text, L"Saved");
  EXPECT_FALSE(shell.taskbar.Calls()[1].text.has_value()) << "empty gives the caption back";

  // A tooltip the shell refuses raises its error and is not kept.
  shell.taskbar.SetResult("SetThumbnailTooltip", E_INVALIDARG);
  EXPECT_THROW(plain->SetTooltip(L"Refused"), vcl::EOleSysError);
  EXPECT_EQ(plain->Tooltip(), L"");

  keeper->SetActive(false);
  shell.ClearCalls();
  tipped->SetTooltip(L"Later");
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(tipped->Tooltip(), L"Later");
}

}  // namespace
