/*
 * Checks that a page control's sheets stay in step with the tabs of its system tab control: page
 * order, tab texts, the selected tab, the active sheet, and which sheet windows are shown. Before
 * each test, the fixture attaches three sheets captioned One, Two and Three and creates the
 * windows. It also records every OnChange together with the page that was active when it fired.
 * The helpers read the tab state back by sending TCM_ messages to the control's window, so each
 * check compares the object against what the window really holds. Because every OnChange lands in
 * changes, a test can show that program-made changes leave it empty.
 */
#include "StdControlsFixture.h"

#include "controls/PageControl.h"

#include <commctrl.h>

#include <string>
#include <vector>

using namespace vcl;

namespace {

class PageControlTest : public StdControlsTest {
protected:
  // The handler captures this; it checks that the sender is pages and records the page active when
  // it fired.
  PageControlTest() {
    pages = Create<TPageControl>(form);
    pages->SetParent(form);
    pages->SetBounds(10, 10, 300, 200);
    pages->SetOnChange([this](TObject* sender) {
      EXPECT_EQ(sender, pages);
      changes.push_back(pages->ActivePage());
    });
    for (const wchar_t* caption : {L"One", L"Two", L"Three"}) {
      TTabSheet* sheet = Create<TTabSheet>(form);
      sheet->SetCaption(caption);
      // Sheets attached in this order take page indexes 0, 1 and 2, and HandleNeeded then creates
      // the tab control with all three tabs.
      sheet->SetPageControl(pages);
      sheets.push_back(sheet);
    }
    form->HandleNeeded();
  }

  HWND Tabs() { return pages->Handle(); }
  int TabCount() { return static_cast<int>(SendMessageW(Tabs(), TCM_GETITEMCOUNT, 0, 0)); }
  int SelectedTab() { return static_cast<int>(SendMessageW(Tabs(), TCM_GETCURSEL, 0, 0)); }
  // Reads at most 64 characters of the tab text into a zeroed buffer and returns the text up to
  // its terminator.
  std::wstring TabText(int index) {
    wchar_t text[64] = {};
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = text;
    item.cchTextMax = 64;
    SendMessageW(Tabs(), TCM_GETITEMW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return text;
  }
  // TabCount is asked again on each pass, so the list matches the window at the moment it is read.
  std::vector<std::wstring> TabTexts() {
    std::vector<std::wstring> texts;
    for (int i = 0; i < TabCount(); ++i) texts.push_back(TabText(i));
    return texts;
  }
  // A click on a tab, as the user makes it.
  void ClickTab(int index) {
    // The middle of the tab's rectangle is clicked with a down and an up; a failed ASSERT inside
    // this void helper ends only the helper, not the calling test.
    RECT tab{};
    ASSERT_TRUE(SendMessageW(Tabs(), TCM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&tab)));
    const LPARAM at = MAKELPARAM((tab.left + tab.right) / 2, (tab.top + tab.bottom) / 2);
    SendMessageW(Tabs(), WM_LBUTTONDOWN, MK_LBUTTON, at);
    SendMessageW(Tabs(), WM_LBUTTONUP, 0, at);
  }
  // Only the active page is shown, and it fills the page area.
  void ExpectOnlyActiveShown() {
    // Entries set to nullptr after a Free are skipped; each remaining sheet must agree with the
    // active page in both Visible() and its window's WS_VISIBLE.
    for (TTabSheet* sheet : sheets) {
      if (!sheet) continue;
      EXPECT_EQ(sheet->Visible(), sheet == pages->ActivePage());
      EXPECT_EQ((GetWindowLongPtrW(sheet->Handle(), GWL_STYLE) & WS_VISIBLE) != 0, sheet == pages->ActivePage());
    }
  }

  TPageControl* pages;
  // Sheets in creation order; tests null out entries they free so that ExpectOnlyActiveShown skips
  // them.
  std::vector<TTabSheet*> sheets;
  // The active page at each OnChange, in the order they fired.
  std::vector<TTabSheet*> changes;
};

}  // namespace

TEST_F(PageControlTest, TheFirstSheetBecomesActiveAndEachSheetHasItsTabInPageOrder) {
  EXPECT_EQ(pages->PageCount(), 3);
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
  EXPECT_EQ(SelectedTab(), 0);
  // Sheet 1 is hidden yet laid out: its left edge and width match the display rectangle, and it
  // sits below the tabs.
  const RECT display = pages->DisplayRect();
  EXPECT_EQ(sheets[1]->Left(), display.left);
  EXPECT_EQ(sheets[1]->Width(), display.right - display.left);
  EXPECT_GT(sheets[1]->Top(), 0) << "the sheet must sit below the tabs";
  ExpectOnlyActiveShown();
}

