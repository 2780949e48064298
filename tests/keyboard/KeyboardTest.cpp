// A form worked from the keyboard. Keys are posted to the focused window and reach the form
// through the application's own message loop, as a user's keys do; what the user would see is
// checked: which control has the focus, which button was clicked, which page shows.

#include "KeyboardFixture.h"

#include "controls/ComboBox.h"
#include "windows/WindowHook.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// One table row: focus start, press each key in turn, then expect the focus on the named control
// and exactly these clicks in this order, where an empty list means no click at all.
struct KeyCase {
  const char* name;
  const wchar_t* start;  // the control focused first
  std::vector<Key> keys;
  const wchar_t* focused;  // the control that has the focus afterwards
  std::vector<std::wstring> clicks;
};

// Each row gets a fresh fixture, so the form, its focus and the clicks list start over for every
// case.
class KeyTable : public KeyboardTest, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTable, KeysMoveTheFocusOrClick) {
  const KeyCase& c = GetParam();
  Control(c.start)->SetFocus();
  // Confirms the start control really took the focus; otherwise the later focus check would prove
  // nothing.
  ASSERT_EQ(FocusedName(), c.start);
  // Press runs the application's message loop after each key, so every key has its effect before
  // the next one is posted.
  for (const Key& key : c.keys) Press(key);
  EXPECT_EQ(FocusedName(), c.focused);
  EXPECT_EQ(clicks, c.clicks);
}

// The same key with different modifiers held: none, Shift, or Ctrl.
const Key tab{VK_TAB}, backTab{VK_TAB, {VK_SHIFT}}, ctrlTab{VK_TAB, {VK_CONTROL}};

