/*
 * Wraps the common tab control and builds a page control on it. Each TTabSheet child registers
 * with its TPageControl through SetParent, which keeps pages_ in page order together with
 * activePage_. Only pages with TabVisible get a tab, so a tab index counts the tabbed pages before
 * it and can differ from the page index. Changes to pages, captions or tab visibility rebuild all
 * tabs through UpdateTabs and lay every page into DisplayRect. A user's tab choice arrives as a
 * reflected TCN_SELCHANGE notification and raises OnChange.
 */
#include "controls/PageControl.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"
#include "core/Exceptions.h"

#include <commctrl.h>

#include <algorithm>
#include <iterator>

namespace vcl {

TCustomTabControl::TCustomTabControl(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 289, 193);
  SetColor(clBtnFace);
}

void TCustomTabControl::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_TAB_CLASSES);
  TWinControl::CreateParams(params);
  params.BaseClassName = WC_TABCONTROLW;
  params.Style |= TCS_TABS;
}

RECT TCustomTabControl::DisplayRect() {
  if (!HandleAllocated()) {
    // Before the window exists: the frame and one row of tabs, as the system lays them out.
    const RECT client = ClientRect();
    // A 289x193 client gives {4, 24, 285, 189}; std::max keeps right and bottom from falling below
    // left and top when the control is tiny.
    return {4, 24, std::max(4L, client.right - 4), std::max(24L, client.bottom - 4)};
  }
  RECT rect{};
  GetClientRect(Handle(), &rect);
  // With FALSE, the message shrinks the client rectangle to the display area inside the frame and
  // below the tabs.
  SendMessageW(Handle(), TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&rect));
  return rect;
}

TTabSheet::TTabSheet(TComponent* owner) : TWinControl(owner) {
  SetColor(clBtnFace);
  TControlState state = ControlState();
  state.Include(csCustomPaint);
  SetControlState(state);
}

TTabSheet::~TTabSheet() {
  // The page leaves its control from the destructor, so an active page hands over to a neighbour.
  if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareCaption(table);
  table.Property(L"PageIndex", &TTabSheet::PageIndex, &TTabSheet::SetPageIndex).NotStored();
  table.Property(L"TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
}

void TTabSheet::SetPageControl(TPageControl* pageControl) { SetParent(pageControl); }

void TTabSheet::SetParent(TWinControl* parent) {
  auto* next = dynamic_cast<TPageControl*>(parent);
  // The old control drops the page before reparenting and the new one inserts it afterwards, once
  // the sheet is its child; staying in the same control changes neither list.
  if (pageControl_ && pageControl_ != next) pageControl_->RemovePage(this);
  TWinControl::SetParent(parent);
  if (next && next != pageControl_) next->InsertPage(this);
}

int TTabSheet::PageIndex() const {
  if (!pageControl_) return -1;
  const auto& pages = pageControl_->pages_;
  return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
  if (pageControl_) pageControl_->MovePage(this, index);
}

// Counts the tabbed pages before this one: with pages A, B (tab hidden), C, C has page index 2 and
// tab index 1.
int TTabSheet::TabIndex() const {
  if (!pageControl_ || !tabVisible_) return -1;
  int tab = 0;
  for (const TTabSheet* page : pageControl_->pages_) {
    if (page == this) return tab;
    if (page->tabVisible_) ++tab;
  }
  return -1;
}

void TTabSheet::SetTabVisible(bool visible) {
  if (visible == tabVisible_) return;
  tabVisible_ = visible;
  if (pageControl_) pageControl_->UpdateTabs();
}

void TTabSheet::TextChanged() {
  TWinControl::TextChanged();
  if (pageControl_) pageControl_->UpdateTabs();
}

TPageControl::TPageControl(TComponent* owner) : TCustomTabControl(owner) {}

void TPageControl::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
  table.Property(L"OnChange", &TPageControl::OnChange, &TPageControl::SetOnChange);
}

TTabSheet* TPageControl::Pages(int index) const {
  if (index < 0 || index >= PageCount()) ListIndexError(index);
  return pages_[static_cast<std::size_t>(index)];
}

int TPageControl::ActivePageIndex() const { return activePage_ ? activePage_->PageIndex() : -1; }

void TPageControl::SetActivePageIndex(int index) {
  // An out-of-range index deactivates all pages instead of throwing.
  SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<std::size_t>(index)] : nullptr);
}

void TPageControl::SetActivePage(TTabSheet* page) {
  if (page && page->pageControl_ != this) throw EInvalidOperation(L"The sheet is not a page of this control");
  TTabSheet* previous = activePage_;
  // The focus does not stay behind in a page that hides: it goes to the tabs.
  if (previous && previous != page && previous->HandleAllocated() && IsChild(previous->Handle(), GetFocus()))
    SetFocus();
  activePage_ = page;
  if (page) {
    // The new page is shown and raised before the old one is hidden.
    page->SetVisible(true);
    if (page->HandleAllocated()) BringWindowToTop(page->Handle());
  }
  if (previous && previous != page) previous->SetVisible(false);
  // TCM_SETCURSEL takes the tab index, not the page index; -1 clears the selection.
  if (HandleAllocated()) SendMessageW(Handle(), TCM_SETCURSEL, static_cast<WPARAM>(page ? page->TabIndex() : -1), 0);
}

