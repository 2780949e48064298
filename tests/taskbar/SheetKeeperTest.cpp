/*
 * Tests the tab manager against a fake shell that records each taskbar and window call, so every
 * test clears the record and then compares names, windows and order for only the step it checks.
 * Activation moves the taskbar button from the application window to the form by swapping extended
 * styles, but tab calls wait until the form window has a button: each tab gets RegisterTab then
 * SetTabOrder, and a new button replays all tabs with their tooltip and active tab. While active,
 * adds, removals, moves and the active tab are mirrored at once. Failures either roll activation
 * back or are handed to the application's exception handler, and minimise and restore are taken
 * over only while active. Later groups cover sheets, destruction, shutdown and reading the manager
 * from a stored form.
 */
#include "SheetKeeperFixture.h"

#include "controls/Panel.h"
#include "core/ClassRegistry.h"
#include "core/Published.h"
#include "streaming/Reader.h"
#include "streaming/Writer.h"

using namespace kpl;
using kpltest::SheetKeeperTest;
using kpltest::TRecordingForm;

namespace {

using Strings = std::vector<std::string>;
using Windows = std::vector<HWND>;

// --- construction ----------------------------------------------------------------------------

TEST_F(SheetKeeperTest, OwnerMustBeAFormAndIsCheckedBeforeJoiningIt) {
  // A plain component is not a form, so the constructor must raise before the new component
  // inserts itself into that owner; the component count afterwards proves it never joined.
  vcl::TComponent notAForm(nullptr);
  try {
    vcl::Create<TkplSheetKeeper>(&notAForm);
    ADD_FAILURE() << "no exception";
  } catch (const EkplTbrInvalidOwner& error) {
    EXPECT_EQ(error.Message(), L"This component must be placed on TCustomForm or its descendant");
  }
  EXPECT_EQ(notAForm.ComponentCount(), 0) << "never joined the owner";
  // A null owner fails with the same exception class, so ownerless creation is not allowed either.
  EXPECT_THROW(std::make_unique<TkplSheetKeeper>(nullptr), EkplTbrInvalidOwner);

  // The fixture's own manager, built on a real form, starts bound to that form with no tabs and
  // inactive.
  EXPECT_EQ(keeper->Form(), form.get());
  EXPECT_EQ(keeper->TabCount(), 0);
  EXPECT_FALSE(keeper->Active());
}

// --- activation ------------------------------------------------------------------------------

TEST_F(SheetKeeperTest, ActivationMovesTheButtonToTheFormAndRegistersTheTabsOnceItHasOne) {
  const HWND a = Add(L"A")->Handle();
  const HWND b = Add(L"B")->Handle();
  // Kept so the test can later check that deactivation hands the button back to this window.
  const HWND application = vcl::Application->Handle();
  shell.ClearCalls();

  keeper->SetActive(true);
  EXPECT_TRUE(keeper->Active());
  // Activation alone sets styles and filters, but until the form window has its own taskbar button
  // no tab can be registered.
  EXPECT_TRUE(Calls().empty()) << "no tab call before the form has its button";
  MakeFormButton();
  // Two tabs give four calls in list order, A's pair then B's, each pair being RegisterTab
  // followed by SetTabOrder.
  EXPECT_EQ(Calls(), (Strings{"RegisterTab", "SetTabOrder", "RegisterTab", "SetTabOrder"}));
  EXPECT_EQ(CallWindows(), (Windows{a, a, b, b}));
  for (const kpltest::TaskbarCall& call : shell.taskbar.Calls())
    EXPECT_EQ(call.otherWindow, call.method == "RegisterTab" ? FormWindow() : nullptr) << call.method;
  EXPECT_EQ(shell.taskbar.ShownTabs(FormWindow()), (Windows{a, b}));
  EXPECT_EQ(TaskbarWindow(), FormWindow());
  // The form gains WS_EX_APPWINDOW and the application window WS_EX_TOOLWINDOW, which is what
  // moves the button to the form.
  EXPECT_TRUE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);
  EXPECT_TRUE(ExStyle(application) & WS_EX_TOOLWINDOW);

  // The bitmap requests are let through to the form window alone, and the shell's word on its
  // button by the owner of the window carrying the button.
  const auto filters = shell.CallsOf("ChangeWindowMessageFilterEx");
  ASSERT_EQ(filters.size(), 3u);
  EXPECT_EQ(filters[0].message, static_cast<UINT>(WM_DWMSENDICONICTHUMBNAIL));
  EXPECT_EQ(filters[1].message, static_cast<UINT>(WM_DWMSENDICONICLIVEPREVIEWBITMAP));
  EXPECT_EQ(filters[2].message, TaskbarButtonCreatedMsg());
  for (const auto& filter : filters) EXPECT_EQ(filter.window, FormWindow());

  shell.ClearCalls();
  keeper->SetActive(true);
  EXPECT_TRUE(Calls().empty()) << "a second write of True does nothing";
  EXPECT_EQ(shell.CallsOf("ChangeWindowMessageFilterEx").size(), 0u);

