#pragma once
// Labels: a caption drawn by the parent (no window). With AutoSize the label takes the size
// its text needs; with WordWrap the text breaks at the label's width and only the height
// follows it.

#include "controls/GraphicControl.h"

namespace vcl {

enum class TAlignment { taLeftJustify, taRightJustify, taCenter };
using enum TAlignment;

class TCustomLabel : public TGraphicControl {
  VCL_CLASS(TCustomLabel, TGraphicControl)
public:
  explicit TCustomLabel(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  bool AutoSize() const noexcept { return autoSize_; }
  void SetAutoSize(bool autoSize);
  bool WordWrap() const noexcept { return wordWrap_; }
  void SetWordWrap(bool wordWrap);
  // A transparent label draws only its text over what lies beneath.
  bool Transparent() const noexcept { return transparent_; }
  void SetTransparent(bool transparent);
  TAlignment Alignment() const noexcept { return alignment_; }
  void SetAlignment(TAlignment alignment);
  // The & in the caption marks the access key (&& is a plain &), which focuses FocusControl.
  bool ShowAccelChar() const noexcept { return showAccelChar_; }
  void SetShowAccelChar(bool show);
  TWinControl* FocusControl() const noexcept { return focusControl_; }
  void SetFocusControl(TWinControl* control);

  void Loaded() override;
  void WndProc(TMessage& message) override;

protected:
  void Paint() override;
  void TextChanged() override;
  void FontChanged() override;
  void Notification(TComponent* component, TOperation operation) override;

private:
  UINT TextFormat() const;
  void AdjustBounds();

  bool autoSize_ = true;
  bool wordWrap_ = false;
  bool transparent_ = false;
  TAlignment alignment_ = taLeftJustify;
  bool showAccelChar_ = true;
  TWinControl* focusControl_ = nullptr;
};

class TLabel : public TCustomLabel {
  VCL_CLASS(TLabel, TCustomLabel)
public:
  using TCustomLabel::TCustomLabel;
};

}  // namespace vcl
