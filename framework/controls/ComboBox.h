#pragma once
// Combo boxes: the system COMBOBOX control with its items kept by the control.

#include "controls/ItemStrings.h"
#include "controls/WinControl.h"

#include <memory>

namespace vcl {

enum class TComboBoxStyle { csDropDown, csSimple, csDropDownList };
using enum TComboBoxStyle;

class TCustomComboBox : public TWinControl {
  VCL_CLASS(TCustomComboBox, TWinControl)
public:
  explicit TCustomComboBox(TComponent* owner);
  ~TCustomComboBox() override;
  static void DeclarePublished(TPublishedTable& table);

  TComboBoxStyle Style() const noexcept { return style_; }
  void SetStyle(TComboBoxStyle style);
  TStrings* Items() const noexcept { return items_.get(); }
  void SetItems(const TStrings* items) { items_->Assign(items); }
  // The selected item; -1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int index);
  // How many items the open list shows without scrolling.
  int DropDownCount() const noexcept { return dropDownCount_; }
  void SetDropDownCount(int count) { dropDownCount_ = count; }

  // The user picked another item (not raised by SetItemIndex).
  const TNotifyEvent& OnChange() const noexcept { return onChange_; }
  void SetOnChange(TNotifyEvent handler) { onChange_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  void ItemReplaced(int index, const std::wstring& text);

private:
  std::unique_ptr<TItemStrings> items_;
  TComboBoxStyle style_ = csDropDown;
  int itemIndex_ = -1;
  int dropDownCount_ = 8;
  TNotifyEvent onChange_;
};

class TComboBox : public TCustomComboBox {
  VCL_CLASS(TComboBox, TCustomComboBox)
public:
  using TCustomComboBox::TCustomComboBox;
};

}  // namespace vcl