void TPageControl::InsertPage(TTabSheet* page) {
  page->pageControl_ = this;
  pages_.push_back(page);
  // New pages start hidden; only the first page added becomes active.
  page->SetVisible(false);
  UpdateTabs();
  LayoutPages();
  if (!activePage_) SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page) {
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  TTabSheet* next = nullptr;
  // The active page hands over to the page after it, or to the one before when it was last:
  // removing index 2 of 3 activates index 1.
  if (page == activePage_) {
    const std::size_t at = static_cast<std::size_t>(found - pages_.begin());
    if (at + 1 < pages_.size())
      next = pages_[at + 1];
    else if (at > 0)
      next = pages_[at - 1];
  }
  pages_.erase(found);
  page->pageControl_ = nullptr;
  if (page == activePage_) activePage_ = nullptr;
  UpdateTabs();
  // No page is activated while the control itself is being destroyed.
  if (next && !IsDestroying()) SetActivePage(next);
}

void TPageControl::MovePage(TTabSheet* page, int index) {
  const auto found = std::find(pages_.begin(), pages_.end(), page);
  if (found == pages_.end()) return;
  // The index is checked against the count that still includes the page, so 0..PageCount()-1 is
  // the valid range.
  if (index < 0 || index >= PageCount()) ListIndexError(index);
  pages_.erase(found);
  pages_.insert(pages_.begin() + index, page);
  UpdateTabs();
}

TTabSheet* TPageControl::PageOfTab(int tabIndex) const {
  for (TTabSheet* page : pages_)
    if (page->tabVisible_ && tabIndex-- == 0) return page;
  return nullptr;
}

void TPageControl::UpdateTabs() {
  if (!HandleAllocated() || IsDestroying()) return;
  HWND window = Handle();
  // All tabs are remade from pages_ rather than patched, so hides, moves and caption changes keep
  // tabs and pages aligned.
  SendMessageW(window, TCM_DELETEALLITEMS, 0, 0);
  int tab = 0;
  for (TTabSheet* page : pages_) {
    if (!page->tabVisible_) continue;
    std::wstring caption = page->Caption();
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = caption.data();
    SendMessageW(window, TCM_INSERTITEMW, static_cast<WPARAM>(tab++), reinterpret_cast<LPARAM>(&item));
  }
  SendMessageW(window, TCM_SETCURSEL, static_cast<WPARAM>(activePage_ ? activePage_->TabIndex() : -1), 0);
  LayoutPages();
}

void TPageControl::LayoutPages() {
  const RECT display = DisplayRect();
  for (TTabSheet* page : pages_)
    page->SetBounds(display.left, display.top, display.right - display.left, display.bottom - display.top);
}

void TPageControl::CreateHandleDone() { UpdateTabs(); }

void TPageControl::SelectNextPage(bool forward) {
  std::vector<TTabSheet*> tabbed;
  std::copy_if(pages_.begin(), pages_.end(), std::back_inserter(tabbed), [](TTabSheet* page) { return page->tabVisible_; });
  if (tabbed.empty()) return;
  const auto at = std::find(tabbed.begin(), tabbed.end(), activePage_);
  const std::size_t count = tabbed.size();
  std::size_t next = 0;
  // Forward adds 1 and backward adds count-1, which is -1 modulo count: with 3 tabs at position 0,
  // backward gives 2. With no active tab, forward picks the first and backward the last.
  if (at != tabbed.end())
    next = (static_cast<std::size_t>(at - tabbed.begin()) + (forward ? 1 : count - 1)) % count;
  else if (!forward)
    next = count - 1;
  // When the only tab is already active, nothing changes and no OnChange is raised.
  if (tabbed[next] == activePage_) return;
  SetActivePage(tabbed[next]);
  onChange_(this);
}

void TPageControl::UserSelectedTab() {
  // TCM_GETCURSEL gives a tab index, and PageOfTab turns it into a page.
  TTabSheet* picked = PageOfTab(static_cast<int>(SendMessageW(Handle(), TCM_GETCURSEL, 0, 0)));
  if (!picked || picked == activePage_) return;
  SetActivePage(picked);
  onChange_(this);
}

void TPageControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CN_NOTIFY:
      // Each reflected notification is answered with 0 and not passed to the base class.
      if (reinterpret_cast<const NMHDR*>(message.LParam)->code == TCN_SELCHANGE) UserSelectedTab();
      message.Result = 0;
      return;
    case WM_SIZE:
      // The base class handles the size first, so DisplayRect reads the new client size.
      TCustomTabControl::WndProc(message);
      LayoutPages();
      return;
    default:
      break;
  }
  TCustomTabControl::WndProc(message);
}

}  // namespace vcl
