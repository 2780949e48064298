/*
 * A memo built on the rich edit window class. Its scroll bar behaviour is chosen at creation;
 * change notification and the background colour are set once the window exists.
 */
#include "controls/RichEdit.h"

#include "controls/CommonControls.h"
#include "core/Published.h"

#include <richedit.h>

namespace vcl {

TCustomRichEdit::TCustomRichEdit(TComponent* owner) : TCustomMemo(owner) {}

void TCustomRichEdit::DeclarePublished(TPublishedTable& table) {
  table.Property(L"HideScrollBars", &TCustomRichEdit::HideScrollBars, &TCustomRichEdit::SetHideScrollBars).Default(true);
}

void TCustomRichEdit::CreateParams(TCreateParams& params) {
  TCustomMemo::CreateParams(params);
  params.BaseClassName = RichEditClassName();
  if (!hideScrollBars_) params.Style |= ES_DISABLENOSCROLL;
}

void TCustomRichEdit::SetHideScrollBars(bool hide) {
  if (hide == hideScrollBars_) return;
  hideScrollBars_ = hide;
  // ES_DISABLENOSCROLL is read only at creation, so the window is rebuilt.
  RecreateWindow();
}

void TCustomRichEdit::CreateHandleDone() {
  // EN_CHANGE reaches the parent only when asked for.
  SendMessageW(Handle(), EM_SETEVENTMASK, 0, ENM_CHANGE);
  SendMessageW(Handle(), EM_SETBKGNDCOLOR, 0, static_cast<LPARAM>(ColorToRGB(Color())));
}

}  // namespace vcl
