/*
 * Keeps a TToolBar's list of TToolButton objects in step with the native buttons of the common
 * toolbar. A button joins or leaves the list through SetParent and its destructor. A change to a
 * button's style, image or caption, or to the bar's image list, rebuilds every native button from
 * the list. A change to the bar's caption mode makes the window again instead. Each native command
 * id is the button's list index plus one, and WndProc maps it back to call that button's Click.
 * After each rebuild, every native button's rectangle is copied back into its TToolButton's
 * bounds.
 */
#include "controls/ToolBar.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"
#include "controls/ReflectedMessages.h"
#include "core/Exceptions.h"
#include "graphics/ImageList.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

namespace {

const TEnumInfo toolButtonStyleNames{L"TToolButtonStyle",
                                     {L"tbsButton", L"tbsCheck", L"tbsDropDown", L"tbsSeparator", L"tbsDivider"}};

// Command ids of the native buttons: the button's place plus one, so 0 is never used.
int CommandId(int index) { return index + 1; }

// Separators and dividers both map to BTNS_SEP, so the native bar shows them alike.
BYTE NativeStyle(TToolButtonStyle style) {
  switch (style) {
    case tbsCheck:
      return BTNS_CHECK;
    case tbsDropDown:
      return BTNS_DROPDOWN;
    case tbsSeparator:
    case tbsDivider:
      return BTNS_SEP;
    case tbsButton:
      break;
  }
  return BTNS_BUTTON;
}

bool IsMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MOUSELAST; }

}  // namespace

TToolButton::TToolButton(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 23, 22); }

TToolButton::~TToolButton() {
  // A button destroyed while on a bar removes itself first, so the bar's list keeps no pointer to
  // it.
  if (toolBar_) toolBar_->RemoveButton(this);
}

void TToolButton::DeclarePublished(TPublishedTable& table) {
  table.Property(L"Left", &TControl::Left, &TControl::SetLeft);
  table.Property(L"Top", &TControl::Top, &TControl::SetTop);
  table.Property(L"Width", &TControl::Width, &TControl::SetWidth);
  table.Property(L"Height", &TControl::Height, &TControl::SetHeight);
  table.Property(L"Caption", &TControl::Caption, &TControl::SetCaption);
  table.Property(L"ImageIndex", &TToolButton::ImageIndex, &TToolButton::SetImageIndex).Default(-1);
  table.Property(L"Style", &TToolButton::Style, &TToolButton::SetStyle, toolButtonStyleNames).Default(tbsButton);
  table.Property(L"OnClick", &TControl::OnClick, &TControl::SetOnClick);
}

void TToolButton::SetParent(TWinControl* parent) {
  // Only a TToolBar parent counts as a bar. Any other parent, or null, leaves next null, so the
  // button leaves its old bar and joins none.
  TToolBar* next = dynamic_cast<TToolBar*>(parent);
  // Removal comes before reparenting and insertion after it. Moving a button to the bar it is
  // already on neither removes nor reinserts it, so it keeps its place in the order.
  if (toolBar_ && toolBar_ != next) toolBar_->RemoveButton(this);
  TGraphicControl::SetParent(parent);
  if (next && next != toolBar_) next->InsertButton(this);
}

void TToolButton::SetStyle(TToolButtonStyle style) {
  if (style == style_) return;
  style_ = style;
  // Any style change rebuilds every native button, not just this one.
  if (toolBar_) toolBar_->RebuildButtons();
}

void TToolButton::SetImageIndex(int index) {
  if (index == imageIndex_) return;
  imageIndex_ = index;
  if (toolBar_) toolBar_->RebuildButtons();
}

void TToolButton::TextChanged() {
  TGraphicControl::TextChanged();
  if (toolBar_) toolBar_->RebuildButtons();
}

TToolBar::TToolBar(TComponent* owner) : TToolWindow(owner) {
  SetBounds(0, 0, 150, 29);
  SetAlign(alTop);
  SetClickOnMouseUp(false);
  SetColor(clBtnFace);
}

void TToolBar::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  table.Property(L"Images", &TToolBar::Images, &TToolBar::SetImages);
  table.Property(L"ShowCaptions", &TToolBar::ShowCaptions, &TToolBar::SetShowCaptions).Default(false);
}

TToolButton* TToolBar::Buttons(int index) const {
  // Indexes outside 0 .. ButtonCount()-1 are passed to ListIndexError.
  if (index < 0 || index >= ButtonCount()) ListIndexError(index);
  return buttons_[static_cast<std::size_t>(index)];
}

void TToolBar::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_BAR_CLASSES);
  TToolWindow::CreateParams(params);
  params.BaseClassName = TOOLBARCLASSNAMEW;
  params.Style |= TBSTYLE_FLAT | TBSTYLE_TOOLTIPS | CCS_NOPARENTALIGN | CCS_NORESIZE | CCS_NODIVIDER;
  // Caption mode is a creation style, which is why SetShowCaptions makes the window again.
  if (showCaptions_) params.Style |= TBSTYLE_LIST;
}

