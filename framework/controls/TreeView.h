#pragma once
// Tree views: the common control WC_TREEVIEW. Nodes are kept by the control (text and
// children), so they survive the window, and mirrored into it.

#include "controls/WinControl.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TTreeNode {
public:
  TTreeNode(TTreeNode* parent, std::wstring text) : parent_(parent), text_(std::move(text)) {}

  const std::wstring& Text() const noexcept { return text_; }
  TTreeNode* Parent() const noexcept { return parent_; }
  int Count() const noexcept { return static_cast<int>(children_.size()); }
  TTreeNode* Item(int index) const;
  // The node's item in the tree view's window; null while there is none.
  HTREEITEM ItemHandle() const noexcept { return item_; }

private:
  friend class TCustomTreeView;
  TTreeNode* parent_;
  std::wstring text_;
  std::vector<std::unique_ptr<TTreeNode>> children_;
  HTREEITEM item_ = nullptr;
};

class TCustomTreeView : public TWinControl {
  VCL_CLASS(TCustomTreeView, TWinControl)
public:
  explicit TCustomTreeView(TComponent* owner);
  ~TCustomTreeView() override;
  static void DeclarePublished(TPublishedTable& table);

  // Adds a node at the end of a parent's children (null: a top-level node).
  TTreeNode* AddChild(TTreeNode* parent, const std::wstring& text);
  int TopCount() const noexcept { return static_cast<int>(roots_.size()); }
  TTreeNode* TopItem(int index) const;
  void ClearNodes();

  // Selecting a node expands it and collapses the branch selected before.
  bool AutoExpand() const noexcept { return autoExpand_; }
  void SetAutoExpand(bool autoExpand);

protected:
  void CreateParams(TCreateParams& params) override;
  void CreateHandleDone() override;

private:
  void InsertIntoWindow(TTreeNode& node);

  std::vector<std::unique_ptr<TTreeNode>> roots_;
  bool autoExpand_ = false;
};

class TTreeView : public TCustomTreeView {
  VCL_CLASS(TTreeView, TCustomTreeView)
public:
  using TCustomTreeView::TCustomTreeView;
};

}  // namespace vcl
