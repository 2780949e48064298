/*
 * Drives TkplButtonKeeper against the fake shell and checks which taskbar calls it makes, with
 * which windows and arguments and in what order, at activation, deactivation, each setter and each
 * report that the shell made the button, and when the button moves between windows. It checks how
 * the manager's window hook raises thumbnail clicks and passes each message on, and how failures
 * roll back or go to the application's handler. It also covers systems before 6.1, a missing
 * taskbar list, design mode and shutdown. KeeperTest gives each test an inactive `keeper` whose
 * calls go to `window`, and the helpers Calls, Send, SendClick, NewButton, AddButton and Start.
 */
#include "KeeperFixture.h"

#include "controls/WinControl.h"
#include "forms/Form.h"
#include "graphics/ImageList.h"

#include <functional>

using namespace kpl;
using kpltest::KeeperTest;
using kpltest::MakeIcon;
using kpltest::TaskbarCall;

namespace {

using Strings = std::vector<std::string>;

// What -1 becomes once sign-extended into a ULONGLONG.
constexpr ULONGLONG kAllBitsSet = ~0ull;

// The windows of every logged taskbar call in order, to check that each of them went to one
// window.
std::vector<HWND> CallWindowsOf(const kpltest::FakeShell& shell) {
  std::vector<HWND> windows;
  for (const TaskbarCall& call : shell.taskbar.Calls()) windows.push_back(call.window);
  return windows;
}

// --- activation and deactivation ---------------------------------------------------------------

struct ProgressCase {
  TkplTaskProgressState state;
  int value;
  Strings activation;
  Strings deactivation;
};

TEST_F(KeeperTest, ProgressSentAtActivationAndClearedAtDeactivation) {
  // In this table the value goes out only with a state that shows one (normal or paused) and a
  // nonzero value. Deactivation sends TBPF_NOPROGRESS whenever the state or the value is not at
  // its default.
  const ProgressCase cases[] = {
      {kptpsNoProgress, 0, {}, {}},
      {kptpsNoProgress, 40, {}, {"SetProgressState"}},
      {kptpsNormal, 0, {"SetProgressState"}, {"SetProgressState"}},
      {kptpsIndeterminate, 40, {"SetProgressState"}, {"SetProgressState"}},
      {kptpsNormal, 40, {"SetProgressState", "SetProgressValue"}, {"SetProgressState"}},
      {kptpsPaused, -1, {"SetProgressState", "SetProgressValue"}, {"SetProgressState"}},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(testing::Message() << static_cast<int>(c.state) << " " << c.value);
    keeper->SetProgressState(c.state);
    keeper->SetProgressValue(c.value);
    shell.ClearCalls();

    keeper->SetActive(true);
    EXPECT_EQ(Calls(), c.activation);
    if (!c.activation.empty()) {
      // The state always goes first, as the flag ProgressFlag maps it to.
      EXPECT_EQ(shell.taskbar.Calls()[0].flags, ProgressFlag(c.state));
      EXPECT_EQ(shell.taskbar.Calls()[0].window, window.Handle());
    }
    if (c.activation.size() == 2) {
      const TaskbarCall& value = shell.taskbar.Calls()[1];
      // A value of -1 goes out through LONGLONG as all bits set; the total stays at the default
      // maximum of 100.
      EXPECT_EQ(value.completed, static_cast<ULONGLONG>(static_cast<LONGLONG>(c.value))) << "sign-extended";
      EXPECT_EQ(value.total, 100u);
    }

    shell.ClearCalls();
    keeper->SetActive(false);
    EXPECT_EQ(Calls(), c.deactivation);
    for (const TaskbarCall& call : shell.taskbar.Calls()) EXPECT_EQ(call.flags, TBPF_NOPROGRESS);
    shell.ClearCalls();
  }
}

TEST_F(KeeperTest, ActivationSendsTheWholeStateInOrder) {
  vcl::TImageList images(nullptr);
  keeper->SetImages(&images);
  AddButton(1);
  AddButton(2);
  keeper->SetProgressState(kptpsError);
  keeper->SetProgressValue(30);
  keeper->SetProgressValueMax(60);
  auto icon = MakeIcon();
  keeper->SetOverlayIcon(icon.get());
  // An inactive manager makes no calls, whatever it holds.
  EXPECT_TRUE(Calls().empty()) << "an inactive manager only stores";

  keeper->SetActive(true);
  EXPECT_EQ(Calls(), (Strings{"ThumbBarSetImageList", "ThumbBarAddButtons", "SetProgressState", "SetProgressValue",
                              "SetOverlayIcon"}));
  const auto& calls = shell.taskbar.Calls();
  for (const TaskbarCall& call : calls) EXPECT_EQ(call.window, window.Handle()) << call.method;
  EXPECT_EQ(calls[0].imageList, images.Handle());
  ASSERT_EQ(calls[1].buttons.size(), 2u);
  EXPECT_EQ(calls[1].buttons[1].iId, 2u);
  EXPECT_EQ(calls[2].flags, TBPF_ERROR);
  EXPECT_EQ(calls[3].completed, 30u);
  EXPECT_EQ(calls[3].total, 60u);
  EXPECT_EQ(calls[4].icon, keeper->OverlayIcon()->Handle());
  EXPECT_FALSE(calls[4].text.has_value()) << "no description";
  EXPECT_TRUE(keeper->Active());

  shell.ClearCalls();
  keeper->SetActive(false);
  // Deactivation removes the overlay and the progress but leaves the buttons on the shell's
  // toolbar.
  EXPECT_EQ(Calls(), (Strings{"SetOverlayIcon", "SetProgressState"})) << "the toolbar stays";
  EXPECT_EQ(shell.taskbar.Calls()[0].icon, nullptr);

  shell.ClearCalls();
  keeper->SetActive(true);
  // The button already holds a toolbar, which ThumbBarAddButtons would be refused for, so a later
  // activation updates it instead.
  EXPECT_EQ(Calls().at(0), "ThumbBarUpdateButtons") << "a later activation updates the toolbar the button has";
}

TEST_F(KeeperTest, WritingTheCurrentActiveValueDoesNothing) {
  keeper->SetProgressState(kptpsNormal);
  keeper->SetActive(false);
  EXPECT_TRUE(Calls().empty());

  keeper->SetActive(true);
  shell.ClearCalls();
  keeper->SetActive(true);
  EXPECT_TRUE(Calls().empty());

  int clicks = 0;
  keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
  SendClick(5);
  // One event per click shows that activating twice did not install the hook twice.
  EXPECT_EQ(clicks, 1) << "hooked once";
}

TEST_F(KeeperTest, MessageFilterOpensOnlyTheHookedWindowAtHookTime) {
  // The message filter is opened only when a hook is installed, not when the manager is made.
  EXPECT_TRUE(shell.CallsOf("ChangeWindowMessageFilterEx").empty()) << "nothing at construction";
  keeper->SetActive(true);
  auto filters = shell.CallsOf("ChangeWindowMessageFilterEx");
  ASSERT_EQ(filters.size(), 1u);
  EXPECT_EQ(filters[0].message, static_cast<UINT>(WM_COMMAND));
  // The shell's word that it made the button is let through by the window's owner, which
  // watches the window from start-up on.
  kpl::StartTaskbarWindow(window.Handle());
  filters = shell.CallsOf("ChangeWindowMessageFilterEx");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[1].message, TaskbarButtonCreatedMsg());
  for (const auto& filter : filters) {
    EXPECT_EQ(filter.window, window.Handle());
    EXPECT_EQ(filter.action, static_cast<DWORD>(MSGFLT_ALLOW));
    EXPECT_FALSE(filter.hasFilterStruct);
  }
}