  // Deactivation unregisters the tabs in list order, A then B, yet keeps their proxy windows for a
  // later activation, and undoes both style changes.
  keeper->SetActive(false);
  EXPECT_FALSE(keeper->Active());
  EXPECT_EQ(Calls(), (Strings{"UnregisterTab", "UnregisterTab"}));
  EXPECT_EQ(CallWindows(), (Windows{a, b}));
  EXPECT_TRUE(IsWindow(a) && IsWindow(b)) << "the proxy windows stay";
  EXPECT_EQ(TaskbarWindow(), application);
  EXPECT_FALSE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);
  EXPECT_FALSE(ExStyle(application) & WS_EX_TOOLWINDOW);

  shell.ClearCalls();
  keeper->SetActive(false);
  EXPECT_TRUE(Calls().empty()) << "False on an inactive manager does nothing";
}

TEST_F(SheetKeeperTest, TabsFollowTheManagerWhileActive) {
  const HWND a = Add(L"A")->Handle();
  ActivateWithButton();
  shell.ClearCalls();

  // While active and with a button, a new tab is registered and appended at once.
  TkplTaskbarTab* added = Add(L"B");
  EXPECT_EQ(Calls(), (Strings{"RegisterTab", "SetTabOrder"}));
  EXPECT_EQ(CallWindows(), (Windows{added->Handle(), added->Handle()}));
  EXPECT_EQ(shell.taskbar.Calls()[0].otherWindow, FormWindow());
  EXPECT_EQ(shell.taskbar.Calls()[1].otherWindow, nullptr) << "appended at the end";
  EXPECT_EQ(TabWindows(), (Windows{a, added->Handle()}));

  shell.ClearCalls();
  const HWND removed = added->Handle();
  // Removal both unregisters the tab and destroys its proxy window.
  keeper->RemoveTab(added);
  EXPECT_EQ(Calls(), Strings{"UnregisterTab"});
  EXPECT_EQ(CallWindows(), Windows{removed});
  EXPECT_FALSE(IsWindow(removed));
  EXPECT_EQ(TabWindows(), Windows{a});

  shell.ClearCalls();
  // Null and a tab owned by a second manager on the same form are ignored; the foreign tab stays
  // with its own manager.
  keeper->RemoveTab(nullptr);
  TkplSheetKeeper* other = vcl::Create<TkplSheetKeeper>(form.get());
  keeper->RemoveTab(other->AddTab(nullptr, L"foreign"));
  EXPECT_EQ(keeper->TabCount(), 1) << "a tab of another manager changes nothing";
  EXPECT_EQ(other->TabCount(), 1);

  // Once inactive, removing and adding tabs only changes the list and sends nothing to the
  // taskbar.
  keeper->SetActive(false);
  shell.ClearCalls();
  keeper->RemoveTab(keeper->Tabs(0));
  Add(L"C");
  EXPECT_TRUE(Calls().empty()) << "an inactive manager's tabs never reach the taskbar";
}

TEST_F(SheetKeeperTest, EachNewButtonOfTheFormGetsTheTabsAgainAndWithoutOneNoTabCallIsMade) {
  TkplTaskbarTab* a = Add(L"A");
  TkplTaskbarTab* b = Add(L"B");
  // The tooltip is set before activation so the replay below must carry it.
  a->SetTooltip(L"tip");
  ActivateWithButton();
  keeper->SetActiveTab(1);
  ASSERT_EQ(shell.taskbar.ShownTabs(FormWindow()), (Windows{a->Handle(), b->Handle()}));

  // The shell restarted: the new taskbar item knows no tabs, and gets them all again, in order,
  // with the tooltip and the active tab.
  shell.ClearCalls();
  // The replay follows list order: A gets RegisterTab, SetTabOrder and its tooltip, then B its
  // pair, and SetTabActive for B comes last.
  MakeFormButton();
  EXPECT_EQ(Calls(), (Strings{"RegisterTab", "SetTabOrder", "SetThumbnailTooltip", "RegisterTab", "SetTabOrder",
                              "SetTabActive"}));
  EXPECT_EQ(shell.taskbar.ShownTabs(FormWindow()), (Windows{a->Handle(), b->Handle()}));
  EXPECT_EQ(shell.taskbar.ActiveTab(FormWindow()), b->Handle());

  // Hidden, the form has no button: nothing is sent, nothing raised, until it has one again.
  form->Show();
  form->Hide();
  shell.ClearCalls();
  // While hidden, these changes only update the manager's state; only removing A, which is
  // registered, needs an UnregisterTab before its window is destroyed.
  keeper->MoveTab(0, 1);
  keeper->SetActiveTab(0);
  b->SetTooltip(L"other");
  TkplTaskbarTab* c = Add(L"C");
  const HWND removed = a->Handle();
  keeper->RemoveTab(a);
  EXPECT_EQ(Calls(), Strings{"UnregisterTab"}) << "only the shell's leave for a registered tab's window to go";
  EXPECT_EQ(CallWindows(), Windows{removed});
  form->Show();
  // The replay shows the held state: A,B moved to B,A, C appended to B,A,C, A removed to B,C, with
  // B active from SetActiveTab(0).
  MakeFormButton();
  EXPECT_EQ(shell.taskbar.ShownTabs(FormWindow()), (Windows{b->Handle(), c->Handle()}));
  EXPECT_EQ(shell.taskbar.ActiveTab(FormWindow()), b->Handle());

  // A button that moves to another window takes the form's tab calls with it.
  TTaskbarButtonClaim elsewhere;
  auto other = std::make_unique<vcl::TForm>(nullptr);
  // With the button claimed for another form's window, neither a move nor a button notice for this
  // form produces a tab call.
  elsewhere.Take(*other);
  shell.ClearCalls();
  keeper->MoveTab(0, 1);
  MakeFormButton();
  EXPECT_TRUE(Calls().empty());
}

