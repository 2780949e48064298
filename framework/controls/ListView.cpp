/*
 * Wraps the common list-view control. A string list holds the item captions and mirrors each
 * insert, delete, clear and text change into the native window once that window exists.
 * CreateHandleDone copies the whole list into a newly made window. The view style is a plain
 * field: CreateParams turns it into LVS_ bits, and SetViewStyle swaps those bits in the live
 * window's style.
 */
#include "controls/ListView.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"

#include <commctrl.h>

namespace vcl {

namespace {

const TEnumInfo viewStyleNames{L"TViewStyle", {L"vsIcon", L"vsSmallIcon", L"vsList", L"vsReport"}};

// Maps the enum to its LVS_ style bit; vsIcon and any unlisted value fall through to LVS_ICON.
DWORD ViewStyleBits(TViewStyle style) {
  switch (style) {
    case vsSmallIcon:
      return LVS_SMALLICON;
    case vsList:
      return LVS_LIST;
    case vsReport:
      return LVS_REPORT;
    case vsIcon:
      break;
  }
  return LVS_ICON;
}

}  // namespace

TCustomListView::TCustomListView(TComponent* owner)
    : TWinControl(owner),
      items_(std::make_unique<TItemStrings>(TItemStrings::TMirror{
          [this](int index, const std::wstring& text) {
            // Before the handle exists the list only stores the strings and CreateHandleDone
            // inserts them later, so each mirror callback does nothing without a window.
            if (HandleAllocated()) InsertIntoWindow(index, text);
          },
          [this](int index) {
            if (HandleAllocated()) SendMessageW(Handle(), LVM_DELETEITEM, static_cast<WPARAM>(index), 0);
          },
          [this] {
            if (HandleAllocated()) SendMessageW(Handle(), LVM_DELETEALLITEMS, 0, 0);
          },
          [this](int index, const std::wstring& text) {
            if (!HandleAllocated()) return;
            // Zero-initialised, the struct names sub-item 0, so the message replaces the item's
            // caption.
            LVITEMW item{};
            item.pszText = const_cast<wchar_t*>(text.c_str());
            SendMessageW(Handle(), LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
          }})) {
  SetTabStop(true);
  SetBounds(0, 0, 250, 150);
}

TCustomListView::~TCustomListView() = default;

void TCustomListView::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"ViewStyle", &TCustomListView::ViewStyle, &TCustomListView::SetViewStyle, viewStyleNames)
      .Default(vsIcon);
}

void TCustomListView::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_LISTVIEW_CLASSES);
  TWinControl::CreateParams(params);
  params.BaseClassName = WC_LISTVIEWW;
  params.Style |= LVS_SHAREIMAGELISTS | ViewStyleBits(viewStyle_);
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomListView::CreateHandleDone() {
  // Runs once the new window exists and inserts each stored caption at its own index, so items
  // added before the window appear in their list order.
  for (int i = 0; i < items_->Count(); ++i) InsertIntoWindow(i, items_->Strings(i));
}

void TCustomListView::InsertIntoWindow(int index, const std::wstring& text) {
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = index;
  item.pszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(Handle(), LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void TCustomListView::SetViewStyle(TViewStyle style) {
  if (style == viewStyle_) return;
  viewStyle_ = style;
  if (!HandleAllocated()) return;
  // Clears only the LVS_TYPEMASK bits, so other bits such as LVS_SHAREIMAGELISTS stay; switching
  // to vsReport swaps the view bits for LVS_REPORT.
  const LONG_PTR bits = GetWindowLongPtrW(Handle(), GWL_STYLE) & ~static_cast<LONG_PTR>(LVS_TYPEMASK);
  SetWindowLongPtrW(Handle(), GWL_STYLE, bits | ViewStyleBits(style));
}

}  // namespace vcl