// --- setters ---------------------------------------------------------------------------------

TEST_F(KeeperTest, SettersOfAnActiveManagerAlwaysCallNeverCompare) {
  keeper->SetActive(true);
  shell.ClearCalls();

  keeper->SetProgressValue(40);  // state is kptpsNoProgress: still sent
  keeper->SetProgressValue(40);
  keeper->SetProgressValueMax(80);
  keeper->SetProgressState(kptpsPaused);
  keeper->SetProgressState(kptpsPaused);
  keeper->SetProgressValue(-1);

  // Each setter of an active manager sends, repeats included; a new maximum sends the value again
  // with the new total.
  EXPECT_EQ(Calls(), (Strings{"SetProgressValue", "SetProgressValue", "SetProgressValue", "SetProgressState",
                              "SetProgressState", "SetProgressValue"}));
  const auto& calls = shell.taskbar.Calls();
  EXPECT_EQ(calls[0].completed, 40u);
  EXPECT_EQ(calls[0].total, 100u);
  EXPECT_EQ(calls[2].completed, 40u);
  EXPECT_EQ(calls[2].total, 80u);
  EXPECT_EQ(calls[3].flags, TBPF_PAUSED);
  // -1 sent as all bits set.
  EXPECT_EQ(calls[5].completed, kAllBitsSet);
}

TEST_F(KeeperTest, NegativeValuesGoOutSignExtended) {
  keeper->SetActive(true);
  shell.ClearCalls();
  keeper->SetProgressValueMax(-2);
  keeper->SetProgressValue(-3);
  const auto sent = shell.taskbar.CallsOf("SetProgressValue");
  ASSERT_EQ(sent.size(), 2u);
  // A maximum of -2 goes out as all bits minus 1, and the value -3 as all bits minus 2.
  EXPECT_EQ(sent[0].total, kAllBitsSet - 1);
  EXPECT_EQ(sent[1].completed, kAllBitsSet - 2);
  EXPECT_EQ(sent[1].total, kAllBitsSet - 1);
}