TEST_F(SheetKeeperTest, ReactivationRegistersTheTabsInListOrder) {
  TkplTaskbarTab* a = Add(L"A");
  TkplTaskbarTab* b = Add(L"B");
  TkplTaskbarTab* c = Add(L"C");
  ActivateWithButton();
  keeper->SetActive(false);
  // Moving while inactive changes only the list: A,B,C becomes C,A,B, and reactivation must
  // register in that order.
  keeper->MoveTab(2, 0);
  shell.ClearCalls();

  ActivateWithButton();
  EXPECT_EQ(shell.taskbar.CallsOf("RegisterTab").size(), 3u);
  std::vector<HWND> ordered;
  // Each tab is appended by its SetTabOrder, so the windows of these calls read out the taskbar
  // order.
  for (const auto& call : shell.taskbar.CallsOf("SetTabOrder")) ordered.push_back(call.window);
  EXPECT_EQ(ordered, (Windows{c->Handle(), a->Handle(), b->Handle()}));
}

TEST_F(SheetKeeperTest, MoveTabReordersTheListAndTheTaskbar) {
  struct Case {
    int from;
    int to;
    std::string expectedOrder;  // the tabs' captions after the move
    int insertBefore;           // index into A, B, C of the taskbar's insert-before window; -1 = none
    bool called;
  };
  // Worked cases: moving A from 0 to 1 gives B,A,C, so A is inserted before C; moving A to 2 puts
  // it last, with no insert-before window. Equal indexes and any index outside 0..2 leave the
  // order and send nothing.
  const Case cases[] = {
      {0, 2, "BCA", -1, true}, {2, 0, "CAB", 0, true},  {0, 1, "BAC", 2, true},  {1, 0, "BAC", 0, true},
      {1, 1, "ABC", -1, false}, {-1, 0, "ABC", -1, false}, {0, 3, "ABC", -1, false}, {3, 0, "ABC", -1, false},
  };
  for (bool active : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (active ? "active " : "inactive ") << c.from << " -> " << c.to);
      // A fresh manager per case starts every case from A,B,C; it is freed at the end of the loop.
      auto* manager = vcl::Create<TkplSheetKeeper>(form.get());
      const Windows tabs{manager->AddTab(nullptr, L"A")->Handle(), manager->AddTab(nullptr, L"B")->Handle(),
                         manager->AddTab(nullptr, L"C")->Handle()};
      manager->SetActive(active);
      // Only an active manager with a button on the form sends moves, so inactive cases must
      // expect no call.
      MakeFormButton();
      shell.ClearCalls();

      manager->MoveTab(c.from, c.to);
      std::string order;
      for (int i = 0; i < manager->TabCount(); ++i)
        order += static_cast<char>('A' + (std::find(tabs.begin(), tabs.end(), manager->Tabs(i)->Handle()) - tabs.begin()));
      EXPECT_EQ(order, c.expectedOrder);
      if (active && c.called) {
        ASSERT_EQ(Calls(), Strings{"SetTabOrder"});
        // The moved tab's window is sent, with the expected insert-before window from the case, or
        // null for the end.
        EXPECT_EQ(shell.taskbar.Calls()[0].window, tabs[static_cast<std::size_t>(c.from)]);
        EXPECT_EQ(shell.taskbar.Calls()[0].otherWindow,
                  c.insertBefore < 0 ? nullptr : tabs[static_cast<std::size_t>(c.insertBefore)]);
      } else {
        EXPECT_TRUE(Calls().empty());
      }
      vcl::Free(manager);
    }
  }
}

TEST_F(SheetKeeperTest, MovedTabsResultIsIgnored) {
  Add(L"A");
  Add(L"B");
  ActivateWithButton();
  shell.taskbar.SetResult("SetTabOrder", E_NOTIMPL);  // what Wine answers
  // A failing SetTabOrder during a move raises nothing, unlike activation where the same failure
  // throws.
  EXPECT_NO_THROW(keeper->MoveTab(0, 1));
  EXPECT_EQ(Calls().back(), "SetTabOrder");
}

