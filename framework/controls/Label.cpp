/*
 * Paints a windowless label and, with AutoSize, sizes it to its caption by measuring the text in
 * the label's font on a screen DC. TextFormat builds the DrawText flags used for both measuring
 * and painting, so both wrap, align and treat '&' the same way. Setters that change the text's
 * extent rerun AdjustBounds; the others only repaint. CM_DIALOGCHAR moves focus to FocusControl
 * when the caption's access key is typed.
 */
#include "controls/Label.h"

#include "controls/AccessKeys.h"
#include "controls/ControlProperties.h"
#include "controls/WinControl.h"
#include "core/DcGuards.h"
#include "graphics/GdiHandles.h"

namespace vcl {

TCustomLabel::TCustomLabel(TComponent* owner) : TGraphicControl(owner) {
  SetBounds(0, 0, 65, 17);
  SetParentColor(true);
}

void TCustomLabel::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareCaption(table);
  table.Property(L"Alignment", &TCustomLabel::Alignment, &TCustomLabel::SetAlignment, alignmentNames)
      .Default(taLeftJustify);
  table.Property(L"AutoSize", &TCustomLabel::AutoSize, &TCustomLabel::SetAutoSize).Default(true);
  table.Property(L"FocusControl", &TCustomLabel::FocusControl, &TCustomLabel::SetFocusControl);
  table.Property(L"ShowAccelChar", &TCustomLabel::ShowAccelChar, &TCustomLabel::SetShowAccelChar).Default(true);
  table.Property(L"Transparent", &TCustomLabel::Transparent, &TCustomLabel::SetTransparent).Default(false);
  table.Property(L"WordWrap", &TCustomLabel::WordWrap, &TCustomLabel::SetWordWrap).Default(false);
}

UINT TCustomLabel::TextFormat() const {
  UINT format = DT_EXPANDTABS;
  if (!showAccelChar_) {
    format |= DT_NOPREFIX;
  } else if (Parent() && Parent()->HandleAllocated() &&
             (SendMessageW(Parent()->Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEACCEL)) {
    // Underlined access keys show once the keyboard is used.
    format |= DT_HIDEPREFIX;
  }
  // Line breaks in the caption always break; WordWrap also breaks at the label's width.
  if (wordWrap_) format |= DT_WORDBREAK;
  if (alignment_ == taRightJustify) format |= DT_RIGHT;
  if (alignment_ == taCenter) format |= DT_CENTER;
  return format;
}

void TCustomLabel::AdjustBounds() {
  // Skipped while loading; Loaded calls it once every property has been read.
  if (!autoSize_ || IsLoading()) return;
  TScreenDC screen;
  const std::wstring caption = Caption();
  // An empty caption still takes the height of one line.
  const std::wstring measured = caption.empty() ? std::wstring(L" ") : caption;
  // Without WordWrap, a right edge of 0 lets DT_CALCRECT widen the rectangle to the longest line.
  // With WordWrap, the current width is the limit and only the bottom is computed.
  RECT rect{0, 0, wordWrap_ ? Width() : 0, 0};
  {
    const TDcSelection selected(screen.Get(), Font()->Handle());
    DrawTextW(screen.Get(), measured.c_str(), static_cast<int>(measured.size()), &rect, TextFormat() | DT_CALCRECT);
  }
  const int width = wordWrap_ ? Width() : static_cast<int>(rect.right);
  int left = Left();
  // A right-justified label keeps its right edge: at Left 10 and Width 65, a text 40 wide gives
  // Left 35.
  if (!wordWrap_ && alignment_ == taRightJustify) left += Width() - width;
  SetBounds(left, Top(), width, static_cast<int>(rect.bottom));
}

void TCustomLabel::Loaded() {
  TGraphicControl::Loaded();
  AdjustBounds();
}

void TCustomLabel::SetAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  AdjustBounds();
}

void TCustomLabel::SetWordWrap(bool wordWrap) {
  wordWrap_ = wordWrap;
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetTransparent(bool transparent) {
  transparent_ = transparent;
  Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool show) {
  showAccelChar_ = show;
  // ShowAccelChar changes the text's width, since '&' is either hidden or drawn, so the bounds are
  // recomputed.
  AdjustBounds();
  Invalidate();
}

void TCustomLabel::SetFocusControl(TWinControl* control) {
  // Free notification moves to the new control, so Notification can clear the pointer if that
  // control is destroyed first.
  if (focusControl_) RemoveFreeNotification(focusControl_);
  focusControl_ = control;
  if (focusControl_) FreeNotification(focusControl_);
}

void TCustomLabel::Notification(TComponent* component, TOperation operation) {
  TGraphicControl::Notification(component, operation);
  if (operation == opRemove && component == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::WndProc(TMessage& message) {
  if (message.Msg == CM_DIALOGCHAR) {
    // A label with ShowAccelChar off, with no focus control, or with one that cannot take focus
    // never claims the character.
    message.Result = showAccelChar_ && focusControl_ && focusControl_->CanFocus() &&
                     IsAccessKey(static_cast<wchar_t>(message.WParam), Caption());
    if (message.Result) focusControl_->SetFocus();
    return;
  }
  TGraphicControl::WndProc(message);
}

void TCustomLabel::SetAlignment(TAlignment alignment) {
  alignment_ = alignment;
  Invalidate();
}

void TCustomLabel::TextChanged() {
  AdjustBounds();
  TGraphicControl::TextChanged();
}

void TCustomLabel::FontChanged() {
  AdjustBounds();
  TGraphicControl::FontChanged();
}

void TCustomLabel::Paint() {
  TCanvas& canvas = *Canvas();
  RECT rect = ClientRect();
  if (!transparent_) {
    canvas.Brush()->SetColor(Color());
    canvas.Brush()->SetStyle(bsSolid);
    canvas.FillRect(rect);
  }
  canvas.Brush()->SetStyle(bsClear);
  if (EnabledWithParents()) {
    canvas.DrawText(rect, Caption(), TextFormat());
    return;
  }
  // Disabled text as Windows draws it: a highlight one pixel down and right under the shadow.
  OffsetRect(&rect, 1, 1);
  canvas.Font()->SetColor(clBtnHighlight);
  canvas.DrawText(rect, Caption(), TextFormat());
  // The shadow is drawn last, at the original position, so it lies on top of the highlight.
  OffsetRect(&rect, -1, -1);
  canvas.Font()->SetColor(clBtnShadow);
  canvas.DrawText(rect, Caption(), TextFormat());
}

}  // namespace vcl