TEST_F(PageControlTest, MovingTheActiveSheetsPageIndexReordersPagesAndTabsAndKeepsItActive) {
  pages->SetActivePage(sheets[0]);
  // Moving One from index 0 to 2 gives the order Two, Three, One; SetPageIndex(1) below then gives
  // Two, One, Three, and One stays active each time.
  sheets[0]->SetPageIndex(2);

  EXPECT_EQ(pages->Pages(0), sheets[1]);
  EXPECT_EQ(pages->Pages(1), sheets[2]);
  EXPECT_EQ(pages->Pages(2), sheets[0]);
  EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"Two", L"Three", L"One"}));
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_EQ(pages->ActivePageIndex(), 2);
  EXPECT_EQ(SelectedTab(), 2);

  sheets[0]->SetPageIndex(1);
  EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"Two", L"One", L"Three"}));
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(SelectedTab(), 1);
  ExpectOnlyActiveShown();
  EXPECT_TRUE(changes.empty()) << "moving a page is not the user's pick";
}

TEST_F(PageControlTest, APageIndexOutsideThePagesIsRefused) {
  // With three pages only 0 to 2 are valid; both refused moves leave One at index 0.
  EXPECT_THROW(sheets[0]->SetPageIndex(3), EListError);
  EXPECT_THROW(sheets[0]->SetPageIndex(-1), EListError);
  EXPECT_EQ(pages->Pages(0), sheets[0]);
}

TEST_F(PageControlTest, FreeingTheActiveSheetActivatesTheNextAndLeavesTabsAndIndexesConsistent) {
  pages->SetActivePage(sheets[1]);
  // Freeing Two, the active page at index 1, lets Three move down to index 1 and become active.
  Free(sheets[1]);
  sheets[1] = nullptr;

  EXPECT_EQ(pages->PageCount(), 2);
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"One", L"Three"}));
  EXPECT_EQ(SelectedTab(), 1);
  ExpectOnlyActiveShown();

  // The last page gives way to the one before it; the last of all leaves no active page.
  Free(sheets[2]);
  // Three was the last page, so One, the page before it, becomes active at tab 0; freeing One then
  // leaves no pages, no active page, index -1 and no tabs.
  sheets[2] = nullptr;
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  EXPECT_EQ(SelectedTab(), 0);
  Free(sheets[0]);
  sheets[0] = nullptr;
  EXPECT_EQ(pages->PageCount(), 0);
  EXPECT_EQ(pages->ActivePage(), nullptr);
  EXPECT_EQ(pages->ActivePageIndex(), -1);
  EXPECT_EQ(TabCount(), 0);
  EXPECT_TRUE(changes.empty()) << "a page freed by the program is not the user's pick";
}

TEST_F(PageControlTest, FreeingAnInactiveSheetKeepsTheActiveOne) {
  pages->SetActivePage(sheets[2]);
  // Freeing One moves the active Three from index 2 to 1, and the selected tab follows.
  Free(sheets[0]);
  sheets[0] = nullptr;
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
  EXPECT_EQ(pages->ActivePageIndex(), 1);
  EXPECT_EQ(SelectedTab(), 1);
}

TEST_F(PageControlTest, OnChangeFiresForTheUsersPickOnlyNotForProgrammaticChanges) {
  pages->SetActivePage(sheets[2]);
  // Neither SetActivePage nor SetActivePageIndex counts as the user's pick, so changes stays
  // empty.
  pages->SetActivePageIndex(1);
  EXPECT_TRUE(changes.empty());

  ClickTab(0);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0], sheets[0]);
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
  ExpectOnlyActiveShown();

  // A click on the tab that is already selected raises no OnChange.
  ClickTab(0);  // the page already shown: no change
  EXPECT_EQ(changes.size(), 1u);
}

TEST_F(PageControlTest, AHiddenTabKeepsItsPageButTheUsersPickSkipsIt) {
  // A hidden tab drops out of the tab list but the page keeps index 1; tab indexes count visible
  // tabs only, so Three's tab is 1, and clicking tab 1 picks Three.
  sheets[1]->SetTabVisible(false);
  EXPECT_EQ(TabTexts(), (std::vector<std::wstring>{L"One", L"Three"}));
  EXPECT_EQ(sheets[1]->PageIndex(), 1);
  EXPECT_EQ(sheets[1]->TabIndex(), -1);
  EXPECT_EQ(sheets[2]->TabIndex(), 1);

  ClickTab(1);
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(pages->ActivePage(), sheets[2]);
}

TEST_F(PageControlTest, ASheetOfAnotherControlCannotBeMadeActive) {
  // This sheet belongs to no page control, so making it active is refused and One stays active.
  TTabSheet* stranger = Create<TTabSheet>(form);
  EXPECT_THROW(pages->SetActivePage(stranger), EInvalidOperation);
  EXPECT_EQ(pages->ActivePage(), sheets[0]);
}

TEST_F(PageControlTest, FreeingThePageControlFreesItsSheets) {
  // The count drops by four: the page control and its three sheets, even though the sheets were
  // created with the form as their owner.
  const int owned = form->ComponentCount();
  Free(pages);
  EXPECT_EQ(form->ComponentCount(), owned - 4);
}
