/*
 * Items join their collection from their constructor and leave it from BeforeDestruction, and the
 * collection changes its item list through InsertItem, RemoveItem and MoveItem. Each of these
 * calls Changed, which reaches Update only while no batch is open. Add, Insert, Clear and Assign
 * wrap their work in BeginUpdate and EndUpdate, so each announces once. Update(nullptr) stands for
 * the whole collection, Update(item) for one item.
 */
#include "core/Collection.h"

#include "core/Exceptions.h"

#include <algorithm>

namespace vcl {

// The item joins before any derived constructor runs; Add's open batch holds back the
// announcement.
TCollectionItem::TCollectionItem(TCollection* collection, TItemCreation) : collection_(collection) {
  collection_->InsertItem(this);
}

void TCollectionItem::BeforeDestruction() noexcept {
  TPersistent::BeforeDestruction();
  if (collection_) collection_->RemoveItem(this);
}

int TCollectionItem::Index() const {
  if (!collection_) return -1;
  const auto& items = collection_->items_;
  // This is a linear search over the items.
  return static_cast<int>(std::find(items.begin(), items.end(), this) - items.begin());
}

void TCollectionItem::SetIndex(int index) {
  // MoveItem checks the range, so a bad index raises EListError.
  if (collection_ && index != Index()) collection_->MoveItem(this, index);
}

std::wstring TCollectionItem::GetDisplayName() const { return ClassName(); }

TPersistent* TCollectionItem::GetOwner() const { return collection_; }

void TCollectionItem::Changed(bool allItems) {
  if (collection_) collection_->ItemChanged(allItems ? nullptr : this);
}

TCollection::TCollection(TClass itemClass) : itemClass_(itemClass) {
  if (!itemClass_ || !itemClass_->ItemConstructor())
    throw EConvertError(L"A collection needs an item class it can construct");
}

TCollection::~TCollection() {
  // The batch stays open: no update leaves a collection that is being destroyed.
  updateCount_ = 1;
  // Each delete reaches RemoveItem. With the count at 1, Clear raises it to 2 and its EndUpdate
  // brings it back to 1, not 0, so Update is never called.
  Clear();
}

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count()) ListIndexError(index);
  return items_[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add() {
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    // The item's constructor calls InsertItem; the open batch keeps Update from running before
    // construction ends.
    item = itemClass_->ItemConstructor()(this, TItemCreation{});
  } catch (...) {
    // The count is lowered without EndUpdate, so a failed construction announces nothing.
    --updateCount_;
    throw;
  }
  EndUpdate();
  return item;
}

TCollectionItem* TCollection::Insert(int index) {
  // Index may equal Count, which puts the new item last; after Add the count has grown by one, so
  // MoveItem accepts it.
  if (index < 0 || index > Count()) ListIndexError(index);
  BeginUpdate();
  TCollectionItem* item = nullptr;
  try {
    // Add appends at the end. The outer batch keeps Add's EndUpdate from announcing, so the append
    // and the move show as one change: the count goes 1, 2, 1, then 0 at the closing EndUpdate,
    // which calls Update(nullptr).
    item = Add();
    MoveItem(item, index);
  } catch (...) {
    --updateCount_;
    throw;
  }
  EndUpdate();
  return item;
}

void TCollection::Delete(int index) { delete Items(index); }

void TCollection::Clear() {
  if (items_.empty()) return;
  BeginUpdate();
  while (!items_.empty()) delete items_.back();
  EndUpdate();
}

void TCollection::EndUpdate() {
  --updateCount_;
  Changed();
}

void TCollection::Changed() {
  if (updateCount_ == 0) Update(nullptr);
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Assign(const TPersistent* source) {
  const auto* other = dynamic_cast<const TCollection*>(source);
  if (!other) {
    TPersistent::Assign(source);
    return;
  }
  BeginUpdate();
  try {
    Clear();
    for (const TCollectionItem* item : other->items_) Add()->Assign(item);
  } catch (...) {
    // Unlike Add, a failed copy still ends the batch through EndUpdate, so the partly copied
    // collection is announced once.
    EndUpdate();
    throw;
  }
  EndUpdate();
}

void TCollection::InsertItem(TCollectionItem* item) {
  items_.push_back(item);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) noexcept {
  std::erase(items_, item);
  try {
    Changed();
  } catch (...) {
    HandleBoundaryException(std::current_exception());
  }
}

void TCollection::MoveItem(TCollectionItem* item, int index) {
  if (index < 0 || index >= Count()) ListIndexError(index);
  // Erasing first shifts the later items down, so index counts positions in the list without the
  // item: moving A to 2 in [A,B,C] gives [B,C] and then [B,C,A].
  std::erase(items_, item);
  items_.insert(items_.begin() + index, item);
  Changed();
}

void TCollection::ItemChanged(TCollectionItem* item) {
  // Unlike Changed, this passes the item, so Update can act on that one item.
  if (updateCount_ == 0) Update(item);
}

}  // namespace vcl
