/*
 * Keeps a tree of TTreeNode objects, held through unique_ptr, and mirrors it into the native tree
 * view. Roots live in roots_, and each node holds its own children. A node added while a window
 * exists is inserted at once. When a window is made, CreateHandleDone inserts the whole tree from
 * the roots. Each native item handle is stored in its node, so children can be placed under it.
 */
#include "controls/TreeView.h"

#include "controls/CommonControls.h"
#include "controls/ControlProperties.h"
#include "core/Exceptions.h"

namespace vcl {

TTreeNode* TTreeNode::Item(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return children_[static_cast<std::size_t>(index)].get();
}

TCustomTreeView::TCustomTreeView(TComponent* owner) : TWinControl(owner) {
  SetTabStop(true);
  SetBounds(0, 0, 121, 97);
}

TCustomTreeView::~TCustomTreeView() = default;

void TCustomTreeView::DeclarePublished(TPublishedTable& table) {
  DeclareControlProperties(table);
  DeclareTabProperties(table, true);
  table.Property(L"AutoExpand", &TCustomTreeView::AutoExpand, &TCustomTreeView::SetAutoExpand).Default(false);
}

void TCustomTreeView::CreateParams(TCreateParams& params) {
  UseCommonControls(ICC_TREEVIEW_CLASSES);
  TWinControl::CreateParams(params);
  params.BaseClassName = WC_TREEVIEWW;
  params.Style |= TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT | TVS_SHOWSELALWAYS;
  if (autoExpand_) params.Style |= TVS_SINGLEEXPAND;
  params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomTreeView::CreateHandleDone() {
  // Roots go in their stored order, each with its whole subtree.
  for (auto& root : roots_) InsertIntoWindow(*root);
}

void TCustomTreeView::InsertIntoWindow(TTreeNode& node) {
  TVINSERTSTRUCTW insert{};
  // A child needs its parent's item_ already set. The recursion inserts each node before its
  // children, so the parent's item_ is always there first.
  insert.hParent = node.parent_ ? node.parent_->item_ : TVI_ROOT;
  insert.hInsertAfter = TVI_LAST;
  insert.item.mask = TVIF_TEXT;
  insert.item.pszText = const_cast<wchar_t*>(node.text_.c_str());
  node.item_ = reinterpret_cast<HTREEITEM>(SendMessageW(Handle(), TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
  for (auto& child : node.children_) InsertIntoWindow(*child);
}

TTreeNode* TCustomTreeView::AddChild(TTreeNode* parent, const std::wstring& text) {
  // A null parent adds a top-level node. New nodes always go last among their siblings, matching
  // TVI_LAST in the window.
  auto& siblings = parent ? parent->children_ : roots_;
  siblings.push_back(std::make_unique<TTreeNode>(parent, text));
  TTreeNode* node = siblings.back().get();
  if (HandleAllocated()) InsertIntoWindow(*node);
  return node;
}

TTreeNode* TCustomTreeView::TopItem(int index) const {
  if (index < 0 || index >= TopCount()) ListIndexError(index);
  return roots_[static_cast<std::size_t>(index)].get();
}

void TCustomTreeView::ClearNodes() {
  // Deleting TVI_ROOT removes every native item before the nodes that hold their handles are
  // freed.
  if (HandleAllocated()) SendMessageW(Handle(), TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
  roots_.clear();
}

void TCustomTreeView::SetAutoExpand(bool autoExpand) {
  if (autoExpand == autoExpand_) return;
  autoExpand_ = autoExpand;
  if (!HandleAllocated()) return;
  // TVS_SINGLEEXPAND is switched on the live window's style without making the window again.
  const LONG_PTR style = GetWindowLongPtrW(Handle(), GWL_STYLE);
  SetWindowLongPtrW(Handle(), GWL_STYLE, autoExpand_ ? style | TVS_SINGLEEXPAND : style & ~static_cast<LONG_PTR>(TVS_SINGLEEXPAND));
}

}  // namespace vcl