TEST_F(KeeperTest, ManagerFollowsTheButtonWhereverItMoves) {
  std::vector<std::pair<int, HWND>> clicks;
  vcl::TImageList images(nullptr);
  keeper->SetImages(&images);
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetProgressValue(10);
  keeper->SetActive(true);
  vcl::TForm other(nullptr);
  kpl::TTaskbarButtonClaim claim;
  const Strings wholeState{"ThumbBarSetImageList", "ThumbBarAddButtons", "SetProgressState", "SetProgressValue"};
  // Each window the button moves to gets it from the shell, which then hears the whole state.
  auto expectServed = [&](HWND served, HWND left) {
    EXPECT_EQ(TaskbarWindow(), served);
    EXPECT_TRUE(Calls().empty()) << "nothing before the shell has made the button";
    shell.taskbar.CreateButton(served);
    EXPECT_EQ(Calls(), wholeState) << "the whole state, as after the taskbar's restart";
    for (const TaskbarCall& call : shell.taskbar.Calls()) EXPECT_EQ(call.window, served) << call.method;
    keeper->SetOnThumbButtonClick([&, served](vcl::TObject*, int id) { clicks.emplace_back(id, served); });
    // A click on the window the button left must not reach the handler.
    if (left) SendMessageW(left, WM_COMMAND, MAKEWPARAM(2, THBN_CLICKED), 0);
    SendMessageW(served, WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED), 0);
    EXPECT_EQ(clicks, (std::vector<std::pair<int, HWND>>{{1, served}})) << "only the window carrying the button";
    clicks.clear();
    shell.ClearCalls();
  };
  shell.ClearCalls();

  claim.Take(other);
  expectServed(other.Handle(), window.Handle());
  // The manager's hook has left the old window, which is back on its own procedure.
  EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(kpltest::RecordingWindow::OwnProcedure()))
      << "the window left is hooked by nobody";

  // The window carrying the button is destroyed: the button is back where it was...
  const HWND first = other.Handle();
  // With the claimed window gone, the button returns to the recording window.
  other.DestroyHandle();
  expectServed(window.Handle(), nullptr);
  // ... until the control's next window, which carries it again.
  const HWND second = other.Handle();
  ASSERT_NE(second, first);
  expectServed(second, window.Handle());
  keeper->SetProgressValue(20);
  // A setter now sends only to the window that carries the button.
  EXPECT_EQ(CallWindowsOf(shell), std::vector<HWND>{second});
  shell.ClearCalls();

  claim.Release();
  expectServed(window.Handle(), second);
  keeper->SetActive(false);
  shell.ClearCalls();
  claim.Take(other);
  // Only an active manager follows the button when it moves.
  EXPECT_TRUE(Calls().empty()) << "an inactive manager is not told";
}

TEST_F(KeeperTest, SettersOfAnInactiveManagerOnlyStore) {
  keeper->SetProgressValue(40);
  keeper->SetProgressValueMax(80);
  keeper->SetProgressState(kptpsNormal);
  auto icon = MakeIcon();
  keeper->SetOverlayIcon(icon.get());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(keeper->ProgressValue(), 40);
  EXPECT_EQ(keeper->ProgressValueMax(), 80);
  EXPECT_EQ(keeper->ProgressState(), kptpsNormal);
  EXPECT_FALSE(keeper->OverlayIcon()->Empty());
}

TEST_F(KeeperTest, OverlayIconSetter) {
  auto icon = MakeIcon();
  const vcl::TIcon empty;

  // Removing the overlay is sent even by an inactive manager.
  keeper->SetOverlayIcon(nullptr);  // inactive: still removes the overlay
  ASSERT_EQ(Calls(), Strings{"SetOverlayIcon"});
  EXPECT_EQ(shell.taskbar.Calls()[0].icon, nullptr);
  EXPECT_EQ(shell.taskbar.Calls()[0].window, window.Handle());
  EXPECT_FALSE(shell.taskbar.Calls()[0].text.has_value());

  keeper->SetActive(true);
  shell.ClearCalls();
  keeper->SetOverlayIcon(icon.get());
  // A repeated icon is sent again: icons are not compared.
  keeper->SetOverlayIcon(icon.get());
  keeper->SetOverlayIcon(&empty);
  ASSERT_EQ(Calls(), (Strings{"SetOverlayIcon", "SetOverlayIcon", "SetOverlayIcon"}));
  EXPECT_EQ(shell.taskbar.Calls()[0].icon, icon->Handle());
  // An empty icon removes the overlay, the same as null.
  EXPECT_EQ(shell.taskbar.Calls()[2].icon, nullptr) << "an empty icon removes the overlay";
  EXPECT_TRUE(keeper->OverlayIcon()->Empty());

  // The manager keeps a copy of its own.
  keeper->SetOverlayIcon(icon.get());
  // The manager keeps its own copy, so it outlives the caller's icon.
  icon.reset();
  EXPECT_FALSE(keeper->OverlayIcon()->Empty());
}

// --- thumbnail tooltip, overlay description, flashing -----------------------------------------

