#pragma once
// TControl: anything placed on a parent control, windowed or not. It has bounds relative to its
// parent's client area, a caption, a font and a colour (each either its own or the parent's),
// an alignment inside the parent, and receives messages through WndProc.

#include "controls/Anchors.h"
#include "controls/HintTool.h"
#include "core/Component.h"
#include "core/EnumSet.h"
#include "core/Event.h"
#include "graphics/Color.h"
#include "graphics/Font.h"

#include <windows.h>

#include <memory>
#include <string>

namespace vcl {

class TWinControl;
class TPopupMenu;

// A message on its way through a control's WndProc.
struct TMessage {
  UINT Msg;
  WPARAM WParam;
  LPARAM LParam;
  LRESULT Result;
};

enum class TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using enum TAlign;

enum class TControlStateFlag : std::uint8_t {
  csLButtonDown,  // the left button went down on the control and has not come up yet
  csCreating,     // the window is being created
  csPaintCopy,    // painting into a copy (a snapshot), not onto the screen
  csCustomPaint,  // the control paints its window itself
};
using enum TControlStateFlag;
using TControlState = TEnumSet<TControlStateFlag>;

class TControl : public TComponent {
  VCL_CLASS(TControl, TComponent)
public:
  explicit TControl(TComponent* owner);
  ~TControl() override;

  int Left() const noexcept { return left_; }
  int Top() const noexcept { return top_; }
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  void SetLeft(int left) { SetBounds(left, top_, width_, height_); }
  void SetTop(int top) { SetBounds(left_, top, width_, height_); }
  void SetWidth(int width) { SetBounds(left_, top_, width, height_); }
  void SetHeight(int height) { SetBounds(left_, top_, width_, height); }
  virtual void SetBounds(int left, int top, int width, int height);
  RECT BoundsRect() const noexcept { return {left_, top_, left_ + width_, top_ + height_}; }

  // The area children and drawing use, in the control's own coordinates.
  virtual RECT ClientRect() const;
  int ClientWidth() const { return ClientRect().right; }
  int ClientHeight() const { return ClientRect().bottom; }
  virtual void SetClientWidth(int width) { SetWidth(width); }
  virtual void SetClientHeight(int height) { SetHeight(height); }
  // Between the control's client coordinates and the screen's.
  virtual POINT ClientToScreen(POINT point) const;
  virtual POINT ScreenToClient(POINT point) const;

  bool Visible() const noexcept { return visible_; }
  virtual void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // Whether the control takes input. A disabled parent disables what it holds: Windows keeps
  // windowed children from the mouse, windowless ones paint disabled, and the keyboard passes
  // over all of them.
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);
  // Whether the control and every parent above it are enabled.
  bool EnabledWithParents() const noexcept;

  TWinControl* Parent() const noexcept { return parent_; }
  virtual void SetParent(TWinControl* parent);
  // The form reader nests controls by their parents; only a windowed control can be one.
  TComponent* GetParentComponent() const override;
  void SetParentComponent(TComponent* parent) override;

  TAlign Align() const noexcept { return align_; }
  void SetAlign(TAlign align);
  // The edges of the parent the control keeps its distance to (Anchors.h); ignored while the
  // control is aligned.
  TAnchors Anchors() const noexcept { return anchors_; }
  void SetAnchors(TAnchors anchors);

  // The hint shows in a tooltip (the part before '|') while ShowHint and the application's
  // ShowHint are on. ShowHint follows the parent's while ParentShowHint; setting it stops that.
  const std::wstring& Hint() const noexcept { return hint_; }
  void SetHint(const std::wstring& hint);
  bool ShowHint() const noexcept { return showHint_; }
  void SetShowHint(bool showHint);
  bool ParentShowHint() const noexcept { return parentShowHint_; }
  void SetParentShowHint(bool parentShowHint);