TEST_F(SheetKeeperTest, IndexesOutOfRangeRaiseListErrors) {
  Add(L"A");
  Add(L"B");
  for (int index : {-1, 2}) {
    // The unary plus turns each captureless lambda into a plain function pointer so both fit in
    // one list; both accessors must reject -1 and TabCount alike.
    for (auto call : {+[](TkplSheetKeeper* k, int i) { k->Tabs(i); }, +[](TkplSheetKeeper* k, int i) { k->SetActiveTab(i); }}) {
      try {
        call(keeper, index);
        ADD_FAILURE() << "no exception for " << index;
      } catch (const vcl::EListError& error) {
        EXPECT_EQ(error.Message(), L"List index out of bounds (" + std::to_wstring(index) + L")");
      }
    }
  }
}

TEST_F(SheetKeeperTest, SetActiveTabAndInvalidatePreviews) {
  TkplTaskbarTab* a = Add(L"A");
  TkplTaskbarTab* b = Add(L"B");
  // While inactive the active index is only kept; it is sent later with the registration.
  keeper->SetActiveTab(1);
  EXPECT_TRUE(Calls().empty()) << "inactive: nothing";

  keeper->SetActive(true);
  keeper->SetActiveTab(0);
  EXPECT_TRUE(Calls().empty()) << "no button: nothing";
  MakeFormButton();
  // The registration ends with SetTabActive for the index kept earlier, here A.
  EXPECT_EQ(Calls().back(), "SetTabActive") << "registered with the tab marked last";
  EXPECT_EQ(shell.taskbar.ActiveTab(FormWindow()), a->Handle());
  shell.ClearCalls();
  keeper->SetActiveTab(1);
  ASSERT_EQ(Calls(), Strings{"SetTabActive"});
  EXPECT_EQ(shell.taskbar.Calls()[0].window, b->Handle());
  EXPECT_EQ(shell.taskbar.Calls()[0].otherWindow, FormWindow());
  // SetTabActive goes with the form as main window and no flags.
  EXPECT_EQ(shell.taskbar.Calls()[0].flags, 0);

  keeper->SetActive(false);
  shell.ClearCalls();
  keeper->InvalidatePreviews();  // whether active or not
  std::vector<HWND> invalidated;
  // Each tab's proxy window is invalidated in list order, here after deactivation.
  for (const auto& call : shell.CallsOf("DwmInvalidateIconicBitmaps")) invalidated.push_back(call.window);
  EXPECT_EQ(invalidated, (Windows{a->Handle(), b->Handle()}));
}

// --- failures --------------------------------------------------------------------------------

TEST_F(SheetKeeperTest, FailedActivationUnregistersItsTabsAndALaterOneSucceeds) {
  const HWND a = Add(L"A")->Handle();
  const HWND b = Add(L"B")->Handle();
  // The form carries the button already (it holds a claim of its own), so activation registers
  // the tabs at once.
  TTaskbarButtonClaim claim;
  // A claim of the fixture's own keeps the button on the form, so the tabs are registered during
  // SetActive itself.
  claim.Take(*form);
  MakeFormButton();
  int minimized = 0;
  keeper->SetOnMinimize([&](vcl::TObject*) { ++minimized; });
  // With SetTabOrder denied, A's order call fails after its registration, so A must be
  // unregistered again and B is never reached.
  shell.taskbar.SetResult("SetTabOrder", E_ACCESSDENIED);
  shell.ClearCalls();

  try {
    keeper->SetActive(true);
    ADD_FAILURE() << "no exception";
  } catch (const vcl::EOleSysError& error) {
    // The shell's HRESULT is raised to the caller as an EOleSysError with that code.
    EXPECT_EQ(error.ErrorCode(), E_ACCESSDENIED);
  }
  EXPECT_FALSE(keeper->Active());
  EXPECT_EQ(Calls(), (Strings{"RegisterTab", "SetTabOrder", "UnregisterTab"})) << "the registered tab is taken back";
  EXPECT_EQ(CallWindows(), (Windows{a, a, a}));
  EXPECT_TRUE(shell.taskbar.ShownTabs(FormWindow()).empty());
  // The button stays on the form only because of the other claim; the manager's own style changes
  // are undone.
  EXPECT_EQ(TaskbarWindow(), FormWindow()) << "the other claim's";
  EXPECT_FALSE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);
  EXPECT_FALSE(ExStyle(vcl::Application->Handle()) & WS_EX_TOOLWINDOW);
  SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(minimized, 0) << "no hook: an inactive manager raises nothing";
  EXPECT_EQ(form->sysCommands.size(), 1u);

  // Nothing is left for the tabs' own removal to undo.
  shell.ClearCalls();
  // B was never registered, so removing it just destroys its window with no taskbar call.
  keeper->RemoveTab(keeper->Tabs(1));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_TRUE(Calls().empty());

  shell.taskbar.SetResult("SetTabOrder", S_OK);
  keeper->SetActive(true);
  EXPECT_TRUE(keeper->Active());
  MakeFormButton();  // the form, minimised above, was hidden and shown again for its new style
  EXPECT_EQ(shell.taskbar.ShownTabs(FormWindow()), Windows{a});
  SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(minimized, 1);

  // Deactivation must take its minimise hook with it, so the form's own procedure sees the next
  // command.
  keeper->SetActive(false);
  SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(minimized, 1);
  EXPECT_EQ(form->sysCommands.size(), 2u) << "no hook left behind";
}

