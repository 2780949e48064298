#pragma once
// Collections of items of one class. Every change is announced through Update; changes
// between BeginUpdate and EndUpdate are announced once, at the outermost EndUpdate.

#include "core/Persistent.h"

#include <string>
#include <vector>

namespace vcl {

class TCollection;

class TCollectionItem : public TPersistent {
  VCL_CLASS(TCollectionItem, TPersistent)
public:
  // Items are made by their collection (Add, Insert), which holds an update batch open while
  // the item is constructed: nothing can read an item before its constructor has finished.
  TCollectionItem(TCollection* collection, TItemCreation key);

  TCollection* Collection() const noexcept { return collection_; }
  int Index() const;
  // Moves the item to another place in its collection.
  virtual void SetIndex(int index);
  virtual std::wstring GetDisplayName() const;
  TPersistent* GetOwner() const override;

protected:
  // Announces a change of this item, or of the whole collection.
  void Changed(bool allItems);
  // Leaves the collection while the item is still whole; the collection announces it.
  void BeforeDestruction() noexcept override;

private:
  TCollection* collection_;
};

class TCollection : public TPersistent {
  VCL_CLASS(TCollection, TPersistent)
public:
  // itemClass must be a TCollectionItem class that the framework can construct.
  explicit TCollection(TClass itemClass);
  ~TCollection() override;

  TClass ItemClass() const noexcept { return itemClass_; }
  int Count() const noexcept { return static_cast<int>(items_.size()); }
  TCollectionItem* Items(int index) const;

  TCollectionItem* Add();
  TCollectionItem* Insert(int index);
  void Delete(int index);
  void Clear();

  void BeginUpdate() noexcept { ++updateCount_; }
  void EndUpdate();
  int UpdateCount() const noexcept { return updateCount_; }

  // Clears this collection and copies every item of a source collection, in one batch.
  void Assign(const TPersistent* source) override;

protected:
  // The change hook: Item is the changed item, or null for a change of the whole collection.
  virtual void Update(TCollectionItem* item);
  // Announces a change of the whole collection, unless a batch is open.
  void Changed();

private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* item);
  // Runs while the item is being freed, where nothing may throw: a failed announcement goes to
  // the application's handler.
  void RemoveItem(TCollectionItem* item) noexcept;
  void MoveItem(TCollectionItem* item, int index);
  void ItemChanged(TCollectionItem* item);

  TClass itemClass_;
  std::vector<TCollectionItem*> items_;
  int updateCount_ = 0;
};

}  // namespace vcl