TEST_F(KeeperTest, TooltipAndOverlayDescriptionGoWithTheWholeState) {
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetProgressValue(10);
  auto icon = MakeIcon();
  keeper->SetOverlayIcon(icon.get());
  keeper->SetOverlayDescription(L"Two new messages");
  keeper->SetThumbnailTooltip(L"Inbox \u2014 two new");
  EXPECT_TRUE(Calls().empty()) << "an inactive manager only stores";

  // The tooltip goes with the checked calls, before progress and overlay; it is sent again,
  // whole, when the shell reports the button.
  const Strings whole{"ThumbBarAddButtons", "SetThumbnailTooltip", "SetProgressState", "SetProgressValue",
                      "SetOverlayIcon"};
  // The same sequence must go out at activation and when the shell reports the button again.
  for (const bool reported : {false, true}) {
    SCOPED_TRACE(reported ? "TaskbarButtonCreated" : "activation");
    shell.ClearCalls();
    if (reported)
      NewButton();
    else
      keeper->SetActive(true);
    ASSERT_EQ(Calls(), whole);
    const auto& calls = shell.taskbar.Calls();
    EXPECT_EQ(calls[1].window, window.Handle());
    EXPECT_EQ(calls[1].text, L"Inbox \u2014 two new");
    EXPECT_EQ(calls[4].icon, keeper->OverlayIcon()->Handle());
    EXPECT_EQ(calls[4].text, L"Two new messages");
  }

  shell.ClearCalls();
  keeper->SetActive(false);
  // Deactivation clears the tooltip and the overlay and then the progress; the toolbar is left in
  // place.
  ASSERT_EQ(Calls(), (Strings{"SetThumbnailTooltip", "SetOverlayIcon", "SetProgressState"}));
  EXPECT_FALSE(shell.taskbar.Calls()[0].text.has_value()) << "the tooltip is cleared with a null pointer";
  EXPECT_EQ(shell.taskbar.Calls()[1].icon, nullptr);
  EXPECT_FALSE(shell.taskbar.Calls()[1].text.has_value()) << "no description without an icon";
  EXPECT_EQ(keeper->ThumbnailTooltip(), L"Inbox \u2014 two new") << "kept for the next activation";
}

TEST_F(KeeperTest, ThumbnailTooltipSetter) {
  keeper->SetActive(true);
  EXPECT_TRUE(Calls().empty()) << "no tooltip, nothing sent";

  keeper->SetThumbnailTooltip(L"Playing");
  keeper->SetThumbnailTooltip(L"Playing");  // unchanged: not sent again
  keeper->SetThumbnailTooltip(L"");
  ASSERT_EQ(Calls(), (Strings{"SetThumbnailTooltip", "SetThumbnailTooltip"}));
  EXPECT_EQ(shell.taskbar.Calls()[0].text, L"Playing");
  EXPECT_FALSE(shell.taskbar.Calls()[1].text.has_value()) << "empty clears it with a null pointer";

  // A tooltip the shell refuses raises its error and is not kept.
  shell.taskbar.SetResult("SetThumbnailTooltip", E_INVALIDARG);
  try {
    keeper->SetThumbnailTooltip(L"Paused");
    ADD_FAILURE() << "no error raised";
  } catch (const vcl::EOleSysError& error) {
    EXPECT_EQ(error.ErrorCode(), E_INVALIDARG);
  }
  // The refused tooltip is not kept; the manager still reads the empty one it held before.
  EXPECT_EQ(keeper->ThumbnailTooltip(), L"");

  // At activation the refusal rolls it back before any progress goes out.
  keeper->SetActive(false);
  keeper->SetThumbnailTooltip(L"Paused");
  keeper->SetProgressState(kptpsPaused);
  shell.ClearCalls();
  EXPECT_THROW(keeper->SetActive(true), vcl::EOleSysError);
  EXPECT_FALSE(keeper->Active());
  // The refused tooltip fails the activation before the paused state is sent.
  EXPECT_EQ(Calls(), Strings{"SetThumbnailTooltip"});
  shell.ClearCalls();
  NewButton();
  // A failed activation releases the window, so a later report of the button sends nothing.
  EXPECT_TRUE(Calls().empty()) << "the window was let go";
}

TEST_F(KeeperTest, OverlayDescriptionIsSentOnlyWithTheIcon) {
  auto icon = MakeIcon();
  keeper->SetActive(true);
  keeper->SetOverlayDescription(L"Two new");
  // A description alone is only stored.
  EXPECT_TRUE(Calls().empty()) << "no icon, nothing to describe";

  keeper->SetOverlayIcon(icon.get());
  const HICON kept = keeper->OverlayIcon()->Handle();
  keeper->SetOverlayDescription(L"Three new");
  keeper->SetOverlayDescription(L"");
  keeper->SetOverlayDescription(L"Four new");
  keeper->SetOverlayIcon(nullptr);
  // One call for the icon with its first description, three for the description changes, and one
  // for the removal.
  ASSERT_EQ(Calls(), Strings(5, "SetOverlayIcon"));
  const auto& calls = shell.taskbar.Calls();
  EXPECT_EQ(calls[0].text, L"Two new");
  EXPECT_NE(calls[0].icon, nullptr);
  // Each new description is sent together with the icon the manager keeps.
  EXPECT_EQ(calls[1].icon, kept) << "a new description goes again with the icon";
  EXPECT_EQ(calls[1].text, L"Three new");
  EXPECT_FALSE(calls[2].text.has_value()) << "an empty description goes as a null pointer";
  EXPECT_EQ(calls[3].text, L"Four new");
  EXPECT_EQ(calls[4].icon, nullptr);
  EXPECT_FALSE(calls[4].text.has_value()) << "removing the overlay carries no description";

  keeper->SetActive(false);
  shell.ClearCalls();
  keeper->SetOverlayIcon(icon.get());
  keeper->SetOverlayDescription(L"Five new");
  EXPECT_TRUE(Calls().empty()) << "an inactive manager only stores";
}