TEST_F(SheetKeeperTest, FailedRegistrationOnANewButtonGoesToTheApplicationAndTheNextButtonTriesAgain) {
  const HWND a = Add(L"A")->Handle();
  const HWND b = Add(L"B")->Handle();
  std::vector<HRESULT> handled;
  // Records the code of each exception that reaches the application's handler, or S_OK for a
  // non-OLE one.
  vcl::Application->SetOnException([&](vcl::TObject*, const vcl::Exception& error) {
    const auto* ole = dynamic_cast<const vcl::EOleSysError*>(&error);
    handled.push_back(ole ? ole->ErrorCode() : S_OK);
  });
  keeper->SetActive(true);
  // Here the failure hits B's registration, which starts from the button notice rather than a call
  // of the test, so it reaches the application's handler; A stays shown and the manager stays
  // active.
  shell.taskbar.FailCall("RegisterTab", 2, E_ACCESSDENIED);
  MakeFormButton();
  EXPECT_EQ(handled, std::vector<HRESULT>{E_ACCESSDENIED});
  EXPECT_TRUE(keeper->Active());
  EXPECT_EQ(shell.taskbar.ShownTabs(FormWindow()), Windows{a});

  // The next button replays all tabs, now A and B.
  MakeFormButton();
  EXPECT_EQ(shell.taskbar.ShownTabs(FormWindow()), (Windows{a, b}));
}

TEST_F(SheetKeeperTest, FailedUnregistrationLeavesTheManagerActiveToTryAgain) {
  const HWND a = Add(L"A")->Handle();
  const HWND b = Add(L"B")->Handle();
  ActivateWithButton();
  // Here B's UnregisterTab fails, so A leaves but B stays, and the manager remains active with
  // styles and button unchanged.
  shell.taskbar.FailCall("UnregisterTab", 2, E_FAIL);
  shell.ClearCalls();
  EXPECT_THROW(keeper->SetActive(false), vcl::EOleSysError);
  EXPECT_TRUE(keeper->Active());
  EXPECT_EQ(CallWindows(), (Windows{a, b}));
  EXPECT_EQ(shell.taskbar.ShownTabs(FormWindow()), Windows{b});
  EXPECT_EQ(TaskbarWindow(), FormWindow()) << "nothing else is undone";
  EXPECT_TRUE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);

  shell.ClearCalls();
  // The retry unregisters only B and then completes the deactivation.
  keeper->SetActive(false);
  EXPECT_FALSE(keeper->Active());
  EXPECT_EQ(Calls(), Strings{"UnregisterTab"}) << "only the tab still registered";
  EXPECT_EQ(CallWindows(), Windows{b});
  EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
}

TEST_F(SheetKeeperTest, WithoutDwmTheActiveWriteIsIgnored) {
  // The fixture is rebuilt with a shell that does not export DwmSetWindowAttribute; without it the
  // write is dropped with no error and no call.
  TearDown();
  shell.missingExports = {"DwmSetWindowAttribute"};
  Start();
  keeper->SetActive(true);
  EXPECT_FALSE(keeper->Active());
  EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
  EXPECT_TRUE(Calls().empty());

  form->SetDesigning(true);
  keeper->SetActive(true);
  EXPECT_FALSE(keeper->Active()) << "in design mode too";
}

TEST_F(SheetKeeperTest, WithoutTaskbarListActivationStopsAfterMovingTaskbarWindow) {
  TearDown();
  // Creating the taskbar list fails, so activation moves the button to the form and then stops,
  // leaving the manager inactive and unhooked.
  shell.createResult = REGDB_E_CLASSNOTREG;
  Start();
  Add(L"A");
  int minimized = 0;
  keeper->SetOnMinimize([&](vcl::TObject*) { ++minimized; });
  keeper->SetActive(true);
  EXPECT_FALSE(keeper->Active());
  EXPECT_EQ(TaskbarWindow(), FormWindow());
  EXPECT_EQ(shell.CallsOf("ChangeWindowMessageFilterEx").size(), 2u + 2u + 1u)
      << "the tab's two, then the form's, and the shell's word on the button";
  SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(minimized, 0) << "not hooked";
  EXPECT_FALSE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);

  // The button follows the form's window: back to the application window while it has none,
  // with the form again once it is made again, and back for good when the form goes.
  form->DestroyHandle();
  EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
  const HWND again = FormWindow();
  EXPECT_EQ(TaskbarWindow(), again);
  form.reset();
  EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
}

// --- the form window -------------------------------------------------------------------------

