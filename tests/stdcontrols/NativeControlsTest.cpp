// Native controls keep their state in the system control while its window exists, and report
// what the user does through the notifications their parent hands back to them.

#include "StdControlsFixture.h"

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/ListBox.h"
#include "controls/RichEdit.h"
#include "controls/ScrollBar.h"
#include "controls/ToolBar.h"
#include "controls/TrackBar.h"

#include <commctrl.h>
#include <richedit.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

// Shared fixture for the native control tests; each test sets controls up before the form's window
// exists, then drives the real windows with messages.
class NativeControlsTest : public StdControlsTest {
protected:
  // Sets the parent before the bounds, so the control is placed inside the form; the window is
  // made later, when the test calls form->HandleNeeded().
  template <class T>
  T* Place(int left, int top, int width, int height) {
    T* control = Create<T>(form);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
  }
  // The handler keeps a reference to count, so the counter must outlive every call; each test
  // keeps it as a local beside its control.
  TNotifyEvent Counter(int& count) {
    return [&count](TObject*) { ++count; };
  }
};

}  // namespace

TEST_F(NativeControlsTest, ACheckBoxClickedByTheUserTogglesCheckedAndRaisesOnClick) {
  auto* box = Place<TCheckBox>(10, 10, 100, 20);
  int clicks = 0;
  box->SetOnClick(Counter(clicks));
  // Creates the form's window and its children, so Handle() returns the real windows; SendMessageW
  // runs synchronously, so each effect can be checked on the next line.
  form->HandleNeeded();

  // BM_CLICK acts like a user's click; Checked() then reads the state the system button now holds.
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(box->Checked());
  EXPECT_EQ(clicks, 1);
  SendMessageW(box->Handle(), BM_CLICK, 0, 0);
  EXPECT_FALSE(box->Checked());
  EXPECT_EQ(clicks, 2);

  // Unchecked to checked is a change, so clicks goes from 2 to 3; setting true again changes
  // nothing and leaves it at 3.
  box->SetChecked(true);
  EXPECT_EQ(SendMessageW(box->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(clicks, 3) << "a change by the program raises OnClick too";
  box->SetChecked(true);
  EXPECT_EQ(clicks, 3) << "no change, no click";
}

TEST_F(NativeControlsTest, CheckingARadioButtonUnchecksItsSiblings) {
  auto* first = Place<TRadioButton>(10, 10, 100, 20);
  auto* second = Place<TRadioButton>(10, 40, 100, 20);
  // The check is given while there is no window yet; the BM_GETCHECK below shows it is carried
  // into the new window.
  first->SetChecked(true);
  form->HandleNeeded();
  EXPECT_EQ(SendMessageW(first->Handle(), BM_GETCHECK, 0, 0), BST_CHECKED) << "state given before the window";

  // Clicking the second radio button has to clear the first, both in the object and in its window.
  SendMessageW(second->Handle(), BM_CLICK, 0, 0);
  EXPECT_TRUE(second->Checked());
  EXPECT_FALSE(first->Checked());
  EXPECT_EQ(SendMessageW(first->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(NativeControlsTest, AButtonClickReachesOnClickOnce) {
  auto* button = Place<TButton>(10, 10, 75, 25);
  int clicks = 0;
  button->SetOnClick(Counter(clicks));
  form->HandleNeeded();
  SendMessageW(button->Handle(), BM_CLICK, 0, 0);
  EXPECT_EQ(clicks, 1);
}

TEST_F(NativeControlsTest, ComboBoxItemsLiveInTheWindowAndOnChangeFollowsTheUsersPickOnly) {
  auto* combo = Place<TComboBox>(10, 10, 150, 21);
  // With csDropDownList, the low two bits of GWL_STYLE hold the combo kind, hence the mask of 3
  // below.
  combo->SetStyle(csDropDownList);
  for (const wchar_t* item : {L"NoProgress", L"Indeterminate", L"Normal"}) combo->Items()->Add(item);
  int changes = 0;
  combo->SetOnChange(Counter(changes));
  form->HandleNeeded();

  HWND window = combo->Handle();
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE) & 3, CBS_DROPDOWNLIST);
  EXPECT_EQ(SendMessageW(window, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(combo->ItemIndex(), -1);

  // A selection made by the program moves the window's current selection but leaves changes at 0.
  combo->SetItemIndex(2);
  EXPECT_EQ(SendMessageW(window, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(changes, 0);

  // VK_UP moves the selection from 2 to 1 inside the control, and that pick by the user raises
  // OnChange exactly once.
  SendMessageW(window, WM_KEYDOWN, VK_UP, 0);  // the user moves the selection
  EXPECT_EQ(combo->ItemIndex(), 1);
  EXPECT_EQ(changes, 1);

  // After the delete only indexes 0 and 1 remain, so index 2 is refused with EListError.
  combo->Items()->Delete(0);
  EXPECT_EQ(SendMessageW(window, CB_GETCOUNT, 0, 0), 2);
  EXPECT_THROW(combo->SetItemIndex(2), EListError);
}

TEST_F(NativeControlsTest, TrackBarPositionIsClampedAndTheUsersMoveRaisesOnChange) {
  auto* track = Place<TTrackBar>(10, 10, 150, 30);
  track->SetMax(50);
  int changes = 0;
  track->SetOnChange(Counter(changes));
  form->HandleNeeded();
  HWND window = track->Handle();
  EXPECT_EQ(SendMessageW(window, TBM_GETRANGEMAX, 0, 0), 50);

  // 70 is above Max 50, so the position is clamped to 50 in both the object and the window; unlike
  // the combo box, this change by the program counts in changes.
  track->SetPosition(70);
  EXPECT_EQ(track->Position(), 50);
  EXPECT_EQ(SendMessageW(window, TBM_GETPOS, 0, 0), 50);
  EXPECT_EQ(changes, 1);

  // One VK_LEFT step moves the thumb from 50 to 49 and raises OnChange a second time.
  SendMessageW(window, WM_KEYDOWN, VK_LEFT, 0);  // the user moves the thumb one step
  EXPECT_EQ(track->Position(), 49);
  EXPECT_EQ(changes, 2);
}

TEST_F(NativeControlsTest, ScrollBarFollowsScrollCodesWithinItsRange) {
  auto* bar = Place<TScrollBar>(10, 10, 150, 17);
  // Position and LargeChange are set before the window exists; GetScrollPos below confirms the
  // position reached it.
  bar->SetPosition(50);
  bar->SetLargeChange(30);
  form->HandleNeeded();
  EXPECT_EQ(GetScrollPos(bar->Handle(), SB_CTL), 50);

  // The scroll code is sent to the form, with the bar's window as lParam; the bar's Position
  // follows. 50 + 30 gives 80, and then 80 + 30 = 110 is held at 100, the top of the range the
  // test expects.
  SendMessageW(form->Handle(), WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar->Handle()));
  EXPECT_EQ(bar->Position(), 80);
  SendMessageW(form->Handle(), WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar->Handle()));
  EXPECT_EQ(bar->Position(), 100);
  EXPECT_EQ(GetScrollPos(bar->Handle(), SB_CTL), 100);
}

TEST_F(NativeControlsTest, MemoLinesAreTheLinesOfItsTextInTheWindow) {
  auto* memo = Place<TMemo>(10, 10, 200, 100);
  // ssBoth should give both scroll styles; ES_MULTILINE is checked too.
  memo->SetScrollBars(ssBoth);
  memo->Lines()->Add(L"one");
  memo->Lines()->Add(L"two");
  form->HandleNeeded();
  const LONG_PTR style = GetWindowLongPtrW(memo->Handle(), GWL_STYLE);
  EXPECT_TRUE(style & WS_VSCROLL);
  EXPECT_TRUE(style & WS_HSCROLL);
  EXPECT_TRUE(style & ES_MULTILINE);

  // A third, empty line shows up as a trailing line break: "one", "two", "" becomes
  // "one\r\ntwo\r\n", and the count is 3.
  memo->Lines()->Add(L"");
  EXPECT_EQ(memo->Text(), L"one\r\ntwo\r\n");
  EXPECT_EQ(memo->Lines()->Count(), 3);
  // SetWindowTextW goes past the object, so the count and Strings below show that Lines reads the
  // window's text.
  SetWindowTextW(memo->Handle(), L"typed\r\nby hand");  // as if the user typed it
  EXPECT_EQ(memo->Lines()->Count(), 2);
  EXPECT_EQ(memo->Lines()->Strings(1), L"by hand");
  memo->Lines()->Delete(0);
  EXPECT_EQ(memo->Text(), L"by hand");
  EXPECT_THROW(memo->Lines()->Strings(1), EListError);
}

TEST_F(NativeControlsTest, TheRichEditIsTheSystemRichEditWithItsTextAndCharset) {
  // A vertical scroll bar with HideScrollBars off should keep WS_VSCROLL even though the three
  // lines fit.
  auto* rich = Place<TRichEdit>(10, 10, 200, 100);
  rich->SetScrollBars(ssVertical);
  rich->SetHideScrollBars(false);
  rich->Font()->SetCharset(RUSSIAN_CHARSET);
  rich->Lines()->Add(L"Rich Edit is displayed via");
  rich->Lines()->Add(L"EM_FORMATRANGE message");
  rich->Lines()->Add(L"");
  form->HandleNeeded();

  // Only a rich edit answers EM_GETEVENTMASK with the mask it was given.
  EXPECT_EQ(SendMessageW(rich->Handle(), EM_GETEVENTMASK, 0, 0), ENM_CHANGE);
  EXPECT_TRUE(GetWindowLongPtrW(rich->Handle(), GWL_STYLE) & WS_VSCROLL) << "kept while the text fits";
  EXPECT_EQ(rich->Lines()->Strings(1), L"EM_FORMATRANGE message");
  // cbSize tells the control which structure it was given, and dwMask asks for the charset only;
  // SCF_DEFAULT reads the default format, which should carry the font's charset.
  CHARFORMAT2W format{};
  format.cbSize = sizeof format;
  format.dwMask = CFM_CHARSET;
  SendMessageW(rich->Handle(), EM_GETCHARFORMAT, SCF_DEFAULT, reinterpret_cast<LPARAM>(&format));
  EXPECT_EQ(format.bCharSet, RUSSIAN_CHARSET);
}

TEST_F(NativeControlsTest, ListBoxesKeepTheirItemsAcrossTheWindowAndCheckBoxesToggleInTheCheckArea) {
  // Item 2 is checked before the window exists; LB_GETCOUNT below shows that all three items
  // reached the window.
  auto* list = Place<TCheckListBox>(10, 10, 150, 100);
  for (const wchar_t* item : {L"Item1", L"Item2", L"Item3"}) list->Items()->Add(item);
  list->SetChecked(2, true);
  int toggles = 0;
  list->SetOnClickCheck(Counter(toggles));
  form->HandleNeeded();
  HWND window = list->Handle();
  EXPECT_EQ(SendMessageW(window, LB_GETCOUNT, 0, 0), 3);

  // The click goes to the vertical middle of item 1's rectangle; x = 4 lies in the check area at
  // the left, so a down and an up there toggle it once.
  RECT second{};
  SendMessageW(window, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&second));
  const int middle = (second.top + second.bottom) / 2;
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, middle));
  SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(4, middle));
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(toggles, 1);
  // A button-down on the text at x = 100 toggles nothing, so item 1 stays checked and toggles
  // stays 1.
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, middle));  // on the text
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(toggles, 1);

  // Deleting item 0 moves the checked items 1 and 2 to indexes 0 and 1, and index 2 no longer
  // exists.
  list->Items()->Delete(0);
  EXPECT_TRUE(list->Checked(0)) << "the checks move with their items";
  EXPECT_TRUE(list->Checked(1));
  EXPECT_THROW(list->Checked(2), EListError);
}

