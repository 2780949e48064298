/*
 * Implements TControl's geometry, parent link, inherited properties and basic message handling.
 * SetBounds stores the bounds, then BoundsChanged repaints or moves the window, the hint tool
 * updates, and an aligned control asks its parent to realign. Anchoring measures from
 * anchorOrigin_, which is recorded whenever the control is placed by anything other than
 * FollowAnchors. Font, colour and ShowHint follow the parent while their Parent flag is set; a
 * value set on the control itself clears that flag. WndProc turns a left press and release inside
 * the client area into Click.
 */
#include "controls/Control.h"

#include "controls/Menus.h"
#include "controls/WinControl.h"
#include "core/Exceptions.h"
#include "core/ScopeExit.h"

#include <windowsx.h>

namespace vcl {

TControl::TControl(TComponent* owner) : TComponent(owner), font_(std::make_unique<TFont>()) {
  // Every font change comes through this handler, including an Assign from the parent;
  // FontChangedByUser tells the two apart by followingParent_.
  font_->SetOnChange([this](TObject*) { FontChangedByUser(); });
}

TControl::~TControl() {
  // The handler is cleared first, so no later font change calls back into the control being
  // destroyed.
  font_->SetOnChange(nullptr);
  if (parent_) parent_->RemoveControl(this);
}

RECT TControl::ClientRect() const { return {0, 0, width_, height_}; }

// Each level adds its own offset: the point (5,5) in a control at (10,20) becomes (15,25) in the
// parent, which then converts it further.
POINT TControl::ClientToScreen(POINT point) const {
  const POINT inParent{point.x + left_, point.y + top_};
  return parent_ ? parent_->ClientToScreen(inParent) : inParent;
}

POINT TControl::ScreenToClient(POINT point) const {
  const POINT inParent = parent_ ? parent_->ScreenToClient(point) : point;
  return {inParent.x - left_, inParent.y - top_};
}

void TControl::SetBounds(int left, int top, int width, int height) {
  // Unchanged bounds return here, with no repaint and no realign.
  if (left == left_ && top == top_ && width == width_ && height == height_) return;
  const RECT previous = BoundsRect();
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
  // Any move not made by FollowAnchors becomes the new origin. During FollowAnchors the origin is
  // kept, so every resize is measured from the same place.
  if (!followingAnchors_) RecordAnchorOrigin();
  BoundsChanged(previous);
  hintTool_.Update();
  RequestAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
  anchors_ = anchors;
  RecordAnchorOrigin();
}

void TControl::Loaded() {
  TComponent::Loaded();
  RecordAnchorOrigin();
}

void TControl::RecordAnchorOrigin() {
  if (!parent_) return;
  const RECT client = parent_->ClientRect();
  anchorOrigin_ = {BoundsRect(), {client.right, client.bottom}};
}

void TControl::FollowAnchors(SIZE parentSize) {
  // Left and top anchors keep the control where it is, and an aligned control is placed by its
  // parent's alignment instead.
  if (align_ != alNone || anchors_ == TAnchors{akLeft, akTop}) return;
  // A minimised form has no client area: its controls keep their places for its return.
  if (parentSize.cx <= 0 && parentSize.cy <= 0) return;
  // A parent that had no size yet gives nothing to keep: its first size is the origin.
  if (anchorOrigin_.parentSize.cx <= 0 || anchorOrigin_.parentSize.cy <= 0) {
    RecordAnchorOrigin();
    return;
  }
  const RECT bounds = AnchoredBounds(anchors_, anchorOrigin_, parentSize);
  followingAnchors_ = true;
  // The flag is reset even if SetBounds throws.
  TScopeExit done([this] { followingAnchors_ = false; });
  SetBounds(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top);
}

// Only the stored fields change here: calling BoundsChanged would move the window again and
// repaint.
void TControl::UpdateBoundsFromWindow(int left, int top, int width, int height) {
  left_ = left;
  top_ = top;
  width_ = width;
  height_ = height;
}

void TControl::BoundsChanged(const RECT& previous) {
  // Both the old area and the new one on the parent's window are repainted.
  if (!parent_ || !parent_->HandleAllocated() || !visible_) return;
  InvalidateRect(parent_->Handle(), &previous, TRUE);
  Invalidate();
}

void TControl::RequestAlign() {
  if (parent_ && align_ != alNone) parent_->AlignControls();
}

void TControl::SetVisible(bool visible) {
  if (visible == visible_) return;
  if (!visible) Invalidate();  // the parent repaints the place the control leaves
  visible_ = visible;
  VisibleChanged();
  hintTool_.Update();
}

void TControl::VisibleChanged() {
  Invalidate();
  RequestAlign();
}

void TControl::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  EnabledChanged();
}

bool TControl::EnabledWithParents() const noexcept {
  for (const TControl* control = this; control; control = control->parent_)
    if (!control->enabled_) return false;
  return true;
}

void TControl::SetParent(TWinControl* parent) {
  if (parent == parent_) return;
  if (parent == this) throw EComponentError(L"A control cannot be its own parent");
  if (parent_) {
    // The old place is repainted before the control leaves it.
    Invalidate();
    parent_->RemoveControl(this);
  }
  parent_ = parent;
  if (!parent_) {
    hintTool_.Update();
    return;
  }
  // Once inserted, the control takes the parent's font, colour and ShowHint if it follows them,
  // and its anchor origin is measured against the new parent.
  parent_->InsertControl(this);
  ParentFontChanged();
  ParentColorChanged();
  ParentShowHintChanged();
  RecordAnchorOrigin();
  hintTool_.Update();
  RequestAlign();
  Invalidate();
}