TEST_F(SheetKeeperTest, MinimizeAndRestoreActOnTheFormWhileActive) {
  form->Show();
  std::vector<std::string> events;
  keeper->SetOnMinimize([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, keeper);
    events.push_back(IsIconic(FormWindow()) ? "minimize after" : "minimize before");
  });
  keeper->SetOnRestore([&](vcl::TObject* sender) {
    EXPECT_EQ(sender, keeper);
    events.push_back(IsIconic(FormWindow()) ? "restore before" : "restore after");
  });
  keeper->SetActive(true);

  // Both handled commands return zero, and each event finds the window already changed.
  EXPECT_EQ(SendToForm(WM_SYSCOMMAND, SC_MINIMIZE | 2, 77), 0);  // the low bits are the system's own
  EXPECT_TRUE(IsIconic(FormWindow()));
  EXPECT_EQ(SendToForm(WM_SYSCOMMAND, SC_RESTORE), 0);
  EXPECT_FALSE(IsIconic(FormWindow()));
  EXPECT_EQ(events, (Strings{"minimize after", "restore after"})) << "the form first, then the event, once each";
  EXPECT_TRUE(form->sysCommands.empty()) << "the form's own procedure does not see them";

  // Commands other than minimise and restore reach the form's own procedure.
  SendToForm(WM_SYSCOMMAND, SC_TASKLIST);
  EXPECT_EQ(form->sysCommands.size(), 1u) << "other commands pass on";

  keeper->SetActive(false);
  form->sysCommands.clear();
  SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
  SendToForm(WM_SYSCOMMAND, SC_RESTORE);
  EXPECT_EQ(events.size(), 2u) << "inactive: no event";
  // Inactive, the command reaches the form with the wParam as sent.
  ASSERT_EQ(form->sysCommands.size(), 2u) << "inactive: the form's own procedure";
  EXPECT_EQ(form->sysCommands[0].wParam, static_cast<WPARAM>(SC_MINIMIZE));
}

TEST_F(SheetKeeperTest, MinimizeHandlersMayFreeTheManagerOrTheForm) {
  struct Case {
    const char* what;
    UINT command;
    bool freeForm;
  };
  const Case cases[] = {
      {"minimize frees the manager", SC_MINIMIZE, false},
      {"restore frees the manager", SC_RESTORE, false},
      {"minimize frees the form", SC_MINIMIZE, true},
      {"restore frees the form", SC_RESTORE, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that freed the form leaves it null, and every case frees the manager one way or the
    // other, so both are made again here.
    if (!form) form = std::make_unique<TRecordingForm>(nullptr);
    keeper = vcl::Create<TkplSheetKeeper>(form.get());
    const HWND tab = Add(L"A")->Handle();
    keeper->SetActive(true);
    const HWND window = FormWindow();
    int raised = 0;
    // The handler frees the manager or the form while the WM_SYSCOMMAND is being handled; both
    // must survive it, with the tabs destroyed and the button back on the application window.
    const vcl::TNotifyEvent freeIt = [&, freeForm = c.freeForm](vcl::TObject*) {
      ++raised;
      if (freeForm)
        form.reset();
      else
        vcl::Free(keeper);
    };
    keeper->SetOnMinimize(freeIt);
    keeper->SetOnRestore(freeIt);

    // The window is captured beforehand and messaged directly, since the form may be gone after
    // the handler.
    EXPECT_EQ(SendMessageW(window, WM_SYSCOMMAND, c.command, 0), 0);
    EXPECT_EQ(raised, 1);
    EXPECT_FALSE(IsWindow(tab)) << "the tabs went with the manager";
    EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
    if (form) {
      // When the form survives, a second minimise must bypass the freed manager and reach the
      // form.
      SendMessageW(window, WM_SYSCOMMAND, SC_MINIMIZE, 0);
      EXPECT_EQ(raised, 1) << "the form no longer calls into the freed manager";
      EXPECT_FALSE(form->sysCommands.empty());
      form->sysCommands.clear();
    }
  }
}

TEST_F(SheetKeeperTest, ButtonManagerActivatedLaterServesTheFormWindow) {
  Add(L"A");
  for (bool tabManagerFirst : {true, false}) {
    SCOPED_TRACE(tabManagerFirst ? "tab manager deactivated first" : "button manager deactivated first");
    if (!keeper->Active()) ActivateWithButton();
    // The button manager is activated after the tab manager and must send its state to the form
    // window, where the button now is.
    auto buttons = std::make_unique<TkplButtonKeeper>(nullptr);
    int clicks = 0;
    int minimized = 0;
    buttons->SetOnThumbButtonClick([&](vcl::TObject*, int) { ++clicks; });
    keeper->SetOnMinimize([&](vcl::TObject*) { ++minimized; });
    // A progress state set while inactive is sent on activation.
    buttons->SetProgressState(kptpsNormal);
    shell.ClearCalls();

    buttons->SetActive(true);
    ASSERT_EQ(Calls(), Strings{"SetProgressState"});
    EXPECT_EQ(shell.taskbar.Calls()[0].window, FormWindow());
    // The button id sits in the low word and THBN_CLICKED in the high word of wParam.
    SendToForm(WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED));
    SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(minimized, 1);

    // Either may be removed first. The tab manager takes the button back to the application
    // window, and the button manager follows it there.
    if (tabManagerFirst) {
      shell.ClearCalls();
      // The tab manager's deactivation returns the button to the application window, where the
      // fake shell's new button makes the button manager send its progress state again.
      keeper->SetActive(false);
      EXPECT_EQ(Calls(), Strings{"UnregisterTab"}) << "the tabs leave with the form's button";
      shell.taskbar.CreateButton(vcl::Application->Handle());
      EXPECT_EQ(Calls(), (Strings{"UnregisterTab", "SetProgressState"})) << "the application window's new button";
      EXPECT_EQ(shell.taskbar.Calls()[1].window, vcl::Application->Handle());
      // Clicks are now counted from the application window.
      SendMessageW(vcl::Application->Handle(), WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED), 0);
      EXPECT_EQ(clicks, 2);
      buttons->SetActive(false);
    } else {
      // With the button manager gone, the tab manager still handles minimise.
      buttons->SetActive(false);
      SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
      EXPECT_EQ(minimized, 2);
      keeper->SetActive(false);
    }
    form->sysCommands.clear();
    // With both inactive the form sees restore itself, and a click on the form is counted only
    // while the button manager was on it.
    SendToForm(WM_COMMAND, MAKEWPARAM(1, THBN_CLICKED));
    SendToForm(WM_SYSCOMMAND, SC_RESTORE);
    EXPECT_EQ(clicks, tabManagerFirst ? 2 : 1);
    EXPECT_EQ(form->sysCommands.size(), 1u) << "the form's own procedure again";
  }
}