void TToolBar::CreateHandleDone() {
  // The toolbar must be told the TBBUTTON size before any buttons are added, so this comes first.
  SendMessageW(Handle(), TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  // DRAWDDARROWS draws the arrow of drop-down buttons apart from the button. MIXEDBUTTONS shows
  // text only on buttons that carry BTNS_SHOWTEXT.
  SendMessageW(Handle(), TB_SETEXTENDEDSTYLE, 0, TBSTYLE_EX_DRAWDDARROWS | TBSTYLE_EX_MIXEDBUTTONS);
  RebuildButtons();
}

void TToolBar::InsertButton(TToolButton* button) {
  button->toolBar_ = this;
  // Appending keeps the list in the order the buttons were placed.
  buttons_.push_back(button);
  RebuildButtons();
}

void TToolBar::RemoveButton(TToolButton* button) {
  button->toolBar_ = nullptr;
  std::erase(buttons_, button);
  RebuildButtons();
}

void TToolBar::RebuildButtons() {
  // Nothing is sent without a window or while the bar is being destroyed. CreateHandleDone
  // rebuilds once the window exists.
  if (!HandleAllocated() || IsDestroying()) return;
  HWND window = Handle();
  // The image list, or none, is set again. Then every native button is deleted from index 0 until
  // the count is zero.
  SendMessageW(window, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images_ ? images_->Handle() : nullptr));
  while (SendMessageW(window, TB_BUTTONCOUNT, 0, 0) > 0) SendMessageW(window, TB_DELETEBUTTON, 0, 0);

  std::vector<std::wstring> captions;
  // Reserving space means push_back never reallocates. The c_str pointers stored in iString stay
  // valid until TB_ADDBUTTONSW has read them.
  captions.reserve(buttons_.size());
  std::vector<TBBUTTON> natives;
  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    TToolButton* button = buttons_[i];
    captions.push_back(button->Caption());
    TBBUTTON native{};
    native.iBitmap = button->style_ == tbsSeparator || button->style_ == tbsDivider ? 8 : button->imageIndex_;
    // A negative image index on a normal button becomes I_IMAGENONE; for example, -1 becomes
    // I_IMAGENONE while 3 stays 3.
    if (native.iBitmap < 0 && native.iBitmap != 8) native.iBitmap = I_IMAGENONE;
    // The first button gets command id 1.
    native.idCommand = CommandId(static_cast<int>(i));
    // Hidden TToolButtons become hidden native buttons rather than being left out, so each native
    // index still matches its list index.
    native.fsState = button->Visible() ? TBSTATE_ENABLED : TBSTATE_HIDDEN;
    native.fsStyle = NativeStyle(button->style_);
    if (showCaptions_) native.fsStyle |= BTNS_SHOWTEXT | BTNS_AUTOSIZE;
    // iString -1 means no text. Captions are passed only in caption mode, and only when they are
    // not empty.
    native.iString = showCaptions_ && !captions.back().empty() ? reinterpret_cast<INT_PTR>(captions.back().c_str()) : -1;
    natives.push_back(native);
  }
  // An empty button array is not sent.
  if (!natives.empty())
    SendMessageW(window, TB_ADDBUTTONSW, natives.size(), reinterpret_cast<LPARAM>(natives.data()));
  // TB_AUTOSIZE lays the bar out again after the buttons are added, before their rectangles are
  // read.
  SendMessageW(window, TB_AUTOSIZE, 0, 0);

  for (std::size_t i = 0; i < buttons_.size(); ++i) {
    RECT bounds{};
    // Native buttons were added in list order, so item i is buttons_[i]. If TB_GETITEMRECT fails,
    // that button's bounds are left as they were.
    if (SendMessageW(window, TB_GETITEMRECT, i, reinterpret_cast<LPARAM>(&bounds))) buttons_[i]->PlaceAt(bounds);
  }
}

void TToolBar::SetShowCaptions(bool show) {
  if (show == showCaptions_) return;
  showCaptions_ = show;
  if (HandleAllocated()) {
    DestroyHandle();
    HandleNeeded();
  }
}

void TToolBar::SetImages(TCustomImageList* images) {
  if (images == images_) return;
  // The free notification moves from the old list to the new one, so Notification hears when the
  // current list is freed.
  if (images_) images_->RemoveFreeNotification(this);
  images_ = images;
  if (images_) images_->FreeNotification(this);
  RebuildButtons();
}

void TToolBar::Notification(TComponent* component, TOperation operation) {
  TToolWindow::Notification(component, operation);
  // A freed image list is dropped, and the rebuild sends a null list to the window.
  if (operation == opRemove && component == images_) {
    images_ = nullptr;
    RebuildButtons();
  }
}

void TToolBar::WndProc(TMessage& message) {
  if (message.Msg == CN_COMMAND) {
    // Turns the command id back into a list index: id 1 gives index 0. Ids outside the list are
    // ignored, but the message is still answered with 0.
    const int index = LOWORD(message.WParam) - 1;
    if (index >= 0 && index < ButtonCount()) buttons_[static_cast<std::size_t>(index)]->ClickedOnToolBar();
    message.Result = 0;
    return;
  }
  if (message.Msg == CN_NOTIFY) {
    // Every reflected notification is answered with 0 and goes no further.
    message.Result = 0;
    return;
  }
  // The native buttons take the mouse; the TToolButtons only stand for them.
  if (IsMouseMessage(message.Msg)) {
    // Mouse messages skip the TWinControl handling and go straight to TControl::WndProc.
    TControl::WndProc(message);
    return;
  }
  TToolWindow::WndProc(message);
}

}  // namespace vcl
