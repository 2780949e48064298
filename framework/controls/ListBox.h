#pragma once
// List boxes: the system LISTBOX control with its items kept by the control. The check list
// box draws each item itself, a check box before its text.

#include "controls/ItemStrings.h"
#include "controls/WinControl.h"

#include <memory>
#include <vector>

namespace vcl {

class TCustomListBox : public TWinControl {
  VCL_CLASS(TCustomListBox, TWinControl)
public:
  explicit TCustomListBox(TComponent* owner);
  ~TCustomListBox() override;
  static void DeclarePublished(TPublishedTable& table);

  TStrings* Items() const noexcept { return items_.get(); }
  void SetItems(const TStrings* items) { items_->Assign(items); }
  // The selected item; -1 when none is.
  int ItemIndex() const;
  void SetItemIndex(int index);

  // OnClick (TControl) comes when the user changes the selection, by the mouse or the keys;
  // OnDblClick when an item is double-clicked. The program's own changes raise neither.
  const TNotifyEvent& OnDblClick() const noexcept { return onDblClick_; }
  void SetOnDblClick(TNotifyEvent handler) { onDblClick_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  virtual void ItemInserted(int index, const std::wstring& text);
  virtual void ItemDeleted(int index);
  virtual void ItemsCleared();
  // Keeps the item's check mark, selection and object: only its text changes.
  void ItemReplaced(int index, const std::wstring& text);

private:
  std::unique_ptr<TItemStrings> items_;
  int itemIndex_ = -1;
  TNotifyEvent onDblClick_;
};

class TListBox : public TCustomListBox {
  VCL_CLASS(TListBox, TCustomListBox)
public:
  using TCustomListBox::TCustomListBox;
};

class TCustomCheckListBox : public TCustomListBox {
  VCL_CLASS(TCustomCheckListBox, TCustomListBox)
public:
  explicit TCustomCheckListBox(TComponent* owner);

  bool Checked(int index) const;
  void SetChecked(int index, bool checked);

  // A check box changed by the user.
  const TNotifyEvent& OnClickCheck() const noexcept { return onClickCheck_; }
  void SetOnClickCheck(TNotifyEvent handler) { onClickCheck_ = std::move(handler); }

  void WndProc(TMessage& message) override;

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;
  void ItemInserted(int index, const std::wstring& text) override;
  void ItemDeleted(int index) override;
  void ItemsCleared() override;

private:
  void DrawItem(const DRAWITEMSTRUCT& item);
  void ToggleAt(POINT at);
  int CheckWidth() const;

  std::vector<bool> checked_;
  TNotifyEvent onClickCheck_;
};

class TCheckListBox : public TCustomCheckListBox {
  VCL_CLASS(TCheckListBox, TCustomCheckListBox)
public:
  using TCustomCheckListBox::TCustomCheckListBox;
};

}  // namespace vcl
