// The part of the window the thumbnail shows: a rectangle, or a control followed as it moves.

#include "KeeperFixture.h"

#include "controls/Panel.h"
#include "forms/Form.h"

using namespace kpl;
using kpltest::KeeperTest;
using kpltest::TaskbarCall;

namespace {

using Strings = std::vector<std::string>;

// RECT has no equality operator, so the four fields are compared one by one.
bool SameRect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// On a mismatch, the failure message names the method called, a null clip, or the rectangle
// actually sent, so a failing test shows what went wrong.
testing::AssertionResult ClipIs(const TaskbarCall& call, const RECT& expected) {
  if (call.method != "SetThumbnailClip") return testing::AssertionFailure() << call.method;
  if (!call.clip) return testing::AssertionFailure() << "a null clip";
  if (!SameRect(*call.clip, expected))
    return testing::AssertionFailure() << "clip " << call.clip->left << "," << call.clip->top << ","
                                       << call.clip->right << "," << call.clip->bottom;
  return testing::AssertionSuccess();
}

TEST_F(KeeperTest, ClipGoesWithTheWholeStateAndIsClearedAtDeactivation) {
  keeper->SetThumbnailTooltip(L"Half");
  keeper->SetProgressState(kptpsNormal);
  const RECT clip{10, 5, 90, 45};
  // Stored only while the keeper is inactive; it goes out with the rest of the state later.
  keeper->SetThumbnailClip(clip);
  EXPECT_TRUE(Calls().empty()) << "an inactive manager only stores";

  // The first pass activates the keeper. The second runs while it is active and lets the shell
  // report a new button, which must resend the whole state.
  for (const bool reported : {false, true}) {
    SCOPED_TRACE(reported ? "TaskbarButtonCreated" : "activation");
    shell.ClearCalls();
    if (reported)
      NewButton();
    else
      keeper->SetActive(true);
    // The clip goes out between the tooltip and the progress state in both cases.
    ASSERT_EQ(Calls(), (Strings{"SetThumbnailTooltip", "SetThumbnailClip", "SetProgressState"}));
    EXPECT_TRUE(ClipIs(shell.taskbar.Calls()[1], clip));
    EXPECT_EQ(shell.taskbar.Calls()[1].window, window.Handle());
  }

  shell.ClearCalls();
  keeper->SetActive(false);
  // Deactivation sends the same three calls to reset the button, this time with a null clip.
  ASSERT_EQ(Calls(), (Strings{"SetThumbnailTooltip", "SetThumbnailClip", "SetProgressState"}));
  EXPECT_FALSE(shell.taskbar.Calls()[1].clip.has_value()) << "the whole window again";
  EXPECT_TRUE(SameRect(keeper->ThumbnailClip(), clip)) << "kept for the next activation";
}

TEST_F(KeeperTest, ClipSetterSendsAtOnceAndAllZeroIsTheWholeWindow) {
  keeper->SetActive(true);
  // Activation with no clip set sends nothing for the clip.
  EXPECT_TRUE(Calls().empty()) << "no clip, nothing sent";
  keeper->SetThumbnailClip({0, 0, 50, 20});
  // An equal rectangle is not sent again, which is why only two calls follow the three sets.
  keeper->SetThumbnailClip({0, 0, 50, 20});  // unchanged: not sent again
  // An all-zero rectangle means the whole window and goes out as a null clip.
  keeper->SetThumbnailClip({});
  ASSERT_EQ(Calls(), Strings(2, "SetThumbnailClip"));
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls()[0], {0, 0, 50, 20}));
  EXPECT_FALSE(shell.taskbar.Calls()[1].clip.has_value());

  // A clip the shell refuses raises its error and is not kept.
  shell.taskbar.SetResult("SetThumbnailClip", E_INVALIDARG);
  EXPECT_THROW(keeper->SetThumbnailClip({1, 1, 20, 20}), vcl::EOleSysError);
  // The refused rectangle is not stored, so the stored clip is still the all-zero one set before.
  EXPECT_TRUE(SameRect(keeper->ThumbnailClip(), {}));
}

TEST_F(KeeperTest, ClipWithoutAreaOrOutsideTheClientAreaIsRefusedBeforeAnyCall) {
  RECT client;
  GetClientRect(window.Handle(), &client);
  struct Case {
    const char* name;
    RECT clip;
    const wchar_t* message;
  };
  // Zero width (right equals left), bottom above top, right one past the client area, and a
  // negative top. The messages quote the rectangle so the caller can see which one was refused.
  const Case cases[] = {
      {"no width", {10, 5, 10, 40}, L"(left 10, top 5, right 10, bottom 40) has no area"},
      {"upside down", {10, 40, 60, 5}, L"(left 10, top 40, right 60, bottom 5) has no area"},
      {"past the right edge", {10, 5, client.right + 1, 40}, L"reaches outside the client area"},
      {"above the top", {10, -1, 60, 40}, L"(left 10, top -1, right 60, bottom 40) reaches outside"},
  };
  // A valid clip set first, which each refused case must leave in place.
  keeper->SetThumbnailClip({1, 1, 20, 20});
  // Checking happens whether or not the keeper is active, and always before any shell call.
  for (const bool active : {false, true}) {
    keeper->SetActive(active);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (active ? " active" : " inactive"));
      shell.ClearCalls();
      try {
        keeper->SetThumbnailClip(c.clip);
        ADD_FAILURE() << "no error raised";
      } catch (const EkplTbrInvalidValue& error) {
        EXPECT_NE(std::wstring(error.Message()).find(c.message), std::wstring::npos) << error.what();
      }
      EXPECT_TRUE(Calls().empty());
      EXPECT_TRUE(SameRect(keeper->ThumbnailClip(), {1, 1, 20, 20})) << "the old clip stays";
    }
  }
  // The whole client area is a clip.
  shell.ClearCalls();
  // The client rectangle itself touches every edge and is still accepted.
  keeper->SetThumbnailClip(client);
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls().at(0), client));
}

