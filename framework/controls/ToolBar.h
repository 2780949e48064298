#pragma once
// Tool bars: the common control TOOLBARCLASSNAME. Its buttons are TToolButton controls placed
// on it; the tool bar mirrors them as native buttons, in the order they were placed, and
// hands each button's click back to its object.

#include "controls/GraphicControl.h"
#include "controls/WinControl.h"

#include <vector>

namespace vcl {

class TCustomImageList;
class TToolBar;

enum class TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
using enum TToolButtonStyle;

class TToolButton : public TGraphicControl {
  VCL_CLASS(TToolButton, TGraphicControl)
public:
  explicit TToolButton(TComponent* owner);
  ~TToolButton() override;
  static void DeclarePublished(TPublishedTable& table);

  TToolButtonStyle Style() const noexcept { return style_; }
  void SetStyle(TToolButtonStyle style);
  int ImageIndex() const noexcept { return imageIndex_; }
  void SetImageIndex(int index);
  // The tool bar the button is on; null when it is on none.
  TToolBar* ToolBar() const noexcept { return toolBar_; }

  void SetParent(TWinControl* parent) override;

protected:
  void TextChanged() override;

private:
  friend class TToolBar;
  void ClickedOnToolBar() { Click(); }
  void PlaceAt(const RECT& bounds) { UpdateBoundsFromWindow(bounds.left, bounds.top, bounds.right - bounds.left, bounds.bottom - bounds.top); }

  TToolButtonStyle style_ = tbsButton;
  int imageIndex_ = -1;
  TToolBar* toolBar_ = nullptr;
};

class TToolWindow : public TWinControl {
  VCL_CLASS(TToolWindow, TWinControl)
public:
  using TWinControl::TWinControl;
};

class TToolBar : public TToolWindow {
  VCL_CLASS(TToolBar, TToolWindow)
public:
  explicit TToolBar(TComponent* owner);
  static void DeclarePublished(TPublishedTable& table);

  int ButtonCount() const noexcept { return static_cast<int>(buttons_.size()); }
  TToolButton* Buttons(int index) const;
  // Button captions shown under the images.
  bool ShowCaptions() const noexcept { return showCaptions_; }
  void SetShowCaptions(bool show);
  TCustomImageList* Images() const noexcept { return images_; }
  void SetImages(TCustomImageList* images);

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  void Notification(TComponent* component, TOperation operation) override;

private:
  friend class TToolButton;
  void InsertButton(TToolButton* button);
  void RemoveButton(TToolButton* button);
  // Makes the native buttons again from the TToolButtons, in order.
  void RebuildButtons();

  std::vector<TToolButton*> buttons_;
  bool showCaptions_ = false;
  TCustomImageList* images_ = nullptr;
};

}  // namespace vcl