TEST_F(NativeControlsTest, ToolButtonsBecomeNativeButtonsWhoseClicksReachTheirObjects) {
  // The three tool buttons are created with the form as owner and the bar as parent; their styles
  // should show up as BTNS_ flags on the native buttons.
  auto* bar = Place<TToolBar>(0, 0, 300, 29);
  bar->SetShowCaptions(true);
  std::vector<TToolButton*> buttons;
  for (TToolButtonStyle style : {tbsButton, tbsSeparator, tbsDropDown}) {
    TToolButton* button = Create<TToolButton>(form);
    button->SetStyle(style);
    button->SetCaption(L"B");
    button->SetParent(bar);
    buttons.push_back(button);
  }
  int clicks = 0;
  buttons[2]->SetOnClick(Counter(clicks));
  form->HandleNeeded();
  HWND window = bar->Handle();
  // ASSERT ends the test here if the count is wrong, so the TB_GETBUTTON reads of indexes 1 and 2
  // below never run against buttons that are missing.
  ASSERT_EQ(SendMessageW(window, TB_BUTTONCOUNT, 0, 0), 3);
  TBBUTTON separator{};
  SendMessageW(window, TB_GETBUTTON, 1, reinterpret_cast<LPARAM>(&separator));
  EXPECT_TRUE(separator.fsStyle & BTNS_SEP);
  TBBUTTON dropDown{};
  SendMessageW(window, TB_GETBUTTON, 2, reinterpret_cast<LPARAM>(&dropDown));
  EXPECT_TRUE(dropDown.fsStyle & BTNS_DROPDOWN);

  // The click comes to the form as WM_COMMAND, carrying the native button's command id and the
  // toolbar's window; OnClick of buttons[2] firing shows that the id leads back to its object.
  SendMessageW(form->Handle(), WM_COMMAND, MAKEWPARAM(dropDown.idCommand, BN_CLICKED), reinterpret_cast<LPARAM>(window));
  EXPECT_EQ(clicks, 1);

  // Freeing the first button's object removes its native button as well, so the count drops from 3
  // to 2.
  Free(buttons[0]);
  EXPECT_EQ(SendMessageW(window, TB_BUTTONCOUNT, 0, 0), 2);
}