TEST_F(KeeperTest, FlashButtonFlashesTheTaskbarWindowActiveOrNot) {
  struct Case {
    const char* name;
    std::function<void()> call;
    DWORD flags;
    UINT count;
  };
  const Case cases[] = {
      {"until foreground", [this] { keeper->FlashButton(); }, FLASHW_TRAY | FLASHW_TIMERNOFG, 0},
      {"three times", [this] { keeper->FlashButton(3); }, FLASHW_TRAY, 3},
      {"stop", [this] { keeper->StopFlash(); }, FLASHW_STOP, 0},
  };
  // Flashing works the same whether or not the manager is active.
  for (const bool active : {false, true}) {
    keeper->SetActive(active);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (active ? " active" : " inactive"));
      shell.ClearCalls();
      c.call();
      const auto flashes = shell.CallsOf("FlashWindowEx");
      ASSERT_EQ(flashes.size(), 1u);
      EXPECT_EQ(flashes[0].window, window.Handle());
      EXPECT_EQ(flashes[0].flags, c.flags);
      EXPECT_EQ(flashes[0].count, c.count);
      EXPECT_EQ(flashes[0].timeout, 0u) << "the caret's blink rate";
      EXPECT_TRUE(Calls().empty()) << "no taskbar list call";
    }
  }
}

// --- the hooked window -----------------------------------------------------------------------

TEST_F(KeeperTest, ClickRaisesTheEventBeforeTheWindowSeesIt) {
  struct Case {
    int id;
    int reported;
  };
  // Each pair is an added id and the id the event reports: a click carries only the low word, so
  // -1 gives 0xFFFF = 65535 and 70000 gives 70000 - 65536 = 4464.
  const Case cases[] = {{3, 3}, {-1, 65535}, {70000, 4464}, {0, 0}};

  std::vector<int> reported;
  std::vector<std::size_t> seenByWindowBefore;
  keeper->SetOnThumbButtonClick([&](vcl::TObject* sender, int id) {
    EXPECT_EQ(sender, keeper.get());
    reported.push_back(id);
    seenByWindowBefore.push_back(window.Received(WM_COMMAND).size());
  });
  for (const Case& c : cases) AddButton(c.id);
  keeper->SetActive(true);

  // Play the shell: the click carries the low word of the id the button was added with.
  const auto added = shell.taskbar.CallsOf("ThumbBarAddButtons");
  ASSERT_EQ(added.size(), 1u);
  // Each click is sent with the low word of the id the button was added with.
  for (const THUMBBUTTON& button : added[0].buttons) SendClick(LOWORD(button.iId));

  std::vector<int> expected;
  for (const Case& c : cases) expected.push_back(c.reported);
  EXPECT_EQ(reported, expected);
  // The handler saw 0, 1, 2 and 3 earlier commands at the window, so each event fires before its
  // message is passed on.
  EXPECT_EQ(seenByWindowBefore, (std::vector<std::size_t>{0, 1, 2, 3}));
  const auto received = window.Received(WM_COMMAND);
  ASSERT_EQ(received.size(), 4u);
  EXPECT_EQ(received[1].wParam, MAKEWPARAM(0xFFFF, THBN_CLICKED));
}

TEST_F(KeeperTest, ClickHandlerFreeingTheManagerPassesTheClickOnOnce) {
  AddButton(1);
  keeper->SetActive(true);
  int aboveSaw = 0;
  // Another hook on the same window, counting the commands that reach it.
  vcl::TWindowHook above([&](UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_COMMAND) ++aboveSaw;
    return above.CallNext(message, wParam, lParam);
  });
  above.Install(window.Handle());
  const std::wstring note(64, L'k');
  std::wstring seen;
  // The handler frees the manager that holds it and then uses its own captures, which must still
  // be usable.
  keeper->SetOnThumbButtonClick([this, note, &seen](vcl::TObject*, int) {
    keeper.reset();
    seen = note;  // the handler's own captures outlive its manager
  });

  SendClick(1);
  EXPECT_EQ(keeper, nullptr);
  EXPECT_EQ(seen, note);
  EXPECT_EQ(aboveSaw, 1);
  // The click is still passed on once, both to the other hook and to the window.
  EXPECT_EQ(window.Received(WM_COMMAND).size(), 1u);
  SendClick(1);
  // With the manager gone the next click passes straight through.
  EXPECT_EQ(aboveSaw, 2);
  EXPECT_EQ(window.Received(WM_COMMAND).size(), 2u);
}