// Rows follow the fixture's tab order. ToTheCheckedRadioButtonOnly: Tab from Check stops at
// Radio2, the checked one, not at Radio1. Arrow rows expect a click because arrowing onto a radio
// button checks it and clicks it. CtrlTabShowsTheNextPage: Ctrl+Tab switches pages, recorded as
// "Pages", and the Tab after it enters SecondPageEdit. The last argument makes each row's name its
// test name.
INSTANTIATE_TEST_SUITE_P(
    Containers, KeyTable,
    testing::Values(
        KeyCase{"IntoAPanel", L"Name", {tab}, L"Alpha", {}},
        KeyCase{"ThroughAPanel", L"Alpha", {tab}, L"Beta", {}},
        KeyCase{"OutOfAPanelIntoAGroupBox", L"Beta", {tab}, L"Check", {}},
        KeyCase{"ToTheCheckedRadioButtonOnly", L"Check", {tab}, L"Radio2", {}},
        KeyCase{"FromTheRadioGroupToThePageControl", L"Radio2", {tab}, L"Pages", {}},
        KeyCase{"IntoTheShownPage", L"Pages", {tab}, L"FirstPageEdit", {}},
        KeyCase{"PastTheHiddenPage", L"FirstPageEdit", {tab}, L"Memo", {}},
        KeyCase{"RoundTheEnd", L"Cancel", {tab}, L"Name", {}},
        KeyCase{"BackRoundTheStart", L"Name", {backTab}, L"Cancel", {}},
        KeyCase{"BackOutOfAPageControl", L"Pages", {backTab}, L"Radio2", {}},
        KeyCase{"BackOutOfAPanel", L"Alpha", {backTab}, L"Name", {}},
        KeyCase{"ArrowToTheNextRadioButton", L"Radio2", {{VK_DOWN}}, L"Radio3", {L"Radio3"}},
        KeyCase{"ArrowRoundTheGroup", L"Radio1", {{VK_UP}}, L"Radio3", {L"Radio3"}},
        KeyCase{"CtrlTabShowsTheNextPage", L"FirstPageEdit", {ctrlTab, tab}, L"SecondPageEdit", {L"Pages"}},
        KeyCase{"CtrlShiftTabRoundThePages", L"Pages", {{VK_TAB, {VK_CONTROL, VK_SHIFT}}, tab}, L"SecondPageEdit",
                {L"Pages"}},
        KeyCase{"AltLetterClicksAButtonWhereverTheFocusIs", L"Memo", {{'B', {VK_MENU}}}, L"Memo", {L"Beta"}},
        KeyCase{"AltLetterFocusesAndTogglesACheckBox", L"Name", {{'K', {VK_MENU}}}, L"Check", {L"Check"}},
        KeyCase{"AltLetterOfALabelFocusesItsControl", L"Cancel", {{'N', {VK_MENU}}}, L"Name", {}},
        KeyCase{"ALetterOnAButtonIsAnAccessKey", L"Alpha", {{'B'}}, L"Alpha", {L"Beta"}},
        KeyCase{"NoAccessKeyOnAHiddenPage", L"Name", {{'H', {VK_MENU}}}, L"Name", {}},
        KeyCase{"EnterClicksTheDefaultButton", L"Name", {{VK_RETURN}}, L"Name", {L"OK"}},
        KeyCase{"EnterClicksTheFocusedPushButton", L"Alpha", {{VK_RETURN}}, L"Alpha", {L"Alpha"}},
        KeyCase{"EscClicksTheCancelButton", L"FirstPageEdit", {{VK_ESCAPE}}, L"FirstPageEdit", {L"Cancel"}},
        KeyCase{"AMemoKeepsEnterButNotEsc", L"Memo", {{VK_RETURN}, {VK_ESCAPE}}, L"Memo", {L"Cancel"}},
        KeyCase{"AMemoGivesUpTabByDefault", L"Memo", {tab}, L"OK", {}}),
    [](const testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

// Name is the form's first tab stop. The second form shows that an ActiveControl set before Show
// wins over its first tab stop, the edit created earlier.
TEST_F(KeyboardTest, AtFirstShowTheFocusGoesToTheFirstTabStopOrToActiveControl) {
  EXPECT_EQ(FocusedName(), L"Name");

  auto* second = Application->CreateForm<TForm>();
  auto* edit = Create<TEdit>(second);
  edit->SetParent(second);
  auto* chosen = Create<TButton>(second);
  chosen->SetParent(second);
  chosen->SetName(L"Chosen");
  second->SetActiveControl(chosen);
  second->Show();
  Application->ProcessMessages();
  EXPECT_EQ(GetFocus(), chosen->Handle());
}

// Tab orders count from 0 among the form's direct windowed children: Name, Panel, Group, Pages,
// Memo, OK, Cancel, so Cancel is 6. Moving Cancel to 0 pushes Name to 1.
TEST_F(KeyboardTest, TabOrderIsCreationOrderUntilChanged) {
  EXPECT_EQ(Control(L"Name")->TabOrder(), 0);
  EXPECT_EQ(Control(L"Cancel")->TabOrder(), 6);
  Control(L"Cancel")->SetTabOrder(0);
  EXPECT_EQ(Control(L"Name")->TabOrder(), 1);
  Control(L"Name")->SetFocus();
  // With Cancel now first, Shift+Tab from Name goes back to Cancel.
  Press({VK_TAB, {VK_SHIFT}});
  EXPECT_EQ(FocusedName(), L"Cancel");
  Control(L"Alpha")->SetTabStop(false);
  // From Cancel, Tab wraps round to Name, then skips Alpha and lands on Beta.
  Press(tab);
  Press(tab);
  EXPECT_EQ(FocusedName(), L"Beta") << "a control that is no tab stop is passed over";
}

// Disabled controls, or controls on a disabled parent, are no stops, have no access keys and
// are not pressed by Enter or Esc.
struct DisabledCase {
  const char* name;
  // Names of the controls disabled after the start control has the focus.
  std::vector<std::wstring> disabled;
  const wchar_t* start;
  Key key;
  const wchar_t* focused;
  std::vector<std::wstring> clicks;
};

class DisabledTable : public KeyboardTest, public testing::WithParamInterface<DisabledCase> {};

TEST_P(DisabledTable, DisabledControlsTakeNoKeys) {
  const DisabledCase& c = GetParam();
  Control(c.start)->SetFocus();
  // Disabling comes after SetFocus, and the guard below checks that the start control kept the
  // focus.
  for (const std::wstring& name : c.disabled) static_cast<TControl*>(form->FindComponent(name))->SetEnabled(false);
  ASSERT_EQ(FocusedName(), c.start);
  Press(c.key);
  EXPECT_EQ(FocusedName(), c.focused);
  EXPECT_EQ(clicks, c.clicks);
}

// BackTabPassesADisabledGroup: Shift+Tab from Pages skips the whole group and lands on Beta, the
// last stop of the panel. NoAccessKeyOnADisabledLabel: with the label disabled, Alt+N does not
// reach the Name edit.
INSTANTIATE_TEST_SUITE_P(
    Disabled, DisabledTable,
    testing::Values(DisabledCase{"TabPassesADisabledControl", {L"Alpha"}, L"Name", tab, L"Beta", {}},
                    DisabledCase{"TabPassesADisabledPanel", {L"Panel"}, L"Name", tab, L"Check", {}},
                    DisabledCase{"BackTabPassesADisabledGroup", {L"Group"}, L"Pages", backTab, L"Beta", {}},
                    DisabledCase{"NoAccessKeyOnADisabledButton", {L"Beta"}, L"Name", {'B', {VK_MENU}}, L"Name", {}},
                    DisabledCase{"NoAccessKeyInADisabledPanel", {L"Panel"}, L"Name", {'A', {VK_MENU}}, L"Name", {}},
                    DisabledCase{"NoAccessKeyOnADisabledLabel", {L"NameLabel"}, L"Cancel", {'N', {VK_MENU}}, L"Cancel", {}},
                    DisabledCase{"EnterPassesADisabledDefaultButton", {L"OK"}, L"Name", {VK_RETURN}, L"Name", {}},
                    DisabledCase{"EscPassesADisabledCancelButton", {L"Cancel"}, L"Name", {VK_ESCAPE}, L"Name", {}}),
    [](const testing::TestParamInfo<DisabledCase>& info) { return std::string(info.param.name); });

// Disabling the focused control moves the focus forward to the next stop, Name to Alpha. Disabling
// a parent that holds the focus moves it past the whole parent, Beta to Check.
TEST_F(KeyboardTest, TheFocusLeavesAControlThatIsDisabledForTheNextStop) {
  Control(L"Name")->SetFocus();
  Control(L"Name")->SetEnabled(false);
  EXPECT_EQ(FocusedName(), L"Alpha");
  Control(L"Beta")->SetFocus();
  Control(L"Panel")->SetEnabled(false);  // the focus is inside it
  EXPECT_EQ(FocusedName(), L"Check");
  Press(backTab);
  EXPECT_EQ(FocusedName(), L"Cancel") << "back over the disabled panel and edit, round the start";
  Control(L"Name")->SetEnabled(true);
  // Name is enabled again, so Tab from Cancel wraps round onto it.
  Press(tab);
  EXPECT_EQ(FocusedName(), L"Name");
}

// The form is made directly with no owner and held by the unique_ptr, not by the application. Tab
// moves onto the second button, and Enter then clicks it as the focused push button.
TEST_F(KeyboardTest, AFormWithoutAnOwnerWorksFromTheKeyboardToo) {
  auto own = std::make_unique<TForm>(nullptr);
  auto* first = Create<TButton>(own.get());
  first->SetParent(own.get());
  auto* second = Create<TButton>(own.get());
  second->SetParent(own.get());
  second->SetTop(40);
  int clicks = 0;
  second->SetOnClick([&](TObject*) { ++clicks; });
  own->Show();
  first->SetFocus();
  Press(tab);
  EXPECT_TRUE(second->Focused());
  Press({VK_RETURN});
  EXPECT_EQ(clicks, 1);
}

TEST_F(KeyboardTest, DisabledAndHiddenControlsArePassedOver) {
  // Disabled through the window handle, not SetEnabled, so the skip depends on the window's own
  // enabled state.
  EnableWindow(Control(L"Alpha")->Handle(), FALSE);
  Control(L"Panel")->Hide();
  Control(L"Name")->SetFocus();
  Press(tab);
  EXPECT_EQ(FocusedName(), L"Check");
  EnableWindow(Control(L"OK")->Handle(), FALSE);
  Press({VK_RETURN});
  EXPECT_TRUE(clicks.empty()) << "a disabled default button is not pressed";
}

// With WantTabs, Tab is typed into the memo as "\t". With WantReturns off, Enter goes to the
// default button and the text stays the same.
TEST_F(KeyboardTest, AMemoThatWantsTabsKeepsThemAndOneWithoutReturnsGivesEnterToTheDefaultButton) {
  memo->SetWantTabs(true);
  memo->SetWantReturns(false);
  memo->SetFocus();
  Press(tab);
  EXPECT_EQ(FocusedName(), L"Memo");
  EXPECT_EQ(memo->Text(), L"\t");
  Press({VK_RETURN});
  EXPECT_EQ(clicks, std::vector<std::wstring>{L"OK"});
  EXPECT_EQ(memo->Text(), L"\t");
  Press(ctrlTab);
  EXPECT_EQ(FocusedName(), L"Memo") << "Ctrl+Tab outside a page control does nothing";
}

// The combo box is added after the fixture is built, so it becomes the last tab stop. Tab from it
// wraps to Name, and Shift+Tab from Name comes back to it.
TEST_F(KeyboardTest, AnOpenDropDownKeepsEnterAndAControlAddedLaterIsTheLastStop) {
  auto* list = Create<TComboBox>(form);
  list->SetParent(form);
  list->Items()->Add(L"one");
  list->Items()->Add(L"two");
  list->SetFocus();
  // Opens the drop-down list before Enter is pressed.
  SendMessageW(list->Handle(), CB_SHOWDROPDOWN, TRUE, 0);
  Press({VK_RETURN});
  EXPECT_TRUE(clicks.empty());
  // Enter closed the list instead of clicking OK.
  EXPECT_FALSE(SendMessageW(list->Handle(), CB_GETDROPPEDSTATE, 0, 0));
  Press({VK_ESCAPE});
  EXPECT_EQ(clicks, std::vector<std::wstring>{L"Cancel"}) << "closed, it gives Esc to the form";
  Press(tab);
  EXPECT_EQ(FocusedName(), L"Name");
  Press({VK_TAB, {VK_SHIFT}});
  // The focus sits in the combo box's child edit, so a direct handle comparison would fail.
  EXPECT_TRUE(IsChild(list->Handle(), GetFocus())) << "in the combo box's edit";
}

// By default a memo wants returns, so Enter is typed as "\r\n" and OK is not clicked.
TEST_F(KeyboardTest, AMemoTypesTheEnterItWants) {
  memo->SetFocus();
  Press({VK_RETURN});
  EXPECT_EQ(memo->Text(), L"\r\n");
  EXPECT_TRUE(clicks.empty());
}

// The default frame is the BS_DEFPUSHBUTTON type in the button's style. It moves to a focused push
// button and goes back to OK once the focus reaches a control that is no push button, here the
// check box.
TEST_F(KeyboardTest, TheDefaultFrameFollowsTheFocusedPushButton) {
  auto isDefault = [](TWinControl* button) {
    return (GetWindowLongPtrW(button->Handle(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  };
  EXPECT_TRUE(isDefault(Control(L"OK")));
  Control(L"Alpha")->SetFocus();
  EXPECT_TRUE(isDefault(Control(L"Alpha")));
  EXPECT_FALSE(isDefault(Control(L"OK")));
  Press(tab);  // to Beta
  Press(tab);  // to the check box
  EXPECT_FALSE(isDefault(Control(L"Beta")));
  EXPECT_TRUE(isDefault(Control(L"OK")));
}

// The form asks the system to show focus rectangles and access keys once the keyboard is used
// (the system draws them; Wine shows them always).
TEST_F(KeyboardTest, KeyboardUseAsksForFocusRectanglesAndAccessKeys) {
  // The hook records the wParam of each WM_CHANGEUISTATE that reaches the form, then passes the
  // message on.
  std::vector<WPARAM> asked;
  TWindowHook hook;
  hook.SetHandler([&](UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHANGEUISTATE) asked.push_back(wParam);
    return hook.CallNext(message, wParam, lParam);
  });
  hook.Install(form->Handle());
  // Alt held down shows the access keys (let go alone it would open the system menu).
  PostMessageW(GetFocus(), WM_SYSKEYDOWN, VK_MENU, 1 | (1 << 29));
  // Runs the Alt key-down before Tab, so the first recorded request clears only the hiding of
  // access keys.
  Application->ProcessMessages();
  Press(tab);
  // Alt asks to show access keys; Tab then asks to show both focus rectangles and access keys.
  EXPECT_EQ(asked, (std::vector<WPARAM>{MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL),
                                        MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL)}));
}

// Activating the first form again gives the focus back to Beta. After Tab moves it to Check, a
// minimise and restore through the application window restore Check.
TEST_F(KeyboardTest, AReactivatedFormGetsItsFocusBack) {
  Control(L"Beta")->SetFocus();
  auto* other = Application->CreateForm<TForm>();
  auto* otherEdit = Create<TEdit>(other);
  otherEdit->SetParent(other);
  other->Show();
  Application->ProcessMessages();
  EXPECT_EQ(GetFocus(), otherEdit->Handle());

  SetActiveWindow(form->Handle());
  EXPECT_EQ(FocusedName(), L"Beta");

  // Minimised and restored through the taskbar button.
  Press(tab);
  SendMessageW(Application->Handle(), WM_SYSCOMMAND, SC_MINIMIZE, 0);
  SendMessageW(Application->Handle(), WM_SYSCOMMAND, SC_RESTORE, 0);
  Application->ProcessMessages();
  EXPECT_EQ(FocusedName(), L"Check");
}

// Handlers raised by keys may free the form; the loop touches nothing of it afterwards (freed
// memory is overwritten in this program, so a read of it would fail).
struct FreeingCase {
  // A row: the control that raises the freeing event, where to focus first, and the key that
  // raises it.
  const char* name;
  const wchar_t* start;
  Key key;
  // The control whose click, or whose page change for the page control, frees the form.
  const wchar_t* raiser;
};

class FreeingTable : public KeyboardTest, public testing::WithParamInterface<FreeingCase> {};

TEST_P(FreeingTable, AHandlerThatFreesTheFormEndsTheKeysWork) {
  const FreeingCase& c = GetParam();
  // The handler frees the form while the key is still being handled.
  TNotifyEvent freeForm = [this](TObject*) { Free(form); };
  // A page control raises OnChange rather than a click, so it gets the handler there.
  if (auto* pages = dynamic_cast<TPageControl*>(Control(c.raiser)))
    pages->SetOnChange(freeForm);
  else
    Control(c.raiser)->SetOnClick(freeForm);
  Control(c.start)->SetFocus();
  // The handle is kept before the press because the form pointer is invalid once the handler has
  // run.
  const HWND window = form->Handle();
  Press(c.key);
  EXPECT_FALSE(IsWindow(window));
  // No components left on the application shows the form is gone. No errors shows the loop raised
  // no exception after the form was freed.
  EXPECT_EQ(Application->ComponentCount(), 0);
  EXPECT_TRUE(errors.empty());
}

// Covers each way a key can raise a handler: the default and cancel buttons, access keys on a
// button and on a check box, an arrow onto a radio button, and Ctrl+Tab on the page control.
INSTANTIATE_TEST_SUITE_P(
    Raisers, FreeingTable,
    testing::Values(FreeingCase{"Enter", L"Name", {VK_RETURN}, L"OK"},
                    FreeingCase{"Esc", L"Name", {VK_ESCAPE}, L"Cancel"},
                    FreeingCase{"AltLetterOnAButton", L"Name", {'B', {VK_MENU}}, L"Beta"},
                    FreeingCase{"AltLetterOnACheckBox", L"Name", {'K', {VK_MENU}}, L"Check"},
                    FreeingCase{"ArrowOnARadioButton", L"Radio2", {VK_DOWN}, L"Radio3"},
                    FreeingCase{"CtrlTab", L"Pages", {VK_TAB, {VK_CONTROL}}, L"Pages"}),
    [](const testing::TestParamInfo<FreeingCase>& info) { return std::string(info.param.name); });

}  // namespace