  // Caption and Text are the same string: the caption of a label or form, the text of an edit.
  std::wstring Caption() const { return GetText(); }
  void SetCaption(const std::wstring& caption) { SetText(caption); }
  std::wstring Text() const { return GetText(); }
  void SetText(const std::wstring& text);

  TFont* Font() const noexcept { return font_.get(); }
  void SetFont(const TFont* font) { font_->Assign(font); }
  bool ParentFont() const noexcept { return parentFont_; }
  void SetParentFont(bool parentFont);
  TColor Color() const noexcept { return color_; }
  void SetColor(TColor color);
  bool ParentColor() const noexcept { return parentColor_; }
  void SetParentColor(bool parentColor);

  // Records the distances anchors keep once the form is read.
  void Loaded() override;

  TControlState ControlState() const noexcept { return state_; }
  void SetControlState(TControlState state) noexcept { state_ = state; }

  // The menu that a right click, Shift+F10 or the Menu key opens on the control.
  TPopupMenu* PopupMenu() const noexcept { return popupMenu_; }
  void SetPopupMenu(TPopupMenu* menu);

  const TNotifyEvent& OnClick() const noexcept { return onClick_; }
  void SetOnClick(TNotifyEvent handler) { onClick_ = std::move(handler); }

  // Marks the control for painting; Repaint paints it now.
  virtual void Invalidate();
  virtual void Repaint();

  // Delivers a message straight to the control's WndProc and returns its result.
  LRESULT Perform(UINT message, WPARAM wParam, LPARAM lParam);
  virtual void WndProc(TMessage& message);

protected:
  friend class TWinControl;
  // What a message nobody handled comes to: nothing for a control without a window.
  virtual void DefaultHandler(TMessage& message) { message.Result = 0; }
  void Notification(TComponent* component, TOperation operation) override;
  virtual void Click() { onClick_(this); }
  // Whether a left-button press and release on the control is its click. Controls whose
  // window reports clicks itself (buttons) turn it off.
  void SetClickOnMouseUp(bool clicks) noexcept { clickOnMouseUp_ = clicks; }

  virtual std::wstring GetText() const { return text_; }
  virtual void TextChanged() { Invalidate(); }
  virtual void FontChanged() { Invalidate(); }
  virtual void ColorChanged() { Invalidate(); }
  virtual void VisibleChanged();
  virtual void EnabledChanged() { Invalidate(); }
  // The bounds were stored; a windowed control moves its window.
  virtual void BoundsChanged(const RECT& previous);

  // Takes the parent's font or colour when the control follows it.
  virtual void ParentFontChanged();
  virtual void ParentColorChanged();
  void ParentShowHintChanged();

  // Bounds as the window reports them, without moving anything.
  void UpdateBoundsFromWindow(int left, int top, int width, int height);
  void RequestAlign();

private:
  void FontChangedByUser();
  void ShowHintChanged();
  // The bounds and parent size the anchors measure from: taken whenever the control is placed.
  void RecordAnchorOrigin();
  // Moves the control as its anchors say for its parent's client size now.
  void FollowAnchors(SIZE parentSize);

  int left_ = 0;
  int top_ = 0;
  int width_ = 0;
  int height_ = 0;
  bool visible_ = true;
  bool enabled_ = true;
  TWinControl* parent_ = nullptr;
  TAlign align_ = alNone;
  std::wstring text_;
  std::unique_ptr<TFont> font_;
  bool parentFont_ = true;
  bool followingParent_ = false;
  TColor color_ = clWindow;
  bool parentColor_ = false;
  TControlState state_;
  bool clickOnMouseUp_ = true;
  TPopupMenu* popupMenu_ = nullptr;
  TNotifyEvent onClick_;
  TAnchors anchors_{akLeft, akTop};
  TAnchorOrigin anchorOrigin_;
  bool followingAnchors_ = false;
  std::wstring hint_;
  bool showHint_ = false;
  bool parentShowHint_ = true;
  THintTool hintTool_{*this};
};

}  // namespace vcl
