/*
 * Wraps the system LISTBOX. Items live in a TItemStrings whose mirror callbacks forward every edit
 * to the window while it exists, and CreateHandleDone refills a new window from them along with
 * the remembered selection. itemIndex_ holds the selection while there is no window and is
 * refreshed on each selection change. The check list box keeps a parallel vector of check states,
 * updated in the same callbacks, draws each item itself and toggles a check when the left button
 * goes down over its box.
 */
#include "controls/ListBox.h"

#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"
#include "core/DcGuards.h"
#include "core/Exceptions.h"

#include <windowsx.h>

#include <algorithm>

namespace vcl {

// The callbacks call virtual members, so the check list box can keep its check states in step with
// the items; they capture this, and the list box owns items_.
TCustomListBox::TCustomListBox(TComponent* owner)
    : TWinControl(owner),
      items_(std::make_unique<TItemStrings>(TItemStrings::TMirror{
          [this](int index, const std::wstring& text) { ItemInserted(index, text); },
          [this](int index) { ItemDeleted(index); }, [this] { ItemsCleared(); },
          [this](int index, const std::wstring& text) { ItemReplaced(index, text); }})) {
  SetTabStop(true);
  SetClickOnMouseUp(false);  // the window tells when the selection changes
  SetBounds(0, 0, 121, 97);
}

TCustomListBox::~TCustomListBox() = default;

void TCustomListBox::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"Items", &TCustomListBox::Items, &TCustomListBox::SetItems);
  table.Property(L"ItemIndex", &TCustomListBox::ItemIndex, &TCustomListBox::SetItemIndex).Default(-1);
  table.Property(L"OnDblClick", &TCustomListBox::OnDblClick, &TCustomListBox::SetOnDblClick);
}

void TCustomListBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"LISTBOX";
  params.Style |= WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListBox::CreateHandleDone() {
  for (int i = 0; i < items_->Count(); ++i)
    SendMessageW(Handle(), LB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(items_->Strings(i).c_str()));
  SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

void TCustomListBox::ItemInserted(int index, const std::wstring& text) {
  if (HandleAllocated())
    SendMessageW(Handle(), LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomListBox::ItemDeleted(int index) {
  if (HandleAllocated()) SendMessageW(Handle(), LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  // Only an index now past the end is cleared: index 4 becomes -1 once five items drop to four.
  if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
}

void TCustomListBox::ItemsCleared() {
  if (HandleAllocated()) SendMessageW(Handle(), LB_RESETCONTENT, 0, 0);
  itemIndex_ = -1;
}

// The list box has no message that replaces a string: the item goes and comes back, and the
// selection and scroll position are put back as they were.
void TCustomListBox::ItemReplaced(int index, const std::wstring& text) {
  if (!HandleAllocated()) return;
  HWND window = Handle();
  // With no selection LB_GETCURSEL gives LB_ERR (-1), and putting that back clears the selection
  // again.
  const LRESULT selected = SendMessageW(window, LB_GETCURSEL, 0, 0);
  const LRESULT top = SendMessageW(window, LB_GETTOPINDEX, 0, 0);
  // Redraw is off around the delete and insert so the item does not visibly vanish; the final
  // invalidate repaints what changed while drawing was off.
  SendMessageW(window, WM_SETREDRAW, FALSE, 0);
  SendMessageW(window, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendMessageW(window, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  SendMessageW(window, LB_SETCURSEL, static_cast<WPARAM>(selected), 0);
  SendMessageW(window, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
  SendMessageW(window, WM_SETREDRAW, TRUE, 0);
  InvalidateRect(window, nullptr, TRUE);
}

int TCustomListBox::ItemIndex() const {
  if (HandleAllocated())
    return static_cast<int>(SendMessageW(const_cast<TCustomListBox*>(this)->Handle(), LB_GETCURSEL, 0, 0));
  return itemIndex_;
}

void TCustomListBox::SetItemIndex(int index) {
  if (index < -1 || index >= items_->Count()) {
    // While loading, an out-of-range index is stored without error and is handed to the window
    // when it is created.
    if (!IsLoading()) ListIndexError(index);
  }
  itemIndex_ = index;
  if (HandleAllocated()) SendMessageW(Handle(), LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void TCustomListBox::WndProc(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    message.Result = 0;
    // Each event is the last thing done here: its handler may free the list box.
    switch (HIWORD(message.WParam)) {
      case LBN_SELCHANGE:
        // The new selection is read from the window before Click, so OnClick sees it through
        // ItemIndex.
        itemIndex_ = ItemIndex();
        Click();
        return;
      case LBN_DBLCLK:
        onDblClick_(this);
        return;
      default:
        return;
    }
  }
  TWinControl::WndProc(message);
}

TCustomCheckListBox::TCustomCheckListBox(TComponent* owner) : TCustomListBox(owner) {}

void TCustomCheckListBox::CreateParams(TCreateParams& params) {
  TCustomListBox::CreateParams(params);
  params.Style |= LBS_OWNERDRAWFIXED | LBS_HASSTRINGS;
}

void TCustomCheckListBox::CreateHandleDone() {
  TCustomListBox::CreateHandleDone();
  TEXTMETRICW metrics{};
  TScreenDC dc;
  {
    const TDcSelection selected(dc.Get(), Font()->Handle());
    GetTextMetricsW(dc.Get(), &metrics);
  }
  // Items are as tall as the font's line plus two pixels or the check box with its margin,
  // whichever is larger.
  const int height = std::max<int>(metrics.tmHeight + 2, CheckWidth());
  SendMessageW(Handle(), LB_SETITEMHEIGHT, 0, height);
}

int TCustomCheckListBox::CheckWidth() const { return GetSystemMetrics(SM_CXMENUCHECK) + 2; }

bool TCustomCheckListBox::Checked(int index) const {
  if (index < 0 || index >= static_cast<int>(checked_.size())) ListIndexError(index);
  return checked_[static_cast<std::size_t>(index)];
}

void TCustomCheckListBox::SetChecked(int index, bool checked) {
  if (index < 0 || index >= static_cast<int>(checked_.size())) ListIndexError(index);
  checked_[static_cast<std::size_t>(index)] = checked;
  if (!HandleAllocated()) return;
  RECT item{};
  // Only the item's own rectangle is repainted; LB_ERR means the window has no such item and
  // nothing is invalidated.
  if (SendMessageW(Handle(), LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != LB_ERR)
    InvalidateRect(Handle(), &item, FALSE);
}

void TCustomCheckListBox::ItemInserted(int index, const std::wstring& text) {
  // New items start unchecked, at the same index as their text.
  checked_.insert(checked_.begin() + index, false);
  TCustomListBox::ItemInserted(index, text);
}

void TCustomCheckListBox::ItemDeleted(int index) {
  checked_.erase(checked_.begin() + index);
  TCustomListBox::ItemDeleted(index);
}

void TCustomCheckListBox::ItemsCleared() {
  checked_.clear();
  TCustomListBox::ItemsCleared();
}

void TCustomCheckListBox::ToggleAt(POINT at) {
  // Only clicks in the check column toggle; clicks on the text go on to the normal selection
  // handling.
  if (at.x >= CheckWidth()) return;
  const LRESULT hit = SendMessageW(Handle(), LB_ITEMFROMPOINT, 0, MAKELPARAM(at.x, at.y));
  if (HIWORD(hit)) return;  // outside every item
  const int index = LOWORD(hit);
  if (index >= static_cast<int>(checked_.size())) return;
  SetChecked(index, !Checked(index));
  onClickCheck_(this);
}

void TCustomCheckListBox::DrawItem(const DRAWITEMSTRUCT& item) {
  // itemID is -1 when an empty list box draws only its focus.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const int index = static_cast<int>(item.itemID);
  HDC dc = item.hDC;
  const bool selected = item.itemState & ODS_SELECTED;
  RECT area = item.rcItem;
  FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

  const int size = GetSystemMetrics(SM_CXMENUCHECK);
  // Centres the box vertically: a 20-pixel item with a 13-pixel box puts it 3 pixels down.
  const int top = area.top + (area.bottom - area.top - size) / 2;
  RECT box{area.left + 1, top, area.left + 1 + size, top + size};
  UINT state = DFCS_BUTTONCHECK | DFCS_FLAT;
  if (index < static_cast<int>(checked_.size()) && checked_[static_cast<std::size_t>(index)]) state |= DFCS_CHECKED;
  DrawFrameControl(dc, &box, DFC_BUTTON, state);

  RECT text = area;
  // The text starts two pixels past the check column, and the focus rectangle covers only the text
  // part.
  text.left += CheckWidth() + 2;
  const std::wstring caption = index < Items()->Count() ? Items()->Strings(index) : std::wstring();
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColor = SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  SetTextColor(dc, oldColor);
  SetBkMode(dc, oldMode);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(dc, &text);
}

void TCustomCheckListBox::WndProc(TMessage& message) {
  switch (message.Msg) {
    case CN_DRAWITEM:
      // LParam carries the owner-draw record; a Result of TRUE reports the item as drawn.
      DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT*>(message.LParam));
      message.Result = TRUE;
      return;
    case WM_LBUTTONDOWN: {
      // Taken before ToggleAt so the check after it can tell whether the list box still exists; if
      // it does, the click goes on to the base for selection and focus.
      const TAliveWatch alive = WatchAlive();
      ToggleAt({GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)});
      if (!alive) return;  // OnClickCheck freed the list box
      break;
    }
    default:
      break;
  }
  TCustomListBox::WndProc(message);
}

}  // namespace vcl