TEST_F(KeeperTest, OtherCommandsRaiseNothingAndEveryMessageIsPassedOn) {
  int clicks = 0;
  keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
  keeper->SetActive(true);

  // A menu command and a control notification are not thumbnail clicks and raise nothing.
  Send(WM_COMMAND, MAKEWPARAM(3, 0));          // a menu
  Send(WM_COMMAND, MAKEWPARAM(3, BN_CLICKED));  // a control
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(window.Received(WM_COMMAND).size(), 2u);

  keeper->SetOnThumbButtonClick(nullptr);
  SendClick(3);  // unassigned: nothing raised, still passed on
  EXPECT_EQ(window.Received(WM_COMMAND).size(), 3u);

  keeper->SetActive(false);
  keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
  SendClick(3);
  EXPECT_EQ(clicks, 0) << "deactivation removes the hook";
  // Deactivation puts back the procedure the window had without the manager.
  EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC),
            ProcedureWithoutManager());
}

TEST_F(KeeperTest, TaskbarButtonCreatedSendsTheStateAgain) {
  vcl::TImageList images(nullptr);
  keeper->SetImages(&images);
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetProgressValue(10);
  auto icon = MakeIcon();
  keeper->SetOverlayIcon(icon.get());
  keeper->SetActive(true);
  shell.ClearCalls();

  NewButton();
  EXPECT_EQ(Calls(), (Strings{"ThumbBarSetImageList", "ThumbBarAddButtons", "SetProgressState", "SetProgressValue",
                              "SetOverlayIcon"}));
  // Two reports have reached the window: the one before the test, and this one, passed on after
  // the resend.
  EXPECT_EQ(window.Received(TaskbarButtonCreatedMsg()).size(), 2u) << "passed on, as the first at start";

  // A manager whose activation failed has let go of the window: nothing is re-sent.
  keeper->SetActive(false);
  NewButton();
  shell.taskbar.SetResult("ThumbBarAddButtons", E_FAIL);
  EXPECT_THROW(keeper->SetActive(true), vcl::EOleSysError);
  shell.ClearCalls();
  NewButton();
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(window.Received(TaskbarButtonCreatedMsg()).size(), 4u);
}

TEST_F(KeeperTest, FailureWhileTheShellReportsTheButtonGoesToTheApplicationHandler) {
  RecordHandledErrors();
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetActive(true);
  shell.taskbar.SetResult("ThumbBarAddButtons", E_ACCESSDENIED);
  shell.ClearCalls();

  NewButton();
  // A failure while answering the report goes to the application's exception handler instead of
  // being raised.
  EXPECT_EQ(handled, std::vector<HRESULT>{E_ACCESSDENIED});
  // The resend stops at the failing call.
  EXPECT_EQ(Calls(), Strings{"ThumbBarAddButtons"}) << "nothing after the failing call";
  EXPECT_EQ(window.Received(TaskbarButtonCreatedMsg()).size(), 2u) << "passed on all the same";
  // The manager stays active after a failure while answering a report.
  EXPECT_TRUE(keeper->Active());
}

// A top-level window of ours whose WM_CREATE makes the shell report the taskbar button.
class TReportingOnCreate : public vcl::TWinControl {
  VCL_CLASS(TReportingOnCreate, vcl::TWinControl)
public:
  using vcl::TWinControl::TWinControl;
  void WndProc(vcl::TMessage& message) override {
    // Runs the report inside this window's WM_CREATE, so the manager's failure happens during
    // another window's creation.
    if (message.Msg == WM_CREATE && report) report();
    vcl::TWinControl::WndProc(message);
  }

  // The shell making the taskbar window's button.
  static inline std::function<void()> report;

protected:
  void CreateParams(vcl::TCreateParams& params) override {
    vcl::TWinControl::CreateParams(params);
    // A popup without a parent, which makes the window a top-level one.
    params.Style = WS_POPUP;
  }
};

TEST_F(KeeperTest, FailureWhileTheShellReportsTheButtonIsNotAnotherWindowsCreationFailure) {
  RecordHandledErrors();
  AddButton(1);
  keeper->SetActive(true);
  shell.taskbar.SetResult("ThumbBarAddButtons", E_ACCESSDENIED);

  TReportingOnCreate::report = [this] { NewButton(); };
  auto created = std::make_unique<TReportingOnCreate>(nullptr);
  // The failure must not surface as a failure to create this window.
  EXPECT_NO_THROW(created->HandleNeeded());
  TReportingOnCreate::report = nullptr;
  EXPECT_TRUE(created->HandleAllocated());
  EXPECT_EQ(handled, std::vector<HRESULT>{E_ACCESSDENIED});
}