// --- sheets ----------------------------------------------------------------------------------

TEST_F(SheetKeeperTest, FreedSheetReadsNull) {
  // Panels serve as sheets; the same sheet backs tabs A and C.
  auto* first = vcl::Create<vcl::TPanel>(form.get());
  auto* second = vcl::Create<vcl::TPanel>(form.get());
  TkplTaskbarTab* a = keeper->AddTab(first, L"A");
  TkplTaskbarTab* b = keeper->AddTab(second, L"B");
  TkplTaskbarTab* c = keeper->AddTab(first, L"C");
  EXPECT_EQ(a->Sheet(), first);
  EXPECT_EQ(a->Manager(), keeper);
  EXPECT_EQ(a->MainHandle(), FormWindow());

  // Freeing a sheet clears it from every tab that used it, leaving other tabs' sheets alone.
  vcl::Free(first);
  EXPECT_EQ(a->Sheet(), nullptr);
  EXPECT_EQ(c->Sheet(), nullptr);
  EXPECT_EQ(b->Sheet(), second);

  keeper->RemoveTab(b);
  // After removal the tab no longer follows its sheet, so freeing the sheet does not reach the
  // destroyed tab.
  EXPECT_NO_THROW(vcl::Free(second)) << "a removed tab's sheet is no longer followed";
}

// --- destruction and exit --------------------------------------------------------------------

TEST_F(SheetKeeperTest, DestroyingAnActiveManagerUndoesItsActivation) {
  const HWND a = Add(L"A")->Handle();
  const HWND b = Add(L"B")->Handle();
  ActivateWithButton();
  int minimized = 0;
  keeper->SetOnMinimize([&](vcl::TObject*) { ++minimized; });
  shell.ClearCalls();

  // Freeing an active manager unregisters its tabs last first, destroys the proxy windows,
  // restores the styles and unhooks the form.
  vcl::Free(keeper);
  EXPECT_EQ(Calls(), (Strings{"UnregisterTab", "UnregisterTab"}));
  EXPECT_EQ(CallWindows(), (Windows{b, a})) << "the last tab first";
  EXPECT_FALSE(IsWindow(a) || IsWindow(b));
  EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
  EXPECT_FALSE(ExStyle(FormWindow()) & WS_EX_APPWINDOW);
  SendToForm(WM_SYSCOMMAND, SC_MINIMIZE);
  EXPECT_EQ(minimized, 0);
  EXPECT_EQ(form->sysCommands.size(), 1u) << "the form window no longer reaches the manager";
}

TEST_F(SheetKeeperTest, ManagerDestroyedAfterShutdownMakesNoTaskbarCall) {
  const HWND a = Add(L"A")->Handle();
  keeper->SetActive(true);
  shell.ClearCalls();
  // After the units finish the taskbar list is gone, so freeing the manager makes no call but
  // still destroys the tab windows.
  FinishUnits();
  EXPECT_EQ(kpl::TaskbarList(), nullptr);
  EXPECT_NO_THROW(vcl::Free(keeper));
  EXPECT_TRUE(Calls().empty());
  EXPECT_FALSE(IsWindow(a));
}