// A 400x300 form holds a panel at (20, 30) sized 100x50. The claim hands the taskbar button to the
// form, so clips go to the form's window, in its client coordinates.
class ClipControlTest : public KeeperTest {
protected:
  void SetUp() override {
    KeeperTest::SetUp();
    form = std::make_unique<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 400, 300);
    panel = vcl::Create<vcl::TPanel>(form.get());
    panel->SetParent(form.get());
    panel->SetBounds(20, 30, 100, 50);
    // The button is the form's, as a tab manager makes it; the clip is in its client area.
    claim.Take(*form);
    // The fake shell reports the form's button; the keeper is then activated and the record
    // cleared.
    shell.taskbar.CreateButton(form->Handle());
    keeper->SetActive(true);
    shell.ClearCalls();
  }
  void TearDown() override {
    // The keeper goes first, then the claim, then the form, the reverse of how SetUp tied them
    // together.
    keeper.reset();
    claim.Release();
    form.reset();
    KeeperTest::TearDown();
  }

  std::unique_ptr<vcl::TForm> form;
  vcl::TPanel* panel = nullptr;
  kpl::TTaskbarButtonClaim claim;
};

TEST_F(ClipControlTest, TheControlsBoundsAreTheClipAndFollowItsMovesAndResizes) {
  keeper->SetThumbnailClip({1, 1, 10, 10});
  shell.ClearCalls();
  // With a control set, the clip is its bounds, left + width by top + height: (20, 30, 100, 50)
  // becomes {20, 30, 120, 80}.
  keeper->SetThumbnailClipControl(panel);
  ASSERT_EQ(Calls(), Strings{"SetThumbnailClip"});
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls()[0], {20, 30, 120, 80})) << "the control wins over the rectangle";
  EXPECT_EQ(shell.taskbar.Calls()[0].window, form->Handle());

  shell.ClearCalls();
  // Moving to x 40 gives {40, 30, 140, 80}; the resize to 150x60 then gives {40, 30, 190, 90}, one
  // send each.
  panel->SetBounds(40, 30, 100, 50);
  panel->SetBounds(40, 30, 150, 60);
  ASSERT_EQ(Calls(), Strings(2, "SetThumbnailClip"));
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls()[0], {40, 30, 140, 80}));
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls()[1], {40, 30, 190, 90}));

  // Its window made again: still followed.
  panel->DestroyHandle();
  shell.ClearCalls();
  panel->HandleNeeded();
  panel->SetBounds(0, 0, 150, 60);
  ASSERT_FALSE(Calls().empty());
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls().back(), {0, 0, 150, 60}));

  shell.ClearCalls();
  // The test window's button no longer carries the thumbnail, so the report is ignored.
  NewButton();
  EXPECT_TRUE(Calls().empty()) << "the shell reports the form's button, not the test window's";
  // Only a report for the form's button resends the control's bounds.
  shell.taskbar.CreateButton(form->Handle());
  ASSERT_EQ(Calls(), Strings{"SetThumbnailClip"});
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls()[0], {0, 0, 150, 60}));

  // Inactive: the control's moves send nothing.
  keeper->SetActive(false);
  shell.ClearCalls();
  panel->SetBounds(5, 5, 150, 60);
  EXPECT_TRUE(Calls().empty());
}

TEST_F(ClipControlTest, AFreedClipControlIsLetGoAndTheRectangleServesAgain) {
  // The control's bounds go out at once, as the single call recorded.
  keeper->SetThumbnailClipControl(panel);
  keeper->SetThumbnailClip({1, 2, 30, 40});
  // The rectangle is stored while the control is set, without being sent.
  EXPECT_EQ(Calls(), Strings{"SetThumbnailClip"}) << "the rectangle waits while the control serves";
  shell.ClearCalls();
  // Freeing the panel clears the keeper's reference and sends the stored rectangle in its place.
  vcl::Free(panel);
  EXPECT_EQ(keeper->ThumbnailClipControl(), nullptr);
  ASSERT_EQ(Calls(), Strings{"SetThumbnailClip"});
  EXPECT_TRUE(ClipIs(shell.taskbar.Calls()[0], {1, 2, 30, 40}));

  shell.ClearCalls();
  keeper->SetThumbnailClip({});
  // Emptying the rectangle sends a null clip.
  EXPECT_FALSE(shell.taskbar.Calls().at(0).clip.has_value());
  shell.ClearCalls();
  shell.taskbar.CreateButton(form->Handle());
  keeper->SetActive(false);
  // With no clip stored, neither a new button nor deactivation sends a clip.
  EXPECT_TRUE(Calls().empty()) << "no clip: none sent, none cleared";
}

}  // namespace