TEST_F(KeeperTest, FailedActivationLeavesNothingBehindAndALaterOneSucceeds) {
  struct Case {
    const char* failing;
    Strings calls;
  };
  // The log expected when each call is refused: nothing after the refused call, so neither
  // progress nor overlay.
  const Case cases[] = {
      {"ThumbBarSetImageList", {"ThumbBarSetImageList"}},
      {"ThumbBarAddButtons", {"ThumbBarSetImageList", "ThumbBarAddButtons"}},
  };
  vcl::TImageList images(nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.failing);
    auto manager = std::make_unique<TkplButtonKeeper>(nullptr);
    manager->SetImages(&images);
    manager->ThumbButtons()->Add()->SetId(1);
    manager->SetProgressState(kptpsNormal);
    auto icon = MakeIcon();
    manager->SetOverlayIcon(icon.get());
    int clicks = 0;
    manager->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
    // The window needs a button for the ThumbBar calls to be accepted.
    NewButton();
    shell.ClearCalls();
    shell.taskbar.SetResult(c.failing, E_FAIL);

    const LONG_PTR procedure = GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC);
    EXPECT_THROW(manager->SetActive(true), vcl::EOleSysError);
    EXPECT_EQ(Calls(), c.calls) << "neither progress nor overlay";
    EXPECT_FALSE(manager->Active());
    // A refused activation leaves no buttons counted as added.
    EXPECT_FALSE(manager->ButtonsAdded());
    EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC), procedure) << "the hook is taken back";
    SendClick(1);
    EXPECT_EQ(clicks, 0);
    vcl::TForm other(nullptr);
    kpl::TTaskbarButtonClaim claim;
    shell.ClearCalls();
    // Moving the button away and back must send nothing for a manager that is not active.
    claim.Take(other);
    claim.Release();
    EXPECT_TRUE(Calls().empty()) << "a manager whose activation failed does not follow the button";

    NewButton();
    shell.taskbar.SetResult(c.failing, S_OK);
    // The procedure before the second activation, which destroying the manager must restore.
    const LONG_PTR returned = GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC);
    manager->SetActive(true);
    EXPECT_TRUE(manager->Active());
    SendClick(1);
    EXPECT_EQ(clicks, 1);

    manager.reset();
    EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC), returned);
  }
}

// --- images ----------------------------------------------------------------------------------

TEST_F(KeeperTest, FreedImageListReadsEmptyAndIsNeverSent) {
  auto images = std::make_unique<vcl::TImageList>(nullptr);
  keeper->SetImages(images.get());
  AddButton(1)->SetImageIndex(0);
  // Freeing the image list empties the manager's reference, so Images reads null.
  images.reset();
  EXPECT_EQ(keeper->Images(), nullptr);

  keeper->SetActive(true);
  EXPECT_EQ(Calls(), Strings{"ThumbBarAddButtons"});
  // A button with an image index still goes out without the bitmap bit once its image list is
  // gone.
  EXPECT_EQ(shell.taskbar.Calls()[0].buttons[0].dwMask & THB_BITMAP, 0);
}

// --- application id --------------------------------------------------------------------------

TEST_F(KeeperTest, AppIdRoundTripsThroughTheSystemInUtf16) {
  EXPECT_EQ(keeper->AppID(), L"") << "none set";
  // The id mixes characters from several scripts and one outside the basic plane, so the round
  // trip checks UTF-16 both ways.
  const std::wstring id = L"Kpl.Test.\u65e5\u672c\u0416.\U0001F600";
  keeper->SetAppID(id);
  EXPECT_EQ(shell.CallsOf("SetCurrentProcessExplicitAppUserModelID").at(0).text, id);
  EXPECT_EQ(keeper->AppID(), id);

  shell.SetResult("SetCurrentProcessExplicitAppUserModelID", E_INVALIDARG);
  keeper->SetAppID(L"refused");
  // The getter asks the system, so a refused set leaves the earlier id readable.
  EXPECT_EQ(keeper->AppID(), id) << "reads what the system holds";

  shell.SetResult("GetCurrentProcessExplicitAppUserModelID", S_FALSE);
  // Only S_OK from the system's getter counts as an id; S_FALSE reads as empty.
  EXPECT_EQ(keeper->AppID(), L"") << "only S_OK counts";
  EXPECT_TRUE(Calls().empty());
}

// --- systems without the taskbar -------------------------------------------------------------

class OldSystemTest : public KeeperTest {
protected:
  // Version 6.0 comes before the taskbar features, so the manager calls nothing.
  void SetUp() override { Start({6, 0}); }
};