TEST(SheetKeeperExit, AManagerOnAFormDiesAfterTheTaskbarLayer) {
  kpltest::FakeShell shell;
  vcl::TWindowsVersionOverride version({6, 1});
  HWND tab;
  {
    // The unit scope ends at the block's close with the active manager still on its form;
    // afterwards there must be no taskbar call, no tab window and no reference left on the fake
    // taskbar list.
    vcl::TUnitScope units{&kplSheetKeeperUnit};
    auto* form = vcl::Application->CreateForm<vcl::TForm>();
    auto* keeper = vcl::Create<TkplSheetKeeper>(form);
    tab = keeper->AddTab(nullptr, L"A")->Handle();
    keeper->SetActive(true);
    shell.ClearCalls();
  }
  EXPECT_TRUE(shell.taskbar.Calls().empty());
  EXPECT_FALSE(IsWindow(tab));
  EXPECT_EQ(shell.taskbar.RefCount(), 0u);
}

// --- stored forms and design mode ------------------------------------------------------------

class TSheetHostForm : public vcl::TForm {
  VCL_CLASS(TSheetHostForm, vcl::TForm)
public:
  using vcl::TForm::TForm;
  // The published table lets the reader bind the event names stored below to these methods by
  // name.
  static void DeclarePublished(vcl::TPublishedTable& table) {
    table.Method(L"kplSheetKeeper1CloseTab", &TSheetHostForm::kplSheetKeeper1CloseTab);
    table.Method(L"kplSheetKeeper1NeedIconicBitmap", &TSheetHostForm::kplSheetKeeper1NeedIconicBitmap);
  }
  void kplSheetKeeper1CloseTab(vcl::TObject*, TkplTaskbarTab* tab) { closed.push_back(tab); }
  void kplSheetKeeper1NeedIconicBitmap(vcl::TObject*, TkplTaskbarTab*, int, int, HBITMAP&) {}
  std::vector<TkplTaskbarTab*> closed;
};

// Stored text with an active manager and two event links, read in running and design modes.
const wchar_t kStoredForm[] = LR"(object SheetHost: TSheetHostForm
  object kplSheetKeeper1: TkplSheetKeeper
    Active = True
    OnNeedIconicBitmap = kplSheetKeeper1NeedIconicBitmap
    OnCloseTab = kplSheetKeeper1CloseTab
  end
end
)";

class SheetKeeperLoadingTest : public SheetKeeperTest {
protected:
  void SetUp() override {
    SheetKeeperTest::SetUp();
    // Registering the host class lets the reader create the root object from its class name.
    vcl::RegisterClasses({TSheetHostForm::StaticClass()});
  }
  std::unique_ptr<TSheetHostForm> Read(vcl::TReadMode mode) {
    auto root = vcl::ReadComponent(kStoredForm, L"stored form", mode);
    // The root is released into a TSheetHostForm pointer; a root of another class yields null, so
    // tests assert on the result.
    return std::unique_ptr<TSheetHostForm>(dynamic_cast<TSheetHostForm*>(root.release()));
  }
};

TEST_F(SheetKeeperLoadingTest, StoredActiveManagerActivatesWhileItsFormIsRead) {
  // Read in running mode, the manager activates during the read, the button moves to the host
  // window and the stored events are bound.
  auto host = Read(vcl::rmRunning);
  ASSERT_NE(host, nullptr);
  auto* manager = dynamic_cast<TkplSheetKeeper*>(host->FindComponent(L"kplSheetKeeper1"));
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->Active());
  EXPECT_EQ(TaskbarWindow(), host->Handle());
  EXPECT_TRUE(manager->OnNeedIconicBitmap().Assigned());

  TkplTaskbarTab* tab = manager->AddTab(nullptr, L"A");
  // WM_CLOSE on a tab's proxy window raises OnCloseTab with that tab.
  SendMessageW(tab->Handle(), WM_CLOSE, 0, 0);
  EXPECT_EQ(host->closed, std::vector<TkplTaskbarTab*>{tab});
}

TEST_F(SheetKeeperLoadingTest, DesignModeOnlyStoresActive) {
  // In design mode Active reads back true but does nothing: no taskbar or entry calls and the
  // button stays on the application window.
  auto host = Read(vcl::rmDesigning);
  auto* manager = dynamic_cast<TkplSheetKeeper*>(host->FindComponent(L"kplSheetKeeper1"));
  ASSERT_NE(manager, nullptr);
  EXPECT_TRUE(manager->Active());
  EXPECT_EQ(TaskbarWindow(), vcl::Application->Handle());
  EXPECT_TRUE(Calls().empty());
  EXPECT_TRUE(shell.entryCalls.empty());

  manager->SetActive(false);
  EXPECT_FALSE(manager->Active());
  EXPECT_TRUE(shell.entryCalls.empty());
  EXPECT_TRUE(Calls().empty());
  // The written form holds Active even when it is false.
  EXPECT_NE(vcl::WriteComponent(*host).find(L"Active = False"), std::wstring::npos) << "always stored";
}

}  // namespace