TComponent* TControl::GetParentComponent() const { return parent_; }

void TControl::SetParentComponent(TComponent* parent) {
  auto* windowed = dynamic_cast<TWinControl*>(parent);
  // A null parent is allowed and removes the control from its parent.
  if (parent && !windowed) throw EComponentError(L"Control '" + Name() + L"' can only be placed on a windowed control");
  SetParent(windowed);
}

void TControl::SetPopupMenu(TPopupMenu* menu) {
  if (menu == popupMenu_) return;
  // The free notification lets Notification clear popupMenu_ when the menu is destroyed.
  if (popupMenu_) RemoveFreeNotification(popupMenu_);
  popupMenu_ = menu;
  if (popupMenu_) FreeNotification(popupMenu_);
}

void TControl::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == popupMenu_) popupMenu_ = nullptr;
}

void TControl::SetAlign(TAlign align) {
  if (align == align_) return;
  align_ = align;
  if (parent_) parent_->AlignControls();
}

void TControl::SetText(const std::wstring& text) {
  if (text == GetText()) return;
  text_ = text;
  TextChanged();
}

void TControl::SetHint(const std::wstring& hint) {
  if (hint == hint_) return;
  hint_ = hint;
  hintTool_.Update();
}

void TControl::SetShowHint(bool showHint) {
  // Setting ShowHint stops following the parent, even when the value is unchanged.
  parentShowHint_ = false;
  if (showHint == showHint_) return;
  showHint_ = showHint;
  ShowHintChanged();
}

void TControl::SetParentShowHint(bool parentShowHint) {
  if (parentShowHint == parentShowHint_) return;
  parentShowHint_ = parentShowHint;
  ParentShowHintChanged();
}

void TControl::ParentShowHintChanged() {
  // This returns when the value already matches, so children are not told again.
  if (!parentShowHint_ || !parent_ || parent_->ShowHint() == showHint_) return;
  showHint_ = parent_->ShowHint();
  ShowHintChanged();
}

void TControl::ShowHintChanged() {
  hintTool_.Update();
  // Only direct children are told; each one passes the change on only if its own value changed.
  if (auto* windowed = dynamic_cast<TWinControl*>(this))
    for (TControl* control : windowed->controls_) control->ParentShowHintChanged();
}

void TControl::SetParentFont(bool parentFont) {
  if (parentFont == parentFont_) return;
  parentFont_ = parentFont;
  ParentFontChanged();
}

void TControl::ParentFontChanged() {
  if (!parentFont_ || !parent_) return;
  // The flag is set during the Assign, so FontChangedByUser keeps parentFont_ on.
  followingParent_ = true;
  TScopeExit restore([this] { followingParent_ = false; });
  font_->Assign(parent_->Font());
}

void TControl::FontChangedByUser() {
  // A font set on the control itself stops it following its parent's font.
  if (!followingParent_) parentFont_ = false;
  FontChanged();
}

void TControl::SetColor(TColor color) {
  // Setting a colour stops following the parent, even when the colour is unchanged.
  parentColor_ = false;
  if (color == color_) return;
  color_ = color;
  ColorChanged();
}

void TControl::SetParentColor(bool parentColor) {
  if (parentColor == parentColor_) return;
  parentColor_ = parentColor;
  ParentColorChanged();
}

void TControl::ParentColorChanged() {
  if (!parentColor_ || !parent_ || parent_->Color() == color_) return;
  color_ = parent_->Color();
  ColorChanged();
}

void TControl::Invalidate() {
  // The control is painted as part of the parent's window, so its bounds are invalidated there.
  if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
  const RECT bounds = BoundsRect();
  InvalidateRect(parent_->Handle(), &bounds, TRUE);
}

void TControl::Repaint() {
  Invalidate();
  // UpdateWindow paints the pending area at once instead of waiting for WM_PAINT.
  if (parent_ && parent_->HandleAllocated()) UpdateWindow(parent_->Handle());
}

LRESULT TControl::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
  TMessage m{message, wParam, lParam, 0};
  WndProc(m);
  return m.Result;
}

void TControl::WndProc(TMessage& message) {
  switch (message.Msg) {
    case WM_LBUTTONDOWN:
      state_.Include(csLButtonDown);
      break;
    case WM_LBUTTONUP:
      // Only a release that follows a press on this control counts, and it must land inside the
      // client area. For a control 80 wide, a release at (90,10) clears the press without a click.
      if (state_.Contains(csLButtonDown)) {
        state_.Exclude(csLButtonDown);
        const POINT at{GET_X_LPARAM(message.LParam), GET_Y_LPARAM(message.LParam)};
        const RECT client = ClientRect();
        if (clickOnMouseUp_ && PtInRect(&client, at)) Click();
      }
      break;
    default:
      break;
  }
  // Every message goes on to DefaultHandler, including the mouse messages above.
  DefaultHandler(message);
}

}  // namespace vcl
