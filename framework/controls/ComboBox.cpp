/*
 * Implements a combo box whose items live in a TItemStrings owned by the control and mirrored into
 * the window. The mirror callbacks pass inserts, deletes, clears and replacements on to the window
 * when it exists, and they keep itemIndex_ usable. CreateHandleDone fills each new window from the
 * list and restores the selection. The selection is read from the window while it exists and from
 * itemIndex_ otherwise. A CBN_SELCHANGE updates itemIndex_ and raises OnChange.
 */
#include "controls/ComboBox.h"

#include "controls/ControlProperties.h"
#include "core/Exceptions.h"

namespace vcl {

namespace {

const TEnumInfo comboStyleNames{L"TComboBoxStyle", {L"csDropDown", L"csSimple", L"csDropDownList"}};

}  // namespace

TCustomComboBox::TCustomComboBox(TComponent* owner)
    : TWinControl(owner),
      items_(std::make_unique<TItemStrings>(TItemStrings::TMirror{
          [this](int index, const std::wstring& text) {
            if (HandleAllocated())
              SendMessageW(Handle(), CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
          },
          [this](int index) {
            if (HandleAllocated()) SendMessageW(Handle(), CB_DELETESTRING, static_cast<WPARAM>(index), 0);
            // If the stored index now points at or past the list's count, it is dropped to -1.
            if (itemIndex_ >= items_->Count()) itemIndex_ = -1;
          },
          [this] {
            if (HandleAllocated()) SendMessageW(Handle(), CB_RESETCONTENT, 0, 0);
            // After a clear there is nothing left to select.
            itemIndex_ = -1;
          },
          [this](int index, const std::wstring& text) { ItemReplaced(index, text); }})) {
  SetTabStop(true);
  SetBounds(0, 0, 145, 21);
}

TCustomComboBox::~TCustomComboBox() = default;

void TCustomComboBox::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"Style", &TCustomComboBox::Style, &TCustomComboBox::SetStyle, comboStyleNames).Default(csDropDown);
  table.Property(L"DropDownCount", &TCustomComboBox::DropDownCount, &TCustomComboBox::SetDropDownCount).Default(8);
  table.Property(L"Items", &TCustomComboBox::Items, &TCustomComboBox::SetItems);
  table.Property(L"ItemIndex", &TCustomComboBox::ItemIndex, &TCustomComboBox::SetItemIndex).Default(-1);
  table.Property(L"OnChange", &TCustomComboBox::OnChange, &TCustomComboBox::SetOnChange);
}

void TCustomComboBox::CreateParams(TCreateParams& params) {
  TWinControl::CreateParams(params);
  params.BaseClassName = L"COMBOBOX";
  // CBS_AUTOHSCROLL lets the edit part scroll text that is wider than the box.
  params.Style |= WS_VSCROLL | CBS_AUTOHSCROLL;
  switch (style_) {
    case csDropDown:
      params.Style |= CBS_DROPDOWN;
      break;
    case csSimple:
      params.Style |= CBS_SIMPLE;
      break;
    case csDropDownList:
      params.Style |= CBS_DROPDOWNLIST;
      break;
  }
  // The window's height includes the open list; the combo box reports its closed height.
  if (style_ != csSimple) params.Height += dropDownCount_ * 16;
}

// A new window starts empty, so every stored item is inserted in order. The stored selection is
// then applied, and an index of -1 selects nothing.
void TCustomComboBox::CreateHandleDone() {
  for (int i = 0; i < items_->Count(); ++i)
    SendMessageW(Handle(), CB_INSERTSTRING, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(items_->Strings(i).c_str()));
  SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(itemIndex_), 0);
}

// Replaced by deleting and inserting, the only way the combo box offers; a selected item is
// selected again, which also shows its new text in the edit box.
void TCustomComboBox::ItemReplaced(int index, const std::wstring& text) {
  // Without a window, the list already holds the new text.
  if (!HandleAllocated()) return;
  HWND window = Handle();
  // The selection is read first, so it can be set again after the delete and insert.
  const LRESULT selected = SendMessageW(window, CB_GETCURSEL, 0, 0);
  SendMessageW(window, CB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendMessageW(window, CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
  if (selected != CB_ERR) SendMessageW(window, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// The style is fixed at creation. The new window gets its items and selection back through
// CreateHandleDone, from items_ and itemIndex_.
void TCustomComboBox::SetStyle(TComboBoxStyle style) {
  if (style == style_) return;
  style_ = style;
  if (HandleAllocated()) {
    DestroyHandle();
    HandleNeeded();
  }
}

// CB_GETCURSEL gives CB_ERR (-1) when nothing is selected, which matches the -1 convention of
// itemIndex_.
int TCustomComboBox::ItemIndex() const {
  if (HandleAllocated())
    return static_cast<int>(SendMessageW(const_cast<TCustomComboBox*>(this)->Handle(), CB_GETCURSEL, 0, 0));
  return itemIndex_;
}

void TCustomComboBox::SetItemIndex(int index) {
  // The valid range is -1 to Count-1. While the form is loading, the index is stored without this
  // check, whatever items have been read so far.
  if ((index < -1 || index >= items_->Count()) && !IsLoading()) ListIndexError(index);
  itemIndex_ = index;
  if (HandleAllocated()) SendMessageW(Handle(), CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Reading ItemIndex here asks the window, so itemIndex_ matches what the user picked. Every
// CN_COMMAND is consumed with result 0.
void TCustomComboBox::WndProc(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    if (HIWORD(message.WParam) == CBN_SELCHANGE) {
      itemIndex_ = ItemIndex();
      onChange_(this);
    }
    message.Result = 0;
    return;
  }
  TWinControl::WndProc(message);
}

}  // namespace vcl
