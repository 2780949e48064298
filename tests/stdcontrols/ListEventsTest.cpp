// What the user does to a list box reaches its events, and only that; replacing one item of a
// control's strings changes it in place, in the window too; a progress bar keeps its state.

#include "StdControlsFixture.h"

#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/ListBox.h"
#include "controls/ListView.h"
#include "controls/ProgressBar.h"

#include <commctrl.h>

#include <functional>
#include <string>
#include <vector>

using namespace vcl;

namespace {

// The list window reports the item's rectangle, and the point is x 20 at the rectangle's vertical
// middle. For top 16 and bottom 32 it is y 24.
LPARAM MiddleOfItem(TListBox* list, int index) {
  RECT item{};
  SendMessageW(list->Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
  return MAKELPARAM(20, (item.top + item.bottom) / 2);
}

// A click as the mouse makes it; the button's release goes nowhere when the press freed the list.
void ClickItem(TListBox* list, int index) {
  // The handle and point are taken before the press, because a handler may free the list and leave
  // the pointer dangling.
  const HWND window = list->Handle();
  const LPARAM at = MiddleOfItem(list, index);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  if (IsWindow(window)) SendMessageW(window, WM_LBUTTONUP, 0, at);
}

class ListEventsTest : public StdControlsTest {
protected:
  template <class T>
  T* Place(int left, int top, int width, int height) {
    // The control is parented to the form before its bounds are set.
    T* control = Create<T>(form);
    control->SetParent(form);
    control->SetBounds(left, top, width, height);
    return control;
  }

  TListBox* FilledList() {
    auto* list = Place<TListBox>(10, 10, 150, 100);
    for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"}) list->Items()->Add(item);
    // The form's window is created here, so the list has a window before the test sends it
    // messages.
    form->HandleNeeded();
    return list;
  }

  static std::wstring ListText(HWND window, int index) {
    // The buffer is sized to the length the window reports, so the returned text has no extra
    // characters.
    std::wstring text(static_cast<std::size_t>(SendMessageW(window, LB_GETTEXTLEN, index, 0)), L'\0');
    SendMessageW(window, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
    return text;
  }
};

TEST_F(ListEventsTest, TheUsersClickAndArrowRaiseOnClickOnceTheProgramsChoiceNone) {
  auto* list = FilledList();
  std::vector<int> seen;
  // Each OnClick records the selection at the moment it fires, so the vector shows both the count
  // and the new index.
  list->SetOnClick([&](TObject*) { seen.push_back(list->ItemIndex()); });
  int doubles = 0;
  list->SetOnDblClick([&](TObject*) { ++doubles; });

  ClickItem(list, 1);
  EXPECT_EQ(seen, (std::vector<int>{1})) << "one click is one OnClick, with the new selection";
  // The down arrow moves the selection from item 1 to item 2 and counts as the user's change.
  SendMessageW(list->Handle(), WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2}));
  // Setting ItemIndex from code changes the selection without adding to seen.
  list->SetItemIndex(0);
  EXPECT_EQ(seen, (std::vector<int>{1, 2})) << "the program's choice raises nothing";
  EXPECT_EQ(doubles, 0);

  // The double click goes straight to the window as one message and raises OnDblClick once.
  SendMessageW(list->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MiddleOfItem(list, 2));
  EXPECT_EQ(doubles, 1);
}

// The handler frees the list box, or the form that holds it, from inside the window's own
// notification; nothing of either is used afterwards.
struct FreeingCase {
  // The name names the parameterised test. freeForm picks what the handler frees, doubleClick
  // picks which event carries the handler, and act performs the user's action.
  const char* name;
  bool freeForm;
  bool doubleClick;
  std::function<void(TListBox*)> act;
};

class FreeingListEvents : public ListEventsTest, public testing::WithParamInterface<FreeingCase> {};

TEST_P(FreeingListEvents, AHandlerMayFreeTheListBoxOrItsForm) {
  const FreeingCase& c = GetParam();
  auto* list = FilledList();
  // Only the window handles are kept, because the list and form objects may be gone when they are
  // checked.
  const HWND window = list->Handle();
  const HWND formWindow = form->Handle();
  int raised = 0;
  // The case is captured by value. list and form are captured by reference and are not touched
  // after the free.
  TNotifyEvent freeing = [&, c](TObject* sender) {
    ++raised;
    EXPECT_EQ(sender, list);
    if (c.freeForm)
      Free(form);
    else
      Free(list);
  };
  if (c.doubleClick)
    list->SetOnDblClick(freeing);
  else
    list->SetOnClick(freeing);

  c.act(list);
  EXPECT_EQ(raised, 1);
  // The list's window is gone either way, because freeing the form takes its list with it.
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(IsWindow(formWindow) != FALSE, !c.freeForm);
  // The form is the application's one component here, so the count is 0 after the form is freed
  // and 1 when only the list is.
  EXPECT_EQ(Application->ComponentCount(), c.freeForm ? 0 : 1);
  // The queue is pumped after the free, so anything posted while freeing runs inside this test.
  Application->ProcessMessages();
}

// There are five cases: a click and an arrow each free the list or the form, and a double click
// frees the form.
INSTANTIATE_TEST_SUITE_P(
    Raisers, FreeingListEvents,
    testing::Values(FreeingCase{"ClickFreesList", false, false, [](TListBox* l) { ClickItem(l, 2); }},
                    FreeingCase{"ClickFreesForm", true, false, [](TListBox* l) { ClickItem(l, 2); }},
                    FreeingCase{"ArrowFreesList", false, false,
                                [](TListBox* l) { SendMessageW(l->Handle(), WM_KEYDOWN, VK_DOWN, 0); }},
                    FreeingCase{"ArrowFreesForm", true, false,
                                [](TListBox* l) { SendMessageW(l->Handle(), WM_KEYDOWN, VK_DOWN, 0); }},
                    FreeingCase{"DoubleClickFreesForm", true, true,
                                [](TListBox* l) {
                                  SendMessageW(l->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MiddleOfItem(l, 1));
                                }}),
    [](const testing::TestParamInfo<FreeingCase>& info) { return std::string(info.param.name); });

TEST_F(ListEventsTest, AReplacedListBoxItemShowsAtOnceKeepingSelectionCheckAndObject) {
  auto* list = Place<TCheckListBox>(10, 10, 150, 100);
  // The marker serves only as an object pointer, to check that the pointer on item 1 survives the
  // replacement.
  TStringList marker;
  for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"}) list->Items()->Add(item);
  list->Items()->SetObjects(1, &marker);
  list->SetChecked(1, true);
  list->SetItemIndex(1);
  form->HandleNeeded();
  int clicks = 0;
  list->SetOnClick([&](TObject*) { ++clicks; });

  // This replaces item 1 while it is selected, checked and carrying an object.
  list->Items()->SetStrings(1, L"Delta");
  EXPECT_EQ(ListText(list->Handle(), 1), L"Delta");
  // The count stays 3, so the string was replaced in place and not inserted.
  EXPECT_EQ(SendMessageW(list->Handle(), LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(list->ItemIndex(), 1);
  EXPECT_TRUE(list->Checked(1));
  EXPECT_EQ(list->Items()->Objects(1), &marker);
  EXPECT_EQ(clicks, 0) << "not the user's change";

  // -1 and 3 lie outside the valid range 0..2, where 3 equals the count.
  for (int outside : {-1, 3}) EXPECT_THROW(list->Items()->SetStrings(outside, L"x"), EListError);
  // The list's Text ends every line with CRLF, the last one included.
  EXPECT_EQ(list->Items()->Text(), L"Alpha\r\nDelta\r\nGamma\r\n");
}

TEST_F(ListEventsTest, ComboBoxListViewAndMemoReplaceTheirStringInTheWindow) {
  auto* combo = Place<TComboBox>(10, 10, 150, 21);
  // A drop-down list shows the selected item's text as the closed combo box's window text.
  combo->SetStyle(csDropDownList);
  auto* view = Place<TListView>(10, 40, 200, 100);
  view->SetViewStyle(vsList);
  auto* memo = Place<TMemo>(10, 150, 200, 80);
  for (TStrings* strings : {combo->Items(), view->Items(), memo->Lines()})
    for (const wchar_t* item : {L"Alpha", L"Beta", L"Gamma"}) strings->Add(item);
  combo->SetItemIndex(1);
  form->HandleNeeded();

  combo->Items()->SetStrings(1, L"Delta");
  EXPECT_EQ(combo->ItemIndex(), 1);
  wchar_t shown[32]{};
  GetWindowTextW(combo->Handle(), shown, 32);
  EXPECT_STREQ(shown, L"Delta") << "the selected item's new text shows in the closed combo box";
  // Replacing item 2, which is not selected, leaves the selection on item 1.
  combo->Items()->SetStrings(2, L"Epsilon");
  EXPECT_EQ(combo->ItemIndex(), 1);
  // With a start of -1 the search covers the whole list, and it finds the new text at index 2.
  EXPECT_EQ(SendMessageW(combo->Handle(), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(L"Epsilon")), 2);

  view->Items()->SetStrings(0, L"Zeta");
  // The zeroed item asks for subitem 0. wParam 0 selects item 0.
  LVITEMW item{};
  wchar_t text[32]{};
  item.pszText = text;
  item.cchTextMax = 32;
  SendMessageW(view->Handle(), LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&item));
  EXPECT_STREQ(text, L"Zeta");
  EXPECT_EQ(SendMessageW(view->Handle(), LVM_GETITEMCOUNT, 0, 0), 3);

  memo->Lines()->SetStrings(2, L"Eta");
  // Unlike the list box's Text, the memo's Text has no CRLF after its last line.
  EXPECT_EQ(memo->Text(), L"Alpha\r\nBeta\r\nEta");
  // 3 equals the line count, so it is out of range like -1.
  EXPECT_THROW(memo->Lines()->SetStrings(3, L"x"), EListError);
  EXPECT_THROW(combo->Items()->SetStrings(3, L"x"), EListError);
}

// Records the states sent to its window: Wine's comctl32 5, which the tests run with, keeps
// none (only version 6 answers PBM_GETSTATE), so what reaches the window is what is checked.
class TStateRecordingBar : public TProgressBar {
  VCL_CLASS(TStateRecordingBar, TProgressBar)
public:
  using TProgressBar::TProgressBar;
  // Holds the wParam of every PBM_SETSTATE the window procedure sees, in order.
  std::vector<WPARAM> sent;
  // The message is recorded before it goes on to the base, so the bar still handles it.
  void WndProc(TMessage& message) override {
    if (message.Msg == PBM_SETSTATE) sent.push_back(message.WParam);
    TProgressBar::WndProc(message);
  }
};

TEST_F(ListEventsTest, TheProgressBarStateReachesTheWindowAndOutlivesItsRecreation) {
  auto* bar = Place<TStateRecordingBar>(10, 10, 150, 16);
  bar->SetState(pbsPaused);
  ASSERT_FALSE(bar->sent.empty());
  EXPECT_EQ(bar->sent.back(), WPARAM{PBST_PAUSED});

  bar->SetState(pbsError);
  EXPECT_EQ(bar->sent.back(), WPARAM{PBST_ERROR});
  // The record is cleared so that only what the new window receives is checked.
  bar->sent.clear();
  bar->SetSmooth(true);  // makes the window again
  // The state is read from the object, which kept pbsError across the new window.
  EXPECT_EQ(bar->State(), pbsError);
  // The object sends its stored state to the new window.
  ASSERT_FALSE(bar->sent.empty()) << "given to the new window";
  EXPECT_EQ(bar->sent.back(), WPARAM{PBST_ERROR});
  bar->SetState(pbsNormal);
  EXPECT_EQ(bar->sent.back(), WPARAM{PBST_NORMAL});
}

}  // namespace