TEST_F(OldSystemTest, ManagerKeepsItsPropertiesHooksAndMakesNoSystemCall) {
  auto icon = MakeIcon();
  int clicks = 0;
  keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
  AddButton(1);
  keeper->SetOverlayIcon(icon.get());
  keeper->SetOverlayIcon(nullptr);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetActive(true);
  keeper->SetProgressValue(3);
  keeper->SetAppID(L"x");

  EXPECT_TRUE(keeper->Active());
  EXPECT_EQ(keeper->ProgressValue(), 3);
  // The id reads empty, since the system is never asked.
  EXPECT_EQ(keeper->AppID(), L"");
  SendClick(1);
  EXPECT_EQ(clicks, 1);
  NewButton();
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(shell.entryCalls.empty());
  // The message id is registered on every version, so a report of the button is still recognised.
  EXPECT_EQ(TaskbarButtonCreatedMsg(), RegisterWindowMessageW(L"TaskbarButtonCreated"))
      << "registered whatever the version";
}

TEST_F(KeeperTest, WithoutTaskbarListActivationStillHooks) {
  // Rebuilds the fixture so the taskbar list cannot be created.
  TearDown();
  shell.createResult = REGDB_E_CLASSNOTREG;
  Start({6, 1});
  int clicks = 0;
  keeper->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetActive(true);
  keeper->SetOverlayIcon(nullptr);
  SendClick(1);
  NewButton();
  EXPECT_EQ(clicks, 1);
  // The click still raised its event through the hook, yet no taskbar call was made.
  EXPECT_TRUE(Calls().empty());
}

// --- design mode -----------------------------------------------------------------------------

TEST_F(KeeperTest, DesignModeOnlyStoresExceptRemovingTheOverlay) {
  vcl::TComponent designer(nullptr);
  // A designing owner puts the manager it owns in design mode.
  designer.SetDesigning(true);
  auto* designed = vcl::Create<TkplButtonKeeper>(&designer);
  int clicks = 0;
  designed->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
  designed->ThumbButtons()->Add()->SetId(1);
  designed->SetProgressState(kptpsNormal);
  designed->SetActive(true);
  designed->SetProgressValue(5);
  auto icon = MakeIcon();
  designed->SetOverlayIcon(icon.get());
  designed->SetOverlayDescription(L"Two new");
  designed->SetThumbnailTooltip(L"Playing");
  designed->FlashButton();
  SendClick(1);

  EXPECT_TRUE(designed->Active());
  EXPECT_EQ(clicks, 0) << "no hook";
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(shell.entryCalls.empty());

  // Removing the overlay is the one call design mode still sends.
  designed->SetOverlayIcon(nullptr);
  EXPECT_EQ(Calls(), Strings{"SetOverlayIcon"});
  shell.ClearCalls();
  vcl::Free(designed);
  EXPECT_TRUE(Calls().empty()) << "no deactivation in design mode";
}

// --- destruction and exit --------------------------------------------------------------------

TEST_F(KeeperTest, DestroyingAnActiveManagerDeactivatesIt) {
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  keeper->SetActive(true);
  shell.ClearCalls();
  keeper.reset();
  // Destroying an active manager clears its progress but sends no toolbar update while its buttons
  // are being destroyed.
  EXPECT_EQ(Calls(), Strings{"SetProgressState"}) << "no update while the buttons are destroyed";
  EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC),
            ProcedureWithoutManager());
}

TEST_F(KeeperTest, ManagerDestroyedAfterShutdownMakesNoTaskbarCall) {
  AddButton(1);
  keeper->SetProgressState(kptpsNormal);
  auto icon = MakeIcon();
  keeper->SetOverlayIcon(icon.get());
  keeper->SetActive(true);
  shell.ClearCalls();

  // After the units finish the taskbar list is gone, so a later deactivation has nothing to call.
  FinishUnits();
  EXPECT_EQ(kpl::TaskbarList(), nullptr);
  EXPECT_NO_THROW(keeper.reset());
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(GetWindowLongPtrW(window.Handle(), GWLP_WNDPROC),
            reinterpret_cast<LONG_PTR>(kpltest::RecordingWindow::OwnProcedure()))
      << "neither the manager nor the owner of the taskbar window hooks it any more";
}

TEST(ButtonKeeperExit, AManagerOnAFormDiesAfterTheTaskbarLayer) {
  kpltest::FakeShell shell;
  vcl::TWindowsVersionOverride version({6, 1});
  {
    vcl::TUnitScope units{&kplButtonKeeperUnit};
    EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle()) << "the application window carries the button";
    auto* form = vcl::Application->CreateForm<vcl::TForm>();
    auto* keeper = vcl::Create<TkplButtonKeeper>(form);
    keeper->SetProgressState(kptpsNormal);
    shell.taskbar.CreateButton(vcl::Application->Handle());
    keeper->SetActive(true);
    // HrInit goes before any other call, then the progress state.
    EXPECT_EQ(shell.taskbar.Methods(), (Strings{"HrInit", "SetProgressState"}));
    shell.ClearCalls();
  }
  // The forms unit finished last, destroying the form and its manager after the taskbar layer.
  EXPECT_TRUE(shell.taskbar.Calls().empty());
  // Every reference the taskbar layer took has been released.
  EXPECT_EQ(shell.taskbar.RefCount(), 0u);
}

}  // namespace
