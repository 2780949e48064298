#pragma once
// An ordered list that owns its objects: deleting an entry frees it, extracting hands it back.

#include "core/Exceptions.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace vcl {

class TObject;

template <class T = TObject>
class TObjectList {
public:
  TObjectList() = default;
  TObjectList(const TObjectList&) = delete;
  TObjectList& operator=(const TObjectList&) = delete;
  ~TObjectList() { Clear(); }

  int Count() const noexcept { return static_cast<int>(items_.size()); }

  T* Items(int index) const { return items_[Checked(index)].get(); }

  int Add(std::unique_ptr<T> object) {
    items_.push_back(std::move(object));
    return Count() - 1;
  }

  void Insert(int index, std::unique_ptr<T> object) {
    if (index < 0 || index > Count()) ListIndexError(index);
    items_.insert(items_.begin() + index, std::move(object));
  }

  // Frees the object at index.
  // Frees the object at index, after it has left the list.
  void Delete(int index) {
    std::unique_ptr<T> leaving = std::move(items_[Checked(index)]);
    items_.erase(items_.begin() + index);
  }

  // Frees the object if it is in the list; returns its former index, or -1.
  int Remove(const T* object) {
    const int index = IndexOf(object);
    if (index >= 0) Delete(index);
    return index;
  }

  // Takes the object out of the list without freeing it.
  std::unique_ptr<T> Extract(const T* object) {
    const int index = IndexOf(object);
    if (index < 0) return nullptr;
    std::unique_ptr<T> taken = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    return taken;
  }

  void Move(int currentIndex, int newIndex) {
    const std::size_t from = Checked(currentIndex);
    const std::size_t to = Checked(newIndex);
    std::unique_ptr<T> moving = std::move(items_[from]);
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(from));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(to), std::move(moving));
  }

  int IndexOf(const T* object) const {
    auto found = std::find_if(items_.begin(), items_.end(),
                              [object](const std::unique_ptr<T>& item) { return item.get() == object; });
    return found == items_.end() ? -1 : static_cast<int>(found - items_.begin());
  }

  // Frees every object, the last one first, each after it has left the list.
  void Clear() {
    while (!items_.empty()) {
      std::unique_ptr<T> leaving = std::move(items_.back());
      items_.pop_back();
    }
  }

private:
  std::size_t Checked(int index) const {
    if (index < 0 || index >= Count()) ListIndexError(index);
    return static_cast<std::size_t>(index);
  }

  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace vcl
